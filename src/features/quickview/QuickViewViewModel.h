#pragma once

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/text/TextEncoding.h"
#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickFileSource.h"
#include "platform/BackgroundWork.h"

#include <QList>
#include <QObject>

#include <QString>
#include <QUuid>

#include <optional>

class QuickFileSourceRepository;

// What a sheet typed: the four fields of a quick file.
struct QuickFileForm
{
    QString name;
    QString filePath;
    QString category;
    QString colorHex;
};

// How a sheet's confirm went: written; not written because the name or path is blank (the sheet
// stays open); the path is a folder (the sheet stays open with a toast); the store refused it
// (the sheet stays open with a toast); the file is no longer listed (the edit sheet closes,
// nothing written).
enum class QuickFileWriteResult { saved, blank, folder, failed, missing };

// The state of the quick view page: the pinned files in tab order, the selected one and the text
// last read from it, the display options, the viewer's scroll requests and the flags of the add,
// manage and edit sheets. Reads run on a worker; a result is shown only when it answers the latest
// read and its file is still the selected one.
class QuickViewViewModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 readLimitBytes = 20 * 1024 * 1024;
    static inline const QString softWrapKey = QStringLiteral("kelo_quickview_softwrap");
    static inline const QString legacySoftWrapKey = QStringLiteral("lumtra_quickview_softwrap");

    explicit QuickViewViewModel(QObject *parent = nullptr);
    QuickViewViewModel(QuickFileSourceRepository &repository, QObject *parent = nullptr);
    ~QuickViewViewModel() override;

    ToastCallback onShowToast;

    const QList<QuickFileSource> &quickFiles() const { return m_quickFiles; }
    const std::optional<QString> &selectedQuickFileId() const { return m_selectedQuickFileId; }
    std::optional<QuickFileSource> selectedQuickFile() const;

    const QString &selectedFileContent() const { return m_selectedFileContent; }
    qint64 selectedFileLineCount() const { return m_selectedFileLineCount; }
    // The viewer's own count of the lines it shows, written only while the read gave none.
    void setSelectedFileLineCount(qint64 count);
    bool isSelectedFileTruncated() const { return m_isSelectedFileTruncated; }
    const std::optional<QString> &selectedFileError() const { return m_selectedFileError; }
    bool isQuickFileLoading() const { return m_isQuickFileLoading; }
    const QString &selectedFileEncodingName() const { return m_selectedFileEncodingName; }
    const TextEncoding &selectedFileEncoding() const { return m_selectedFileEncoding; }
    // Bad byte sequences of the shown text that stand as U+FFFD.
    qint64 selectedFileReplacements() const { return m_selectedFileReplacements; }
    // Reads started whose results have not come back yet (applied or dropped).
    int readsInFlight() const { return m_reads.inFlight(); }

    bool isShowLineNumbers() const { return m_isShowLineNumbers; }
    void setShowLineNumbers(bool show);
    bool isSoftWrap() const { return m_isSoftWrap; }
    void setSoftWrap(bool wrap); // stored at every assignment

    // Null until the first request: the viewer acts only on a trigger that was set, so a viewer
    // made before any jump was asked for stays where the read put it (at the top).
    QUuid scrollToTopTrigger() const { return m_scrollToTopTrigger; }
    QUuid scrollToBottomTrigger() const { return m_scrollToBottomTrigger; }
    void requestScrollToTop();
    void requestScrollToBottom();

    bool isAddingQuickFileSheetOpen() const { return m_isAddingQuickFileSheetOpen; }
    void setAddingQuickFileSheetOpen(bool open);
    bool isManagingQuickFilesSheetOpen() const { return m_isManagingQuickFilesSheetOpen; }
    void setManagingQuickFilesSheetOpen(bool open);
    const std::optional<QuickFileSource> &editingQuickFile() const { return m_editingQuickFile; }
    void setEditingQuickFile(const std::optional<QuickFileSource> &file);

    QuickFileSourceRepository &repository() const { return m_repository; }

    void loadQuickFiles();
    void selectQuickFile(const QString &id);
    // Starts reading the file; encoding none detects it.
    void loadFileContent(
        const QuickFileSource &file, const std::optional<TextEncoding> &encoding = {});
    void changeEncoding(const TextEncoding &encoding);
    void refreshSelectedFile();
    void deleteQuickFile(const QString &id);
    void moveQuickFileUp(qint64 index);
    void moveQuickFileDown(qint64 index);
    void toggleSoftWrap();
    void toggleLineNumbers();

    // The add sheet's confirm: trims the name and path, stores a new file at position count + 1,
    // reloads, selects it and toasts.
    QuickFileWriteResult addQuickFile(const QuickFileForm &form);
    // The edit sheet's confirm for the listed file with that id: writes the fields, reloads the
    // list without touching the selection, reads the selected file again only when its path
    // changed (reread tells), toasts.
    QuickFileWriteResult saveQuickFileEdit(
        const QString &id, const QuickFileForm &form, bool *reread = nullptr);

    // Shows the file of path selected in the file manager (QuickFileReaderService), with the
    // warning toast "在文件管理器中定位失败" when neither it nor its folder could be opened.
    void revealInFileManager(const QString &path);

signals:
    void changed();
    void filesChanged(); // quickFiles
    void selectionChanged(); // selectedQuickFileId
    void contentChanged(); // the text, its facts, the loading flag
    void displayChanged(); // line numbers, soft wrap
    void scrollRequested(); // either trigger
    void sheetsChanged(); // the three sheet flags

private:
    enum Aspect : unsigned {
        Files = 1 << 0,
        Selection = 1 << 1,
        Content = 1 << 2,
        Display = 1 << 3,
        ScrollRequest = 1 << 4,
        Sheets = 1 << 5,
    };

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;
    void applyReadResult(quint64 request, const QString &fileId, QuickFileReadResult result);
    void moveQuickFile(qint64 from, qint64 to);
    static bool loadSoftWrapPreference();

    PublishedChanges m_changes { this,
        {
            { Files, &QuickViewViewModel::filesChanged },
            { Selection, &QuickViewViewModel::selectionChanged },
            { Content, &QuickViewViewModel::contentChanged },
            { Display, &QuickViewViewModel::displayChanged },
            { ScrollRequest, &QuickViewViewModel::scrollRequested },
            { Sheets, &QuickViewViewModel::sheetsChanged },
        } };

    QuickFileSourceRepository &m_repository;
    QList<QuickFileSource> m_quickFiles;
    std::optional<QString> m_selectedQuickFileId;
    QString m_selectedFileContent;
    qint64 m_selectedFileLineCount = 0;
    bool m_isSelectedFileTruncated = false;
    std::optional<QString> m_selectedFileError;
    bool m_isQuickFileLoading = false;
    bool m_isAddingQuickFileSheetOpen = false;
    bool m_isManagingQuickFilesSheetOpen = false;
    std::optional<QuickFileSource> m_editingQuickFile;
    QString m_selectedFileEncodingName = QStringLiteral("UTF-8");
    TextEncoding m_selectedFileEncoding = TextEncoding::utf8();
    qint64 m_selectedFileReplacements = 0;
    bool m_isShowLineNumbers = false;
    bool m_isSoftWrap = false;
    QUuid m_scrollToTopTrigger;
    QUuid m_scrollToBottomTrigger;
    quint64 m_latestRead = 0;
    BackgroundWork m_reads;
};
