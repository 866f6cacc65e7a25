/*
 * Turns pager, search, go-to, selection and key input into the state of the preview, holding one
 * page of the file at a time. A page move sets the current page first and then calls
 * fetchCurrentPage, which reads in the background and hands the outcome to loadPage. That step
 * brings the page count, selection, strings and search matches in line with the new bytes.
 * Selection and matches are indices into the page data, so they mean something only together with
 * the page they were made for. Views learn of new state through the single changed signal.
 */
#include "features/binary/BinaryPreviewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Gives 0 to 15, or -1 for anything but an ASCII hex digit. parseInteger compares the result with
// its base, so one table serves decimal and hex.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// An optional single sign and one or more digits of the base, nothing else, within 64 bits.
std::optional<qint64> parseInteger(QStringView text, int base)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i >= text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the lowest value too.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Tests before multiplying, since signed overflow is undefined. The division rounds toward
        // zero, which gives the smallest value that still fits. In base 10 with
        // -922337203685477580 so far, a digit 8 lands exactly on the lowest value, while a digit 9
        // is refused.
        if (value < (lowest + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart in 64 bits, so 2^63 without a minus sign is out
    // of range and must not be negated.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

// Lowers A to Z only, whatever the locale. Bytes from 0x80 up are untouched, so UTF-8 sequences
// survive.
uchar fold(uchar byte)
{
    return byte >= 0x41 && byte <= 0x5A ? uchar(byte + 0x20) : byte;
}

QByteArray folded(QByteArrayView bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(fold(uchar(bytes[i])));
    return out;
}

} // namespace

BinaryPreviewModel::BinaryPreviewModel(
    std::optional<BinaryFile> file, Reader reader, QObject *parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_reader(std::move(reader))
{ }

BinaryPreviewModel::~BinaryPreviewModel() = default;

// The bit array is empty when there are no matches, so the bounds test comes before the bit is
// read.
bool BinaryPreviewModel::isSearchMatch(int index) const
{
    return index >= 0 && index < m_matchBits.size() && m_matchBits.testBit(index);
}

QString BinaryPreviewModel::offsetRangeText() const
{
    const qint64 base = baseOffset();
    // The end is exclusive and the text shows the last byte itself. Page 2 of a 10000-byte file at
    // 4096 bytes a page reads 0x00001000 - 0x00001FFF. The max below keeps an empty page from
    // showing an end before its start.
    const qint64 end = std::min(m_totalFileSize, base + m_pageData.size());
    return QStringLiteral("0x") + BinaryReaderService::hexOffset(base) + QStringLiteral(" - 0x")
        + BinaryReaderService::hexOffset(std::max(base, end - 1));
}

QString BinaryPreviewModel::byteCountsText() const
{
    return QStringLiteral("(%1 字节 / 共 %2 字节)").arg(m_pageData.size()).arg(m_totalFileSize);
}

QString BinaryPreviewModel::searchCounterText() const
{
    const qint64 count = searchMatchCount();
    if (count == 0)
        return {};
    // The cursor counts from 0 and the text from 1: the first of 12 matches shows as 1/12.
    return QStringLiteral("%1/%2").arg(m_matchCursor + 1).arg(count);
}

QString BinaryPreviewModel::searchPlaceholder() const
{
    return m_isSearchHexMode ? QStringLiteral("搜索 Hex (如 4D 5A)...")
                             : QStringLiteral("搜索文本 (ASCII)...");
}

QString BinaryPreviewModel::searchModeLabel() const
{
    return m_isSearchHexMode ? QStringLiteral("HEX") : QStringLiteral("TXT");
}

QString BinaryPreviewModel::searchModeHelp() const
{
    return m_isSearchHexMode ? QStringLiteral("当前为十六进制搜索模式，点击切换为文本搜索")
                             : QStringLiteral("当前为文本搜索模式，点击切换为十六进制搜索");
}

std::optional<BinaryInspectorValues> BinaryPreviewModel::selectedInspectorValues() const
{
    if (!m_selectedRange)
        return std::nullopt;
    // Only the low end of a range is inspected. The service answers nullopt when that index lies
    // outside the page, as it does on an empty one.
    return BinaryReaderService::inspectorValues(m_pageData, m_selectedRange->lower, baseOffset());
}

QString BinaryPreviewModel::pageHexDump() const
{
    return BinaryReaderService::hexDump(m_pageData, baseOffset(), kDumpBytesPerLine);
}

void BinaryPreviewModel::copyToPasteboard(const QString &text, const QString &toast)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    m_copyToastMessage = toast;
    emit changed();
    // A scheduler set from outside knows nothing of this object's lifetime, so the work checks a
    // guarded pointer before it touches a member. The message test leaves a different, newer toast
    // in place.
    const QPointer<BinaryPreviewModel> self(this);
    auto end = [self, toast] {
        if (!self || self->m_copyToastMessage != toast)
            return;
        self->m_copyToastMessage.reset();
        emit self->changed();
    };
    if (m_scheduleToastEnd)
        m_scheduleToastEnd(kCopyToastMs, std::move(end));
    else
        QTimer::singleShot(kCopyToastMs, this, std::move(end));
}

void BinaryPreviewModel::copyPageHexDump()
{
    copyToPasteboard(pageHexDump(), QStringLiteral("已复制当前页 Hex Dump"));
}

// Reads the page m_currentPage names, so callers set that first. The old bytes stay in place until
// the outcome arrives. Without a file nothing happens.
void BinaryPreviewModel::fetchCurrentPage()
{
    if (!m_file)
        return;
    m_isLoading = true;
    m_errorMessage.reset();
    // The callback keeps its own number and compares it with the newest one. If page 2 is asked
    // for as read 5 and page 3 as read 6, the outcome of read 5 is dropped even when it comes in
    // last.
    const qint64 serial = ++m_latestRead;
    ++m_readsStarted;
    const qint64 offset = baseOffset();
    const qint64 length = pageLength();
    // The work gets copies of the reader, path and window, so it never looks at members that the
    // main thread may change meanwhile.
    m_reads.run(
        this,
        [reader = m_reader, path = m_file->path, offset, length] {
            return reader(path, offset, length);
        },
        [this, serial](const ChunkReadResult &result) {
            if (serial == m_latestRead)
                loadPage(result);
            else
                emit changed(); // the count of reads under way
        });
    emit changed();
}

void BinaryPreviewModel::loadPage(const ChunkReadResult &result)
{
    // The size must be stored before the page count is worked out, and the count before the
    // current page is checked against it.
    m_totalFileSize = result.totalSize;
    m_pageData = result.data;
    m_errorMessage = result.errorMessage;
    m_isLoading = false;
    recomputeTotalPages();
    if (m_currentPage > m_totalPages) {
        // The file shrank past this page: its last page now.
        m_currentPage = m_totalPages;
        // Reads again instead of showing the out-of-range result. If page 3 at 4096 bytes was
        // asked for and the file now has 5000, page 2 is read. A failure that reports size 0 leads
        // to page 1, where the next failure is shown because 1 is never above the page count.
        fetchCurrentPage();
        return;
    }
    m_pageInputText = QString::number(m_currentPage);

    // A selection that fits the new page stays at the same indices.
    if (m_selectedRange && m_selectedRange->upper >= m_pageData.size()) {
        if (m_pageData.isEmpty()) {
            // An empty page has no valid index, so the anchor goes too and a later Shift click
            // starts a fresh selection.
            m_selectedRange.reset();
            m_selectionAnchor.reset();
        } else {
            selectOne(0);
        }
    }
    // Page 1 starts at offset 0: the file's kind, once found, stays for the opening.
    if (m_currentPage == 1 && !m_detectedSignature)
        m_detectedSignature = BinaryReaderService::detectSignature(m_pageData);

    if (m_viewMode == BinaryViewMode::strings) {
        m_isStringsLoading = true;
        extractPageStrings();
    } else {
        // An empty list makes setViewMode extract anew, so strings of an earlier page are not
        // shown for this one.
        m_extractedStrings.clear();
    }
    // Matches are indices into the old page, so the search runs again. A hit moves the selection
    // to the first match of the new page.
    if (!m_searchKeyword.isEmpty())
        performSearch();
    emit changed();
}

void BinaryPreviewModel::recomputeTotalPages()
{
    // Rounds up without risking an overflow near the top of the range. At 4096 bytes a page, 8192
    // bytes give 8191 / 4096 + 1 = 2 pages and 8193 give 3. An empty file still has one page,
    // which keeps the current page at 1 or more.
    m_totalPages = m_totalFileSize < 1 ? 1 : (m_totalFileSize - 1) / pageLength() + 1;
}

void BinaryPreviewModel::extractPageStrings()
{
    // After the work that asked for it, on the page that is current by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_extractedStrings = BinaryReaderService::extractStrings(
                m_pageData, baseOffset(), kStringsMinLength, kStringsMaxCount);
            m_isStringsLoading = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

void BinaryPreviewModel::setViewMode(BinaryViewMode mode)
{
    m_viewMode = mode;
    // A list that is already filled belongs to the current page and is reused. A page that yielded
    // no strings is scanned again on each switch.
    if (mode == BinaryViewMode::strings && m_extractedStrings.isEmpty()) {
        m_isStringsLoading = true;
        extractPageStrings();
    }
    emit changed();
}

void BinaryPreviewModel::closePreview()
{
    if (m_isClosed)
        return;
    // Set before the signals, so a second call made while they are handled returns at once and
    // takesKey refuses further keys.
    m_isClosed = true;
    emit changed();
    // Comes last because the owner drops the model in answer; nothing after it uses a member.
    emit closeRequested();
}

void BinaryPreviewModel::pageSizeChanged(PageSizeOption size)
{
    // The page number stays (clamped), not the byte offset.
    m_pageSize = size;
    // Uses the last known file size with the new page length. In a 10000-byte file, page 3 at 4096
    // bytes becomes page 1 at 16384. loadPage repeats the check with the size it gets.
    recomputeTotalPages();
    m_currentPage = std::min(m_currentPage, m_totalPages);
    fetchCurrentPage();
    emit changed();
}

// Reads even when page 1 is already shown, which picks up changes in the file; the previous and
// next steps stop at the ends instead.
void BinaryPreviewModel::goToFirstPage()
{
    m_currentPage = 1;
    fetchCurrentPage();
}

void BinaryPreviewModel::goToPreviousPage()
{
    if (!canGoBackward())
        return;
    --m_currentPage;
    fetchCurrentPage();
}

void BinaryPreviewModel::goToNextPage()
{
    if (!canGoForward())
        return;
    // The number moves at once, not when the page arrives, so quick repeated steps add up and only
    // the last one's bytes are applied.
    ++m_currentPage;
    fetchCurrentPage();
}

void BinaryPreviewModel::goToLastPage()
{
    m_currentPage = m_totalPages;
    fetchCurrentPage();
}

void BinaryPreviewModel::setPageInputText(const QString &text)
{
    if (text == m_pageInputText)
        return;
    m_pageInputText = text;
    emit changed();
}

// Accepts a page from 1 to the known total. Anything else puts the current page number back in the
// field. After a successful read loadPage rewrites the text, so "+03" ends up as "3".
void BinaryPreviewModel::applyPageInput()
{
    const std::optional<qint64> page = parseInteger(m_pageInputText, 10);
    if (page && *page >= 1 && *page <= m_totalPages) {
        m_currentPage = *page;
        fetchCurrentPage();
        return;
    }
    m_pageInputText = QString::number(m_currentPage);
    emit changed();
}

// Splits a file offset into page and index: 5000 at 4096 bytes a page is page 2, index 904. The
// offset must not be negative; performGoto checks it against the file before calling.
void BinaryPreviewModel::jumpToOffset(qint64 offset)
{
    const qint64 length = pageLength();
    const qint64 page = offset / length + 1;
    const int index = int(offset % length);
    m_viewMode = BinaryViewMode::hex;
    // Selected before the page is read: loadPage keeps the index if the new page is long enough.
    // No read is needed when the offset lies on the current page.
    selectOne(index);
    if (page == m_currentPage) {
        emit changed();
        return;
    }
    m_currentPage = page;
    fetchCurrentPage();
}

// Only stores the text. Matches stay as they are until performSearch runs, by a direct call, a
// mode switch or the next page load.
void BinaryPreviewModel::setSearchKeyword(const QString &keyword)
{
    if (keyword == m_searchKeyword)
        return;
    m_searchKeyword = keyword;
    emit changed();
}

std::optional<QByteArray> BinaryPreviewModel::parseHexBytes(QStringView text)
{
    QString digits = text.toString();
    // Makes the length even, so the loop can always read a second digit: "ABC" becomes "0ABC" and
    // gives the bytes 0A BC.
    if (digits.size() % 2 != 0)
        digits.prepend(u'0');
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const QChar first = digits[i];
        const int second = hexDigit(digits[i + 1]);
        // Stays -1 unless one of the pair forms fits. "+5" gives 5, "-0" gives 0, and "-5" or "G1"
        // fails the whole text.
        int value = -1;
        if (first == u'+' && second >= 0)
            value = second;
        else if (first == u'-' && digits[i + 1] == u'0')
            value = 0;
        else if (hexDigit(first) >= 0 && second >= 0)
            value = hexDigit(first) * 16 + second;
        if (value < 0)
            return std::nullopt;
        bytes.append(char(value));
    }
    return bytes;
}

// Searches the loaded page only, so a sequence that runs over into the next page is not found. Hex
// text that does not parse counts as no match, not as an error.
void BinaryPreviewModel::performSearch()
{
    const QString keyword = m_searchKeyword.trimmed();
    if (keyword.isEmpty() || m_pageData.isEmpty()) {
        // The cursor and the selection stay.
        m_matchStarts.clear();
        m_needleLength = 0;
        m_matchBits.clear();
        emit changed();
        return;
    }
    std::optional<QByteArray> needle;
    if (m_isSearchHexMode)
        needle = parseHexBytes(QString(keyword).remove(u' '));
    else
        needle = keyword.toUtf8();

    std::vector<int> starts;
    const qsizetype n = m_pageData.size();
    if (needle && !needle->isEmpty() && needle->size() <= n) {
        const qsizetype m = needle->size();
        // Text folds ASCII capitals on both sides; every other byte compares unchanged.
        const QByteArray page = m_isSearchHexMode ? m_pageData : folded(m_pageData);
        const QByteArray wanted = m_isSearchHexMode ? *needle : folded(*needle);
        const char *bytes = page.constData();
        const char first = wanted[0];
        // Moves on by one byte even after a hit, so overlapping matches all count: "aa" in "aaa"
        // is found at 0 and 1. The first-byte test spares most calls to memcmp.
        for (qsizetype i = 0; i + m <= n; ++i) {
            if (bytes[i] == first && std::memcmp(bytes + i, wanted.constData(), size_t(m)) == 0)
                starts.push_back(int(i));
        }
        setMatches(std::move(starts), int(m));
    } else {
        setMatches({}, 0);
    }
    m_matchCursor = 0;
    // The views keep their scroll position: the found byte is shown wherever it lies.
    if (!m_matchStarts.empty())
        selectOne(m_matchStarts.front());
    emit changed();
}

// Needs the starts in ascending order, with each match ending inside the page, because bits are
// set without a further check.
void BinaryPreviewModel::setMatches(std::vector<int> starts, int needleLength)
{
    m_matchStarts = std::move(starts);
    m_needleLength = m_matchStarts.empty() ? 0 : needleLength;
    m_matchBits = QBitArray(m_matchStarts.empty() ? 0 : m_pageData.size());
    // Each byte once, however many matches cover it.
    qsizetype covered = 0;
    for (int start : m_matchStarts) {
        const qsizetype end = qsizetype(start) + needleLength;
        // Starts past what earlier matches already marked. With length 2 and starts 0 and 1, the
        // first match sets bits 0 and 1 and the second only bit 2, so the work stays within the
        // page size even for long overlapping needles.
        for (qsizetype i = std::max<qsizetype>(start, covered); i < end; ++i)
            m_matchBits.setBit(i);
        covered = std::max(covered, end);
    }
}

void BinaryPreviewModel::toggleSearchMode()
{
    m_isSearchHexMode = !m_isSearchHexMode;
    // The same keyword means other bytes in the other mode: "4D" is one byte as hex and two
    // characters as text.
    performSearch();
}

void BinaryPreviewModel::stepSearchMatch(int delta)
{
    const qint64 count = searchMatchCount();
    if (count == 0)
        return;
    // Wraps both ways. The remainder of a negative number is negative in C++, hence the added
    // count: from match 0 of 3, a step of -1 gives -1, then 2, the last match.
    m_matchCursor = ((m_matchCursor + delta) % count + count) % count;
    selectOne(searchMatchAt(m_matchCursor));
    emit changed();
}

// Keeps the mode, the selection and the cursor. The cursor is not shown without matches, and
// performSearch sets it to 0 when it next searches a page.
void BinaryPreviewModel::clearSearch()
{
    m_searchKeyword.clear();
    m_matchStarts.clear();
    m_needleLength = 0;
    m_matchBits.clear();
    emit changed();
}

void BinaryPreviewModel::setGotoPopoverOpen(bool open)
{
    if (open == m_isGotoPopoverOpen)
        return;
    m_isGotoPopoverOpen = open;
    emit changed();
}

void BinaryPreviewModel::setGotoOffsetInput(const QString &text)
{
    if (text == m_gotoOffsetInput)
        return;
    m_gotoOffsetInput = text;
    emit changed();
}

std::optional<qint64> BinaryPreviewModel::parseGotoOffset(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return parseInteger(trimmed.sliced(2), 16);
    // Plain digits are decimal, so "10" is ten and "0x10" sixteen. "1F" fails as decimal and is
    // then read as hex 31. A sign is accepted here; performGoto turns negative offsets away.
    if (const std::optional<qint64> decimal = parseInteger(trimmed, 10))
        return decimal;
    return parseInteger(trimmed, 16);
}

void BinaryPreviewModel::performGoto()
{
    const std::optional<qint64> offset = parseGotoOffset(m_gotoOffsetInput);
    if (!offset || *offset < 0)
        return;
    // Offset 0 is allowed in an empty file, although no byte lies there. A refused input leaves
    // the popover open with its text, ready to be corrected.
    if (m_totalFileSize < 1 ? *offset != 0 : *offset >= m_totalFileSize)
        return;
    m_isGotoPopoverOpen = false;
    m_gotoOffsetInput.clear();
    jumpToOffset(*offset);
}

// Sets the anchor along with the range and sends no signal; the callers do that once their other
// changes are made.
void BinaryPreviewModel::selectOne(int index)
{
    m_selectionAnchor = index;
    m_selectedRange = BinaryByteRange { index, index };
}

void BinaryPreviewModel::selectByte(int index, bool shift)
{
    // The anchor stays put while a range is stretched: from anchor 10, a Shift click on 4 selects
    // 4 to 10, and a further one on 15 selects 10 to 15.
    if (shift && m_selectionAnchor) {
        m_selectedRange = BinaryByteRange { std::min(index, *m_selectionAnchor),
            std::max(index, *m_selectionAnchor) };
    } else {
        selectOne(index);
    }
    emit changed();
}

bool BinaryPreviewModel::takesKey(int key, Qt::KeyboardModifiers modifiers) const
{
    if (m_isClosed)
        return false;
    // Shift+Ctrl+A is an upper-case A: not the page's select-all.
    const bool selectAll
        = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier) && key == Qt::Key_A;
    return key == Qt::Key_Escape || selectAll || key == Qt::Key_PageDown || key == Qt::Key_PageUp;
}

bool BinaryPreviewModel::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!takesKey(key, modifiers))
        return false;
    if (key == Qt::Key_Escape) {
        closePreview();
        return true;
    }
    // takesKey let A through only as Ctrl+A without Shift, so the modifiers need no second test.
    // The key counts as taken on an empty page too, where there is nothing to select.
    if (key == Qt::Key_A) {
        if (!m_pageData.isEmpty()) {
            m_selectionAnchor = 0;
            m_selectedRange = BinaryByteRange { 0, int(m_pageData.size() - 1) };
            emit changed();
        }
        return true;
    }
    if (key == Qt::Key_PageDown) {
        // Page Down is taken even on the last page, where the step itself does nothing.
        goToNextPage();
        return true;
    }
    goToPreviousPage(); // Page Up
    return true;
}
