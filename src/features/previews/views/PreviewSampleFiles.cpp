#include "features/previews/views/PreviewSampleFiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPair>

namespace PreviewSampleFiles {

namespace {

// A ZIP archive of stored (uncompressed) entries, enough for a sample book.
QByteArray storedZipArchive(const QList<QPair<QByteArray, QByteArray>> &entries)
{
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    QByteArray archive;
    QByteArray directory;
    const auto put16 = [](QByteArray &out, quint32 value) {
        out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    };
    const auto put32 = [&put16](QByteArray &out, quint32 value) {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    };
    for (const auto &[name, content] : entries) {
        const quint32 offset = quint32(archive.size());
        const quint32 crc = crc32(content);
        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0x0800); // UTF-8 names
        put16(archive, 0); // stored
        put16(archive, 0);
        put16(archive, 0x21);
        put32(archive, crc);
        put32(archive, quint32(content.size()));
        put32(archive, quint32(content.size()));
        put16(archive, quint32(name.size()));
        put16(archive, 0);
        archive += name + content;
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(content.size()));
        put32(directory, quint32(content.size()));
        put16(directory, quint32(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, quint32(entries.size()));
    put16(archive, quint32(entries.size()));
    put32(archive, quint32(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace

// A small EPUB 3 book: a drawn cover, nested contents and three chapters.
QByteArray epub()
{
    QImage cover(360, 500, QImage::Format_RGB32);
    cover.fill(QColor(0x5E, 0x35, 0xB1));
    {
        QPainter painter(&cover);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF7, 0xF1, 0xE5));
        painter.drawEllipse(QPointF(180, 200), 110, 110);
        painter.setPen(QColor(0x43, 0x34, 0x22));
        QFont font = painter.font();
        font.setPixelSize(64);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 140, 360, 120), Qt::AlignCenter, QStringLiteral("山海"));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");
    const auto chapter = [](const QByteArray &heading, const QByteArray &body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
               "xmlns=\"http://www.w3.org/1999/xhtml\">"
               "<head><title>"
            + heading + "</title></head><body><h1>" + heading + "</h1>" + body + "</body></html>";
    };
    const QByteArray text = "<p>南山经之首曰䧿山。其首曰招摇之山，临于西海之上，多桂，多金玉。</p>";
    return storedZipArchive({
        { "mimetype", "application/epub+zip" },
        { "META-INF/container.xml",
            "<?xml version=\"1.0\"?><container version=\"1.0\"><rootfiles><rootfile "
            "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
            "</rootfiles></container>" },
        { "OEBPS/content.opf",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><package version=\"3.0\"><metadata>"
            "<dc:title>山海经</dc:title><dc:creator>佚名</dc:creator><dc:language>zh-CN</"
            "dc:language>"
            "</metadata><manifest>"
            "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
            "properties=\"nav\"/>"
            "<item id=\"cover\" href=\"images/cover.png\" media-type=\"image/png\" "
            "properties=\"cover-image\"/>"
            "<item id=\"ch1\" href=\"Text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
            "<item id=\"ch2\" href=\"Text/ch2.xhtml\" media-type=\"application/xhtml+xml\"/>"
            "<item id=\"ch3\" href=\"Text/ch3.xhtml\" media-type=\"application/xhtml+xml\"/>"
            "</manifest><spine><itemref idref=\"ch1\"/><itemref idref=\"ch2\"/><itemref "
            "idref=\"ch3\"/>"
            "</spine></package>" },
        { "OEBPS/nav.xhtml",
            "<html><body><nav epub:type=\"toc\"><ol>"
            "<li><a href=\"Text/ch1.xhtml\">南山经</a><ol>"
            "<li><a href=\"Text/ch1.xhtml#s1\">招摇之山</a></li>"
            "<li><a href=\"Text/ch1.xhtml#s2\">堂庭之山</a></li></ol></li>"
            "<li><a href=\"Text/ch2.xhtml\">西山经</a></li>"
            "<li><a href=\"Text/ch3.xhtml\">北山经</a></li></ol></nav></body></html>" },
        { "OEBPS/images/cover.png", png },
        { "OEBPS/Text/ch1.xhtml", chapter("南山经", text + text) },
        { "OEBPS/Text/ch2.xhtml", chapter("西山经", text) },
        { "OEBPS/Text/ch3.xhtml", chapter("北山经", text) },
    });
}

// A two-second Motion-JPEG AVI of 640 × 360 at 24 frames a second (a sunset with the sun
// rising), which GStreamer plays with its usual plugins: the video preview's sample.
void writeVideo(const QString &path)
{
    constexpr int width = 640;
    constexpr int height = 360;
    constexpr int fps = 24;
    constexpr int frames = 48;
    QList<QByteArray> jpegs;
    for (int frame = 0; frame < frames; ++frame) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, height);
        sky.setColorAt(0, QColor(0x1E, 0x3C, 0x72));
        sky.setColorAt(0.65, QColor(0xF2, 0x8C, 0x38));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xD2, 0x6A));
        painter.drawEllipse(QPointF(320, 290 - frame * 2), 46, 46);
        painter.fillRect(QRect(0, 280, width, 80), QColor(0x24, 0x1A, 0x2E));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        if (bytes.size() % 2)
            bytes.append('\0');
        jpegs.append(bytes);
    }
    QByteArray out;
    QDataStream data(&out, QIODevice::WriteOnly);
    data.setByteOrder(QDataStream::LittleEndian);
    const auto fourcc = [&data](const char *code) { data.writeRawData(code, 4); };
    qint64 moviSize = 4;
    for (const QByteArray &jpeg : jpegs)
        moviSize += 8 + jpeg.size();
    const quint32 hdrlSize = 4 + (8 + 56) + (8 + 4 + (8 + 56) + (8 + 40));
    fourcc("RIFF");
    data << quint32(4 + (8 + hdrlSize) + (8 + moviSize) + (8 + 16 * frames));
    fourcc("AVI ");
    fourcc("LIST");
    data << hdrlSize;
    fourcc("hdrl");
    fourcc("avih");
    data << quint32(56) << quint32(1000000 / fps) << quint32(0) << quint32(0) << quint32(0x10)
         << quint32(frames) << quint32(0) << quint32(1) << quint32(0) << quint32(width)
         << quint32(height) << quint32(0) << quint32(0) << quint32(0) << quint32(0);
    fourcc("LIST");
    data << quint32(4 + (8 + 56) + (8 + 40));
    fourcc("strl");
    fourcc("strh");
    data << quint32(56);
    fourcc("vids");
    fourcc("MJPG");
    data << quint32(0) << quint16(0) << quint16(0) << quint32(0) << quint32(1) << quint32(fps)
         << quint32(0) << quint32(frames) << quint32(0) << quint32(0xFFFFFFFF) << quint32(0)
         << qint16(0) << qint16(0) << qint16(width) << qint16(height);
    fourcc("strf");
    data << quint32(40) << quint32(40) << qint32(width) << qint32(height) << quint16(1)
         << quint16(24);
    fourcc("MJPG");
    data << quint32(width * height * 3) << quint32(0) << quint32(0) << quint32(0) << quint32(0);
    fourcc("LIST");
    data << quint32(moviSize);
    fourcc("movi");
    QList<quint32> offsets;
    quint32 offset = 4;
    for (const QByteArray &jpeg : jpegs) {
        offsets.append(offset);
        fourcc("00dc");
        data << quint32(jpeg.size());
        data.writeRawData(jpeg.constData(), int(jpeg.size()));
        offset += 8 + quint32(jpeg.size());
    }
    fourcc("idx1");
    data << quint32(16 * frames);
    for (int frame = 0; frame < frames; ++frame) {
        fourcc("00dc");
        data << quint32(0x10) << offsets[frame] << quint32(jpegs[frame].size());
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(out);
}

} // namespace PreviewSampleFiles
