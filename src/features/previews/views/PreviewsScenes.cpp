/*
 * Builds the list of screenshot scenes for the previews. A scene holds a name, the steps that
 * bring the preview into view, a function giving the widget to show, and a step that closes the
 * preview again. scenes() first fills a set of shared steps and then hands it to one function per
 * group, which appends its scenes. The usual path is to write a sample file, open it through the
 * state and wait for the background work to end. Those steps are stored as functions and run
 * later, so the stage they refer to must outlive the list.
 */
#include "features/previews/views/PreviewsScenes.h"

#include "features/previews/AudioPreviewController.h"
#include "features/previews/ImagePreviewSession.h"
#include "features/previews/JsonPreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/epub/EpubReaderSession.h"
#include "features/previews/views/AudioPreviewModal.h"
#include "features/previews/views/DocumentPreviewModal.h"
#include "features/previews/views/DownloadJsonPreviewModal.h"
#include "features/previews/views/EpubReaderModal.h"
#include "features/previews/views/ImagePreviewModal.h"
#include "features/previews/views/PdfPreviewModal.h"
#include "features/previews/views/PreviewSampleFiles.h"
#include "features/previews/views/SpreadsheetPreviewModal.h"
#include "features/previews/views/TextPreviewModal.h"
#include "features/previews/views/VideoPreviewModal.h"
#include "state/KeloState.h"

#include "core/documents/PdfPreviewSession.h"
#include "core/ui/DocumentPreviewView.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// The steps the preview scenes share. The sample files are written into the screenshot home.
struct PreviewSceneSteps
{
    // Looks the view model up in the state at each call, so no reference to it is stored in the
    // scenes.
    std::function<PreviewsViewModel &()> previews;
    // Writes the bytes under the given name and returns the full path, ready for openPreview().
    std::function<QString(const QString &, const QByteArray &)> sample;
    std::function<void()> readsEnd;
    // May give null or a modal of another kind, so the scenes test it with qobject_cast, which
    // yields null in both cases.
    std::function<QWidget *()> topOverlay;
    std::function<void()> closeAll; // the spreadsheet, text and JSON previews
    // The book reader is in neither group: its scenes close it with a step of their own.
    std::function<void()> closeMedia; // the PDF, image, audio, video and document previews
};

// A workbook of three sheets with the second selected, and a workbook that cannot be read.
void addPreviewSpreadsheetScenes(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    // The functions are copied out of steps because the scenes run after the struct, a local of
    // scenes(), is gone. Capturing steps by reference would leave them dangling.
    const auto sample = steps.sample;
    const auto readsEnd = steps.readsEnd;
    const auto previews = steps.previews;
    const auto closeAll = steps.closeAll;
    // The order matters: the sheets are known only after the file has been read, so selectSheet()
    // comes after the wait. Sheets count from 0, so 1 is the second, the one with 65 orders.
    scenes.append({ QStringLiteral("preview-spreadsheet"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::spreadsheet,
                 sample(QStringLiteral("季度销售报表.xls"), PreviewSampleFiles::workbook()));
         },
            readsEnd, [previews] { previews().selectSheet(1); } },
        stage.showWindow(), closeAll });
    scenes.append({ QStringLiteral("preview-spreadsheet-error"),
        { [&stage, sample] {
             // The XML breaks off inside an open row, so the reader meets the end of the file with
             // four elements unclosed.
             stage.state().openPreview(PreviewKind::spreadsheet,
                 sample(QStringLiteral("损坏的报表.xls"),
                     "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table><Row>"));
         },
            readsEnd },
        stage.showWindow(), closeAll });
}

// The EPUB reader: a sample book with its cover, nested contents and the first chapter in
// sepia; the same with the reading settings open; a damaged book's error view.
void addPreviewEpubScenes(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    const auto sample = steps.sample;
    const auto previews = steps.previews;
    const auto topOverlay = steps.topOverlay;
    // Asked for again at every use instead of being kept, since the overlay appears some time
    // after openPreview() and is gone after closing.
    const auto epubReader = [topOverlay]() -> EpubReaderModal * {
        return qobject_cast<EpubReaderModal *>(topOverlay());
    };
    const auto epubLoaded = [epubReader] {
        // Waits for the modal itself first, then for the book and for loads it has started; an
        // idle session with loads still running is not enough.
        ScreenshotStage::waitUntil([epubReader] {
            EpubReaderModal *modal = epubReader();
            return modal && !modal->session().isLoading() && modal->session().loadsInFlight() == 0;
        });
        // Then the chapter's page (the web engine starts with the first one).
        ScreenshotStage::waitUntil(
            [epubReader] { return !epubReader() || epubReader()->isChapterSettled(); });
    };
    const auto closeEpub = [previews] { previews().closePreview(PreviewKind::epub); };
    scenes.append({ QStringLiteral("preview-epub"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::epub,
                 sample(QStringLiteral("山海经.epub"), PreviewSampleFiles::epub()));
         },
            epubLoaded },
        stage.showWindow(), closeEpub });
    scenes.append({ QStringLiteral("preview-epub-settings"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::epub,
                 sample(QStringLiteral("山海经.epub"), PreviewSampleFiles::epub()));
         },
            epubLoaded, [epubReader] { epubReader()->openSettings(); } },
        [epubReader]() -> QWidget * {
            // The widget shown is the popover and not the window. If it did not open, the reader
            // takes its place, so the function gives a widget as long as the reader is there.
            QWidget *popover = epubReader() ? epubReader()->settingsPopover() : nullptr;
            return popover ? popover : epubReader();
        },
        [epubReader, closeEpub] {
            // The popover is reached through the reader, so it is closed first, while the reader
            // is still the top overlay.
            if (EpubReaderModal *modal = epubReader(); modal && modal->settingsPopover())
                modal->settingsPopover()->close();
            closeEpub();
        } });
    scenes.append({ QStringLiteral("preview-epub-error"),
        { [&stage, sample] {
             // Starts with the four bytes of a ZIP entry but has no directory, so it looks like a
             // book by its first bytes and cannot be opened as one. The space after \x04 also ends
             // the escape; without it the letters "da" would be read as hex digits.
             stage.state().openPreview(PreviewKind::epub,
                 sample(QStringLiteral("损坏的图书.epub"), "PK\x03\x04 damaged"));
         },
            epubLoaded },
        stage.showWindow(), closeEpub });
}

// A log with line numbers and a search, and a Markdown file rendered.
void addPreviewTextScenes(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    const auto sample = steps.sample;
    const auto readsEnd = steps.readsEnd;
    const auto topOverlay = steps.topOverlay;
    const auto closeAll = steps.closeAll;
    scenes.append({ QStringLiteral("preview-text"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::text,
                 sample(QStringLiteral("gateway.log"), PreviewSampleFiles::gatewayLog()));
         },
            readsEnd,
            [topOverlay] {
                // Runs after the file has been read, so the search has lines to look through.
                // "timeout" occurs in the log's error lines alone, 7 of the 120. If another
                // overlay is on top, the step does nothing.
                if (auto *modal = qobject_cast<TextPreviewModal *>(topOverlay())) {
                    modal->setShowLineNumbers(true);
                    modal->setSearchKeyword(QStringLiteral("timeout"));
                }
            } },
        stage.showWindow(), closeAll });
    scenes.append({ QStringLiteral("preview-text-markdown"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::text,
                 sample(QStringLiteral("README.md"),
                     "# 发布说明\n\n本次版本带来了**表格预览**与*文本预览*。\n\n## 新功能\n\n"
                     "- 打开 CSV、TSV、XLSX 与 XLS 文件，分页、搜索、切换工作表\n"
                     "- 文本预览支持换行、行号、搜索与编码切换\n- Markdown 文件默认渲染显示\n\n"
                     "## 使用方法\n\n```\nkelo --preview spreadsheet 报表.xlsx\n```\n\n"
                     "> 所有预览都只读取文件，不会修改它。\n"));
         },
            readsEnd },
        stage.showWindow(), closeAll });
}

// The JSON preview: an order export with a search and a node selected, its source, its two
// tables, its figures, and a file that does not parse.
void addPreviewJsonScenes(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    const auto sample = steps.sample;
    const auto previews = steps.previews;
    const auto topOverlay = steps.topOverlay;
    const auto closeAll = steps.closeAll;
    // The work passes through two owners: the view model reads the file, then the modal's session
    // parses it and loads what it shows. Waiting for one of them alone could end in the gap
    // between the two.
    const auto jsonLoaded = [topOverlay, previews] {
        ScreenshotStage::waitUntil([topOverlay, previews] {
            auto *modal = qobject_cast<DownloadJsonPreviewModal *>(topOverlay());
            return previews().readsInFlight() == 0 && modal && !modal->session().isParsing()
                && modal->session().loadsInFlight() == 0;
        });
    };
    const auto jsonModal = [topOverlay]() -> DownloadJsonPreviewModal * {
        return qobject_cast<DownloadJsonPreviewModal *>(topOverlay());
    };
    const auto openJsonSample = [&stage, sample] {
        stage.state().openPreview(PreviewKind::json,
            sample(QStringLiteral("订单导出.json"), PreviewSampleFiles::orders()));
    };
    // Makes a step for the given mode, so that the code, table and statistics scenes differ by
    // this argument alone. The session is changed directly, behind the modal's back, which is why
    // refresh() follows.
    const auto inMode = [jsonModal](JsonPreviewViewMode mode) {
        return [jsonModal, mode] {
            if (DownloadJsonPreviewModal *modal = jsonModal()) {
                modal->session().selectViewMode(mode);
                modal->refresh();
            }
        };
    };
    scenes.append({ QStringLiteral("preview-json-tree"),
        { openJsonSample, jsonLoaded,
            [jsonModal] {
                if (DownloadJsonPreviewModal *modal = jsonModal()) {
                    JsonPreviewSession &session = modal->session();
                    // The name searched for belongs to the first customer, who comes round again
                    // at index 6 of the twelve orders, so there are two orders to find.
                    session.setSearchText(QStringLiteral("张伟"));
                    // Each step rebuilds the rows: the walk stops at the row it acts on.
                    const auto rowAt = [&session](QLatin1String path) -> std::optional<JsonNode> {
                        for (const JsonFlattenedRow &row : session.flattenedRows()) {
                            if (session.rowNode(row).fullPath() == path)
                                return session.rowNode(row);
                        }
                        return std::nullopt;
                    };
                    if (const auto order = rowAt(QLatin1String("$.orders[0]")))
                        session.toggleExpanded(*order);
                    // Looked up only now, after the toggle, because the earlier rows no longer
                    // stand for what the tree shows. In the sample this node holds 199, the amount
                    // of order 0.
                    if (const auto amount = rowAt(QLatin1String("$.orders[0].amount")))
                        session.selectNode(amount);
                    modal->refresh();
                }
            } },
        stage.showWindow(), closeAll });
    scenes.append({ QStringLiteral("preview-json-code"),
        { openJsonSample, jsonLoaded, inMode(JsonPreviewViewMode::code) }, stage.showWindow(),
        closeAll });
    scenes.append({ QStringLiteral("preview-json-table"),
        { openJsonSample, jsonLoaded, inMode(JsonPreviewViewMode::table) }, stage.showWindow(),
        closeAll });
    scenes.append({ QStringLiteral("preview-json-stats"),
        { openJsonSample, jsonLoaded, inMode(JsonPreviewViewMode::stats) }, stage.showWindow(),
        closeAll });
    scenes.append({ QStringLiteral("preview-json-error"),
        { [&stage, sample] {
             // The comma after 8080 is left out on purpose, so a parser stops at "debug" on the
             // fourth line, where it expects a comma or a closing brace.
             stage.state().openPreview(PreviewKind::json,
                 sample(QStringLiteral("配置.json"),
                     "{\n  \"name\": \"kelo\",\n  \"port\": 8080\n  \"debug\": true\n}\n"));
         },
            jsonLoaded },
        stage.showWindow(), closeAll });
}

// The PDF preview: a twelve-page report fitted to the width, and a file that is no PDF; the
// audio preview playing muted; the image preview: a drawn picture at its size.
void addPreviewPdfAudioImageScenes(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    const auto sample = steps.sample;
    const auto previews = steps.previews;
    const auto topOverlay = steps.topOverlay;
    const auto closeMedia = steps.closeMedia;
    // Works in two stages: first the document has to be loaded, then the pages in view have to be
    // drawn. Without the grab() in between, no page might have been asked for yet, and the second
    // wait would end at once with nothing drawn.
    const auto pdfDrawn = [topOverlay] {
        ScreenshotStage::waitUntil([topOverlay] {
            auto *modal = qobject_cast<PdfPreviewModal *>(topOverlay());
            return modal && !modal->session().isLoading();
        });
        if (auto *modal = qobject_cast<PdfPreviewModal *>(topOverlay())) {
            modal->grab(); // asks for the pages in view
            ScreenshotStage::waitUntil([modal] { return modal->session().rendersInFlight() == 0; });
        }
    };
    scenes.append({ QStringLiteral("preview-pdf"),
        { [&stage] {
             // writeReport() writes to a path itself, so sample() cannot be used here, and the
             // folder has to be made first: QPdfWriter does not create it.
             const QString path = QDir::homePath() + QStringLiteral("/Downloads/年度报告.pdf");
             QDir().mkpath(QFileInfo(path).absolutePath());
             PreviewSampleFiles::writeReport(path);
             stage.state().openPreview(PreviewKind::pdf, path);
         },
            pdfDrawn },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-pdf-error"),
        { [&stage, sample] {
             // Has the opening mark of a PDF but none of the objects or tables that must follow,
             // so it is taken for a PDF and then fails to load.
             stage.state().openPreview(
                 PreviewKind::pdf, sample(QStringLiteral("损坏的合同.pdf"), "%PDF-1.7 truncated"));
         },
            pdfDrawn },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-audio"),
        { [&stage] {
             // Half a minute of a quiet tone, playing muted.
             const QString path = QDir::homePath() + QStringLiteral("/Downloads/晨间旋律.wav");
             QDir().mkpath(QFileInfo(path).absolutePath());
             PreviewSampleFiles::writeTone(path);
             stage.state().openPreview(PreviewKind::audio, path);
         },
            [topOverlay] {
                if (auto *modal = qobject_cast<AudioPreviewModal *>(topOverlay())) {
                    // Muted before the wait, so that no sound is heard while the file is loading.
                    modal->controller().setMuted(true);
                    ScreenshotStage::waitUntil([modal] {
                        // An error ends the wait as well: where the tone cannot be played the
                        // duration may stay 0, and the scene should then show the error and not
                        // hold up the others.
                        return modal->controller().duration() > 0
                            || !modal->controller().errorMessage().isEmpty();
                    });
                    // Comes after the wait because a position means little before the length is
                    // known; the tone lasts 30 seconds.
                    modal->controller().seek(12);
                    for (int i = 0; i < 40; ++i)
                        modal->turnRecord();
                    modal->pulseBars();
                }
            } },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-image"),
        { [&stage] {
             const QString path = QDir::homePath() + QStringLiteral("/Downloads/晚霞.png");
             QDir().mkpath(QFileInfo(path).absolutePath());
             // The .png suffix of the path decides the format that writeSunset() saves in.
             PreviewSampleFiles::writeSunset(path);
             stage.state().openPreview(PreviewKind::image, path);
         },
            [topOverlay, previews] {
                // Both the view model's reads and the session's own loading must be over; the null
                // test comes first because the modal may not be there yet.
                ScreenshotStage::waitUntil([topOverlay, previews] {
                    auto *modal = qobject_cast<ImagePreviewModal *>(topOverlay());
                    return modal && !modal->session().isLoading()
                        && previews().readsInFlight() == 0;
                });
            } },
        stage.showWindow(), closeMedia });
}

// The document and presentation previews: LibreOffice turns the file into PDF (it reads a
// file by its content, so the samples are written as flat OpenDocument XML).
void addPreviewDocumentScenes(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    const auto sample = steps.sample;
    const auto topOverlay = steps.topOverlay;
    const auto closeMedia = steps.closeMedia;
    const auto documentShown = [topOverlay] {
        // Gives null until the modal is on top, and fetches the view anew on each poll, so the
        // wait never holds on to a view that has been replaced.
        const auto view = [topOverlay]() -> DocumentPreviewView * {
            auto *modal = qobject_cast<DocumentPreviewModal *>(topOverlay());
            return modal ? modal->documentView() : nullptr;
        };
        // Passes a limit of its own, since starting LibreOffice and converting a file can take far
        // longer than reading one. Leaving the converting state is enough for the first half of
        // the test, so a failed conversion ends it too.
        ScreenshotStage::waitUntil(
            [view] {
                return view() && view()->shown() != DocumentPreviewView::Shown::converting
                    && !view()->session().isLoading();
            },
            120'000);
        if (DocumentPreviewView *shown = view()) {
            shown->grab(); // asks for the pages in view
            ScreenshotStage::waitUntil([shown] { return shown->session().rendersInFlight() == 0; });
        }
    };
    scenes.append({ QStringLiteral("preview-document"),
        { [&stage, sample] {
             // The name says .docx while the content is flat OpenDocument XML: the suffix is what
             // the user would see, the content is what the converter goes by.
             stage.state().openPreview(PreviewKind::document,
                 sample(QStringLiteral("季度经营报告.docx"), PreviewSampleFiles::document()));
         },
            documentShown },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-presentation"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::presentation,
                 sample(QStringLiteral("发布会.pptx"), PreviewSampleFiles::presentation()));
         },
            documentShown },
        stage.showWindow(), closeMedia });
}

// A short video, playing muted.
void addPreviewVideoScene(
    QList<ScreenshotScene> &scenes, ScreenshotStage &stage, const PreviewSceneSteps &steps)
{
    const auto topOverlay = steps.topOverlay;
    const auto closeMedia = steps.closeMedia;
    scenes.append({ QStringLiteral("preview-video"),
        { [&stage] {
             const QString path = QDir::homePath() + QStringLiteral("/Downloads/航拍素材.avi");
             QDir().mkpath(QFileInfo(path).absolutePath());
             PreviewSampleFiles::writeVideo(path);
             stage.state().openPreview(PreviewKind::video, path);
         },
            [topOverlay] {
                if (auto *modal = qobject_cast<VideoPreviewModal *>(topOverlay())) {
                    // As with the audio, an error counts as an end, so a machine that cannot
                    // decode the video does not wait for a duration that never comes.
                    ScreenshotStage::waitUntil([modal] {
                        return modal->controller().duration() > 0
                            || !modal->controller().errorMessage().isEmpty();
                    });
                    // The sound goes off before playback is toggled, and the seek comes between
                    // them so that playing goes on from the new position.
                    modal->controller().setMuted(true);
                    modal->controller().seek(1);
                    modal->controller().togglePlayPause();
                    // Leaves the player 800 ms to put a frame on the screen. This is shorter than
                    // the two-second clip. The timer is captured by reference, which is fine
                    // because waitUntil() returns before it goes out of scope.
                    QDeadlineTimer shown(800);
                    ScreenshotStage::waitUntil([&shown] { return shown.hasExpired(); });
                }
            } },
        stage.showWindow(), closeMedia });
}

} // namespace

namespace PreviewsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Filled completely before the first group is added, because the add functions copy the steps
    // they need; a step set later would be empty in their scenes.
    PreviewSceneSteps steps;
    steps.previews = [&stage]() -> PreviewsViewModel & {
        return stage.state().viewModel<PreviewsViewModel>();
    };
    steps.sample = [](const QString &name, const QByteArray &bytes) {
        const QString folder = QDir::homePath() + QStringLiteral("/Downloads");
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        // Opening for writing empties a file left from an earlier scene, so the book that two
        // scenes share is simply written again. If it cannot be opened, the path is returned all
        // the same and the preview then meets whatever is there.
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        // The file is closed, and its buffered bytes written out, when this function returns, so
        // the content is on disk before the caller opens the path.
        return file.fileName();
    };
    // Captures a copy of the function and not steps itself, which ends with scenes(). The same
    // goes for the closing steps below.
    steps.readsEnd = [previews = steps.previews] {
        ScreenshotStage::waitUntil([previews] { return previews().readsInFlight() == 0; });
    };
    steps.topOverlay = [&stage] { return stage.topOverlay(); };
    // Closes all three kinds whichever of them is open, so one step can serve every scene of the
    // group.
    steps.closeAll = [previews = steps.previews] {
        previews().closeSpreadsheetPreview();
        previews().closeTextPreview();
        previews().closeJsonPreview();
    };
    steps.closeMedia = [previews = steps.previews] {
        for (PreviewKind kind : { PreviewKind::pdf, PreviewKind::image, PreviewKind::audio,
                 PreviewKind::video, PreviewKind::document, PreviewKind::presentation })
            previews().closePreview(kind);
    };

    QList<ScreenshotScene> scenes;
    // The scenes stand in the list in the order of these calls.
    addPreviewSpreadsheetScenes(scenes, stage, steps);
    addPreviewEpubScenes(scenes, stage, steps);
    addPreviewTextScenes(scenes, stage, steps);
    addPreviewJsonScenes(scenes, stage, steps);
    addPreviewPdfAudioImageScenes(scenes, stage, steps);
    addPreviewDocumentScenes(scenes, stage, steps);
    addPreviewVideoScene(scenes, stage, steps);
    return scenes;
}

} // namespace PreviewsScenes
