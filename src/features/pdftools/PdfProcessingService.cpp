// Built into the PDF module only (see core/pdf/PdfModule.h): the operations of the PDF tools,
// handed out in PdfProcessingModule's table at the end of the file.
#include "features/pdftools/PdfProcessingModule.h"

#include "core/Fonts.h"
#include "core/OutputFiles.h"
#include "core/images/ImageDecoder.h"
#include "core/pdf/PdfPages.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include "core/pdf/Qpdf.h"

#include <qpdf/Pipeline.hh>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace PdfProcessingService {

namespace {

// What a run that wrote its files gives: the files, the pages of a built PDF, what it left out.
PdfToolOutcome success(const QStringList &files, int pages = 0, const QStringList &skipped = {},
    const QStringList &skippedProblems = {})
{
    PdfToolOutcome outcome;
    outcome.files = files;
    outcome.pageCount = pages;
    outcome.skipped = skipped;
    outcome.skippedProblems = skippedProblems;
    return outcome;
}

PdfToolOutcome failure(int code, const QString &description, const QStringList &files = {})
{
    PdfToolOutcome outcome;
    outcome.files = files;
    outcome.error = PdfToolError { code, description };
    return outcome;
}

// The bytes of path, also of a name that is no UTF-8 (platform/RegularFile).
QByteArray encodedPath(const QString &path)
{
    return RegularFile::encodeName(path);
}

qint64 fileSize(const QString &path)
{
    return RegularFile::sizeOf(path);
}

// Where a new file stands: not made at all (no folder, no temporary file), made but not written,
// or written under its path; with why it was not, when the system said (a full disk, no right to
// write there).
struct NewFile
{
    enum class Stage { notMade, notWritten, written };
    Stage stage = Stage::notMade;
    QString path;
    QString reason;
};

// Where the writer left a file (written: under its path, or waiting for it in a batch).
NewFile newFileOf(const WholeFile::Result &written)
{
    NewFile result;
    if (written.ok()) {
        result.stage = NewFile::Stage::written;
        result.path = written.path;
        return result;
    }
    const int code = written.errorCode;
    const bool noPlace = code == ENOENT || code == ENOTDIR || code == EACCES || code == EPERM
        || code == EROFS || code == EINVAL;
    result.stage
        = written.produced && noPlace ? NewFile::Stage::notMade : NewFile::Stage::notWritten;
    if (code != 0 && code != EINVAL)
        result.reason = written.error;
    return result;
}

// Writes a new file into folder, whole (OutputFiles::writeNewFile): write fills a hidden
// temporary file of the folder, which then takes the first free name for fileName there. Nothing
// in the folder is replaced, and a failed write leaves nothing behind.
NewFile writeNewFile(const QString &folder, const OutputFiles::OutputName &fileName,
    const std::function<bool(QIODevice &)> &write)
{
    return newFileOf(OutputFiles::writeNewFile(folder, fileName, write));
}

// The files of a run with several outputs, written as one (OutputFiles::Batch): each add() fills
// its file, and finish() brings each to the disk and names them. What could not be
// written is counted, with the first failure's reason.
class NewFiles final
{
public:
    explicit NewFiles(const QString &folder)
        : m_batch(folder)
    { }

    // The file's stage: written means it waits for finish().
    NewFile add(
        const OutputFiles::OutputName &fileName, const std::function<bool(QIODevice &)> &write)
    {
        const NewFile file = newFileOf(m_batch.add(fileName, write));
        if (file.stage != NewFile::Stage::written)
            fail(file);
        return file;
    }
    // Files due that were never tried (the run stopped before them).
    void skip(int count) { m_failed += count; }

    // The paths the files took, in order.
    QStringList finish()
    {
        QStringList paths;
        for (const WholeFile::Result &placed : m_batch.finish()) {
            const NewFile file = newFileOf(placed);
            if (file.stage == NewFile::Stage::written)
                paths << file.path;
            else
                fail(file);
        }
        return paths;
    }
    int failed() const { return m_failed; }
    // The first failure (its reason, when the system gave one).
    const NewFile &firstFailure() const { return m_firstFailure; }

private:
    void fail(const NewFile &file)
    {
        if (m_failed++ == 0 || (m_firstFailure.reason.isEmpty() && !file.reason.isEmpty()))
            m_firstFailure = file;
    }

    OutputFiles::Batch m_batch;
    int m_failed = 0;
    NewFile m_firstFailure;
};

// The failure of a file not written: what failed, after the system's reason when there is one
// ("磁盘空间不足，写入合并 PDF 文件失败"), else followed by the hint where the failure has one.
PdfToolOutcome notWritten(int code, const QString &what, const QString &hint, const NewFile &file,
    const QStringList &files = {})
{
    if (!file.reason.isEmpty())
        return failure(code, file.reason + QStringLiteral("，") + what, files);
    return failure(code, hint.isEmpty() ? what : what + QStringLiteral("，") + hint, files);
}

// qpdf's output into a device whose every write is checked: qpdf's own file output does not see
// a failed flush, so a full disk would leave a short PDF that seems written.
class PdfDevicePipeline final : public Pipeline
{
public:
    explicit PdfDevicePipeline(QIODevice &device)
        : Pipeline("output", nullptr)
        , m_device(device)
    { }
    void write(unsigned char const *data, size_t length) override
    {
        if (m_device.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
            throw std::runtime_error("PDF output not written");
    }
    void finish() override { }

private:
    QIODevice &m_device;
};

bool writeQpdf(QPDF &pdf, QIODevice &device, const std::optional<QString> &password = {})
{
    try {
        PdfDevicePipeline output(device);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        writer.setPreserveEncryption(false);
        if (password) {
            const QByteArray utf8 = password->toUtf8();
            writer.setR6EncryptionParameters(utf8.constData(), utf8.constData(), true, true, true,
                true, true, true, qpdf_r3p_full, true);
        }
        writer.write();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A source document for qpdf, held in memory when it has at most mostInMemory bytes
// (Qpdf::process); null when it cannot be read.
std::unique_ptr<QPDF> openQpdf(const QString &path, qint64 mostInMemory = Qpdf::kMostBytesInMemory)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        if (!Qpdf::process(*pdf, path, encodedPath(path), mostInMemory))
            return nullptr;
        QPDFPageDocumentHelper(*pdf).pushInheritedAttributesToPage();
    } catch (const std::exception &) {
        return nullptr;
    }
    return pdf;
}

std::unique_ptr<QPDF> emptyQpdf()
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->emptyPDF();
    return pdf;
}

QString pageNumberText(qint64 number)
{
    return QString::asprintf("%03lld", static_cast<long long>(number));
}

PdfThumbnail shared(QImage image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

// An A4 page upright, in points (210 × 297 mm).
constexpr QSizeF a4Portrait { 595.28, 841.89 };

// JPEG's largest side (libjpeg's JPEG_MAX_DIMENSION) and the largest long-image canvas.
constexpr qint64 kJpegMaxSide = 65500;
constexpr qint64 kMaxCanvasPixels = qint64(1) << 28;

PdfFileInfo loadPdfFileItem(const QString &path)
{
    PdfFileInfo info;
    info.fileSize = fileSize(path);
    const PdfPages::Document document(path);
    info.pageCount = document.pageCount();
    info.problem = document.problem();
    if (info.pageCount < 1)
        return info;
    const QSize box(qRound(pdfThumbnailSize.width() * thumbnailPixelRatio),
        qRound(pdfThumbnailSize.height() * thumbnailPixelRatio));
    QImage thumbnail = document.thumbnail(0, box);
    thumbnail.setDevicePixelRatio(thumbnailPixelRatio);
    info.thumbnail = shared(std::move(thumbnail));
    return info;
}

// The EXIF thumbnail a camera writes into a JPEG's APP1 segment (IFD1's JPEGInterchangeFormat),
// read from the opened file within the segment's 64 KiB; null when there is none. A photo of
// 24 megapixels costs a tenth of a second to decode even at an eighth of its size, its thumbnail
// a millisecond.
QImage exifThumbnail(QIODevice &device)
{
    if (!device.seek(0) || device.read(2) != QByteArray("\xFF\xD8", 2))
        return {};
    // The markers before the image data; EXIF comes first or after JFIF's APP0.
    for (int segments = 0; segments < 16; ++segments) {
        const QByteArray head = device.read(4);
        if (head.size() < 4 || uchar(head[0]) != 0xFF)
            return {};
        const uchar marker = uchar(head[1]);
        const int length = (uchar(head[2]) << 8) | uchar(head[3]);
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF) || length < 2)
            return {};
        if (marker != 0xE1) {
            if (!device.seek(device.pos() + length - 2))
                return {};
            continue;
        }
        const QByteArray segment = device.read(length - 2);
        if (segment.size() != length - 2 || !segment.startsWith(QByteArray("Exif\0\0", 6)))
            continue;
        const QByteArray tiff = segment.mid(6);
        const bool little = tiff.startsWith("II");
        if (!little && !tiff.startsWith("MM"))
            return {};
        const auto at = [&](qsizetype offset, int bytes) -> qint64 {
            if (offset < 0 || offset + bytes > tiff.size())
                return -1;
            quint32 value = 0;
            for (int i = 0; i < bytes; ++i) {
                const quint32 byte = uchar(tiff[offset + (little ? bytes - 1 - i : i)]);
                value = (value << 8) | byte;
            }
            return value;
        };
        const qint64 ifd0 = at(4, 4);
        const qint64 entries0 = at(ifd0, 2);
        if (entries0 < 0)
            return {};
        const qint64 ifd1 = at(ifd0 + 2 + entries0 * 12, 4);
        const qint64 entries1 = at(ifd1, 2);
        if (ifd1 <= 0 || entries1 < 0)
            return {};
        qint64 offset = -1, size = -1;
        for (qint64 e = 0; e < entries1; ++e) {
            const qsizetype entry = qsizetype(ifd1 + 2 + e * 12);
            const qint64 tag = at(entry, 2);
            const qint64 type = at(entry + 2, 2);
            if (tag < 0)
                return {};
            const qint64 value = type == 3 ? at(entry + 8, 2) : at(entry + 8, 4);
            if (tag == 0x0201)
                offset = value;
            else if (tag == 0x0202)
                size = value;
        }
        if (offset <= 0 || size <= 0 || offset + size > tiff.size())
            return {};
        return QImage::fromData(tiff.mid(qsizetype(offset), qsizetype(size)), "JPEG");
    }
    return {};
}

// The image turned as its orientation says (QImageIOHandler's order: mirrored, then turned).
QImage turnedUpright(const QImage &image, QImageIOHandler::Transformations turn)
{
    QImage result = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
        turn.testFlag(QImageIOHandler::TransformationFlip));
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        result = result.transformed(QTransform().rotate(90));
    return result;
}

// A JPEG's own thumbnail, from the file opened once, when it shows the whole photo (not a
// letterboxed one of another shape) at least half the thumbnail's size and the photo is whole;
// nothing otherwise.
std::optional<ImageThumbnail> jpegsOwnThumbnail(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file)
        return std::nullopt;
    QImageReader reader(opened.file.get());
    const QByteArray format = reader.format();
    QSize size = reader.size();
    const QImageIOHandler::Transformations turn = reader.transformation();
    if ((format != "jpeg" && format != "jpg") || size.isEmpty())
        return std::nullopt;
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    const QImage own = turnedUpright(exifThumbnail(*opened.file), turn);
    const double shape = double(size.width()) / size.height();
    if (own.isNull() || std::max(own.width(), own.height()) < imageThumbnailSide / 2
        || std::abs(double(own.width()) / own.height() - shape) > 0.02 * shape)
        return std::nullopt;
    // A photo cut short keeps its thumbnail: the decoder says what is left of it.
    if (!ImageDecoder::holdsWholePicture(*opened.file))
        return std::nullopt;
    ImageThumbnail made;
    made.thumbnail = shared(own.width() > imageThumbnailSide || own.height() > imageThumbnailSide
            ? own.scaled(imageThumbnailSide, imageThumbnailSide, Qt::KeepAspectRatio,
                Qt::SmoothTransformation)
            : own);
    return made;
}

ImageFileInfo loadImageItem(const QString &path)
{
    ImageFileInfo info;
    info.fileSize = fileSize(path);
    if (info.fileSize < 1) {
        // Nothing to read: a FIFO or device named like a picture or a file gone says why; an
        // empty file is simply no picture.
        info.problem = RegularFile::check(path);
        return info;
    }
    const QSize size = ImageDecoder::readSize(path);
    if (size.isValid())
        info.dimensions = QSizeF(size);
    else if (info.fileSize > 0)
        info.problem = QStringLiteral("无法解析图片");
    return info;
}

ImageThumbnail loadImageThumbnail(const QString &path)
{
    if (std::optional<ImageThumbnail> own = jpegsOwnThumbnail(path))
        return *own;
    const ImageDecoder::Decoded decoded
        = ImageDecoder::decodeChecked(path, QSize(imageThumbnailSide, imageThumbnailSide));
    ImageThumbnail made { shared(decoded.image), decoded.message };
    if (!made.thumbnail && made.problem.isEmpty())
        made.problem = QStringLiteral("无法解析图片");
    return made;
}

PdfToolOutcome mergePdfs(const QStringList &sources, const QString &folder, const QString &fileName)
{
    if (sources.isEmpty())
        return failure(-1, QStringLiteral("合并源文件列表为空"));
    std::unique_ptr<QPDF> output = emptyQpdf();
    QPDFPageDocumentHelper outputPages(*output);
    // The sources stay open until the output is written: their pages are copied from them then.
    std::vector<std::unique_ptr<QPDF>> opened;
    int pages = 0;
    QStringList skipped;
    // Together they hold at most Qpdf::kMostBytesInMemory of their files in memory (a merge of
    // many large files would hold them all), the rest are read through streams.
    qint64 memoryLeft = Qpdf::kMostBytesInMemory;
    for (const QString &source : sources) {
        const qint64 size = fileSize(source);
        std::unique_ptr<QPDF> pdf = openQpdf(source, memoryLeft);
        if (pdf && size > 0 && size <= memoryLeft)
            memoryLeft -= size;
        int added = 0;
        if (pdf) {
            try {
                for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
                    try {
                        outputPages.addPage(page, false);
                        ++added;
                    } catch (const std::exception &) { }
                }
            } catch (const std::exception &) { }
            opened.push_back(std::move(pdf));
        }
        if (added == 0)
            skipped << source;
        pages += added;
    }
    if (pages < 1)
        return failure(-2, QStringLiteral("无法从所选文件中读取任何有效 PDF 页面"));
    const NewFile file = writeNewFile(
        folder, fileName, [&](QIODevice &device) { return writeQpdf(*output, device); });
    if (file.stage != NewFile::Stage::written)
        return notWritten(-3, QStringLiteral("写入合并 PDF 文件失败"),
            QStringLiteral("请检查输出目录权限"), file);
    return success({ file.path }, pages, skipped);
}

QImage renderPageImage(const QString &path, int page, double scale)
{
    return PdfPages::Document(path).render(page, scale);
}

// The image as PNG or JPEG (quality 90) into a device.
std::function<bool(QIODevice &)> encodedImage(const QImage &image, PdfImageExportFormat format)
{
    return [&image, format](QIODevice &device) {
        QImageWriter writer(&device, format == PdfImageExportFormat::jpeg ? "jpeg" : "png");
        if (format == PdfImageExportFormat::jpeg)
            writer.setQuality(90);
        return writer.write(image);
    };
}

// The failure of an image file not written (-22 not made, -23 not written), with what was
// written before it.
PdfToolOutcome imageNotWritten(const NewFile &file, const QStringList &files = {})
{
    if (file.stage == NewFile::Stage::notMade)
        return notWritten(-22, QStringLiteral("无法创建图像导出目标"), {}, file, files);
    return notWritten(-23, QStringLiteral("写入图像数据失败"), {}, file, files);
}

PdfToolOutcome writeImage(const QImage &image, PdfImageExportFormat format, const QString &folder,
    const OutputFiles::OutputName &fileName)
{
    const NewFile file
        = PdfProcessingService::writeNewFile(folder, fileName, encodedImage(image, format));
    if (file.stage != NewFile::Stage::written)
        return imageNotWritten(file);
    return success({ file.path });
}

// What a run of several outputs gives once it has written some of them: the files, and how many
// it could not write with the first one's cause ("磁盘空间不足"; without one, what failed).
PdfToolOutcome partlyWritten(const QStringList &files, const NewFiles &batch, const QString &what)
{
    PdfToolOutcome outcome = success(files);
    outcome.unwritten = batch.failed();
    outcome.unwrittenReason
        = batch.firstFailure().reason.isEmpty() ? what : batch.firstFailure().reason;
    return outcome;
}

// The same for page images: what failed is the image file's failure.
PdfToolOutcome imagesPartlyWritten(const QStringList &files, const NewFiles &batch)
{
    const PdfToolOutcome failed = imageNotWritten(batch.firstFailure());
    return partlyWritten(files, batch, failed.error->description);
}

// The folders a run makes for its outputs (its folder and the parents that were missing): a run
// that wrote nothing takes them away again, so no empty folder is left in Downloads.
class MadeFolders final
{
public:
    explicit MadeFolders(const QString &folder)
    {
        QString at = QDir::cleanPath(folder);
        while (!at.isEmpty() && !QFileInfo::exists(at)) {
            m_made << at;
            const QString up = QFileInfo(at).path();
            if (up == at)
                break;
            at = up;
        }
        QDir().mkpath(folder);
    }

    // Removes them, the deepest first, when nothing was written: rmdir keeps a folder that holds
    // anything.
    void removeUnless(bool written) const
    {
        if (written)
            return;
        for (const QString &made : m_made) {
            if (!QDir().rmdir(made))
                return;
        }
    }

private:
    QStringList m_made;
};

PdfToolOutcome writePages(const QString &source, SplitAction action,
    const QList<PdfPageItem> &selected, const QList<PdfPageItem> &all, const QString &folder,
    const QString &baseName, const std::atomic_bool &stopped)
{
    std::unique_ptr<QPDF> pdf = openQpdf(source);
    if (!pdf)
        return failure(-4, QStringLiteral("无法打开源 PDF 文档"));
    std::vector<QPDFPageObjectHelper> pages;
    try {
        pages = QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const std::exception &) {
        return failure(-4, QStringLiteral("无法打开源 PDF 文档"));
    }
    if (pages.empty())
        return failure(-5, QStringLiteral("源 PDF 文档页数为空"));

    // The item's page with the user's turn added to its own rotation; none when out of range.
    const auto prepared = [&](const PdfPageItem &item) -> std::optional<QPDFPageObjectHelper> {
        if (item.pageIndex < 0 || item.pageIndex >= qint64(pages.size()))
            return std::nullopt;
        QPDFPageObjectHelper page = pages[size_t(item.pageIndex)];
        try {
            if (item.rotation % 360 != 0) {
                QPDFObjectHandle own = page.getAttribute("/Rotate", false);
                const long long ownRotation = own.isInteger() ? own.getIntValue() : 0;
                page.rotatePage(PdfPages::normalizedRotation(ownRotation + item.rotation), false);
            }
        } catch (const std::exception &) {
            return std::nullopt;
        }
        return page;
    };
    // A new document of the items' pages; none when no page of them can be read.
    const auto documentOf = [&](const QList<PdfPageItem> &items) -> std::unique_ptr<QPDF> {
        std::unique_ptr<QPDF> output = emptyQpdf();
        QPDFPageDocumentHelper outputPages(*output);
        int count = 0;
        for (const PdfPageItem &item : items) {
            if (const std::optional<QPDFPageObjectHelper> page = prepared(item)) {
                try {
                    outputPages.addPage(*page, false);
                    ++count;
                } catch (const std::exception &) { }
            }
        }
        return count > 0 ? std::move(output) : nullptr;
    };
    // A new document of the items' pages written into folder; the stage of the file.
    const auto writeDocument = [&](const QList<PdfPageItem> &items, const auto &fileName) {
        const std::unique_ptr<QPDF> output = documentOf(items);
        if (!output)
            return NewFile {};
        return PdfProcessingService::writeNewFile(
            folder, fileName, [&](QIODevice &device) { return writeQpdf(*output, device); });
    };

    switch (action) {
    case SplitAction::extractSelected: {
        if (selected.isEmpty())
            return failure(-6, QStringLiteral("请至少在网格中选择一个页面进行提取"));
        const NewFile file = writeDocument(selected,
            OutputFiles::OutputName(baseName,
                QStringLiteral("_提取所选_") + OutputFiles::timestampText()
                    + QStringLiteral(".pdf")));
        if (file.stage != NewFile::Stage::written)
            return notWritten(-7, QStringLiteral("保存提取的 PDF 失败"),
                QStringLiteral("请检查文件写入权限"), file);
        return success({ file.path });
    }
    case SplitAction::splitSelectedEach: {
        if (selected.isEmpty())
            return failure(-6, QStringLiteral("请至少在网格中选择一个页面进行拆分"));
        // Every page that can be read is written (a failed one does not stop the others), and
        // the files reach the disk together at the end.
        NewFiles batch(folder);
        for (const PdfPageItem &item : selected) {
            // Asked to stop: the pages written so far are kept.
            if (stopped)
                break;
            const std::unique_ptr<QPDF> page = documentOf({ item });
            if (!page)
                continue;
            batch.add(OutputFiles::OutputName(baseName,
                          QStringLiteral("_第") + pageNumberText(item.pageNumber)
                              + QStringLiteral("页.pdf")),
                [&](QIODevice &device) { return writeQpdf(*page, device); });
        }
        const QStringList written = batch.finish();
        if (written.isEmpty()) {
            return notWritten(-24, QStringLiteral("保存拆分的单页 PDF 失败"),
                QStringLiteral("请检查文件写入权限"), batch.firstFailure());
        }
        return partlyWritten(written, batch, QStringLiteral("保存拆分的单页 PDF 失败"));
    }
    case SplitAction::deleteSelected: {
        QSet<qint64> excluded;
        for (const PdfPageItem &item : selected)
            excluded.insert(item.pageIndex);
        QList<PdfPageItem> remaining;
        for (const PdfPageItem &item : all) {
            if (!excluded.contains(item.pageIndex))
                remaining << item;
        }
        if (remaining.isEmpty())
            return failure(-8, QStringLiteral("排除所有选中页面后无剩余内容，无法保存"));
        const NewFile file = writeDocument(remaining,
            OutputFiles::OutputName(baseName,
                QStringLiteral("_排除所选_") + OutputFiles::timestampText()
                    + QStringLiteral(".pdf")));
        if (file.stage != NewFile::Stage::written)
            return notWritten(-9, QStringLiteral("保存剔除页面后的 PDF 失败"), {}, file);
        return success({ file.path });
    }
    case SplitAction::exportSelectedImages: {
        if (selected.isEmpty())
            return failure(-6, QStringLiteral("请至少在网格中选择一个页面进行导出"));
        const PdfPages::Document document(source);
        NewFiles batch(folder);
        for (qsizetype i = 0; i < selected.size() && !stopped; ++i) {
            const PdfPageItem &item = selected[i];
            if (item.pageIndex < 0 || item.pageIndex >= document.pageCount())
                continue;
            QImage image = document.render(int(item.pageIndex), 2.0);
            if (image.isNull())
                continue;
            const int turn = PdfPages::normalizedRotation(item.rotation);
            if (turn != 0)
                image = image.transformed(QTransform().rotate(turn));
            const NewFile file
                = batch.add(OutputFiles::OutputName(baseName,
                                QStringLiteral("_第") + pageNumberText(item.pageNumber)
                                    + QStringLiteral("页.png")),
                    encodedImage(image, PdfImageExportFormat::png));
            // A failed write ends the run: the pages after it are not tried.
            if (file.stage != NewFile::Stage::written) {
                batch.skip(int(selected.size() - i - 1));
                break;
            }
        }
        const QStringList written = batch.finish();
        if (written.isEmpty() && batch.failed() > 0)
            return imageNotWritten(batch.firstFailure());
        return imagesPartlyWritten(written, batch);
    }
    }
    return {};
}

PdfToolOutcome processPages(const QString &source, SplitAction action,
    const QList<PdfPageItem> &selected, const QList<PdfPageItem> &all, const QString &folder,
    const QString &baseName, const std::atomic_bool &stopped)
{
    const MadeFolders made(folder);
    PdfToolOutcome outcome = writePages(source, action, selected, all, folder, baseName, stopped);
    made.removeUnless(!outcome.files.isEmpty());
    return outcome;
}

PdfToolOutcome writePageImages(const QString &source, PdfImageMode mode,
    PdfImageExportFormat format, const QString &folder, const QString &baseName,
    const std::function<void(double)> &progress, double scale, const std::atomic_bool &stopped)
{
    const auto report = [&](double fraction) {
        if (progress)
            progress(fraction);
    };
    const PdfPages::Document document(source);
    if (!document.isOpen())
        return failure(-10, QStringLiteral("无法加载源 PDF 文件"));
    const int count = document.pageCount();
    if (count < 1)
        return failure(-11, QStringLiteral("PDF 页面总数为 0"));
    const QString extension = EnumText::text(format);
    const auto rendered = [&](int index) { return (index + 1) / double(count) * 0.7; };

    if (mode == PdfImageMode::separateImages) {
        // The images reach the disk together at the end; a failed write ends the run, and the
        // pages after it are not drawn. Asked to stop, the run keeps the images written so far.
        NewFiles batch(folder);
        int position = 0;
        for (int i = 0; i < count && !stopped; ++i) {
            const QImage image = document.render(i, scale);
            if (!image.isNull()) {
                ++position;
                const NewFile file = batch.add(OutputFiles::OutputName(baseName,
                                                   QStringLiteral("_第") + pageNumberText(position)
                                                       + QStringLiteral("页.") + extension),
                    encodedImage(image, format));
                if (file.stage != NewFile::Stage::written) {
                    batch.skip(count - i - 1);
                    break;
                }
            }
            report(rendered(i));
        }
        const QStringList written = batch.finish();
        if (written.isEmpty() && batch.failed() > 0)
            return imageNotWritten(batch.firstFailure());
        if (written.isEmpty())
            return failure(-12, QStringLiteral("PDF 页面图像渲染失败"));
        if (stopped)
            return success(written);
        report(1.0);
        return imagesPartlyWritten(written, batch);
    }

    // The canvas is known from the page sizes before any page is drawn.
    qint64 width = 0;
    qint64 height = 0;
    for (int i = 0; i < count; ++i) {
        const QSize size = document.pixelSize(i, scale);
        width = std::max<qint64>(width, size.width());
        height += size.height();
    }
    if (width < 1 || height < 1)
        return failure(-12, QStringLiteral("PDF 页面图像渲染失败"));
    const bool tooLarge = width * height > kMaxCanvasPixels
        || (format == PdfImageExportFormat::jpeg
            && (width > kJpegMaxSide || height > kJpegMaxSide));
    if (tooLarge)
        return failure(-13, QStringLiteral("无法初始化长图拼接画布"));
    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    if (canvas.isNull())
        return failure(-13, QStringLiteral("无法初始化长图拼接画布"));
    canvas.fill(Qt::white);
    int y = 0;
    {
        QPainter painter(&canvas);
        for (int i = 0; i < count; ++i) {
            // Asked to stop, a long image not drawn whole is not written.
            if (stopped)
                return failure(-12, QStringLiteral("PDF 页面图像渲染失败"));
            const QImage image = document.render(i, scale);
            if (!image.isNull()) {
                painter.drawImage(int((width - image.width()) / 2), y, image);
                y += image.height();
            }
            report(rendered(i));
        }
    }
    if (y == 0)
        return failure(-12, QStringLiteral("PDF 页面图像渲染失败"));
    if (y < height)
        canvas = canvas.copy(0, 0, int(width), y);
    if (canvas.isNull())
        return failure(-14, QStringLiteral("生成最终长图位图失败"));
    const PdfToolOutcome outcome = writeImage(canvas, format, folder,
        OutputFiles::OutputName(baseName,
            QStringLiteral("_长图_") + OutputFiles::timestampText() + QLatin1Char('.')
                + extension));
    if (!outcome.ok())
        return outcome;
    report(1.0);
    return outcome;
}

PdfToolOutcome makeLongImage(const QString &source, PdfImageMode mode, PdfImageExportFormat format,
    const QString &folder, const QString &baseName, const std::function<void(double)> &progress,
    double scale, const std::atomic_bool &stopped)
{
    const MadeFolders made(folder);
    PdfToolOutcome outcome
        = writePageImages(source, mode, format, folder, baseName, progress, scale, stopped);
    made.removeUnless(!outcome.files.isEmpty());
    return outcome;
}

QRectF fittedImageRect(const QSizeF &pixelSize, const QSizeF &pageSize)
{
    const double w = pixelSize.width();
    const double h = pixelSize.height();
    if (w <= 0 || h <= 0)
        return {};
    const double factor = std::min((pageSize.width() - 72) / w, (pageSize.height() - 72) / h);
    return QRectF((pageSize.width() - 72 - factor * w) / 2 + 36,
        (pageSize.height() - 72 - factor * h) / 2 + 36, factor * w, factor * h);
}

// A JPEG that a PDF page can hold as it is (a DCT stream): 8-bit grey or RGB, turned by its
// orientation at most (a mirrored one is decoded instead).
struct EmbeddableJpeg
{
    QByteArray bytes;
    QSize stored; // pixels as stored
    int components = 3;
    int quarterTurns = 0; // clockwise, to show it upright
};

std::optional<EmbeddableJpeg> embeddableJpeg(const QString &path)
{
    // Only a regular file (a FIFO named x.jpg would hold the job), read whole only once its first
    // bytes say JPEG; anything else is left to the decoder, which says why it cannot read it.
    const RegularFile::Opened file = RegularFile::open(path);
    if (!file.file || !file.file->peek(2).startsWith("\xFF\xD8"))
        return std::nullopt;
    EmbeddableJpeg jpeg;
    jpeg.bytes = file.file->readAll();
    const QByteArray &b = jpeg.bytes;
    if (!b.startsWith("\xFF\xD8"))
        return std::nullopt;
    qsizetype at = 2;
    bool found = false;
    while (at + 4 <= b.size() && uchar(b.at(at)) == 0xFF) {
        const uchar marker = uchar(b.at(at + 1));
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const int length = (uchar(b.at(at + 2)) << 8) | uchar(b.at(at + 3));
        if (length < 2 || at + 2 + length > b.size())
            return std::nullopt;
        // An Adobe segment marks CMYK and YCCK files, whose inks a viewer may invert.
        if (marker == 0xEE)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frame) {
            if (length < 8 || uchar(b.at(at + 4)) != 8)
                return std::nullopt; // 12-bit samples have no PDF form
            jpeg.stored = QSize((uchar(b.at(at + 7)) << 8) | uchar(b.at(at + 8)),
                (uchar(b.at(at + 5)) << 8) | uchar(b.at(at + 6)));
            jpeg.components = uchar(b.at(at + 9));
            // Lossless and arithmetic-coded frames are beyond what viewers read.
            if (marker == 0xC3 || marker >= 0xC9)
                return std::nullopt;
            found = true;
            break;
        }
        at += 2 + length;
    }
    if (!found || jpeg.stored.isEmpty() || (jpeg.components != 1 && jpeg.components != 3))
        return std::nullopt;
    // A picture whose end marker alone is missing goes in with it: a viewer may misread a
    // stream that does not end with it.
    jpeg.bytes = ImageDecoder::withEndMarker(jpeg.bytes);
    QBuffer buffer(&jpeg.bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only a picture that is there whole goes in as it is: the reader reads its header through
    // to its scan, and its data reaches its end (one cut short is left to the decoder, which
    // says so).
    if (!ImageDecoder::holdsWholePicture(buffer))
        return std::nullopt;
    QImageReader reader(&buffer, "jpeg");
    if (reader.size() != jpeg.stored)
        return std::nullopt;
    switch (int(reader.transformation())) {
    case QImageIOHandler::TransformationNone:
        jpeg.quarterTurns = 0;
        break;
    case QImageIOHandler::TransformationRotate90:
        jpeg.quarterTurns = 1;
        break;
    case QImageIOHandler::TransformationRotate180:
        jpeg.quarterTurns = 2;
        break;
    case QImageIOHandler::TransformationRotate270:
        jpeg.quarterTurns = 3;
        break;
    default:
        return std::nullopt;
    }
    return jpeg;
}

QPDFObjectHandle imageStream(
    QPDF &pdf, const QSize &size, const char *colorSpace, std::string data, const char *filter)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    stream.replaceStreamData(std::move(data),
        filter ? QPDFObjectHandle::newName(filter) : QPDFObjectHandle::newNull(),
        QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(size.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(size.height()));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colorSpace));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return stream;
}

// Decoded pixels as an RGB image (qpdf compresses it) with its alpha as a soft mask.
QPDFObjectHandle pixelImage(QPDF &pdf, const QImage &decoded)
{
    const bool alpha = decoded.hasAlphaChannel();
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB888);
    std::string samples;
    samples.reserve(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y)
        samples.append(
            reinterpret_cast<const char *>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
    QPDFObjectHandle image
        = imageStream(pdf, rgb.size(), "/DeviceRGB", std::move(samples), nullptr);
    if (alpha) {
        const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
        std::string mask;
        mask.reserve(size_t(argb.width()) * size_t(argb.height()));
        for (int y = 0; y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                mask.push_back(char(qAlpha(line[x])));
        }
        image.getDict().replaceKey(
            "/SMask", imageStream(pdf, argb.size(), "/DeviceGray", std::move(mask), nullptr));
    }
    return image;
}

// The content that draws the image (stored upright after quarterTurns clockwise) into the
// rectangle, in PDF coordinates from the lower-left corner.
std::string drawingContent(const QRectF &r, int quarterTurns)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    double m[6] = { w, 0, 0, h, x, y };
    switch (quarterTurns) {
    case 1:
        m[0] = 0, m[1] = -h, m[2] = w, m[3] = 0, m[4] = x, m[5] = y + h;
        break;
    case 2:
        m[0] = -w, m[1] = 0, m[2] = 0, m[3] = -h, m[4] = x + w, m[5] = y + h;
        break;
    case 3:
        m[0] = 0, m[1] = h, m[2] = -w, m[3] = 0, m[4] = x + w, m[5] = y;
        break;
    default:
        break;
    }
    return QString::asprintf(
        "q %.4f %.4f %.4f %.4f %.4f %.4f cm /Im0 Do Q\n", m[0], m[1], m[2], m[3], m[4], m[5])
        .toStdString();
}

PdfToolOutcome createPdfFromImages(const QStringList &images, PdfPageSizeOption pageSize,
    const QString &folder, const QString &fileName)
{
    if (images.isEmpty())
        return failure(-15, QStringLiteral("图片输入列表为空"));
    int pages = 0;
    QStringList skipped;
    QStringList problems;
    const NewFile file = writeNewFile(folder, fileName, [&](QIODevice &device) {
        pages = 0;
        skipped.clear();
        problems.clear();
        std::unique_ptr<QPDF> pdf = emptyQpdf();
        QPDFPageDocumentHelper document(*pdf);
        try {
            for (const QString &imagePath : images) {
                // A whole JPEG goes in as its own bytes; anything else is decoded and stored
                // losslessly. A picture that is not there whole is left out, with the reason.
                QPDFObjectHandle image;
                QSize upright;
                int quarterTurns = 0;
                if (const std::optional<EmbeddableJpeg> jpeg = embeddableJpeg(imagePath)) {
                    image = imageStream(*pdf, jpeg->stored,
                        jpeg->components == 1 ? "/DeviceGray" : "/DeviceRGB",
                        jpeg->bytes.toStdString(), "/DCTDecode");
                    quarterTurns = jpeg->quarterTurns;
                    upright = quarterTurns % 2 ? jpeg->stored.transposed() : jpeg->stored;
                } else {
                    const ImageDecoder::Decoded decoded = ImageDecoder::decodeChecked(imagePath);
                    if (!decoded.whole() || decoded.image.isNull()) {
                        skipped << imagePath;
                        problems << (decoded.message.isEmpty() ? QStringLiteral("无法解析图片")
                                                               : decoded.message);
                        continue;
                    }
                    image = pixelImage(*pdf, decoded.image);
                    upright = decoded.image.size();
                }
                QSizeF page;
                switch (pageSize) {
                case PdfPageSizeOption::fitImage:
                    page = QSizeF(upright);
                    break;
                case PdfPageSizeOption::a4Portrait:
                    page = a4Portrait;
                    break;
                case PdfPageSizeOption::a4Landscape:
                    page = a4Portrait.transposed();
                    break;
                }
                const QRectF target = pageSize == PdfPageSizeOption::fitImage
                    ? QRectF(QPointF(), page)
                    : fittedImageRect(QSizeF(upright), page);
                QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
                xobjects.replaceKey("/Im0", image); // streams are indirect objects already
                QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
                resources.replaceKey("/XObject", xobjects);
                QPDFObjectHandle pageObject = QPDFObjectHandle::newDictionary();
                pageObject.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
                pageObject.replaceKey("/MediaBox",
                    QPDFObjectHandle::newFromRectangle(
                        QPDFObjectHandle::Rectangle(0, 0, page.width(), page.height())));
                pageObject.replaceKey("/Resources", resources);
                pageObject.replaceKey("/Contents",
                    QPDFObjectHandle::newStream(pdf.get(), drawingContent(target, quarterTurns)));
                document.addPage(QPDFPageObjectHelper(pdf->makeIndirectObject(pageObject)), false);
                ++pages;
            }
        } catch (const std::exception &) {
            pages = 0;
            return false;
        }
        if (pages == 0)
            return false;
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Kelo"));
        pdf->getTrailer().replaceKey("/Info", pdf->makeIndirectObject(info));
        return writeQpdf(*pdf, device);
    });
    if (pages == 0) {
        PdfToolOutcome refused = failure(-16, QStringLiteral("未能成功从任何图片创建 PDF 页面"));
        refused.skipped = skipped;
        refused.skippedProblems = problems;
        return refused;
    }
    if (file.stage != NewFile::Stage::written)
        return notWritten(-17, QStringLiteral("保存生成的 PDF 文档失败"), {}, file);
    return success({ file.path }, pages, skipped, problems);
}

QColor watermarkColor(WatermarkColor color)
{
    switch (color) {
    case WatermarkColor::gray:
        return QColor::fromRgbF(0.5, 0.5, 0.5);
    case WatermarkColor::red:
        return QColor(0xD3, 0x2F, 0x2F);
    case WatermarkColor::blue:
        return QColor(0x19, 0x76, 0xD2);
    case WatermarkColor::orange:
        return QColor(0xD9, 0x7B, 0x29);
    }
    return Qt::gray;
}

// A one-page PDF of size points holding the watermark text as the page displays it upright.
QByteArray watermarkPage(const QSizeF &size, const WatermarkSettings &settings)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    QFont font = Fonts::font(12, QFont::Bold);
    font.setPointSizeF(std::max(settings.fontSize / 2, 0.5));
    painter.setFont(font);
    QColor color = watermarkColor(settings.color);
    color.setAlphaF(float(std::clamp(settings.opacity, 0.0, 1.0)));
    painter.setPen(color);
    const QFontMetricsF metrics(font, &writer);
    const double tw = metrics.horizontalAdvance(settings.text);
    const double th = metrics.height();
    const double pageWidth = size.width();
    const double pageHeight = size.height();
    // Centred on (x, y), measured from the lower-left corner of the page.
    const auto drawAt = [&](double x, double y) {
        painter.save();
        painter.translate(x, pageHeight - y);
        painter.rotate(settings.angle);
        painter.drawText(QRectF(-tw / 2, -th / 2, tw, th), Qt::AlignCenter, settings.text);
        painter.restore();
    };
    if (settings.layout == WatermarkLayout::center) {
        drawAt(pageWidth / 2, pageHeight / 2);
    } else {
        const double stepX = std::max(tw * 1.5, 100.0);
        const double stepY = std::max(th * 2.5, 80.0);
        for (double x = -0.2 * pageWidth; x < 1.2 * pageWidth; x += stepX) {
            for (double y = -0.2 * pageHeight; y < 1.2 * pageHeight; y += stepY)
                drawAt(x, y);
        }
    }
    painter.end();
    return bytes;
}

PdfToolOutcome renderWatermarkedPdf(const QString &source, const QString &folder,
    const QString &fileName, const WatermarkSettings &settings)
{
    std::unique_ptr<QPDF> pdf = openQpdf(source);
    if (!pdf)
        return failure(-18, QStringLiteral("无法打开源 PDF 文档"));
    std::vector<QPDFPageObjectHelper> pages;
    try {
        pages = QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const std::exception &) {
        return failure(-18, QStringLiteral("无法打开源 PDF 文档"));
    }
    if (pages.empty())
        return failure(-19, QStringLiteral("源 PDF 文档页面为空"));

    const bool stamps = settings.enabled && !settings.text.trimmed().isEmpty();
    // One watermark form per displayed page size; its document and bytes live until the write.
    std::vector<std::unique_ptr<QPDF>> forms;
    std::vector<std::unique_ptr<QByteArray>> formBytes;
    std::map<std::pair<qint64, qint64>, QPDFObjectHandle> formsBySize;
    for (QPDFPageObjectHelper &page : pages) {
        try {
            if (settings.rotationDegrees % 360 != 0) {
                QPDFObjectHandle own = page.getAttribute("/Rotate", false);
                const long long ownRotation = own.isInteger() ? own.getIntValue() : 0;
                page.rotatePage(
                    PdfPages::normalizedRotation(ownRotation + settings.rotationDegrees), false);
            }
            if (!stamps)
                continue;
            const QPDFObjectHandle::Rectangle box = page.getCropBox().getArrayAsRectangle();
            QPDFObjectHandle own = page.getAttribute("/Rotate", false);
            const int rotation
                = PdfPages::normalizedRotation(own.isInteger() ? own.getIntValue() : 0);
            double width = std::abs(box.urx - box.llx);
            double height = std::abs(box.ury - box.lly);
            if (width < 1 || height < 1)
                continue;
            if (rotation == 90 || rotation == 270)
                std::swap(width, height);
            const auto key = std::make_pair(qRound64(width * 100), qRound64(height * 100));
            auto found = formsBySize.find(key);
            if (found == formsBySize.end()) {
                auto bytes
                    = std::make_unique<QByteArray>(watermarkPage(QSizeF(width, height), settings));
                if (bytes->isEmpty())
                    continue;
                auto formPdf = std::make_unique<QPDF>();
                formPdf->setSuppressWarnings(true);
                formPdf->processMemoryFile("watermark", bytes->constData(), size_t(bytes->size()));
                QPDFPageObjectHelper formPage
                    = QPDFPageDocumentHelper(*formPdf).getAllPages().at(0);
                QPDFObjectHandle form = pdf->copyForeignObject(formPage.getFormXObjectForPage());
                forms.push_back(std::move(formPdf));
                formBytes.push_back(std::move(bytes));
                found = formsBySize.emplace(key, form).first;
            }
            QPDFObjectHandle pageObject = page.getObjectHandle();
            QPDFObjectHandle resources = pageObject.getKey("/Resources");
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                pageObject.replaceKey("/Resources", resources);
            }
            QPDFObjectHandle xobjects = resources.getKey("/XObject");
            if (!xobjects.isDictionary()) {
                xobjects = QPDFObjectHandle::newDictionary();
                resources.replaceKey("/XObject", xobjects);
            }
            int suffix = 0;
            const std::string name = resources.getUniqueResourceName("/KeloWm", suffix);
            const std::string placement = page.placeFormXObject(found->second, name, box);
            xobjects.replaceKey(name, found->second);
            page.addPageContents(QPDFObjectHandle::newStream(pdf.get(), "q\n"), true);
            page.addPageContents(
                QPDFObjectHandle::newStream(pdf.get(), "\nQ\n" + placement), false);
        } catch (const std::exception &) {
            // A page that cannot be changed stays as it is.
        }
    }

    const bool encrypts = settings.password && !settings.password->isEmpty();
    const NewFile file = writeNewFile(folder, fileName, [&](QIODevice &device) {
        return writeQpdf(*pdf, device, encrypts ? settings.password : std::nullopt);
    });
    if (file.stage != NewFile::Stage::written) {
        return encrypts ? notWritten(-20, QStringLiteral("带密码写入加密 PDF 失败"), {}, file)
                        : notWritten(-21, QStringLiteral("保存处理后的 PDF 失败"), {}, file);
    }
    return success({ file.path }, int(pages.size()));
}

const PdfProcessingModule::Functions kPdfProcessingFunctions {
    loadPdfFileItem,
    loadImageItem,
    loadImageThumbnail,
    mergePdfs,
    renderPageImage,
    writeImage,
    processPages,
    makeLongImage,
    createPdfFromImages,
    renderWatermarkedPdf,
    fittedImageRect,
};

} // namespace

} // namespace PdfProcessingService

extern "C" const void *kelo_pdf_processing()
{
    return &PdfProcessingService::kPdfProcessingFunctions;
}
