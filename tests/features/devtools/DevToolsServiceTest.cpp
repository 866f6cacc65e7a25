// The developer tools' service against known values: timestamps and date texts in UTC+8 under
// the C locale, Base64 and data URIs, digests and HMACs, URL encoding and parsing, JSON.
#include "features/devtools/DevToolsService.h"
#include "features/devtools/DevToolsText.h"

#include "platform/WorkerPool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unicode/timezone.h>

#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <ctime>

#include <sys/stat.h>

namespace {

using Service = DevToolsService;

// Checks the service's static functions against tables of inputs and known results, without any
// model or widget in between. Text functions return either a text or an error with domain, code
// and description, and a small helper unwraps the good case. File functions work in temporary
// folders and report failure as a message, where an empty one means success. The background
// hashing hands its outcome to a callback on the caller's thread, so those checks wait for it
// while their locals are still alive. Local times depend on a zone shared by the whole process,
// which the fixture sets before every test.
class DevToolsServiceTest : public ::testing::Test
{
protected:
    // Sets the zone for the C library and for ICU, which keeps its own default. Tests that switch
    // ICU to UTC or Berlin do not switch back; they rely on this running before the next one.
    void SetUp() override
    {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    }
};

// Unwraps an outcome that should have succeeded. An error is recorded with its description, but
// EXPECT lets the test go on, so the comparison at the call runs as well.
QString text(const Service::TextOutcome &outcome)
{
    EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->description.toStdString() : "");
    return outcome.text;
}

// Writes whichever format is asked for; PNG is just the default. Without a writer for the format
// the result is empty, which the GIF check uses to skip itself.
QByteArray pngBytes(const QImage &image, const char *format = "png")
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return buffer.data();
}

// One flat colour without transparency, so any pixel can stand for the whole picture when it comes
// back.
QImage sampleImage(int width = 24, int height = 16)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

} // namespace

TEST_F(DevToolsServiceTest, TimestampUnitsFollowTheDigitsBeforeThePoint)
{
    struct Case
    {
        const char *input;
        const char *unit; // nullptr: nothing
        const char *utc;
    };
    // The unit follows from the number of characters before the point, and a minus sign counts as
    // one. "-62135769601" has eleven digits but twelve characters, so it is milliseconds and lands
    // in 1968. "99999999999" has eleven characters, is taken as seconds and exceeds the upper
    // bound 4102444800, the start of 2100. "nan" and "1e400", which overflows a double, are
    // refused although number readers may accept such spellings.
    const Case cases[] = {
        { "1700000000", "秒 (s)", "2023-11-14 22:13:20 UTC" },
        { "  1700000000\n", "秒 (s)", "2023-11-14 22:13:20 UTC" },
        { "1700000000123", "毫秒 (ms)", "2023-11-14 22:13:20 UTC" },
        { "1700000000.5", "秒 (s)", "2023-11-14 22:13:20 UTC" },
        { "1700000000000000", "微秒 (μs)", "2023-11-14 22:13:20 UTC" },
        { "1700000000000000000", "纳秒 (ns)", "2023-11-14 22:13:20 UTC" },
        { "99999999999", nullptr, nullptr },
        { "100000000000", "毫秒 (ms)", "1973-03-03 09:46:40 UTC" },
        { "4102444800", "秒 (s)", "2100-01-01 00:00:00 UTC" },
        { "4102444801", nullptr, nullptr },
        { "-1", "秒 (s)", "1969-12-31 23:59:59 UTC" },
        { "-1700000000", "秒 (s)", "1916-02-18 01:46:40 UTC" },
        { "-170000000000", "毫秒 (ms)", "1964-08-12 09:46:40 UTC" },
        // The year-1 bound takes more than eleven characters: it is reached in nanoseconds.
        { "-62135769600000000000", "纳秒 (ns)", "0001-01-01 00:00:00 UTC" },
        { "-62135769601000000000", nullptr, nullptr },
        { "-62135769601", "毫秒 (ms)", "1968-01-12 20:03:50 UTC" },
        { "", nullptr, nullptr },
        { "   ", nullptr, nullptr },
        { "abc", nullptr, nullptr },
        { "12abc", nullptr, nullptr },
        { "nan", nullptr, nullptr },
        { "1e400", nullptr, nullptr },
    };
    for (const Case &c : cases) {
        // Adds the input to any failure message; without it a failing row of the table could not
        // be told from the others.
        SCOPED_TRACE(c.input);
        const auto result = Service::parseTimestamp(QString::fromUtf8(c.input));
        // An ASSERT, because the lines below read the result: a mismatch ends the test here.
        ASSERT_EQ(result.has_value(), c.unit != nullptr);
        if (!result)
            continue;
        EXPECT_EQ(result->unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(result->utcFormatted, QString::fromUtf8(c.utc));
    }
}

TEST_F(DevToolsServiceTest, TimestampDescribesTheMomentInEveryForm)
{
    const auto result = Service::parseTimestamp(QStringLiteral("1700000000123"));
    ASSERT_TRUE(result);
    // This field keeps the number as typed, in its own unit, while the date beside it is in
    // seconds.
    EXPECT_EQ(result->inputTimestamp, 1700000000123.0);
    // 1700000000.123 has no exact binary form, so this comparison allows a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(result->date, 1700000000.123);
    EXPECT_EQ(result->localFormatted, QStringLiteral("2023-11-15 06:13:20"));
    EXPECT_EQ(result->localWithMillis, QStringLiteral("2023-11-15 06:13:20.123"));
    EXPECT_EQ(result->iso8601, QStringLiteral("2023-11-15T06:13:20.123+08:00"));
    EXPECT_EQ(result->weekday, QStringLiteral("周三"));
    EXPECT_EQ(result->dayOfYear, 319);
    EXPECT_EQ(result->weekOfYear, 46); // Sunday-first weeks of the C locale
    EXPECT_EQ(result->timeZoneName, QStringLiteral("Asia/Shanghai"));

    const auto half = Service::parseTimestamp(QStringLiteral("1700000000.5"));
    ASSERT_TRUE(half);
    // The fraction ".5" means 500 ms, not 5.
    EXPECT_EQ(half->localWithMillis, QStringLiteral("2023-11-15 06:13:20.500"));

    // Just ICU's default changes here, and the ISO text follows it: a zero offset is written as
    // "Z", not "+00:00".
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Etc/UTC"));
    const auto utc = Service::parseTimestamp(QStringLiteral("1700000000"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->iso8601, QStringLiteral("2023-11-14T22:13:20.000Z"));
}

TEST_F(DevToolsServiceTest, RelativeTextUsesTheLargestUnitOfTheDifference)
{
    const double now = 1700000000;
    struct Case
    {
        double moment;
        const char *text;
    };
    // One unit is shown and the rest is dropped: 400 days become one year, without the 35 days
    // left over. No difference at all takes the "later" wording.
    const Case cases[] = {
        { now - 3 * 86400, "3天前" },
        { now + 2 * 3600, "2小时后" },
        { now - 30, "30秒钟前" },
        { now - 400 * 86400, "1年前" },
        { now, "0秒钟后" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Passing the present moment in keeps the texts independent of the day the test runs. The
        // cast to an integer matters: QString::number() would write a double of this size with an
        // exponent.
        const auto result = Service::parseTimestamp(QString::number(qint64(c.moment)), now);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->relativeDescription, QString::fromUtf8(c.text));
    }
}

TEST_F(DevToolsServiceTest, DateTextsOfEachPatternAndTheIsoForm)
{
    struct Case
    {
        const char *input;
        bool parses;
        qint64 seconds;
        qint64 milliseconds;
    };
    // Without an offset, noon is local: 04:00 UTC, or 1704081600. With +0000 or Z it is 28800
    // seconds, eight hours, later. A date alone means local midnight. Blanks around the text are
    // ignored, but anything left over after the date makes it unreadable. Half a second before the
    // epoch gives 0 seconds, cut toward zero, beside -500 milliseconds.
    const Case cases[] = {
        { "2024-01-01 12:00:00.250", true, 1704081600, 1704081600250 },
        { "2024-01-01 12:00:00", true, 1704081600, 1704081600000 },
        { "2024/01/01 12:00:00", true, 1704081600, 1704081600000 },
        { "2024-01-01T12:00:00+0000", true, 1704110400, 1704110400000 },
        { "2024-01-01T12:00:00.500+0000", true, 1704110400, 1704110400500 },
        { "2024-01-01", true, 1704038400, 1704038400000 },
        { "2024/01/01", true, 1704038400, 1704038400000 },
        { "2024-01-01T12:00:00Z", true, 1704110400, 1704110400000 },
        { "2024-01-01T12:00:00+08:00", true, 1704081600, 1704081600000 },
        { " 2024-01-01 \n", true, 1704038400, 1704038400000 },
        { "1970-01-01 07:59:59.500", true, 0, -500 },
        { "2024-01-01 12:00:00 trailing", false, 0, 0 },
        { "tomorrow", false, 0, 0 },
        { "", false, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const auto result = Service::parseDateText(QString::fromUtf8(c.input));
        ASSERT_EQ(result.has_value(), c.parses);
        if (!result)
            continue;
        EXPECT_EQ(result->seconds, c.seconds);
        EXPECT_EQ(result->milliseconds, c.milliseconds);
    }
}

TEST_F(DevToolsServiceTest, ALocalTimeTheClocksSkippedSaysWhy)
{
    // Berlin's clocks go from 02:00 to 03:00 on 31 March 2024, so local times from 02:00 up to
    // 03:00 do not exist that day.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
    const QString skipped = QStringLiteral("2024-03-31 02:30:00");
    // The parse itself just fails; the reason has to be asked for separately.
    EXPECT_FALSE(Service::parseDateText(skipped));
    EXPECT_EQ(Service::dateTextError(skipped),
        QStringLiteral(
            "本地时区 (Europe/Berlin) 中不存在这一时刻：夏令时开始时时钟跳过了这段时间"));
    // 02:00:00 is the first skipped moment, and the form with slashes is recognised as well.
    EXPECT_EQ(Service::dateTextError(QStringLiteral("2024/03/31 02:00:00")),
        Service::dateTextError(skipped));
    // An hour later exists; a text in no date form, or with its own offset, has no such reason.
    for (const char *text : { "2024-03-31 03:30:00", "2024-02-30 01:00:00", "tomorrow", "",
             "2024-03-31T02:30:00+01:00" })
        EXPECT_TRUE(Service::dateTextError(QString::fromUtf8(text)).isEmpty()) << text;
    // An explicit offset fixes the moment without the local zone: this is 01:30 UTC, and the gap
    // does not matter.
    EXPECT_TRUE(Service::parseDateText(QStringLiteral("2024-03-31T02:30:00+01:00")));
}

TEST_F(DevToolsServiceTest, Base64BytesMatchTheStandardCodec)
{
    // Every length around the group size, in both alphabets, against Qt's own codec.
    QByteArray bytes;
    // Each round tests exactly "length" bytes, because the next byte is appended at the end. The
    // first round therefore covers empty input, and the lengths run through all three remainders
    // of a group of three.
    for (int length = 0; length <= 70; ++length) {
        SCOPED_TRACE(length);
        const QByteArray standard = bytes.toBase64();
        // Qt keeps the padding in its URL alphabet unless told otherwise, and the service leaves
        // it out.
        const QByteArray urlSafe
            = bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        EXPECT_EQ(Service::base64EncodeBytes(bytes, false), standard);
        EXPECT_EQ(Service::base64EncodeBytes(bytes, true), urlSafe);
        EXPECT_EQ(Service::base64DecodeBytes(standard, false), bytes);
        EXPECT_EQ(Service::base64DecodeBytes(urlSafe, true), bytes);
        // The URL-safe decoder also accepts the standard alphabet and its padding.
        EXPECT_EQ(Service::base64DecodeBytes(standard, true), bytes);
        bytes.append(char(length * 37 + 11));
    }
    // Line breaks and other characters outside the alphabet are skipped; "=" only ends.
    EXPECT_EQ(
        Service::base64DecodeBytes("aGVs\r\nbG8g d29y\tbGQ=", false), QByteArray("hello world"));
    // "-" and "_" are foreign characters to the standard alphabet; skipping all four leaves an
    // empty result.
    EXPECT_EQ(Service::base64DecodeBytes("-_-_", false), QByteArray()); // not standard: skipped
    // The values 62, 63, 62, 63 put together give the bytes FB FF BF.
    EXPECT_EQ(Service::base64DecodeBytes("-_-_", true), QByteArray("\xFB\xFF\xBF"));
    // In turn: an incomplete group, data after "=", too much padding, a lone character whose six
    // bits do not fill a byte, and a surplus of "=" again.
    for (const char *bad : { "aGVsbG8", "aGV=sbG8", "aG===", "a===", "aGVsbG8====" })
        EXPECT_FALSE(Service::base64DecodeBytes(bad, false)) << bad;

    // Files stream through in pieces: more than one piece, an end that is no whole group, line
    // breaks every 76 characters (as the base64 tool writes).
    QTemporaryDir dir;
    // Starts uninitialised, so the loop below has to write every byte. The varied pattern makes a
    // lost, doubled or swapped piece show up in the comparison.
    QByteArray big(7 * 1024 * 1024 + 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 2654435761u) >> 13);
    // The file is a local, so it is closed and its data written out by the time the caller gets
    // the path.
    const auto write = [&](const QString &name, const QByteArray &data) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    // Reads the whole file back, so that contents are compared and not just sizes.
    const auto read = [](const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QString plain = write(QStringLiteral("plain.bin"), big);
    const QString encoded = dir.filePath(QStringLiteral("encoded.txt"));
    // The returned text is the error message; an empty one means success.
    EXPECT_EQ(Service::base64EncodeFile(plain, encoded, false), QString());
    EXPECT_EQ(read(encoded), big.toBase64());
    const QByteArray flat = read(encoded);
    QByteArray wrapped;
    // mid() stops at the end of the data, so the last and shorter line needs no special case.
    for (qsizetype i = 0; i < flat.size(); i += 76)
        wrapped += flat.mid(i, 76) + '\n';
    const QString back = dir.filePath(QStringLiteral("back.bin"));
    EXPECT_EQ(Service::base64DecodeFile(write(QStringLiteral("wrapped.txt"), wrapped), back, false),
        QString());
    EXPECT_EQ(read(back), big);
    // Writes over the standard text already in that file. This URL-safe content is what must still
    // be there after the failed encode further down.
    EXPECT_EQ(Service::base64EncodeFile(plain, encoded, true), QString());
    EXPECT_EQ(Service::base64DecodeFile(encoded, back, true), QString());
    EXPECT_EQ(read(back), big);
    // Data after "=" makes the text invalid. The target still holds the result of the decode
    // before, so the next check can tell whether it was touched.
    EXPECT_EQ(Service::base64DecodeFile(write(QStringLiteral("bad.txt"), "aGV=sbG8"), back, false),
        QStringLiteral("非法的 Base64 编码内容，无法解码"));
    EXPECT_EQ(read(back), big) << "a failed decode leaves the file as it was";
    {
        // The 7 MiB source grows by a third when encoded, to 9786712 bytes, and passes the limit
        // of 8388608. The block keeps the limit away from the files read and written afterwards.
        const TestSupport::FileSizeLimit full(8 * 1024 * 1024);
        EXPECT_EQ(Service::base64EncodeFile(plain, encoded, false), u"文件超出大小限制"_qs);
    }
    // Still the URL-safe text: a failed encode leaves the existing target as it was.
    EXPECT_EQ(read(encoded), big.toBase64(QByteArray::Base64UrlEncoding));
    // A source that does not exist gives a message too, whatever its wording.
    EXPECT_FALSE(
        Service::base64EncodeFile(dir.filePath(QStringLiteral("missing")), back, false).isEmpty());
}

TEST_F(DevToolsServiceTest, Base64DecodingCasesAndErrors)
{
    struct Case
    {
        const char *input;
        bool urlSafe;
        const char *decoded; // nullptr: an error
        // -1 for text that is no valid Base64, -2 for valid Base64 whose bytes are not UTF-8.
        int code;
    };
    // The URL-safe form pads to a multiple of four before decoding. "SGVsbG8" gets one "=" and
    // works, while "SGVs\nbG8" already counts eight characters with its line break, gets none, and
    // fails on the seven that carry data. Text of nothing but blanks decodes to empty text and is
    // no error.
    const Case cases[] = {
        { "5L2g5aW9", false, "你好", 0 },
        { "SGVsbG8=", false, "Hello", 0 },
        { "SGVsbG8", true, "Hello", 0 },
        { "SGVsbG8", false, nullptr, -1 },
        { "fn5-", true, "~~~", 0 },
        { "fn5+", true, "~~~", 0 },
        { "fn5+", false, "~~~", 0 },
        { "SGVsbG8gV", true, nullptr, -1 }, // count mod 4 = 1: three "=" added
        { "//4=", false, nullptr, -2 }, // FF FE
        { "SGVs\nbG8=", false, "Hello", 0 },
        { "SGV sbG8=", false, "Hello", 0 },
        { "SGVs\nbG8", true, nullptr, -1 }, // the inner line break counts toward the padding
        { "S=Vs", false, nullptr, -1 },
        { "====", false, nullptr, -1 },
        { "", false, "", 0 },
        { "  \n", true, "", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const auto outcome = Service::base64Decode(QString::fromUtf8(c.input), c.urlSafe);
        if (c.decoded) {
            EXPECT_EQ(text(outcome), QString::fromUtf8(c.decoded));
            continue;
        }
        // Has to stop the test when it fails, since the next lines read through the error.
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->domain, QStringLiteral("Base64Error"));
        EXPECT_EQ(outcome.error->code, c.code);
        EXPECT_EQ(outcome.error->description,
            c.code == -1
                ? QStringLiteral("非法的 Base64 编码内容，无法解码")
                : QStringLiteral(
                    "Base64 解码成功，但数据非有效的 UTF-8 文本（可能为二进制图片或文件）"));
    }
}

TEST_F(DevToolsServiceTest, ImagesBecomePngOrJpegDataUrisAndComeBack)
{
    const QImage image = sampleImage();
    // The second argument picks the format. It may be a MIME type, as here, or a file name, as
    // below, where the upper-case extension JPG still means JPEG.
    const auto png = Service::imageToBase64(image, QStringLiteral("image/png"));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->dataUri.startsWith(QStringLiteral("data:image/png;base64,")));
    // Checks the bytes themselves and not just the label: PNG files begin with 89 "PNG", JPEG
    // files with FF D8.
    EXPECT_TRUE(QByteArray::fromBase64(png->base64.toLatin1()).startsWith("\x89PNG"));
    const auto jpeg = Service::imageToBase64(image, QStringLiteral("photo.JPG"));
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->dataUri.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    EXPECT_TRUE(QByteArray::fromBase64(jpeg->base64.toLatin1()).startsWith("\xFF\xD8"));
    // A null picture gives no result at all, not a data URI without content.
    EXPECT_FALSE(Service::imageToBase64(QImage(), QStringLiteral("image/png")));

    // The Base64 broken into lines of 20, with and without the prefix.
    QString wrapped;
    // Imitates Base64 copied from a mail or an editor, with a CR LF after every piece, the last
    // one included.
    for (qsizetype i = 0; i < png->base64.size(); i += 20)
        wrapped += png->base64.mid(i, 20) + QStringLiteral("\r\n");
    const QString inputs[]
        = { png->dataUri, png->base64, QStringLiteral("data:image/png;base64,\n") + wrapped,
              wrapped, QStringLiteral("  ") + png->dataUri + QStringLiteral("\n") };
    for (const QString &input : inputs) {
        const QImage decoded = Service::imageFromBase64(input);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), image.size());
        // An exact pixel match can be asked for because PNG loses nothing; a JPEG could come back
        // slightly different.
        EXPECT_EQ(decoded.pixel(3, 3), image.pixel(3, 3));
    }
    const QString gif = QString::fromLatin1(pngBytes(sampleImage(7, 5), "gif").toBase64());
    if (!gif.isEmpty()) {
        EXPECT_EQ(Service::imageFromBase64(QStringLiteral("data:image/gif;base64,") + gif).size(),
            QSize(7, 5));
    }
    // Valid Base64, but its bytes spell "Hello" and are no picture.
    EXPECT_TRUE(Service::imageFromBase64(QStringLiteral("SGVsbG8=")).isNull());
    EXPECT_TRUE(Service::imageFromBase64(QString()).isNull());
    // Thirty characters hold at most 22 bytes, less than the signature and first chunk that open a
    // PNG.
    EXPECT_TRUE(Service::imageFromBase64(png->base64.left(30)).isNull());
}

TEST_F(DevToolsServiceTest, TextHashesHaveTheFixedRowsAndKnownValues)
{
    const auto rows = Service::computeTextHashes(QStringLiteral("hello world"), QString());
    // Seven rows without a key; a key adds two HMAC rows after them, so the first seven keep their
    // places.
    ASSERT_EQ(rows.size(), 7);
    const QString labels[] = { "MD5 (32位小写)", "MD5 (32位大写)", "MD5 (16位中段)", "SHA-1",
        "SHA-256", "SHA-384", "SHA-512" };
    // The third MD5 row is the middle half of the digest: 16 of its 32 hex digits, so 64 bits.
    const int bits[] = { 128, 128, 64, 160, 256, 384, 512 };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].algorithm, labels[i]);
        EXPECT_EQ(rows[i].bitLength, bits[i]);
        EXPECT_EQ(rows[i].byteCount, bits[i] / 8);
    }
    EXPECT_EQ(rows[0].hashValue, QStringLiteral("5eb63bbbe01eeed093cb22bb8f5acdc3"));
    EXPECT_EQ(rows[1].hashValue, QStringLiteral("5EB63BBBE01EEED093CB22BB8F5ACDC3"));
    // Digits 9 to 24 of the full value: the eight in front (5eb63bbb) and the eight behind
    // (8f5acdc3) are left out.
    EXPECT_EQ(rows[2].hashValue, QStringLiteral("e01eeed093cb22bb"));
    EXPECT_EQ(rows[3].hashValue, QStringLiteral("2aae6c35c94fcfb415dbe95f408b9ce91ee846ed"));
    // One hex digit stands for four bits: 256 / 4 = 64, and likewise 96 and 128 below.
    EXPECT_EQ(rows[4].hashValue.size(), 64);
    EXPECT_EQ(rows[5].hashValue.size(), 96);
    EXPECT_EQ(rows[6].hashValue.size(), 128);

    // Empty text still has digests, those of zero bytes, so the rows are all there.
    const auto empty = Service::computeTextHashes(QString(), QString());
    ASSERT_EQ(empty.size(), 7);
    EXPECT_EQ(empty[0].hashValue, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_TRUE(empty[6].hashValue.startsWith(QStringLiteral("cf83e1357eefb8bd")));
    // The text is hashed exactly as given; a line break at the end is not trimmed and changes the
    // digest.
    EXPECT_NE(Service::computeTextHashes(QStringLiteral("hello world\n"), QString())[0].hashValue,
        rows[0].hashValue);
    // Rows get new ids with every computation, even for the same text, so an id cannot serve to
    // compare results.
    EXPECT_NE(
        Service::computeTextHashes(QStringLiteral("hello world"), QString())[0].id, rows[0].id);

    struct KeyCase
    {
        QString key;
        const char *label;
        const char *value;
    };
    // A single blank is a real key and is not treated as missing. The key of 200 characters is
    // longer than SHA-256's block of 64 bytes, a case in which HMAC hashes the key first.
    const KeyCase keys[] = {
        { QStringLiteral("key"), "HMAC-SHA256",
            "0ba06f1f9a6300461e43454535dc3c4223e47b1d357073d7536eae90ec095be1" },
        { QStringLiteral(" "), "HMAC-MD5", "4a3d66c1d73063922cc3626607f010a0" },
        { QString(200, QLatin1Char('k')), "HMAC-SHA256",
            "45061c4764b9b0e7906a4c42d3ff3a191419d9d1432ee2b341238c27879c4449" },
    };
    for (const KeyCase &k : keys) {
        const auto keyed = Service::computeTextHashes(QStringLiteral("hello world"), k.key);
        ASSERT_EQ(keyed.size(), 9);
        EXPECT_EQ(keyed[7].algorithm, QStringLiteral("HMAC-SHA256"));
        EXPECT_EQ(keyed[8].algorithm, QStringLiteral("HMAC-MD5"));
        // Picks the row the case is about, since each case gives the value for one of the two.
        const auto &row = QString::fromUtf8(k.label) == keyed[7].algorithm ? keyed[7] : keyed[8];
        EXPECT_EQ(row.hashValue, QString::fromUtf8(k.value));
    }
}

TEST_F(DevToolsServiceTest, FileHashesReadTheFileOnceAndReportFailures)
{
    QTemporaryDir dir;
    const QString exact = dir.filePath(QStringLiteral("exact.bin"));
    {
        QFile file(exact);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1024 * 1024, '\0'));
    }
    const auto outcome = Service::hashFile(exact);
    ASSERT_TRUE(outcome.error.isEmpty());
    // Files get fewer rows than text: MD5 in both cases, SHA-1 and SHA-256.
    ASSERT_EQ(outcome.rows.size(), 4);
    EXPECT_EQ(outcome.rows[0].hashValue, QStringLiteral("b6d81b360a5672d80c27430f39153e2c"));
    EXPECT_EQ(outcome.rows[1].hashValue, QStringLiteral("B6D81B360A5672D80C27430F39153E2C"));
    EXPECT_EQ(outcome.rows[2].algorithm, QStringLiteral("SHA-1"));
    EXPECT_EQ(outcome.rows[3].hashValue,
        QStringLiteral("30e14955ebf1352266dc2ff8067e68104607e750abb9d3b36582b8af909fcb58"));

    const QString empty = dir.filePath(QStringLiteral("empty"));
    // Opening for writing is enough to create the file; the temporary object closes it at the end
    // of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    const auto emptyOutcome = Service::hashFile(empty);
    // A file without content is not a failure and gives the digests of zero bytes.
    ASSERT_EQ(emptyOutcome.rows.size(), 4);
    EXPECT_EQ(emptyOutcome.rows[0].hashValue, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

    // Text over several chunks matches the text digest of the same bytes.
    const QByteArray long3 = QByteArray(3 * 1024 * 1024 + 17, 'x');
    const QString longPath = dir.filePath(QStringLiteral("long"));
    {
        QFile file(longPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(long3);
    }
    const auto longRows = Service::hashFile(longPath).rows;
    // The letter x is the same single byte in Latin-1 and UTF-8, so both calls hash identical
    // bytes.
    const auto textRows = Service::computeTextHashes(QString::fromLatin1(long3), QString());
    ASSERT_EQ(longRows.size(), 4);
    EXPECT_EQ(longRows[0].hashValue, textRows[0].hashValue);
    // The indexes differ because the text rows have the 16-digit MD5 in third place, which the
    // file rows lack.
    EXPECT_EQ(longRows[2].hashValue, textRows[3].hashValue);
    EXPECT_EQ(longRows[3].hashValue, textRows[4].hashValue);

    const auto missing = Service::hashFile(dir.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(missing.rows.isEmpty());
    // The system's own wording, in English because the tests run in the C locale.
    EXPECT_EQ(missing.error, QStringLiteral("No such file or directory"));
    // What is not a regular file answers at once: a folder, a FIFO nobody writes to (its open
    // would wait for a writer), a device that never ends.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // mkfifo() is a plain C call and wants the path in the file system's encoding. The FIFO goes
    // away with the temporary folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : { dir.path(), fifo, QStringLiteral("/dev/zero") }) {
        const auto refused = Service::hashFile(path);
        EXPECT_TRUE(refused.rows.isEmpty()) << path.toStdString();
        EXPECT_EQ(refused.error, QStringLiteral("只能计算普通文件的哈希")) << path.toStdString();
    }

    // Set before the call, so the outcome must say that it was cancelled and carry no rows, though
    // the file itself is readable.
    auto cancel = std::make_shared<std::atomic_bool>(true);
    const auto cancelled = Service::hashFile(longPath, cancel);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.rows.isEmpty());
}

TEST_F(DevToolsServiceTest, FileHashRunsOffTheCallerAndReportsBackOnItsThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello world");
    }
    // Stands for whoever asked: the callback runs on its thread, and its destruction ends the
    // work, as the last part shows.
    QObject context;
    std::optional<Service::FileHashOutcome> received;
    Qt::HANDLE thread = nullptr;
    Service::computeFileHashes(path, &context, [&](const Service::FileHashOutcome &outcome) {
        received = outcome;
        thread = QThread::currentThreadId();
    });
    // The callback writes to locals of this test, so it must have run before they go out of scope.
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.has_value(); }));
    EXPECT_EQ(thread, QThread::currentThreadId());
    ASSERT_EQ(received->rows.size(), 4);
    EXPECT_EQ(received->rows[0].hashValue, QStringLiteral("5eb63bbbe01eeed093cb22bb8f5acdc3"));

    // A cancelled computation reports nothing.
    bool called = false;
    auto flag = Service::computeFileHashes(
        path, &context, [&](const Service::FileHashOutcome &) { called = true; });
    // The flag is raised right after the start. The callback would run on this same thread, which
    // has not waited for anything in between, so it cannot have been called yet.
    flag->store(true);
    std::optional<Service::FileHashOutcome> later;
    // A second, uncancelled run of the same file serves as a marker: once it has reported, the
    // first had its chance to do so as well.
    Service::computeFileHashes(
        path, &context, [&](const Service::FileHashOutcome &outcome) { later = outcome; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return later.has_value(); }));
    // Leaves time for a late report before the check that there was none.
    TestSupport::settle();
    EXPECT_FALSE(called);

    // The work stops when the one waiting for it goes: a long file does not hold the pool.
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A gigabyte that takes up hardly any disk space but still has to be read through, so the
        // work would go on for a while if nobody stopped it.
        ASSERT_TRUE(file.resize(qint64(1024) * 1024 * 1024)); // sparse
    }
    auto owner = std::make_unique<QObject>();
    bool reported = false;
    auto running = Service::computeFileHashes(
        big, owner.get(), [&](const Service::FileHashOutcome &) { reported = true; });
    // Destroying the owner raises the flag before reset() returns, which is why the next line can
    // check it without waiting.
    owner.reset();
    EXPECT_TRUE(running->load());
    // The worker must be finished before the test ends, because the folder with its file is
    // removed then.
    WorkerPool::shared()->waitForDone();
    TestSupport::settle();
    EXPECT_FALSE(reported);
}

TEST_F(DevToolsServiceTest, UrlEncodingInBothStyles)
{
    struct Case
    {
        const char *input;
        const char *strict;
        const char *query;
    };
    // The strict style leaves just letters, digits and "-._~" alone. The query style also keeps
    // separators such as "&", "=", "/" and "?", but still escapes "#", which would end the query.
    // A "%" is escaped in both, so "%20" becomes "%2520" and existing escapes are not recognised.
    // Other characters go byte by byte in UTF-8: 你 is E4 BD A0.
    const Case cases[] = {
        { "a b&c=你", "a%20b%26c%3D%E4%BD%A0", "a%20b&c=%E4%BD%A0" },
        { "-._~/:?#", "-._~%2F%3A%3F%23", "-._~/:?%23" },
        { "%20", "%2520", "%2520" },
        { "!$'()*+,;@", "%21%24%27%28%29%2A%2B%2C%3B%40", "!$'()*+,;@" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(
            Service::urlEncode(QString::fromUtf8(c.input), true), QString::fromUtf8(c.strict));
        EXPECT_EQ(
            Service::urlEncode(QString::fromUtf8(c.input), false), QString::fromUtf8(c.query));
    }
}

TEST_F(DevToolsServiceTest, UrlParsingSplitsComponentsAndQuery)
{
    // Without a scheme the address is read as http; otherwise "example.com" could not be told
    // apart as the host.
    const auto bare = Service::parseUrl(QStringLiteral("example.com/a?x=1"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->scheme, QStringLiteral("http"));
    EXPECT_EQ(bare->host, QStringLiteral("example.com"));
    EXPECT_EQ(bare->path, QStringLiteral("/a"));
    ASSERT_EQ(bare->queryParams.size(), 1);
    EXPECT_EQ(bare->queryParams[0].key, QStringLiteral("x"));
    EXPECT_EQ(bare->queryParams[0].value, QStringLiteral("1"));

    // The host keeps its capital letter, while path and fragment come back decoded.
    const auto full = Service::parseUrl(
        QStringLiteral("https://Host.example:8080/p%20q?a=1&a=2&b&k=Qt+Linux&e=%E4%BD%A0#frag%21"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->scheme, QStringLiteral("https"));
    EXPECT_EQ(full->host, QStringLiteral("Host.example"));
    EXPECT_EQ(full->port, QStringLiteral("8080"));
    EXPECT_EQ(full->path, QStringLiteral("/p q"));
    EXPECT_EQ(full->fragment, QStringLiteral("frag!"));
    ASSERT_EQ(full->queryParams.size(), 5);
    // Parameters keep their order and their duplicates. "b" without "=" gets an empty value, and
    // "+" stays a plus sign instead of becoming a blank.
    const char *expected[][2]
        = { { "a", "1" }, { "a", "2" }, { "b", "" }, { "k", "Qt+Linux" }, { "e", "你" } };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(full->queryParams[i].key, QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(full->queryParams[i].value, QString::fromUtf8(expected[i][1]));
    }
    // Two parameters with the same key still have different ids, so a list can tell them apart.
    EXPECT_NE(full->queryParams[0].id, full->queryParams[1].id);

    const auto plain = Service::parseUrl(QStringLiteral("https://example.com"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->path.isEmpty());
    EXPECT_TRUE(plain->port.isEmpty());
    EXPECT_TRUE(plain->queryParams.isEmpty());
    // FF never occurs in UTF-8, and C3 needs a byte after it. Such parts stay as they were typed,
    // and the rest of the address is still read.
    const auto notUtf8 = Service::parseUrl(QStringLiteral("https://h/%FF?q=%C3"));
    ASSERT_TRUE(notUtf8);
    EXPECT_EQ(notUtf8->path, QStringLiteral("/%FF"));
    EXPECT_EQ(notUtf8->queryParams[0].value, QStringLiteral("%C3"));

    // The reasons, after the empty and the blank text: a blank or non-ASCII letters in the host, a
    // broken or cut-off escape, a tab inside the path, a scheme beginning with a digit, a port
    // that is no number, and a second "#".
    const char *rejected[] = { "", "   ", "https://a b.com", "https://例子.com", "https://h/%zz",
        "https://h/%4", "https://h/a\tb", "1http://h", "https://h:port/", "https://h/#a#b" };
    for (const char *input : rejected) {
        SCOPED_TRACE(input);
        EXPECT_FALSE(Service::parseUrl(QString::fromUtf8(input)));
    }
}

TEST_F(DevToolsServiceTest, JsonFormattingSortsKeysAndIndents)
{
    // The keys are given in reverse order, so the expected texts show the sorting along with the
    // indentation.
    const QString input = QStringLiteral(R"({"b":1,"a":[1,2]})");
    const QString two = QStringLiteral("{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : 1\n}");
    const QString four
        = QStringLiteral("{\n    \"a\" : [\n        1,\n        2\n    ],\n    \"b\" : 1\n}");
    EXPECT_EQ(text(Service::formatJson(input, 2)), two);
    EXPECT_EQ(text(Service::formatJson(input, 4)), four);
    // Widths of 0 and below fall back to two blanks and do not put everything on one line.
    EXPECT_EQ(text(Service::formatJson(input, 0)), two);
    EXPECT_EQ(text(Service::formatJson(input, -1)), two);
    EXPECT_EQ(text(Service::minifyJson(two)), QStringLiteral(R"({"a":[1,2],"b":1})"));

    struct Case
    {
        const char *input;
        const char *pretty;
        const char *minified;
    };
    // Blank input gives empty text and no error, and a bare value counts as a document. Sorting
    // goes by character code, so "B" comes before "a". Slashes are written with a backslash, and
    // the control character stays an escape while 你 is left readable. "1.0" keeps its fraction,
    // and empty containers stay on one line even when indented.
    const Case cases[] = {
        { " \n ", "", "" },
        { "42", "42", "42" },
        { "\"x\"", "\"x\"", "\"x\"" },
        { "1.0", "1.0", "1.0" },
        { "{\"B\":1,\"a\":2}", "{\n  \"B\" : 1,\n  \"a\" : 2\n}", "{\"B\":1,\"a\":2}" },
        { "{\"p\":\"/usr/bin\"}", "{\n  \"p\" : \"\\/usr\\/bin\"\n}", "{\"p\":\"\\/usr\\/bin\"}" },
        { "[\"你\\u0001\\n\\\"\\\\\"]", "[\n  \"你\\u0001\\n\\\"\\\\\"\n]",
            "[\"你\\u0001\\n\\\"\\\\\"]" },
        { "{\"a\":{},\"b\":[]}", "{\n  \"a\" : {},\n  \"b\" : []\n}", "{\"a\":{},\"b\":[]}" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(
            text(Service::formatJson(QString::fromUtf8(c.input), 2)), QString::fromUtf8(c.pretty));
        EXPECT_EQ(
            text(Service::minifyJson(QString::fromUtf8(c.input))), QString::fromUtf8(c.minified));
    }
}

TEST_F(DevToolsServiceTest, JsonErrorsCarryTheReadersWordsAndTheDepthLimit)
{
    const auto comma = Service::formatJson(QStringLiteral(R"({"a":1,})"), 2);
    ASSERT_FALSE(comma.ok());
    // The JSON library begins its messages with an identifier in square brackets; it is cut off,
    // and the readable rest stays.
    EXPECT_FALSE(comma.error->description.startsWith(QLatin1Char('[')));
    EXPECT_TRUE(comma.error->description.contains(QStringLiteral("syntax error")));
    // The quote after "a" is missing, so the string runs to the end of the input; minifying
    // reports errors just as formatting does.
    EXPECT_FALSE(Service::minifyJson(QStringLiteral(R"({"a:1})")).ok());

    // Exactly 1000 levels still pass, so the limit itself is included.
    const QString deepest = QString(1000, QLatin1Char('[')) + QString(1000, QLatin1Char(']'));
    EXPECT_TRUE(Service::formatJson(deepest, 2).ok());
    const QString tooDeep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    // Both functions must refuse the deep text with the same error. The brackets are balanced, so
    // depth is the sole reason for it.
    for (const auto &outcome : { Service::formatJson(tooDeep, 2), Service::minifyJson(tooDeep) }) {
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->domain, QStringLiteral("JsonError"));
        EXPECT_EQ(outcome.error->description, QStringLiteral("JSON 嵌套层级超过 1000 层"));
    }
}
