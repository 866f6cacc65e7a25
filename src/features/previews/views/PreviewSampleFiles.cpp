/*
 * Makes small sample files in code: a book, a video, a workbook, a log, JSON, a PDF, a tone, a
 * picture and two office documents. Functions returning a QByteArray leave the writing to the
 * caller; those taking a path write there themselves and report no failure. Texts and figures come
 * from fixed strings and arithmetic on loop counters, without a clock or random numbers, so they
 * repeat from call to call. The ZIP, AVI and WAV data is laid out field by field, so sizes and
 * offsets in the headers must agree with the bytes that follow. The functions share no state;
 * epub() is the one that uses the ZIP writer.
 */
#include "features/previews/views/PreviewSampleFiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPair>
#include <QPdfWriter>
#include <QStringList>

namespace PreviewSampleFiles {

namespace {

// A ZIP archive of stored (uncompressed) entries, enough for a sample book.
QByteArray storedZipArchive(const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // The CRC-32 that ZIP asks for, worked out bit by bit without a table: it starts from all ones
    // and is inverted at the end. Empty content gives ~0xFFFFFFFF, which is 0, the right value for
    // an empty entry.
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
            // the polynomial is mixed in without a branch. This relies on unsigned wraparound: 0u
            // - 1u is 0xFFFFFFFF.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // Both buffers grow together: the archive takes a header and the content of an entry, the
    // directory a second record pointing back at it. ZIP wants the directory after the last entry,
    // so it is kept aside until the loop ends.
    QByteArray archive;
    QByteArray directory;
    // ZIP numbers are little-endian, so the low byte goes first: 0x0800 becomes 00 08. Higher bits
    // are dropped, so a name length or an entry count has to stay below 65536.
    const auto put16 = [](QByteArray &out, quint32 value) {
        out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    };
    const auto put32 = [&put16](QByteArray &out, quint32 value) {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    };
    for (const auto &[name, content] : entries) {
        // Taken before the header is appended, because the directory must point at the start of
        // the header and not at the content. With a first entry of 8 name bytes and 20 content
        // bytes, the second entry's offset is 30 + 8 + 20 = 58.
        const quint32 offset = quint32(archive.size());
        const quint32 crc = crc32(content);
        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0x0800); // UTF-8 names
        put16(archive, 0); // stored
        put16(archive, 0);
        // A DOS date: 0x21 is month 1 (1 << 5) and day 1, with the year counted from 1980. Zero
        // would mean month 0 and day 0, which is no date.
        put16(archive, 0x21);
        put32(archive, crc);
        // Compressed and uncompressed size are the same number because the entry is stored as it
        // is. Both are 32 bits wide, which keeps this writer to content below 4 GiB.
        put32(archive, quint32(content.size()));
        put32(archive, quint32(content.size()));
        put16(archive, quint32(name.size()));
        put16(archive, 0);
        archive += name + content;
        // The directory record repeats the flags, method, date, checksum, sizes and name length of
        // the local header. Change a value in one and it must change in the other, since readers
        // may use either.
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
        // The offset is the last fixed field and the name follows it directly; the extra field and
        // the comment were given length 0 above, so nothing comes after the name.
        put32(directory, offset);
        directory += name;
    }
    // Read before the directory is appended, while the archive's size is still the place where the
    // directory will start.
    const quint32 directoryOffset = quint32(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    // The entry count is written twice, for this disk and for the whole archive; the two agree
    // because the archive has a single part. The closing 0 is the length of an archive comment.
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
        // The inner block ends the painter before the image is saved below: an image should not be
        // read while a painter is still active on it.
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
    // The buffer writes straight into png, so the encoded cover is there once save() returns. The
    // format has to be named, as a buffer has no file suffix to tell it by.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");
    // Puts the heading into both the title and the h1. Heading and body go in unescaped, so a
    // heading must hold no markup characters and the body must be well-formed XHTML already.
    const auto chapter = [](const QByteArray &heading, const QByteArray &body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
               "xmlns=\"http://www.w3.org/1999/xhtml\">"
               "<head><title>"
            + heading + "</title></head><body><h1>" + heading + "</h1>" + body + "</body></html>";
    };
    const QByteArray text = "<p>南山经之首曰䧿山。其首曰招摇之山，临于西海之上，多桂，多金玉。</p>";
    // The list order is the archive order, and EPUB requires mimetype to come first and
    // uncompressed. The names must agree across entries: the container points at
    // OEBPS/content.opf, and the hrefs in there are relative to its folder, so images/cover.png
    // means the entry OEBPS/images/cover.png.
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
    // 48 frames at 24 a second make the two seconds. The frame count also enters the headers and
    // the index, so it is changed here and nowhere else.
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
        // The centre climbs two pixels a frame, from y = 290 in frame 0 to 196 in frame 47. The
        // ground is painted afterwards from y = 280 down and hides what is below; from frame 28
        // (290 - 56 + 46 = 280) the whole sun is clear of it.
        painter.drawEllipse(QPointF(320, 290 - frame * 2), 46, 46);
        painter.fillRect(QRect(0, 280, width, 80), QColor(0x24, 0x1A, 0x2E));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        // RIFF chunks start at even positions. The padding byte becomes part of the frame and of
        // its size, so the sums, the chunk headers and the index below need no rounding.
        if (bytes.size() % 2)
            bytes.append('\0');
        jpegs.append(bytes);
    }
    QByteArray out;
    QDataStream data(&out, QIODevice::WriteOnly);
    // AVI fields are little-endian while QDataStream writes big-endian by default. The
    // four-character codes go through writeRawData, which adds no length in front of them.
    data.setByteOrder(QDataStream::LittleEndian);
    const auto fourcc = [&data](const char *code) { data.writeRawData(code, 4); };
    // A list's size counts the four bytes of its type name but not its own 8-byte header. To the 4
    // for "movi" each frame adds 8 bytes of chunk header and its data.
    qint64 moviSize = 4;
    for (const QByteArray &jpeg : jpegs)
        moviSize += 8 + jpeg.size();
    // Follows the nesting of the headers: 4 for "hdrl", 64 for the main header chunk, 124 for the
    // stream list, 192 in all. Adding a field below means changing these sums too.
    const quint32 hdrlSize = 4 + (8 + 56) + (8 + 4 + (8 + 56) + (8 + 40));
    fourcc("RIFF");
    data << quint32(4 + (8 + hdrlSize) + (8 + moviSize) + (8 + 16 * frames));
    fourcc("AVI ");
    fourcc("LIST");
    data << hdrlSize;
    fourcc("hdrl");
    fourcc("avih");
    // 56 bytes are 14 fields of 32 bits. The first is the time per frame in microseconds, 1000000
    // / 24 = 41666 after integer division, and 0x10 says that the file has an index.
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
    // The frame rate is the quotient of two fields, fps over 1, so it is exact here, unlike the
    // rounded microseconds of the main header. The length after them is counted in frames.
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
    // Index offsets are counted from the "movi" name, not from the start of the file, so the first
    // frame is at 4. A first frame of 5000 bytes puts the second at 4 + 8 + 5000 = 5012.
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
        // 0x10 marks a key frame, which holds for each entry because a JPEG can be decoded without
        // its neighbours. That lets a player seek to any frame.
        data << quint32(0x10) << offsets[frame] << quint32(jpegs[frame].size());
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(out);
}

// A workbook of three quarters' orders in the XML spreadsheet format.
QByteArray workbook()
{
    QByteArray sheets = "<?xml version=\"1.0\"?>\n<Workbook "
                        "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    // Every value is written as a string cell, numbers and dates included. The text is not
    // escaped, so it must be free of characters such as & and <.
    const auto cell = [](const QString &text) {
        return QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>").arg(text);
    };
    const QStringList regions { "华东", "华南", "华北", "西南", "东北" };
    const QStringList products { "笔记本电脑", "显示器", "机械键盘", "降噪耳机", "扩展坞" };
    for (int sheet = 0; sheet < 3; ++sheet) {
        QString xml = QStringLiteral("<Worksheet ss:Name=\"%1\"><Table>")
                          .arg(QStringList { "第一季度", "第二季度", "第三季度" }.at(sheet));
        xml += QStringLiteral("<Row>") + cell("订单号") + cell("地区") + cell("产品") + cell("数量")
            + cell("单价") + cell("金额") + cell("下单日期") + QStringLiteral("</Row>");
        // The sheets differ in length: 40, 65 and 90 rows below the heading.
        for (int row = 0; row < 40 + sheet * 25; ++row) {
            // The remainders scatter the values but keep them in range: quantities from 1 to 19,
            // prices from 199 to 4099 in steps of 100. In row 1 of the first sheet they are 1 + 7
            // = 8 and 199 + 37 * 100 = 3899, so the amount is 31192.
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
        // The XML declaration names no encoding, which means UTF-8, so the text has to be
        // converted to just that.
        sheets += xml.toUtf8();
    }
    sheets += "</Workbook>\n";
    return sheets;
}

// 120 lines of a gateway's log, a warning every fifth and an error every seventeenth.
QByteArray gatewayLog()
{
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
    return log;
}

// An order export: a store, twelve orders and two warehouses.
QByteArray orders()
{
    QByteArray orders
        = "{\n  \"exportedAt\": \"2026-12-18T09:30:00+08:00\",\n  \"store\": {\"name\": "
          "\"Kelo 旗舰店\", \"region\": \"华东\", \"open\": true, \"rating\": 4.8},\n"
          "  \"orders\": [\n";
    const QStringList customers { "张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊" };
    for (int i = 0; i < 12; ++i) {
        // Amounts rise by 37.5 from 199 to 611.5; arg() formats them with a decimal point in any
        // locale, as JSON needs. The test i == 11 leaves out the comma after the last order and
        // must move with the loop's bound.
        orders
            += QStringLiteral("    {\"id\": \"SO-%1\", \"customer\": \"%2\", \"amount\": %3, "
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
    return orders;
}

// A twelve-page annual report, written with QPdfWriter.
void writeReport(const QString &path)
{
    QPdfWriter writer(path);
    // At 72 dots an inch one unit is one point, so the coordinates below are points from the top
    // left of the area within the margins. Size and margins are set before the painter starts, so
    // that the first page has them too.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(48, 48, 48, 48), QPageLayout::Point);
    QPainter painter(&writer);
    for (int page = 0; page < 12; ++page) {
        // Starting the painter already opens the first page; a newPage() there would leave a blank
        // one in front.
        if (page > 0)
            writer.newPage();
        // From the second page on the painter still holds the body font, so size and weight are
        // both set again for the title.
        QFont title = painter.font();
        title.setPixelSize(22);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QPointF(0, 30), QStringLiteral("第 %1 章 年度经营回顾").arg(page + 1));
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
}

// Half a minute of a quiet square tone, 8 kHz mono.
void writeTone(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const quint32 rate = 8000;
        const quint32 samples = rate * 30;
        QDataStream out(&file);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        // 36 is what stands between this field and the samples: 4 for "WAVE", 24 for the format
        // chunk and 8 for the data header. Two bytes a sample make 240000 samples 480000 bytes, so
        // the field is 480036.
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2)
            << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        // Forty samples make one period, 20 high and 20 low, which at 8000 a second is 200 Hz. A
        // level of 300 is under one percent of the 16-bit range.
        for (quint32 i = 0; i < samples; ++i)
            out << qint16(i % 40 < 20 ? 300 : -300);
    }
    file.close();
}

// A sunset of 720 × 480.
void writeSunset(const QString &path)
{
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
    // Painted after the sun, which reaches down to y = 400, so the ground covers its lowest 20
    // pixels and it seems to be setting.
    painter.fillRect(QRect(0, 380, 720, 100), QColor(0x24, 0x1A, 0x2E));
    painter.end();
    // No format is given, so Qt chooses it by the path's suffix: the caller's path must end in
    // .png to get a PNG.
    image.save(path);
}

// A flat OpenDocument text: a heading and twelve paragraphs.
QByteArray document()
{
    QByteArray body;
    for (int i = 1; i <= 12; ++i)
        body += "<text:p>"
            + QStringLiteral("%1. 本季度营业收入同比增长 %2%，主要来自华东与华南地区的新增客户；"
                             "研发投入占比提升至 18%，新产品线按计划上线。")
                  .arg(i)
                  .arg(6 + i * 3 % 17)
                  .toUtf8()
            + "</text:p>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body>"
           "<office:text><text:h text:outline-level=\"1\">季度经营报告</text:h>"
        + body + "</office:text></office:body></office:document>";
}

// A flat OpenDocument presentation of four slides.
QByteArray presentation()
{
    QByteArray pages;
    const char *titles[] = { "产品发布会", "市场回顾", "新功能一览", "路线图" };
    for (int i = 0; i < 4; ++i) {
        // The style names dp1, gr1, gr2, T1 and T2 must match the definitions in styles below. The
        // bar under the text grows with the slide: 4, 7, 10 and 13 cm.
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
    // Font size and weight are given twice because OpenDocument keeps separate properties for
    // Asian text; without the -asian ones the Chinese titles would not follow the size set for
    // Latin letters and digits.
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
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
        + styles + "<office:body><office:presentation>" + pages
        + "</office:presentation></office:body></office:document>";
}

} // namespace PreviewSampleFiles
