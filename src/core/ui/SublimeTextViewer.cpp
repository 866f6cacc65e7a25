#include "core/ui/SublimeTextViewer.h"

#include "core/Theme.h"
#include "core/text/TextEncodingDetector.h"
#include "core/text/TextFileDocument.h"
#include "core/ui/Painting.h"
#include "core/ui/SublimeColors.h"
#include "core/ui/SublimeContainerView.h"
#include "core/ui/SublimeInnerTextView.h"
#include "core/ui/SublimeLineNumberGutterView.h"
#include "core/ui/SublimeScrollView.h"
#include "platform/BackgroundWork.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Every match of needle in text from `from`, case-insensitive, at most `room` of them.
QList<qsizetype> matchesIn(QStringView text, const QString &needle, qsizetype room)
{
    QList<qsizetype> found;
    for (qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive);
         at >= 0 && found.size() < room;
         at = text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
        found.append(at);
    return found;
}

} // namespace

SublimeTextViewer::SublimeTextViewer(QWidget *parent)
    : QWidget(parent)
    , m_gutter(new SublimeLineNumberGutterView)
    , m_scrollView(new SublimeScrollView)
    , m_textView(m_scrollView->textView())
    , m_container(new SublimeContainerView(m_gutter, m_scrollView, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    setFocusProxy(m_scrollView);

    m_gutter->setTextView(m_textView, m_scrollView);
    m_container->setShowLineNumbers(false);
    m_gutter->hide();
    m_gutter->onWidthChanged = [this] { m_container->layoutPanes(); };
    connect(
        m_scrollView, &SublimeScrollView::boundsChanged, m_gutter, qOverload<>(&QWidget::update));
    connect(
        m_textView, &SublimeInnerTextView::layoutChanged, m_gutter, qOverload<>(&QWidget::update));
    connect(m_scrollView, &SublimeScrollView::boundsChanged, this, [this] { keepWindowInView(); });
    // Quitting never waits for a search of a long file.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { cancelSearch(); });
    Painting::onThemeChange(this, [this] { applyTheme(); });
    applyTheme();
    m_textView->setText(m_currentText, TextLineIndex::build(m_currentText));
    m_indexed = true;
}

SublimeTextViewer::~SublimeTextViewer()
{
    // Told without a signal: whoever listens may be going too.
    if (m_searchCancel)
        m_searchCancel->store(true);
}

void SublimeTextViewer::applyTheme()
{
    const SublimeColors colors = SublimeColors::forAppearance(Theme::isDark());
    m_textView->setTextColor(colors.text);
    m_gutter->setColors(colors.gutterNumbers, colors.gutterSeparator, colors.gutterBackground);
}

void SublimeTextViewer::setText(const QString &text)
{
    if (!m_document && text == m_currentText)
        return;
    m_document.reset();
    m_gutter->setLineNumbering(0, 0);
    cancelSearch();
    m_matches.clear();
    m_currentMatch = -1;
    m_searchStale = true;
    m_currentText = text;
    const quint64 generation = ++m_textGeneration;
    ++m_searchGeneration; // a search still running was for the old text
    m_indexed = false;
    m_bottomBeforeIndex = false;
    // The top of the text draws at once from a short forward scan; the full index follows.
    TextLineIndex::Index scan = TextLineIndex::build(m_currentText, kForwardScanLength);
    scan.generation = generation;
    m_textView->setText(m_currentText, scan);
    if (scan.complete(m_currentText)) {
        applyIndex(scan);
        return;
    }
    runInBackground(
        this,
        [text = m_currentText, generation] {
            TextLineIndex::Index index = TextLineIndex::build(text);
            index.generation = generation;
            return index;
        },
        [this](const TextLineIndex::Index &index) { applyIndex(index); });
}

void SublimeTextViewer::applyIndex(const TextLineIndex::Index &index)
{
    if (index.generation != m_textGeneration)
        return; // an older text's index arriving late
    m_indexed = true;
    m_textView->setIndex(index);
    m_gutter->updateLineStarts(index.lineStarts);
    if (m_bottomBeforeIndex) {
        m_bottomBeforeIndex = false;
        scrollToBottom();
    }
    emit totalLinesDetected(index.lineStarts.size());
}

void SublimeTextViewer::setSoftWrap(bool softWrap)
{
    if (softWrap == m_currentSoftWrap)
        return;
    m_currentSoftWrap = softWrap;
    m_textView->setSoftWrap(softWrap);
}

void SublimeTextViewer::setShowLineNumbers(bool show)
{
    if (show == m_currentShowLineNumbers)
        return;
    applyShowLineNumbers(show);
}

void SublimeTextViewer::applyShowLineNumbers(bool show)
{
    m_currentShowLineNumbers = show;
    m_container->setShowLineNumbers(show);
    m_gutter->setVisible(show);
    m_container->layoutPanes();
    m_scrollView->horizontalScrollBar()->setValue(0);
}

void SublimeTextViewer::setSearchText(const QString &searchText)
{
    if (searchText == m_currentSearchText)
        return;
    m_currentSearchText = searchText;
    search(searchText);
}

void SublimeTextViewer::cancelSearch()
{
    if (m_searchCancel)
        m_searchCancel->store(true);
    m_searchCancel.reset();
    if (m_searching) {
        m_searching = false;
        emit searchChanged();
    }
}

void SublimeTextViewer::search(const QString &searchText)
{
    const quint64 generation = ++m_searchGeneration;
    cancelSearch();
    m_matches.clear();
    m_matchesCapped = false;
    m_currentMatch = -1;
    m_searchStale = false;
    m_searchProgress = 0;
    if (searchText.isEmpty()) {
        emit searchChanged();
        return; // the selection stays
    }
    if (!m_document && m_currentText.size() <= kBackgroundSearchLength) {
        QList<Match> matches;
        for (const qsizetype at : matchesIn(m_currentText, searchText, kMaxMatches + 1))
            matches.append(Match { -1, at });
        const bool capped = matches.size() > kMaxMatches;
        matches.resize(std::min<qsizetype>(matches.size(), kMaxMatches));
        finishSearch(generation, std::move(matches), capped);
        return;
    }
    m_searching = true;
    auto cancel = std::make_shared<std::atomic_bool>(false);
    m_searchCancel = cancel;
    emit searchChanged();
    struct Found
    {
        QList<Match> matches;
        bool capped = false;
    };
    if (!m_document) {
        runInBackground(
            this,
            [text = m_currentText, searchText] {
                Found found;
                for (const qsizetype at : matchesIn(text, searchText, kMaxMatches + 1))
                    found.matches.append(Match { -1, at });
                found.capped = found.matches.size() > kMaxMatches;
                found.matches.resize(std::min<qsizetype>(found.matches.size(), kMaxMatches));
                return found;
            },
            [this, generation](
                const Found &found) { finishSearch(generation, found.matches, found.capped); });
        return;
    }
    // A document: piece by piece from the file, at whole segments, telling the progress.
    QPointer<SublimeTextViewer> self(this);
    const auto progress = [self, generation](double share) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, share] {
                if (!self || generation != self->m_searchGeneration || !self->m_searching)
                    return;
                self->m_searchProgress = share;
                emit self->searchChanged();
            },
            Qt::QueuedConnection);
    };
    runInBackground(
        this,
        [document = m_document, searchText, cancel, progress] {
            Found found;
            const RegularFile::Opened opened = RegularFile::open(document->path());
            if (!opened.file)
                return found;
            QFile &file = *opened.file;
            const QList<qint64> &starts = document->segmentStarts();
            const qsizetype segments = document->segmentCount();
            for (qsizetype first = 0; first < segments && !found.capped;) {
                if (cancel->load())
                    return Found();
                const auto upper = std::upper_bound(starts.cbegin(), starts.cend(),
                    starts.at(first) + TextFileDocument::kPieceBytes);
                const qsizetype end
                    = std::max<qsizetype>(qsizetype(upper - starts.cbegin()), first + 1);
                const auto [from, to] = document->byteRange(first, end - first);
                file.seek(from);
                const QString text = TextEncodingDetector::decodeWithReplacement(
                    file.read(to - from), document->encoding())
                                         .text;
                const QList<qsizetype> positions
                    = matchesIn(text, searchText, kMaxMatches + 1 - found.matches.size());
                if (!positions.isEmpty()) {
                    const TextLineIndex::Index index = TextLineIndex::build(text);
                    for (const qsizetype at : positions) {
                        const qsizetype local = TextLineIndex::segmentAt(index, at);
                        found.matches.append(
                            Match { first + local, at - qsizetype(index.segmentStarts.at(local)) });
                    }
                }
                if (found.matches.size() > kMaxMatches) {
                    found.capped = true;
                    found.matches.resize(kMaxMatches);
                }
                first = end;
                progress(double(first) / double(segments));
            }
            return found;
        },
        [this, generation, cancel](const Found &found) {
            if (!cancel->load())
                finishSearch(generation, found.matches, found.capped);
        });
}

void SublimeTextViewer::finishSearch(quint64 generation, QList<Match> matches, bool capped)
{
    if (generation != m_searchGeneration)
        return; // a newer search or text came in between
    m_searching = false;
    m_searchCancel.reset();
    m_searchProgress = 1;
    m_matches = std::move(matches);
    m_matchesCapped = capped;
    m_currentMatch = m_matches.isEmpty() ? -1 : 0;
    emit searchChanged();
    if (m_currentMatch >= 0)
        showMatch(0);
}

void SublimeTextViewer::showMatch(qsizetype index)
{
    const Match match = m_matches.at(index);
    const qsizetype length = m_currentSearchText.size();
    if (match.segment < 0) {
        applySearchResult(m_searchGeneration, match.offset, length);
        return;
    }
    const qsizetype first = m_textView->windowFirstSegment();
    if (match.segment < first || match.segment >= first + m_textView->windowSegmentCount())
        loadWindow(match.segment, match.segment);
    const qsizetype local = match.segment - m_textView->windowFirstSegment();
    const TextLineIndex::Index &windowIndex = m_textView->index();
    if (local < 0 || local >= windowIndex.segmentCount())
        return;
    applySearchResult(
        m_searchGeneration, qsizetype(windowIndex.segmentStarts.at(local)) + match.offset, length);
}

void SublimeTextViewer::findNext()
{
    if (m_searchStale) {
        search(m_currentSearchText);
        return;
    }
    if (m_matches.isEmpty() || m_searching)
        return;
    m_currentMatch = (m_currentMatch + 1) % m_matches.size();
    emit searchChanged();
    showMatch(m_currentMatch);
}

void SublimeTextViewer::findPrevious()
{
    if (m_searchStale) {
        search(m_currentSearchText);
        return;
    }
    if (m_matches.isEmpty() || m_searching)
        return;
    m_currentMatch = (m_currentMatch - 1 + m_matches.size()) % m_matches.size();
    emit searchChanged();
    showMatch(m_currentMatch);
}

void SublimeTextViewer::applySearchResult(quint64 generation, qsizetype position, qsizetype length)
{
    if (generation != m_searchGeneration || position < 0)
        return; // a newer search or text came in between, or no match
    m_textView->setSelection(position, position + length);
    m_textView->scrollOffsetIntoView(position);
    m_textView->showFindIndicator(position, position + length);
}

void SublimeTextViewer::setDocument(const std::shared_ptr<const TextFileDocument> &document)
{
    if (!document) {
        setText(QString());
        return;
    }
    if (document == m_document)
        return;
    // The segments in view now: the text shown is the document's beginning, or its window.
    const auto [first, last] = segmentsInView();
    cancelSearch();
    ++m_textGeneration; // an index job of the text before is for nothing now
    m_document = document;
    m_indexed = true;
    m_bottomBeforeIndex = false;
    m_matches.clear();
    m_currentMatch = -1;
    m_searchStale = true;
    m_gutter->setLineNumbering(0, document->lineCount());
    loadWindow(first, last);
    emit totalLinesDetected(document->lineCount());
    emit searchChanged();
    if (!m_currentSearchText.isEmpty())
        search(m_currentSearchText);
}

void SublimeTextViewer::loadWindow(qsizetype first, qsizetype last)
{
    if (!m_document || m_loadingWindow)
        return;
    m_loadingWindow = true;
    const auto [from, count] = m_document->windowAround(first, last);
    TextFileDocument::Window window = m_document->read(from, count);
    m_currentText = window.text;
    SublimeInnerTextView::Paging paging;
    paging.documentCells = m_document->segmentCells();
    paging.documentWidest = std::max(m_document->widestCells(), m_document->widestEstimate());
    paging.firstSegment = window.firstSegment;
    paging.segmentCount = window.segmentCount;
    m_textView->setWindow(m_currentText, window.index, paging);
    m_gutter->setLineNumbering(window.firstLine, m_document->lineCount());
    m_gutter->updateLineStarts(window.index.lineStarts);
    m_loadingWindow = false;
}

std::pair<qsizetype, qsizetype> SublimeTextViewer::segmentsInView() const
{
    const qreal rowHeight = m_textView->rowHeight();
    const int scrolled = std::max(
        0, m_scrollView->verticalScrollBar()->value() - int(SublimeInnerTextView::kInset));
    const qint64 top = qint64(scrolled / rowHeight);
    const qint64 bottom = top + qint64(m_scrollView->viewport()->height() / rowHeight) + 1;
    return { m_textView->segmentOfRow(top), m_textView->segmentOfRow(bottom) };
}

void SublimeTextViewer::keepWindowInView()
{
    if (!m_document || m_loadingWindow)
        return;
    const auto [first, inView] = segmentsInView();
    const qsizetype last = std::min<qsizetype>(inView, m_document->segmentCount() - 1);
    const qsizetype windowFirst = m_textView->windowFirstSegment();
    const qsizetype windowEnd = windowFirst + m_textView->windowSegmentCount();
    if (first >= windowFirst && last < windowEnd)
        return;
    loadWindow(first, last);
}

void SublimeTextViewer::setScrollToTopTrigger(const QUuid &trigger)
{
    if (trigger.isNull() || trigger == m_lastScrollToTopTrigger)
        return;
    m_lastScrollToTopTrigger = trigger;
    scrollToTop();
}

void SublimeTextViewer::setScrollToBottomTrigger(const QUuid &trigger)
{
    if (trigger.isNull() || trigger == m_lastScrollToBottomTrigger)
        return;
    m_lastScrollToBottomTrigger = trigger;
    scrollToBottom();
}

void SublimeTextViewer::scrollToTop()
{
    m_bottomBeforeIndex = false;
    m_textView->setSelection(0, 0);
    m_scrollView->horizontalScrollBar()->setValue(0);
    m_scrollView->verticalScrollBar()->setValue(0);
    m_gutter->update();
}

void SublimeTextViewer::scrollToBottom()
{
    m_bottomBeforeIndex = !m_indexed;
    QScrollBar *vertical = m_scrollView->verticalScrollBar();
    vertical->setValue(vertical->maximum());
    m_gutter->update();
}
