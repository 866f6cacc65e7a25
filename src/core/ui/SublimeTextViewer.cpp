/*
 * Joins the canvas, its scroll view and the gutter into one viewer, and runs the slow work on long
 * texts in the background. A new text is shown at once with a partial index; applyIndex later
 * hands the full one to the canvas and the gutter. Searches take a similar path and end in
 * applySearchResult. Two counters, one for texts and one for searches, mark each request, so a
 * result that arrives after its request was replaced is dropped.
 */
#include "core/ui/SublimeTextViewer.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/SublimeColors.h"
#include "core/ui/SublimeContainerView.h"
#include "core/ui/SublimeInnerTextView.h"
#include "core/ui/SublimeLineNumberGutterView.h"
#include "core/ui/SublimeScrollView.h"
#include "platform/BackgroundWork.h"

#include <QScrollBar>
#include <QVBoxLayout>

// The text view is taken from the scroll view, and the container receives the gutter and the
// scroll view, so the header has to declare those members in this order.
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
    Painting::onThemeChange(this, [this] { applyTheme(); });
    applyTheme();
    // This index is built directly, with no job, so the viewer counts as indexed from the start.
    m_textView->setText(m_currentText, TextLineIndex::build(m_currentText));
    m_indexed = true;
}

SublimeTextViewer::~SublimeTextViewer() = default;

void SublimeTextViewer::applyTheme()
{
    const SublimeColors colors = SublimeColors::forAppearance(Theme::isDark());
    m_textView->setTextColor(colors.text);
    m_gutter->setColors(colors.gutterNumbers, colors.gutterSeparator, colors.gutterBackground);
}

void SublimeTextViewer::setText(const QString &text)
{
    if (text == m_currentText)
        return;
    m_currentText = text;
    const quint64 generation = ++m_textGeneration;
    ++m_searchGeneration; // a search still running was for the old text
    // The outdated search's callback returns before it resets this flag, so it has to be cleared
    // here.
    m_searching = false;
    m_indexed = false;
    // A jump to the bottom that was still waiting belonged to the previous text.
    m_bottomBeforeIndex = false;
    // The top of the text draws at once from a short forward scan; the full index follows.
    TextLineIndex::Index scan = TextLineIndex::build(m_currentText, kForwardScanLength);
    scan.generation = generation;
    m_textView->setText(m_currentText, scan);
    // When the short scan already reached the end of the text, no job is started and
    // totalLinesDetected is emitted before setText returns.
    if (scan.complete(m_currentText)) {
        applyIndex(scan);
        return;
    }
    // The job works on its own copy of the string, so a later setText can't change what it reads.
    // It stamps the index with the generation, which applyIndex compares.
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
    // If text 5 is replaced by text 6 while its job runs, the index stamped 5 is dropped here and
    // m_indexed stays false until the one stamped 6 arrives.
    if (index.generation != m_textGeneration)
        return; // an older text's index arriving late
    m_indexed = true;
    m_textView->setIndex(index);
    m_gutter->updateLineStarts(index.lineStarts);
    // Runs after setIndex, so the scroll range can reflect the full index. m_indexed must already
    // be true, or scrollToBottom would set the flag again.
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

// Has no check for an unchanged value, unlike setShowLineNumbers. The panes are laid out again
// because the gutter takes or gives up room, and the view returns to the left edge.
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

void SublimeTextViewer::search(const QString &searchText)
{
    // Counting up even for an empty search text cancels a search that is still running.
    const quint64 generation = ++m_searchGeneration;
    m_searching = false;
    if (searchText.isEmpty())
        return; // the selection stays
    // Up to this length the search runs in place, so the match is selected before the call
    // returns.
    if (m_currentText.size() <= kBackgroundSearchLength) {
        applySearchResult(generation, m_currentText.indexOf(searchText, 0, Qt::CaseInsensitive),
            searchText.size());
        return;
    }
    m_searching = true;
    runInBackground(
        this,
        [text = m_currentText, searchText] {
            return text.indexOf(searchText, 0, Qt::CaseInsensitive);
        },
        [this, generation, length = searchText.size()](qsizetype position) {
            // Checked before m_searching is cleared, because by now the flag may belong to a newer
            // search.
            if (generation != m_searchGeneration)
                return; // a newer search or text came in between
            m_searching = false;
            applySearchResult(generation, position, length);
        });
}

void SublimeTextViewer::applySearchResult(quint64 generation, qsizetype position, qsizetype length)
{
    // indexOf gives -1 for no match; the earlier selection and scroll position then stay as they
    // are.
    if (generation != m_searchGeneration || position < 0)
        return; // a newer search or text came in between, or no match
    m_textView->setSelection(position, position + length);
    m_textView->scrollOffsetIntoView(position);
    m_textView->showFindIndicator(position, position + length);
}

void SublimeTextViewer::setScrollToTopTrigger(const QUuid &trigger)
{
    // A trigger works once: repeating the last id does nothing, and a null id is ignored without
    // being remembered. Top and bottom remember their ids separately.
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
    // Without this, a bottom jump still waiting for the index would pull the view back down when
    // the index arrives.
    m_bottomBeforeIndex = false;
    m_textView->setSelection(0, 0);
    m_scrollView->horizontalScrollBar()->setValue(0);
    m_scrollView->verticalScrollBar()->setValue(0);
    m_gutter->update();
}

void SublimeTextViewer::scrollToBottom()
{
    // Before the full index arrives, the maximum rests on the partial scan and may fall short of
    // the real end. The view goes as far as it can now, and applyIndex repeats the jump.
    m_bottomBeforeIndex = !m_indexed;
    QScrollBar *vertical = m_scrollView->verticalScrollBar();
    vertical->setValue(vertical->maximum());
    m_gutter->update();
}
