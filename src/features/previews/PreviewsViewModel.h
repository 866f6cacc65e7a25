#pragma once

#include "features/previews/PreviewFile.h"
#include "features/previews/PreviewKind.h"
#include "features/previews/SpreadsheetReaderService.h"

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/table/UniversalTableData.h"
#include "core/text/TextEncoding.h"
#include "platform/BackgroundWork.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>

// The images the image preview steps through, and what copies and trashes one of them. The
// downloads page hands its own (its filtered gallery list, its clipboard and its trash, which
// report by toast and reload the folder in the background); otherwise the images of the file's
// folder in natural name order (PreviewsViewModel::folderGallery).
struct ImageGallery
{
    // The list, read afresh at each use.
    std::function<QList<PreviewFile>()> files;
    // Puts the file on the clipboard as a file, with its toast.
    std::function<void(const PreviewFile &file)> copyFile;
    // Moves the file to the trash, with its toast (done or failed).
    std::function<void(const PreviewFile &file)> moveToTrash;
};

// The state of the previews laid over the window: for each kind its open flag and the file it
// shows, and for the text, JSON and spreadsheet previews what was read of the file. Reads run on
// a worker; open, reload and close each start a new generation of their preview, and a read
// publishes only while it is the latest of a preview still open. Nothing is stored.
class PreviewsViewModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 textPreviewLimitBytes = 2'000'000;
    static constexpr qint64 jsonPreviewLimitBytes = 25'000'000;

    // What reads a spreadsheet file (SpreadsheetReaderService::readSpreadsheet, handed in by the
    // feature's model: a program that never reads workbooks does not link their libraries).
    // Runs on a worker.
    using SpreadsheetReader = std::function<SpreadsheetReadResult(const QString &path)>;

    explicit PreviewsViewModel(QObject *parent = nullptr);
    explicit PreviewsViewModel(SpreadsheetReader reader, QObject *parent = nullptr);
    ~PreviewsViewModel() override;

    ToastCallback onShowToast;

    // Opens the preview of that kind: the item first, then the flag (and the read where the kind
    // has one).
    void openPreview(PreviewKind kind, const PreviewFile &file);
    // Closes the preview of that kind (the text, JSON and spreadsheet closes below).
    void closePreview(PreviewKind kind);
    bool isPreviewOpen(PreviewKind kind) const;
    std::optional<PreviewFile> previewItem(PreviewKind kind) const;

    // Text preview.
    bool isTextPreviewModalOpen() const { return m_isTextPreviewModalOpen; }
    const std::optional<PreviewFile> &previewingTextItem() const { return m_previewingTextItem; }
    const QString &previewingTextContent() const { return m_previewingTextContent; }
    const QStringList &previewingTextLines() const { return m_previewingTextLines; }
    const QString &previewingTextEncoding() const { return m_previewingTextEncoding; }
    const TextEncoding &previewingCurrentEncoding() const { return m_previewingCurrentEncoding; }
    qint64 previewingTextCharCount() const { return m_previewingTextCharCount; }
    bool isPreviewingTextTruncated() const { return m_isPreviewingTextTruncated; }
    bool isTextPreviewLoading() const { return m_isTextPreviewLoading; }
    void openTextPreview(const PreviewFile &file);
    // Reads the open file again in that encoding; the latest request wins.
    void reloadTextPreview(const TextEncoding &encoding);
    void closeTextPreview();

    // JSON preview.
    bool isJsonPreviewModalOpen() const { return m_isJsonPreviewModalOpen; }
    const std::optional<PreviewFile> &previewingJsonItem() const { return m_previewingJsonItem; }
    const QString &previewingJsonContent() const { return m_previewingJsonContent; }
    bool isJsonPreviewLoading() const { return m_isJsonPreviewLoading; }
    const std::optional<QString> &jsonErrorMessage() const { return m_jsonErrorMessage; }
    // The file is longer than jsonPreviewLimitBytes: the content holds only its beginning.
    bool isJsonPreviewTooLarge() const { return m_isJsonPreviewTooLarge; }
    void openJsonPreview(const PreviewFile &file);
    void closeJsonPreview();

    // Spreadsheet preview.
    bool isSpreadsheetPreviewModalOpen() const { return m_isSpreadsheetPreviewModalOpen; }
    const std::optional<PreviewFile> &previewingSpreadsheetItem() const
    {
        return m_previewingSpreadsheetItem;
    }
    const QList<UniversalTableData> &previewingSpreadsheetTables() const
    {
        return m_previewingSpreadsheetTables;
    }
    int selectedSpreadsheetSheetIndex() const { return m_selectedSpreadsheetSheetIndex; }
    // Selects a sheet; a position outside the tables changes nothing.
    void selectSheet(int index);
    bool isSpreadsheetPreviewLoading() const { return m_isSpreadsheetPreviewLoading; }
    const std::optional<QString> &spreadsheetErrorMessage() const
    {
        return m_spreadsheetErrorMessage;
    }
    void openSpreadsheetPreview(const PreviewFile &file);
    void closeSpreadsheetPreview();

    // The previews that only show their item (image, audio, video, PDF, document, presentation,
    // EPUB) under their own names.
    bool isPdfPreviewModalOpen() const { return isPreviewOpen(PreviewKind::pdf); }
    std::optional<PreviewFile> previewingPdfItem() const { return previewItem(PreviewKind::pdf); }
    bool isDocPreviewModalOpen() const { return isPreviewOpen(PreviewKind::document); }
    std::optional<PreviewFile> previewingDocItem() const
    {
        return previewItem(PreviewKind::document);
    }
    bool isPptPreviewModalOpen() const { return isPreviewOpen(PreviewKind::presentation); }
    std::optional<PreviewFile> previewingPptItem() const
    {
        return previewItem(PreviewKind::presentation);
    }
    bool isAudioPreviewModalOpen() const { return isPreviewOpen(PreviewKind::audio); }
    std::optional<PreviewFile> previewingAudioItem() const
    {
        return previewItem(PreviewKind::audio);
    }
    bool isVideoPreviewModalOpen() const { return isPreviewOpen(PreviewKind::video); }
    std::optional<PreviewFile> previewingVideoItem() const
    {
        return previewItem(PreviewKind::video);
    }
    bool isEpubPreviewModalOpen() const { return isPreviewOpen(PreviewKind::epub); }
    std::optional<PreviewFile> previewingEpubItem() const { return previewItem(PreviewKind::epub); }
    bool isGalleryImagePreviewOpen() const { return isPreviewOpen(PreviewKind::image); }
    // Closing the image preview keeps it.
    std::optional<PreviewFile> galleryPreviewImageItem() const
    {
        return previewItem(PreviewKind::image);
    }

    // The image preview: file over gallery (an empty gallery: the images of the file's folder).
    void openImagePreview(const PreviewFile &file, ImageGallery gallery = {});
    // The images of the file's folder (ImageExtensions out to Reach::viewable), in natural name
    // order, listed once on a worker (the file alone until then; readsInFlight counts the
    // listing); copied with the file manager's clipboard formats and trashed with
    // Trash::moveToTrash, each with its toast.
    ImageGallery folderGallery(const QString &path);
    // The gallery's list now (empty without a gallery).
    QList<PreviewFile> galleryImageFiles() const;
    // The 1-based place of the shown image in the gallery (0 when it is not there) and the
    // gallery's length: "3 / 12".
    std::pair<int, int> galleryPosition() const;
    // The image before or after the shown one, wrapping round; the first when none is shown or
    // the shown one is not in the list; nothing on an empty list.
    void showPreviousGalleryImage();
    void showNextGalleryImage();
    void copyFileToPasteboard(const PreviewFile &file);
    // Trashes the file, then shows the image that followed it (the first after the last), or
    // closes the preview when no other image is left. A picture still there after the move (it
    // failed) stays shown.
    void trashCurrentImage(const PreviewFile &file);

    // Shows the file selected in the file manager with a toast; a file that is gone, or a file
    // manager that opened nothing, gives a warning.
    void revealInFileManager(const PreviewFile &file);
    // Opens the file in the application the desktop associates with it (one that could start a
    // program is revealed instead); reports nothing.
    void openInDefaultApp(const PreviewFile &file);

    // Reads started whose results have not come back yet (applied or dropped).
    int readsInFlight() const { return m_reads.inFlight(); }

signals:
    void changed();
    void textPreviewChanged();
    void jsonPreviewChanged();
    void spreadsheetPreviewChanged();
    void plainPreviewsChanged();

private:
    enum Aspect : unsigned {
        TextPreview = 1 << 0,
        JsonPreview = 1 << 1,
        SpreadsheetPreview = 1 << 2,
        PlainPreviews = 1 << 3,
    };

    struct PlainPreview
    {
        bool isOpen = false;
        std::optional<PreviewFile> item;
    };

    void startTextRead(const PreviewFile &file, const std::optional<TextEncoding> &encoding);
    void showToast(const QString &message, ToastKind kind = ToastKind::success);

    PublishedChanges m_changes { this,
        {
            { TextPreview, &PreviewsViewModel::textPreviewChanged },
            { JsonPreview, &PreviewsViewModel::jsonPreviewChanged },
            { SpreadsheetPreview, &PreviewsViewModel::spreadsheetPreviewChanged },
            { PlainPreviews, &PreviewsViewModel::plainPreviewsChanged },
        } };

    bool m_isTextPreviewModalOpen = false;
    std::optional<PreviewFile> m_previewingTextItem;
    QString m_previewingTextContent;
    QStringList m_previewingTextLines;
    QString m_previewingTextEncoding;
    TextEncoding m_previewingCurrentEncoding = TextEncoding::utf8();
    qint64 m_previewingTextCharCount = 0;
    bool m_isPreviewingTextTruncated = false;
    bool m_isTextPreviewLoading = false;
    quint64 m_textGeneration = 0;

    bool m_isJsonPreviewModalOpen = false;
    std::optional<PreviewFile> m_previewingJsonItem;
    QString m_previewingJsonContent;
    bool m_isJsonPreviewLoading = false;
    bool m_isJsonPreviewTooLarge = false;
    std::optional<QString> m_jsonErrorMessage;
    quint64 m_jsonGeneration = 0;

    bool m_isSpreadsheetPreviewModalOpen = false;
    std::optional<PreviewFile> m_previewingSpreadsheetItem;
    QList<UniversalTableData> m_previewingSpreadsheetTables;
    int m_selectedSpreadsheetSheetIndex = 0;
    bool m_isSpreadsheetPreviewLoading = false;
    std::optional<QString> m_spreadsheetErrorMessage;
    quint64 m_spreadsheetGeneration = 0;

    void setGalleryImage(const PreviewFile &file);

    std::map<PreviewKind, PlainPreview> m_plainPreviews;
    ImageGallery m_gallery;
    SpreadsheetReader m_spreadsheetReader;
    BackgroundWork m_reads;
};
