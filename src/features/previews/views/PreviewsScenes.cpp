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

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

namespace PreviewsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    QList<ScreenshotScene> scenes;

    // The previews over the window: a workbook of three sheets with the second selected, a
    // workbook that cannot be read, a log with line numbers and a search, and a Markdown file
    // rendered. The sample files are written into the screenshot home.
    const auto previews = [&stage]() -> PreviewsViewModel & {
        return stage.state().viewModel<PreviewsViewModel>();
    };
    const auto sample = [](const QString &name, const QByteArray &bytes) {
        const QString folder = QDir::homePath() + QStringLiteral("/Downloads");
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    };
    const auto readsEnd = [previews] {
        ScreenshotStage::waitUntil([previews] { return previews().readsInFlight() == 0; });
    };
    const auto topOverlay = [&stage] { return stage.topOverlay(); };
    const auto closeAll = [previews] {
        previews().closeSpreadsheetPreview();
        previews().closeTextPreview();
        previews().closeJsonPreview();
    };
    scenes.append({ QStringLiteral("preview-spreadsheet"),
        { [&stage, sample] {
             QByteArray sheets = "<?xml version=\"1.0\"?>\n<Workbook "
                                 "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                 "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
             const auto cell = [](const QString &text) {
                 return QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>").arg(text);
             };
             const QStringList regions { "华东", "华南", "华北", "西南", "东北" };
             const QStringList products { "笔记本电脑", "显示器", "机械键盘", "降噪耳机",
                 "扩展坞" };
             for (int sheet = 0; sheet < 3; ++sheet) {
                 QString xml
                     = QStringLiteral("<Worksheet ss:Name=\"%1\"><Table>")
                           .arg(QStringList { "第一季度", "第二季度", "第三季度" }.at(sheet));
                 xml += QStringLiteral("<Row>") + cell("订单号") + cell("地区") + cell("产品")
                     + cell("数量") + cell("单价") + cell("金额") + cell("下单日期")
                     + QStringLiteral("</Row>");
                 for (int row = 0; row < 40 + sheet * 25; ++row) {
                     const int quantity = 1 + (row * 7 + sheet) % 19;
                     const int price = 199 + ((row * 37 + sheet * 11) % 40) * 100;
                     xml += QStringLiteral("<Row>")
                         + cell(QStringLiteral("SO-2026%1-%2")
                                    .arg(sheet + 1)
                                    .arg(row + 1, 4, 10, QLatin1Char('0')))
                         + cell(regions.at(row % regions.size()))
                         + cell(products.at((row + sheet) % products.size()))
                         + cell(QString::number(quantity)) + cell(QString::number(price))
                         + cell(QString::number(quantity * price))
                         + cell(QStringLiteral("2026-%1-%2")
                                    .arg(sheet * 3 + 1 + row % 3, 2, 10, QLatin1Char('0'))
                                    .arg(1 + row % 28, 2, 10, QLatin1Char('0')))
                         + QStringLiteral("</Row>");
                 }
                 xml += QStringLiteral("</Table></Worksheet>\n");
                 sheets += xml.toUtf8();
             }
             sheets += "</Workbook>\n";
             stage.state().openPreview(
                 PreviewKind::spreadsheet, sample(QStringLiteral("季度销售报表.xls"), sheets));
         },
            readsEnd, [previews] { previews().selectSheet(1); } },
        stage.showWindow(), closeAll });
    scenes.append({ QStringLiteral("preview-spreadsheet-error"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::spreadsheet,
                 sample(QStringLiteral("损坏的报表.xls"),
                     "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table><Row>"));
         },
            readsEnd },
        stage.showWindow(), closeAll });
    // The EPUB reader: a sample book with its cover, nested contents and the first chapter in
    // sepia; the same with the reading settings open; a damaged book's error view.
    const auto epubReader = [topOverlay]() -> EpubReaderModal * {
        return qobject_cast<EpubReaderModal *>(topOverlay());
    };
    const auto epubLoaded = [epubReader] {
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
            QWidget *popover = epubReader() ? epubReader()->settingsPopover() : nullptr;
            return popover ? popover : epubReader();
        },
        [epubReader, closeEpub] {
            if (EpubReaderModal *modal = epubReader(); modal && modal->settingsPopover())
                modal->settingsPopover()->close();
            closeEpub();
        } });
    scenes.append({ QStringLiteral("preview-epub-error"),
        { [&stage, sample] {
             stage.state().openPreview(PreviewKind::epub,
                 sample(QStringLiteral("损坏的图书.epub"), "PK\x03\x04 damaged"));
         },
            epubLoaded },
        stage.showWindow(), closeEpub });
    scenes.append({ QStringLiteral("preview-text"),
        { [&stage, sample] {
             QByteArray log;
             for (int line = 1; line <= 120; ++line) {
                 const char *level = line % 17 == 0 ? "ERROR" : line % 5 == 0 ? "WARN " : "INFO ";
                 log += QStringLiteral(
                     "2026-12-18 09:%1:%2 %3 [gateway] 请求 /api/v1/orders/%4 用时 %5 ms%6\n")
                            .arg(line / 60, 2, 10, QLatin1Char('0'))
                            .arg(line % 60, 2, 10, QLatin1Char('0'))
                            .arg(QString::fromLatin1(level))
                            .arg(1000 + line * 7)
                            .arg(12 + (line * 13) % 240)
                            .arg(line % 17 == 0 ? QStringLiteral(" upstream timeout") : QString())
                            .toUtf8();
             }
             stage.state().openPreview(
                 PreviewKind::text, sample(QStringLiteral("gateway.log"), log));
         },
            readsEnd,
            [topOverlay] {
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
    // The JSON preview: an order export with a search and a node selected, its source, its two
    // tables, its figures, and a file that does not parse.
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
        QByteArray orders
            = "{\n  \"exportedAt\": \"2026-12-18T09:30:00+08:00\",\n  \"store\": {\"name\": "
              "\"Kelo 旗舰店\", \"region\": \"华东\", \"open\": true, \"rating\": 4.8},\n"
              "  \"orders\": [\n";
        const QStringList customers { "张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊" };
        for (int i = 0; i < 12; ++i) {
            orders += QStringLiteral(
                "    {\"id\": \"SO-%1\", \"customer\": \"%2\", \"amount\": %3, "
                "\"paid\": %4, \"coupon\": %5, \"items\": [\"键盘\", \"鼠标\"]}%6\n")
                          .arg(20260 + i)
                          .arg(customers.at(i % customers.size()))
                          .arg(199 + i * 37.5)
                          .arg(i % 3 == 0 ? QStringLiteral("false") : QStringLiteral("true"))
                          .arg(i % 4 == 0 ? QStringLiteral("\"WINTER\"") : QStringLiteral("null"))
                          .arg(i == 11 ? QString() : QStringLiteral(","))
                          .toUtf8();
        }
        orders += "  ],\n  \"warehouses\": [{\"code\": \"SH-01\", \"city\": \"上海\"}, {\"code\": "
                  "\"HZ-02\", "
                  "\"city\": \"杭州\"}],\n  \"version\": 3\n}\n";
        stage.state().openPreview(
            PreviewKind::json, sample(QStringLiteral("订单导出.json"), orders));
    };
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
                    session.setSearchText(QStringLiteral("张伟"));
                    for (const JsonFlattenedRow &row : session.flattenedRows()) {
                        if (row.node->fullPath() == QLatin1String("$.orders[0]"))
                            session.toggleExpanded(row.node);
                    }
                    for (const JsonFlattenedRow &row : session.flattenedRows()) {
                        if (row.node->fullPath() == QLatin1String("$.orders[0].amount"))
                            session.selectNode(row.node);
                    }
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
             stage.state().openPreview(PreviewKind::json,
                 sample(QStringLiteral("配置.json"),
                     "{\n  \"name\": \"kelo\",\n  \"port\": 8080\n  \"debug\": true\n}\n"));
         },
            jsonLoaded },
        stage.showWindow(), closeAll });
    // The PDF preview: a twelve-page report fitted to the width, and a file that is no PDF; the
    // image preview: a drawn picture at its size.
    const auto closeMedia = [previews] {
        for (PreviewKind kind : { PreviewKind::pdf, PreviewKind::image, PreviewKind::audio,
                 PreviewKind::video, PreviewKind::document, PreviewKind::presentation })
            previews().closePreview(kind);
    };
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
             const QString path = QDir::homePath() + QStringLiteral("/Downloads/年度报告.pdf");
             QDir().mkpath(QFileInfo(path).absolutePath());
             QPdfWriter writer(path);
             writer.setResolution(72);
             writer.setPageSize(QPageSize(QPageSize::A4));
             writer.setPageMargins(QMarginsF(48, 48, 48, 48), QPageLayout::Point);
             QPainter painter(&writer);
             for (int page = 0; page < 12; ++page) {
                 if (page > 0)
                     writer.newPage();
                 QFont title = painter.font();
                 title.setPixelSize(22);
                 title.setBold(true);
                 painter.setFont(title);
                 painter.drawText(
                     QPointF(0, 30), QStringLiteral("第 %1 章 年度经营回顾").arg(page + 1));
                 QFont body = title;
                 body.setPixelSize(11);
                 body.setBold(false);
                 painter.setFont(body);
                 for (int line = 0; line < 40; ++line) {
                     painter.drawText(QPointF(0, 70 + line * 17),
                         QStringLiteral(
                             "%1.%2 本季度营业收入同比增长 %3%，主要来自华东与华南地区的新增客户。")
                             .arg(page + 1)
                             .arg(line + 1)
                             .arg(8 + (line * 7 + page) % 23));
                 }
                 painter.fillRect(QRectF(0, 780, 200 + page * 20, 14), QColor(0x0A, 0x84, 0xFF));
             }
             painter.end();
             stage.state().openPreview(PreviewKind::pdf, path);
         },
            pdfDrawn },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-pdf-error"),
        { [&stage, sample] {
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
             QFile file(path);
             if (file.open(QIODevice::WriteOnly)) {
                 const quint32 rate = 8000;
                 const quint32 samples = rate * 30;
                 QDataStream out(&file);
                 out.setByteOrder(QDataStream::LittleEndian);
                 out.writeRawData("RIFF", 4);
                 out << quint32(36 + samples * 2);
                 out.writeRawData("WAVEfmt ", 8);
                 out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2)
                     << quint16(2) << quint16(16);
                 out.writeRawData("data", 4);
                 out << quint32(samples * 2);
                 for (quint32 i = 0; i < samples; ++i)
                     out << qint16(i % 40 < 20 ? 300 : -300);
             }
             file.close();
             stage.state().openPreview(PreviewKind::audio, path);
         },
            [topOverlay] {
                if (auto *modal = qobject_cast<AudioPreviewModal *>(topOverlay())) {
                    modal->controller().setMuted(true);
                    ScreenshotStage::waitUntil([modal] {
                        return modal->controller().duration() > 0
                            || !modal->controller().errorMessage().isEmpty();
                    });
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
             QImage image(720, 480, QImage::Format_RGB32);
             QPainter painter(&image);
             QLinearGradient sky(0, 0, 0, 480);
             sky.setColorAt(0, QColor(0x1E, 0x3C, 0x72));
             sky.setColorAt(0.6, QColor(0xF2, 0x8C, 0x38));
             sky.setColorAt(1, QColor(0x5A, 0x2A, 0x1E));
             painter.fillRect(image.rect(), sky);
             painter.setBrush(QColor(0xFF, 0xD2, 0x6A));
             painter.setPen(Qt::NoPen);
             painter.drawEllipse(QPointF(360, 330), 70, 70);
             painter.fillRect(QRect(0, 380, 720, 100), QColor(0x24, 0x1A, 0x2E));
             painter.end();
             image.save(path);
             stage.state().openPreview(PreviewKind::image, path);
         },
            [topOverlay, previews] {
                ScreenshotStage::waitUntil([topOverlay, previews] {
                    auto *modal = qobject_cast<ImagePreviewModal *>(topOverlay());
                    return modal && !modal->session().isLoading()
                        && previews().readsInFlight() == 0;
                });
            } },
        stage.showWindow(), closeMedia });

    // The document and presentation previews: LibreOffice turns the file into PDF (it reads a
    // file by its content, so the samples are written as flat OpenDocument XML).
    const auto documentShown = [topOverlay] {
        const auto view = [topOverlay]() -> DocumentPreviewView * {
            auto *modal = qobject_cast<DocumentPreviewModal *>(topOverlay());
            return modal ? modal->documentView() : nullptr;
        };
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
             QByteArray body;
             for (int i = 1; i <= 12; ++i)
                 body += "<text:p>"
                     + QStringLiteral(
                         "%1. 本季度营业收入同比增长 %2%，主要来自华东与华南地区的新增客户；"
                         "研发投入占比提升至 18%，新产品线按计划上线。")
                           .arg(i)
                           .arg(6 + i * 3 % 17)
                           .toUtf8()
                     + "</text:p>";
             stage.state().openPreview(PreviewKind::document,
                 sample(QStringLiteral("季度经营报告.docx"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                     "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                     "office:version=\"1.2\" "
                     "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body>"
                     "<office:text><text:h text:outline-level=\"1\">季度经营报告</text:h>"
                         + body + "</office:text></office:body></office:document>"));
         },
            documentShown },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-presentation"),
        { [&stage, sample] {
             QByteArray pages;
             const char *titles[] = { "产品发布会", "市场回顾", "新功能一览", "路线图" };
             for (int i = 0; i < 4; ++i) {
                 pages += "<draw:page draw:name=\"p" + QByteArray::number(i + 1)
                     + "\" draw:style-name=\"dp1\"><draw:frame draw:style-name=\"gr1\" "
                       "svg:x=\"2cm\" svg:y=\"4cm\" svg:width=\"24cm\" svg:height=\"3cm\">"
                       "<draw:text-box><text:p><text:span text:style-name=\"T1\">"
                     + QByteArray(titles[i])
                     + "</text:span></text:p></draw:text-box></draw:frame><draw:frame "
                       "draw:style-name=\"gr1\" svg:x=\"2cm\" svg:y=\"8cm\" svg:width=\"24cm\" "
                       "svg:height=\"2cm\"><draw:text-box><text:p><text:span "
                       "text:style-name=\"T2\">"
                     + QStringLiteral("2026 年度 · 第 %1 页").arg(i + 1).toUtf8()
                     + "</text:span></text:p></draw:text-box></draw:frame><draw:rect "
                       "draw:style-name=\"gr2\" svg:x=\"2cm\" svg:y=\"11cm\" svg:width=\""
                     + QByteArray::number(4 + i * 3) + "cm\" svg:height=\"0.4cm\"/></draw:page>";
             }
             const QByteArray styles
                 = "<office:automatic-styles>"
                   "<style:style style:name=\"dp1\" style:family=\"drawing-page\">"
                   "<style:drawing-page-properties draw:fill=\"solid\" "
                   "draw:fill-color=\"#1E3C72\"/></style:style>"
                   "<style:style style:name=\"gr1\" style:family=\"graphic\">"
                   "<style:graphic-properties draw:fill=\"none\" "
                   "draw:stroke=\"none\"/></style:style>"
                   "<style:style style:name=\"gr2\" style:family=\"graphic\">"
                   "<style:graphic-properties draw:fill=\"solid\" draw:fill-color=\"#F28C38\" "
                   "draw:stroke=\"none\"/></style:style>"
                   "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
                   "fo:font-size=\"40pt\" fo:font-weight=\"bold\" style:font-size-asian=\"40pt\" "
                   "style:font-weight-asian=\"bold\" fo:color=\"#FFFFFF\"/></style:style>"
                   "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties "
                   "fo:font-size=\"22pt\" style:font-size-asian=\"22pt\" "
                   "fo:color=\"#DDE6F5\"/></style:style>"
                   "</office:automatic-styles>";
             stage.state().openPreview(PreviewKind::presentation,
                 sample(QStringLiteral("发布会.pptx"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                     "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                     "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                     "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                     "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                     "office:version=\"1.2\" "
                     "office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
                         + styles + "<office:body><office:presentation>" + pages
                         + "</office:presentation></office:body></office:document>"));
         },
            documentShown },
        stage.showWindow(), closeMedia });
    scenes.append({ QStringLiteral("preview-video"),
        { [&stage] {
             const QString path = QDir::homePath() + QStringLiteral("/Downloads/航拍素材.avi");
             QDir().mkpath(QFileInfo(path).absolutePath());
             PreviewSampleFiles::writeVideo(path);
             stage.state().openPreview(PreviewKind::video, path);
         },
            [topOverlay] {
                if (auto *modal = qobject_cast<VideoPreviewModal *>(topOverlay())) {
                    ScreenshotStage::waitUntil([modal] {
                        return modal->controller().duration() > 0
                            || !modal->controller().errorMessage().isEmpty();
                    });
                    modal->controller().setMuted(true);
                    modal->controller().seek(1);
                    modal->controller().togglePlayPause();
                    QDeadlineTimer shown(800);
                    ScreenshotStage::waitUntil([&shown] { return shown.hasExpired(); });
                }
            } },
        stage.showWindow(), closeMedia });

    return scenes;
}

} // namespace PreviewsScenes
