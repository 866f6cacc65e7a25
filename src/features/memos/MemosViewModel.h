#pragma once

#include "core/EnumText.h"
#include "core/PublishedChanges.h"
#include "core/SaveRetry.h"
#include "core/ToastKind.h"
#include "features/memos/KeloMemo.h"
#include "platform/DelayedWork.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class DatabaseManager;
class MemoRepository;
class MemoStatisticsModel;
class QImage;
class QSemaphore;

// What the memos page shows: the memo stream, the statistics or the image gallery.
enum class MemoSubViewMode { stream, stats, gallery };
// Named "stream", "stats", "gallery".
EnumTextTable<MemoSubViewMode> enumTextTable(MemoSubViewMode);

// The values of the edit sheet when the user saves.
struct MemoEdit
{
    QString content;
    QStringList images;
    QStringList tags;
    QString sourceUrl; // as typed
    bool isPinned = false;
};

// The state and operations of the memos feature: every memo, the stream's filtered list, tags
// with pins and counts, the input card's draft, the memo in the edit sheet, the image preview
// and the gallery settings. Every write reloads all lists and reports its outcome through
// onShowToast; a failed write is reported as a failure.
//
// The writes of the input card and the memo cards (recording, pinning, tagging, ticking a line,
// deleting a memo or a tag) run on a worker, one after another in the order asked, and tell their
// outcome when they are over: a database that another program holds locked keeps the worker
// waiting for it, never the window. A write that such a lock (or a full disk) refused is unsaved
// work, like an editor's pending change: its failure is told once, it is tried again by itself
// (SaveRetry), the writes asked after it wait behind it so that they keep their order, and the
// window's closing names it and writes it.
class MemosViewModel final : public QObject
{
    Q_OBJECT

public:
    explicit MemosViewModel(QObject *parent = nullptr);
    MemosViewModel(MemoRepository &repository, QObject *parent = nullptr);
    ~MemosViewModel() override;

    static constexpr auto pinnedTagsKey = "kelo_pinned_memo_tags";
    static constexpr auto legacyPinnedTagsKey = "lumtra_pinned_memo_tags";
    static const QStringList &imageExtensions(); // ImageExtensions' everyday nine

    ToastCallback onShowToast;

    MemoRepository &memoRepo() const { return m_repository; }
    DatabaseManager &databaseManager() const;

    // Published state.
    const QList<KeloMemo> &allMemos() const { return m_allMemos; }
    const QList<KeloMemo> &memos() const { return m_memos; }
    const QStringList &memoTags() const { return m_memoTags; }
    const QSet<QString> &pinnedMemoTags() const { return m_pinnedMemoTags; }
    const QHash<QString, int> &memoTagCounts() const { return m_memoTagCounts; }
    const std::optional<QString> &selectedMemoTag() const { return m_selectedMemoTag; }
    void setSelectedMemoTag(const std::optional<QString> &tag);
    const QString &memoSearchText() const { return m_memoSearchText; }
    void setMemoSearchText(const QString &text);
    const QString &newMemoText() const { return m_newMemoText; }
    void setNewMemoText(const QString &text);
    const QStringList &newMemoImages() const { return m_newMemoImages; }
    void setNewMemoImages(const QStringList &images);
    const QStringList &newMemoSelectedTags() const { return m_newMemoSelectedTags; }
    void setNewMemoSelectedTags(const QStringList &tags);
    const std::optional<KeloMemo> &editingMemo() const { return m_editingMemo; }
    void setEditingMemo(const std::optional<KeloMemo> &memo);
    bool isEditingMemoSheetOpen() const { return m_isEditingMemoSheetOpen; }
    void setEditingMemoSheetOpen(bool open);
    const std::optional<QUrl> &previewingImageURL() const { return m_previewingImageURL; }
    void setPreviewingImageURL(const std::optional<QUrl> &url);
    bool isImagePreviewModalOpen() const { return m_isImagePreviewModalOpen; }
    void setImagePreviewModalOpen(bool open);
    MemoSubViewMode memoSubViewMode() const { return m_memoSubViewMode; }
    void setMemoSubViewMode(MemoSubViewMode mode);
    double memoGalleryThumbnailSize() const { return m_memoGalleryThumbnailSize; }
    void setMemoGalleryThumbnailSize(double size);
    const QString &memoGalleryImageFilter() const { return m_memoGalleryImageFilter; }
    void setMemoGalleryImageFilter(const QString &filter);

    // Loading and filtering.
    // Reads every memo again, now. A memo that did not change keeps its texts (shared with the
    // list read before), so a reload never holds two copies of them.
    void loadMemos();
    // The read at start, off the main thread: the first screen of the stream is published as
    // soon as it is read, then every memo. Any loadMemos() meanwhile wins over it.
    void loadMemosInBackground();
    // Reads again only when another program (the browser extension's host, kelo-probe) changed
    // the database since the last read; used when the application becomes active.
    void reloadIfChangedElsewhere();
    // Whether every memo has been read at least once; before, the stream may show a first screen.
    bool hasLoadedMemos() const { return m_hasLoadedMemos; }
    // How many memos are stored: allMemos' size, or while the first read goes on the number
    // counted with the first screen.
    qsizetype storedMemoCount() const;
    // Increases whenever a read finds the memos changed; what is derived from them is counted
    // again only then.
    quint64 memosRevision() const { return m_memosRevision; }
    // The stream's list for the tag filter and search text, from the memos already read.
    void applyMemoFilter();
    MemoStatisticsModel &statistics() const { return *m_statistics; }
    void toggleTagFilter(const QString &tag);
    void showAllMemos();
    void togglePinnedTag(const QString &tag);
    void deleteTag(const QString &tag);
    // Pinned tags first, then the order file browsers use (case-insensitive, numbers by value).
    static QStringList sortedTags(const QStringList &tags, const QSet<QString> &pinned);

    // Writing memos.
    // A typed tag without the white space, line breaks and "#" at either end.
    static QString trimmedTag(const QString &tag);
    // Starts storing the draft as a new memo: its id, or nothing when there is nothing to store
    // (a toast says why) or the draft is being stored already. Once stored, what was recorded
    // leaves the draft (what was typed or added meanwhile stays), the lists reload and a toast
    // says so; a failure is told and the draft kept.
    std::optional<QString> createMemo();
    // How long the window's thread waits for memo writes going on when the window closes.
    static constexpr int windowWaitMs = 150;
    // Whether a memo write is still going on, waits for its turn or waits to be tried again.
    bool isWriting() const { return !m_writes.isEmpty(); }
    // Whether a write that failed waits to be tried again by itself.
    bool isRetryPending() const { return m_retry.isPending(); }
    // The writes not stored yet, in their order, each named for the user once ("笔记「…」").
    QStringList unsavedWrites() const;
    // For the window closing or the application quitting: a write waiting to be tried again is
    // tried now, and the writes are waited for on the window's thread for at most windowWaitMs;
    // returns what still is not stored (the writes go on on the worker).
    QStringList savePendingWrites();
    // For a page left: a write waiting to be tried again is tried now, without waiting for it.
    void startPendingWrites();
    void addNewMemoTag(const QString &tag);
    void removeNewMemoTag(const QString &tag);
    // Stores the image (PNG, encoded off the main thread) and adds it to the draft.
    void pasteImageIntoNewMemo(const QImage &image);
    // The clipboard's image, or the picture of its first local image file, into the draft as
    // by pasteImageIntoNewMemo; "剪贴板中未找到图片数据" when it holds neither.
    void pasteClipboardImageIntoNewMemo();
    // Copies each file into the attachments folder and adds it to the draft, a toast per file.
    // The files are copied off the main thread; done (optional) runs once all are in.
    void addImageFilesToNewMemo(const QStringList &paths, std::function<void()> done = {});
    // Deletes the draft image's file and removes it from the draft; other positions do nothing.
    void removeNewMemoImage(int position);
    // A memo made from the clipboard's image files, image or text. True when the paste was
    // taken; the memo is stored off the main thread and reported when done (a source whose memo
    // cannot be stored gives way to the next).
    bool createMemoFromClipboard();
    bool pasteboardHasImageFiles() const;
    void toggleMemoPin(const KeloMemo &memo);
    void toggleMemoTag(const KeloMemo &memo, const QString &tag);
    void toggleChecklistLine(const KeloMemo &memo, int lineIndex);
    static QString toggledChecklistLine(const QString &line);
    void deleteMemo(const KeloMemo &memo);
    void copyMemoContent(const KeloMemo &memo);
    // Opens the memo's source address in the default browser.
    void openSourceUrl(const KeloMemo &memo);
    static std::optional<QUrl> sourceAddress(const QString &sourceUrl);

    // The edit sheet.
    void editMemo(const KeloMemo &memo);
    // Copies picked files for the edit sheet off the main thread; done gets the new names in
    // order, on the main thread while context lives (failures toasted).
    void copyImagesForEditing(const QStringList &paths, QObject *context,
        std::function<void(const QStringList &names)> done);
    // Writes the sheet's values over editingMemo; true when stored (the sheet then closes). It
    // waits for the database: for the window closing with the sheet's edits.
    bool saveEditingMemo(const MemoEdit &edit);
    // The same on a worker, for the sheet's own save: done gets whether it was stored, on the main
    // thread while context lives (the toasts are told either way).
    void saveEditingMemoInBackground(
        const MemoEdit &edit, QObject *context, std::function<void(bool stored)> done);

    // Images and the gallery.
    std::optional<QString> imagePath(const QString &fileName) const;
    QList<MemoImageItem> allMemoImages() const;
    QList<MemoImageItem> filteredGalleryImages() const;
    // The gallery list of memos and folder contents; pure, so it may run off the main thread.
    // A listing that stopped being wanted (stop, when given, turned true) ends early with an
    // empty list.
    static QList<MemoImageItem> buildImageItems(const QList<KeloMemo> &memos,
        const QString &directory, const std::atomic<bool> *stop = nullptr);
    static QList<MemoImageItem> filterImageItems(
        const QList<MemoImageItem> &items, const QString &formatFilter, const QString &search);
    void openImagePreview(const QString &fileName);
    void showPreviousPreviewImage();
    void showNextPreviewImage();
    void copyImageToClipboard(const QUrl &url);
    void saveImageToDownloads(const QUrl &url);
    void locateMemo();
    // Shows the image selected in the file manager; when neither it nor its folder could be
    // opened, the warning toast "在文件管理器中显示失败".
    void revealImageInFileManager(const QString &fileName);
    // Opens the attachments folder in the file manager.
    void openAttachmentsFolder();

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;

signals:
    void changed();
    void memosChanged(); // allMemos, memos, memoTags, memoTagCounts, pinnedMemoTags
    void filterChanged(); // selectedMemoTag, memoSearchText, memoSubViewMode, gallery settings
    void draftChanged(); // newMemoText, newMemoImages, newMemoSelectedTags
    void editingChanged(); // editingMemo, isEditingMemoSheetOpen
    void previewChanged(); // previewingImageURL, isImagePreviewModalOpen

private:
    enum Aspect : unsigned {
        Memos = 1 << 0,
        Filter = 1 << 1,
        Draft = 1 << 2,
        Editing = 1 << 3,
        Preview = 1 << 4,
    };

    struct LoadedMemos;
    void applyLoadedMemos(LoadedMemos loaded, quint64 generation);
    QList<KeloMemo> filteredMemos() const;
    void storePinnedTags();
    KeloMemo newMemo(const QString &content, const QStringList &images) const;
    // Runs save off the main thread and adds the stored file to the draft, with its toast.
    void storePastedImage(std::function<std::optional<QString>()> save);
    // The steps of createMemoFromClipboard after the image files: each stores its memo on a worker
    // and goes on with the next source when that fails; true when a memo is being made.
    bool insertFromClipboardImage(const QImage &image, const QString &text, bool insertFailed);
    bool insertFromClipboardText(const QString &text, bool insertFailed);
    void insertFromClipboard(
        const KeloMemo &memo, const QString &storedText, std::function<void()> otherwise);
    void stepPreview(int delta);
    // How a write went, for its done callback: stored; refused for now (the first time it is, with
    // the write kept and tried again later); or refused for good (the write is dropped).
    enum class WriteOutcome { stored, waiting, refused };
    // Runs write (repository work only) on a worker once the writes asked before it are stored;
    // done gets its outcomes on the main thread. name says what it stores, for the quit question.
    // editOf: the memo whose edit sheet's values it writes, if it does.
    void writeInBackground(std::function<bool()> write,
        std::function<void(WriteOutcome outcome)> done, const QString &name,
        const QString &editOf = {});
    // The same for a write whose done tells only whether it was stored in the end: a failure that
    // passes keeps it waiting, told by failureToast the first time.
    void writeInBackground(std::function<bool()> write, std::function<void(bool written)> done,
        const QString &name, const QString &failureToast);
    void startNextWrite();
    // The outcome of the write going on, once it is over (the watcher, or a wait for it).
    void takeWriteResult();
    // What the quit question calls a memo ("笔记「…」"), and a change of one.
    static QString memoName(const QString &content);
    static QString changeName(const KeloMemo &memo);
    // The draft's text and images that no memo still being recorded holds.
    std::pair<QString, QStringList> unrecordedDraft() const;
    // The memo the edit sheet's values make of editingMemo (which must be set).
    KeloMemo editedMemo(const MemoEdit &edit) const;
    // A memo deleted meanwhile has no row to change: that is no success either.
    static bool storeEditedMemo(const MemoRepository &repository, const KeloMemo &memo);
    // The sheet's save is over: closed and reloaded when stored; told either way.
    bool tellEditStored(bool stored);

    struct PendingWrite
    {
        std::function<bool()> write;
        std::function<void(WriteOutcome outcome)> done;
        QString name;
        QString editOf;
        bool failedBefore = false; // its failure was told
    };
    // The worker's answer: whether it was stored, and whether a failure passes.
    struct WriteResult
    {
        bool stored = false;
        bool refusedForNow = false;
    };
    struct WriteInFlight
    {
        QFuture<WriteResult> future;
        // Released by the worker when its write is over, for a wait with a time limit.
        std::shared_ptr<QSemaphore> over;
        QFutureWatcher<WriteResult> *watcher = nullptr;
    };
    // A memo recorded from the draft and not stored yet: the text it took from the draft's start,
    // and its images.
    struct Recording
    {
        QString id;
        QString sentText;
        QStringList images;
    };

    PublishedChanges m_changes { this,
        {
            { Memos, &MemosViewModel::memosChanged },
            { Filter, &MemosViewModel::filterChanged },
            { Draft, &MemosViewModel::draftChanged },
            { Editing, &MemosViewModel::editingChanged },
            { Preview, &MemosViewModel::previewChanged },
        } };

    MemoRepository &m_repository;
    // Counts the reads started; a read finding a newer number stops and is dropped.
    std::shared_ptr<std::atomic<quint64>> m_loadGeneration
        = std::make_shared<std::atomic<quint64>>(0);
    bool m_hasLoadedMemos = false;
    bool m_isLoadingInBackground = false;
    bool m_reloadWhenLoaded = false;
    qsizetype m_countWhileLoading = 0;
    quint64 m_memosRevision = 0;
    std::optional<qint64> m_externalChangeCounter;
    QList<PendingWrite> m_writes; // not stored yet; the first may be going on
    std::optional<WriteInFlight> m_inFlight; // the first of m_writes, on a worker
    DelayedWork m_retry; // the next try of the first of m_writes, which failed
    SaveRetry m_retryDelays;
    QList<Recording> m_recordings; // in the order recorded
    MemoStatisticsModel *m_statistics = nullptr;

    QList<KeloMemo> m_allMemos;
    QList<KeloMemo> m_memos;
    QStringList m_memoTags;
    QSet<QString> m_pinnedMemoTags;
    QHash<QString, int> m_memoTagCounts;
    std::optional<QString> m_selectedMemoTag;
    QString m_memoSearchText;
    QString m_newMemoText;
    QStringList m_newMemoImages;
    QStringList m_newMemoSelectedTags;
    std::optional<KeloMemo> m_editingMemo;
    bool m_isEditingMemoSheetOpen = false;
    std::optional<QUrl> m_previewingImageURL;
    bool m_isImagePreviewModalOpen = false;
    MemoSubViewMode m_memoSubViewMode = MemoSubViewMode::stream;
    double m_memoGalleryThumbnailSize = 140.0;
    QString m_memoGalleryImageFilter = QStringLiteral("ALL");
};
