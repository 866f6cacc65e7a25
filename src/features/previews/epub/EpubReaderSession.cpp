/*
 * Keeps what one opening of the reader shows and signals each change to it. Loading hands a parse
 * to a worker and later stores either the book or an error text. Contents entries, page links and
 * chapter steps all end in the same three fields: chapter index, anchor and direct path. The
 * direct path outranks the index when the shown document is worked out, so choosing a chapter also
 * clears it.
 */
#include "features/previews/epub/EpubReaderSession.h"

#include <QFileInfo>
#include <QtMath>

EpubReaderSession::EpubReaderSession(std::optional<PreviewFile> item, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_hooks(std::move(hooks))
{
    // An empty hook is filled once here, so loadBook() can call it without a check. The empty
    // folder argument selects the user's own cache folder.
    if (!m_hooks.parse)
        m_hooks.parse = [](const QString &path, std::stop_token stop) {
            return EpubParserService::parseEpub(path, {}, std::move(stop));
        };
}

EpubReaderSession::~EpubReaderSession()
{
    // Only asks the worker to stop and does not wait for it here.
    m_loadStop.request_stop();
}

void EpubReaderSession::loadBook()
{
    if (!m_item)
        return;
    m_isLoading = true;
    m_errorMessage.reset();
    m_book.reset();
    m_currentChapterIndex = 0;
    m_currentAnchor.reset();
    // The number is copied into the result handler below. If loading 1 finishes after a retry has
    // made this 2, its result no longer matches and is dropped.
    const quint64 generation = ++m_generation;
    m_loadStop.request_stop();
    // A stop source cannot be rearmed once stopped. Without a fresh one, the new parse would start
    // with a token that already asks it to stop.
    m_loadStop = std::stop_source();
    emit changed();
    m_loads.run(
        this,
        [parse = m_hooks.parse, path = m_item->path, stop = m_loadStop.get_token()] {
            // The worker gets copies of the parser, path and token and never touches the session,
            // whose members belong to the main thread.
            return parse(path, stop);
        },
        [this, generation](const EpubParserService::Result &result) {
            if (generation != m_generation)
                return; // a later loading has taken over
            // The book was reset when loading began, so after a failure there is an error text and
            // no book.
            if (const auto *error = std::get_if<EpubParserService::Error>(&result)) {
                m_errorMessage = error->message;
                m_isLoading = false;
                emit changed();
                return;
            }
            m_book = std::get<EpubBookModel>(result);
            m_isLoading = false;
            emit changed();
            if (m_book->isDrmProtected && m_hooks.showToast)
                m_hooks.showToast(
                    QStringLiteral("注意: 该图书包含数字版权保护(DRM)，部分章节可能受限"),
                    ToastKind::warning);
        });
}

std::optional<EpubChapter> EpubReaderSession::currentChapter() const
{
    // A book without chapters is caught here too: index 0 is not below size 0, so the result is
    // empty.
    if (!m_book || m_currentChapterIndex < 0 || m_currentChapterIndex >= m_book->chapters.size())
        return std::nullopt;
    return m_book->chapters.at(m_currentChapterIndex);
}

std::optional<QString> EpubReaderSession::shownDocument() const
{
    if (m_directViewingPath)
        return m_directViewingPath;
    if (const auto chapter = currentChapter())
        return chapter->filePath;
    return std::nullopt;
}

QList<EpubTocItem> EpubReaderSession::flattenTocItems(const QList<EpubTocItem> &items)
{
    QList<EpubTocItem> flat;
    // Parents come before their children, depth first: A with children A1 and A2, followed by B,
    // gives A, A1, A2, B. The copied parents still carry their children.
    for (const EpubTocItem &item : items) {
        flat.append(item);
        flat.append(flattenTocItems(item.children));
    }
    return flat;
}

bool EpubReaderSession::isTocItemActive(const EpubTocItem &item) const
{
    const auto shown = shownDocument();
    // Only files are compared, not anchors, so several entries that point into one document are
    // active together. An entry without a file is never active.
    return shown && item.targetFilePath && *shown == *item.targetFilePath;
}

void EpubReaderSession::selectTocItem(const EpubTocItem &item)
{
    if (!m_book)
        return;
    // Set before the search, so the anchor holds whichever of the outcomes below is reached.
    m_currentAnchor = item.anchor;
    const QList<EpubChapter> &chapters = m_book->chapters;
    const auto choose = [&](int index) {
        m_currentChapterIndex = index;
        m_directViewingPath.reset();
        emit changed();
    };
    // An exact file match is tried over the whole list first, because the suffix comparison
    // further down is looser and could settle on another chapter.
    if (item.targetFilePath) {
        for (int i = 0; i < chapters.size(); ++i) {
            if (chapters[i].filePath == *item.targetFilePath)
                return choose(i);
        }
    }
    const qsizetype hash = item.href.indexOf(QLatin1Char('#'));
    const QString filePart = hash < 0 ? item.href : item.href.left(hash);
    for (int i = 0; i < chapters.size(); ++i) {
        const QString &href = chapters[i].href;
        // The two hrefs may be relative to different folders, so either may be the tail of the
        // other: "text/ch1.xhtml#s2" is cut to "text/ch1.xhtml" and matches a chapter listed as
        // "ch1.xhtml".
        if (href == filePart || href.endsWith(filePart) || filePart.endsWith(href))
            return choose(i);
    }
    // The entry's file is no chapter, so it is shown directly while the chapter index stays where
    // it was.
    if (item.targetFilePath)
        m_directViewingPath = item.targetFilePath;
    emit changed();
}

void EpubReaderSession::followLink(const QString &filePath, const std::optional<QString> &anchor)
{
    if (!m_book)
        return;
    m_currentAnchor = anchor;
    // The canonical path resolves symbolic links, so two spellings of one file still match. It is
    // empty for a file that does not exist, hence the check below: otherwise two missing files
    // would count as equal.
    const QString target = QFileInfo(filePath).canonicalFilePath();
    const QList<EpubChapter> &chapters = m_book->chapters;
    // Assumed first and taken back if a chapter matches. When none does, previous and next still
    // step from the chapter index held before.
    m_directViewingPath = filePath;
    for (int i = 0; i < chapters.size(); ++i) {
        if (chapters[i].filePath == filePath
            || (!target.isEmpty()
                && QFileInfo(chapters[i].filePath).canonicalFilePath() == target)) {
            m_currentChapterIndex = i;
            m_directViewingPath.reset();
            break;
        }
    }
    emit changed();
}

bool EpubReaderSession::canGoToPreviousChapter() const
{
    return m_book && m_currentChapterIndex >= 1;
}

bool EpubReaderSession::canGoToNextChapter() const
{
    // The size is signed, so an empty list gives 0 < -1, which is false. With 5 chapters, index 3
    // can go on and index 4 cannot.
    return m_book && m_currentChapterIndex < m_book->chapters.size() - 1;
}

void EpubReaderSession::setChapter(int index)
{
    // The index is not checked here; both callers check the range first. The anchor belonged to
    // the old page, so it goes as well.
    m_currentChapterIndex = index;
    m_currentAnchor.reset();
    m_directViewingPath.reset();
    emit changed();
}

void EpubReaderSession::goToPreviousChapter()
{
    if (m_book && m_currentChapterIndex > 0)
        setChapter(m_currentChapterIndex - 1);
}

void EpubReaderSession::goToNextChapter()
{
    if (canGoToNextChapter())
        setChapter(m_currentChapterIndex + 1);
}

void EpubReaderSession::setHoveredTocId(const std::optional<QString> &id)
{
    // Repeated reports of the same entry emit nothing, which spares listeners needless updates
    // while the pointer moves.
    if (m_hoveredTocId == id)
        return;
    m_hoveredTocId = id;
    emit changed();
}

QString EpubReaderSession::headerTitle() const
{
    if (m_book)
        return m_book->title;
    return m_item ? m_item->name : QString();
}

QString EpubReaderSession::formatBadge() const
{
    return m_book ? QStringLiteral("EPUB ") + m_book->version : QStringLiteral("EPUB");
}

QString EpubReaderSession::chapterCounter() const
{
    if (!m_book || m_book->chapters.isEmpty())
        return {};
    // The index counts from 0 and the text from 1: index 0 of 12 chapters reads "第 1 / 12 章".
    return QStringLiteral("第 %1 / %2 章")
        .arg(m_currentChapterIndex + 1)
        .arg(m_book->chapters.size());
}

QString EpubReaderSession::footerCounter() const
{
    if (!m_book || m_book->chapters.isEmpty())
        return {};
    return QStringLiteral("%1 / %2").arg(m_currentChapterIndex + 1).arg(m_book->chapters.size());
}

void EpubReaderSession::toggleSidebar()
{
    m_isSidebarOpen = !m_isSidebarOpen;
    emit changed();
}

void EpubReaderSession::setSettingsPopoverOpen(bool open)
{
    if (m_isSettingsPopoverOpen == open)
        return;
    m_isSettingsPopoverOpen = open;
    emit changed();
}

void EpubReaderSession::selectTheme(EpubReaderTheme theme)
{
    if (m_theme == theme)
        return;
    m_theme = theme;
    emit changed();
}

void EpubReaderSession::setFontSize(double size)
{
    // Rounded before it is bounded: 17.4 becomes 17, and 30.6 becomes 31 and then 30. Stored sizes
    // are therefore whole numbers, which makes the exact comparison below dependable.
    const double stepped = qBound(minimumFontSize, std::round(size), maximumFontSize);
    if (stepped == m_fontSize)
        return;
    m_fontSize = stepped;
    emit changed();
}

void EpubReaderSession::decreaseFontSize()
{
    if (m_fontSize > minimumFontSize)
        setFontSize(m_fontSize - 1);
}

void EpubReaderSession::increaseFontSize()
{
    if (m_fontSize < maximumFontSize)
        setFontSize(m_fontSize + 1);
}

QString EpubReaderSession::fontSizeText() const
{
    return QString::number(static_cast<qint64>(m_fontSize)) + QStringLiteral(" px");
}

void EpubReaderSession::setFontFamily(EpubFontFamily family)
{
    if (m_fontFamily == family)
        return;
    m_fontFamily = family;
    emit changed();
}
