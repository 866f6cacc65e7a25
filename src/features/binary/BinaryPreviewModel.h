#pragma once

#include "features/binary/BinaryReaderService.h"
#include "features/binary/BinaryRecords.h"
#include "platform/BackgroundWork.h"

#include <QBitArray>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The state of the binary preview for one opening on one file: the page shown (read off the main
// thread, one window of the file at a time), the kind of the file, the page's strings, the
// selection, the search in the page, the pager and the go-to field, and the keys. It is made at
// each opening and dropped on closing; closePreview asks its owner to do so (closeRequested).
//
// Reads are numbered: only the outcome of the latest request is applied, so a late page never
// replaces the one currentPage names, and isLoading stays set until that one is in. A file that
// shrinks while shown has its page clamped to the pages it has now.
//
// Every byte is named by its index in the page; page numbers, counts and offsets are 64-bit.
class BinaryPreviewModel final : public QObject
{
    Q_OBJECT

public:
    // Reads one window of the file at path (run off the main thread).
    using Reader
        = std::function<ChunkReadResult(const QString &path, qint64 offset, qint64 length)>;

    static constexpr int kStringsMinLength = 4;
    static constexpr int kStringsMaxCount = 500;
    static constexpr int kDumpBytesPerLine = 16;
    static constexpr int kCopyToastMs = 1800;
    // Runs work after ms on the main thread (each call its own timer).
    using Scheduler = std::function<void(int ms, std::function<void()> work)>;

    explicit BinaryPreviewModel(std::optional<BinaryFile> file,
        Reader reader = &BinaryReaderService::readChunk, QObject *parent = nullptr);
    ~BinaryPreviewModel() override;

    const std::optional<BinaryFile> &file() const { return m_file; }
    BinaryViewMode viewMode() const { return m_viewMode; }
    PageSizeOption pageSize() const { return m_pageSize; }
    qint64 pageLength() const { return PageSizeOptions::bytes(m_pageSize); }
    qint64 currentPage() const { return m_currentPage; }
    qint64 totalPages() const { return m_totalPages; }
    qint64 totalFileSize() const { return m_totalFileSize; }
    const QByteArray &pageData() const { return m_pageData; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<BinaryByteRange> &selectedRange() const { return m_selectedRange; }
    const std::optional<int> &selectionAnchor() const { return m_selectionAnchor; }
    const std::optional<FileSignatureInfo> &detectedSignature() const
    {
        return m_detectedSignature;
    }
    const QList<ExtractedStringItem> &extractedStrings() const { return m_extractedStrings; }
    bool isStringsLoading() const { return m_isStringsLoading; }
    bool isGotoPopoverOpen() const { return m_isGotoPopoverOpen; }
    const QString &gotoOffsetInput() const { return m_gotoOffsetInput; }
    const QString &pageInputText() const { return m_pageInputText; }
    const QString &searchKeyword() const { return m_searchKeyword; }
    bool isSearchHexMode() const { return m_isSearchHexMode; }
    bool isClosed() const { return m_isClosed; }
    const std::optional<QString> &copyToastMessage() const { return m_copyToastMessage; }

    // The search's matches in the order of their starts (overlapping ones too), kept as the
    // starts and the needle's length; isSearchMatch reads a bit per byte of the page.
    qint64 searchMatchCount() const { return qint64(m_matchStarts.size()); }
    int searchMatchAt(qint64 position) const { return m_matchStarts[size_t(position)]; }
    bool isSearchMatch(int index) const;
    const std::vector<int> &searchMatchStarts() const { return m_matchStarts; }
    int searchNeedleLength() const { return m_needleLength; }
    qint64 currentSearchMatchCursor() const { return m_matchCursor; }
    // Page reads started so far, and whether any is still under way.
    qint64 readsStarted() const { return m_readsStarted; }
    bool isReading() const { return m_reads.isBusy(); }
    int readsInFlight() const { return m_reads.inFlight(); }

    // Derived values.
    qint64 baseOffset() const { return (m_currentPage - 1) * pageLength(); }
    QString offsetRangeText() const; // "0x00000000 - 0x00000FFF"
    QString byteCountsText() const; // "(4096 字节 / 共 10000 字节)"
    bool canGoBackward() const { return m_currentPage >= 2; }
    bool canGoForward() const { return m_currentPage < m_totalPages; }
    QString searchCounterText() const; // "1/12"; empty without matches
    QString searchPlaceholder() const;
    QString searchModeLabel() const; // "HEX" / "TXT"
    QString searchModeHelp() const;
    std::optional<BinaryInspectorValues> selectedInspectorValues() const;
    QString pageHexDump() const;

    // Page loading.
    void previewAppeared() { fetchCurrentPage(); }
    void fetchCurrentPage();
    void setViewMode(BinaryViewMode mode); // the view-mode switch
    void closePreview();

    // Pager and page size.
    void pageSizeChanged(PageSizeOption size);
    void goToFirstPage();
    void goToPreviousPage();
    void goToNextPage();
    void goToLastPage();
    void setPageInputText(const QString &text);
    void applyPageInput();
    void jumpToOffset(qint64 offset);

    // Search in the page.
    void setSearchKeyword(const QString &keyword);
    void performSearch();
    void toggleSearchMode();
    void stepSearchMatch(int delta);
    void clearSearch();
    // Hex pairs as bytes: an odd length reads with a "0" in front; "+d" and "-0" read as pairs.
    static std::optional<QByteArray> parseHexBytes(QStringView text);

    // Go to offset.
    void setGotoPopoverOpen(bool open);
    void setGotoOffsetInput(const QString &text);
    void performGoto();
    // The offset a go-to text names: decimal first, then hex with an optional 0x/0X.
    static std::optional<qint64> parseGotoOffset(QStringView text);

    // Copies: the text goes to the clipboard as plain text (also when empty) and the toast shows
    // the message; each copy hides it kCopyToastMs later only if it still shows that message.
    void copyToPasteboard(const QString &text, const QString &toast);
    void copyPageHexDump();
    void setToastScheduler(Scheduler scheduler) { m_scheduleToastEnd = std::move(scheduler); }

    // Selection and keys.
    void selectByte(int index, bool shift);
    // Whether the key was taken (Escape, Ctrl+A, Page Up, Page Down): Ctrl stands for Command.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // Whether handleKey would take the key (asked ahead of shortcuts, without acting).
    bool takesKey(int key, Qt::KeyboardModifiers modifiers) const;

signals:
    void changed();
    void closeRequested();

private:
    void loadPage(const ChunkReadResult &result);
    void recomputeTotalPages();
    void extractPageStrings();
    void selectOne(int index);
    void setMatches(std::vector<int> starts, int needleLength);

    std::optional<BinaryFile> m_file;
    Reader m_reader;
    BackgroundWork m_reads;
    qint64 m_latestRead = 0;
    qint64 m_readsStarted = 0;

    BinaryViewMode m_viewMode = BinaryViewMode::hex;
    PageSizeOption m_pageSize = PageSizeOption::kb4;
    qint64 m_currentPage = 1;
    qint64 m_totalPages = 1;
    qint64 m_totalFileSize = 0;
    QByteArray m_pageData;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<BinaryByteRange> m_selectedRange = BinaryByteRange {};
    std::optional<int> m_selectionAnchor = 0;
    std::optional<FileSignatureInfo> m_detectedSignature;
    QList<ExtractedStringItem> m_extractedStrings;
    bool m_isStringsLoading = false;
    bool m_isGotoPopoverOpen = false;
    QString m_gotoOffsetInput;
    QString m_pageInputText = QStringLiteral("1");
    QString m_searchKeyword;
    bool m_isSearchHexMode = false;
    std::vector<int> m_matchStarts;
    int m_needleLength = 0;
    QBitArray m_matchBits;
    qint64 m_matchCursor = 0;
    bool m_isClosed = false;
    std::optional<QString> m_copyToastMessage;
    Scheduler m_scheduleToastEnd;
};
