/*
 * Checks the functions behind the Reader alias on small inputs whose results can be worked out by
 * hand. Signature detection, hex dumps, string extraction and inspector values take byte arrays,
 * so their tests are plain TESTs, mostly tables of cases walked in a loop. Chunk reading needs
 * real paths, so those tests use a fixture that writes files into a temporary folder of its own.
 * User-visible texts, error messages included, are compared literally, so a change of wording in
 * the service shows up here. Offsets passed as a base are only added to reported positions, while
 * indexes and sizes refer to the byte array itself.
 */
#include "features/binary/BinaryReaderService.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace Reader = BinaryReaderService;

// Takes ints because a brace list of char would reject constants such as 0xFF as narrowing where
// char is signed. The length comes from the list, so zero bytes are kept, unlike with a QByteArray
// built from a bare string literal.
QByteArray readerServiceBytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

class BinaryReaderServiceTest : public ::testing::Test
{
protected:
    // The counter rises before use, so a test gets f1.bin, f2.bin and so on and never overwrites
    // its own file. QFile closes and flushes when it goes out of scope, so the bytes are on disk
    // once the path is returned. EXPECT is used because ASSERT cannot return from a function with
    // a result.
    QString file(const QByteArray &content)
    {
        const QString path = folder.filePath(QStringLiteral("f%1.bin").arg(++count));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    QTemporaryDir folder;
    int count = 0;
};

} // namespace

TEST(BinarySignature, RowsAndTheirEdges)
{
    struct Case
    {
        QByteArray head;
        const char *name; // nullptr: no kind
        // Stays null in rows without a kind; the loop moves on before it would be read.
        const char *signatureHex = nullptr;
    };
    // The literal is split after \x40 because the A of AVI would otherwise be read as another hex
    // digit. Bytes 4 to 7 are the chunk size: they are non-zero here and zero in the WAVE row, so
    // they must not affect the match.
    const QByteArray riffAvi = QByteArray("RIFF\x10\x20\x30\x40"
                                          "AVI ",
        12);
    // The explicit 8 is needed because the data begins with zero bytes, at which a length taken
    // from the literal would stop. The tag sits at offset 4, after the box size.
    const QByteArray ftyp = QByteArray("\x00\x00\x00\x18"
                                       "ftyp",
        8);
    // Several rows come in pairs one byte apart: SQLite needs its closing zero (15 bytes fail, 16
    // match), AVI needs 12 bytes and ftyp needs 8. The row that begins with 1F 8B and has ftyp at
    // offset 4 expects the media kind, so that check must win over GZIP. Both byte orders of
    // 32-bit Mach-O report the same signature text.
    const Case cases[] = {
        { QByteArray(), nullptr },
        { readerServiceBytes({ 0x89 }), nullptr },
        { QByteArray("\x89PNG\r\n\x1A\n\0\0", 10), "PNG 图像", "89 50 4E 47 0D 0A 1A 0A" },
        { readerServiceBytes({ 0xFF, 0xD8, 0xFF, 0xE0 }), "JPEG 图像", "FF D8 FF" },
        { QByteArray("%PDF-1.7"), "PDF 文档", "25 50 44 46" },
        { QByteArray("PK\x03\x04"), "ZIP 压缩归档 / Office 包", "50 4B 03 04" },
        { readerServiceBytes({ 0xCF, 0xFA, 0xED, 0xFE }), "Mach-O 64位 (ARM64/x86_64)",
            "CF FA ED FE" },
        { readerServiceBytes({ 0xFE, 0xED, 0xFA, 0xCF }), "Mach-O 64位 (大端)", "FE ED FA CF" },
        { readerServiceBytes({ 0xCE, 0xFA, 0xED, 0xFE }), "Mach-O 32位", "CE FA ED FE" },
        { readerServiceBytes({ 0xFE, 0xED, 0xFA, 0xCE }), "Mach-O 32位", "CE FA ED FE" },
        { readerServiceBytes({ 0xCA, 0xFE, 0xBA, 0xBE }), "Mach-O 通用二进制 / Java 字节码",
            "CA FE BA BE" },
        { QByteArray("\x7F"
                     "ELF\x02"),
            "ELF 二进制", "7F 45 4C 46" },
        { QByteArray("MZ"), "PE / MZ 可执行", "4D 5A" },
        { QByteArray("SQLite format 3"), nullptr },
        { QByteArray("SQLite format 3\0", 16), "SQLite 数据库", "53 51 4C 69 74 65..." },
        { riffAvi, "AVI 视频", "52 49 46 46 (AVI)" },
        { riffAvi.first(11), nullptr },
        { QByteArray("RIFF\0\0\0\0WAVEfmt ", 16), "WAV 音频", "52 49 46 46 (WAVE)" },
        { QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP 图像", "52 49 46 46 (WEBP)" },
        { QByteArray("RIFF\0\0\0\0XXXX", 12), nullptr },
        { ftyp, "MP4 / QuickTime 媒体", "ftyp" },
        { ftyp.first(7), nullptr },
        { QByteArray("\x1F\x8B\x08\x00"
                     "ftyp",
              8),
            "MP4 / QuickTime 媒体", "ftyp" },
        { readerServiceBytes({ 0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C }), "7-Zip 压缩包",
            "37 7A BC AF 27 1C" },
        { QByteArray("Rar!\x1A\x07\x00", 7), "RAR 压缩包", "52 61 72 21 1A 07" },
        { readerServiceBytes({ 0x1F, 0x8B }), "GZIP 压缩文件", "1F 8B" },
        { QByteArray("BZh9"), "BZIP2 压缩文件", "42 5A 68" },
        { QByteArray("\0asm\x01\0\0\0", 8), "WebAssembly 二进制", "00 61 73 6D" },
        { QByteArray("ID3\x04"), "MP3 音频 (含 ID3 标签)", "49 44 33" },
        { QByteArray("fLaC"), "FLAC 无损音频", "66 4C 61 43" },
        { QByteArray("\xEF\xBB\xBFhello"), "UTF-8 带 BOM 文本", "EF BB BF" },
        { QByteArray("plain ascii text"), nullptr },
        // Only the first 32 bytes count.
        { QByteArray(32, ' ') + "%PDF", nullptr },
        { QByteArray("MZ") + QByteArray(40, '\0') + "%PDF", "PE / MZ 可执行", "4D 5A" },
    };
    for (const Case &test : cases) {
        const auto found = Reader::detectSignature(test.head);
        // Adds the bytes of the row to a failure message, since the rows have no names.
        SCOPED_TRACE(test.head.toHex(' ').toStdString());
        if (!test.name) {
            // The streamed text is evaluated only when the expectation fails, that is when found
            // holds a value, so an empty result is never dereferenced.
            EXPECT_FALSE(found) << found->name.toStdString();
            continue;
        }
        // Must be an ASSERT, as the next lines dereference found. It ends the whole test, so later
        // rows are not run after a missing match.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, QString::fromUtf8(test.name));
        EXPECT_EQ(found->signatureHex, QString::fromUtf8(test.signatureHex));
        EXPECT_FALSE(found->id.isNull());
    }
}

TEST(BinarySignature, TextsOfARowAndTheGifVersion)
{
    const auto png = Reader::detectSignature(QByteArray("\x89PNG\r\n\x1A\n"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->category, QStringLiteral("图像"));
    EXPECT_EQ(png->description, QStringLiteral("Portable Network Graphics 栅格图像"));
    // A new record at each detection.
    EXPECT_NE(png->id, Reader::detectSignature(QByteArray("\x89PNG\r\n\x1A\n"))->id);

    // The version is shown only when six readable bytes are there. GIF89 is one byte short, and in
    // the last two inputs the fifth byte is 0xE9, which is not ASCII; both fall back to plain GIF,
    // and bytes after the sixth do not change that.
    EXPECT_EQ(Reader::detectSignature(QByteArray("GIF89a"))->description,
        QStringLiteral("Graphics Interchange Format (GIF89a)"));
    EXPECT_EQ(Reader::detectSignature(QByteArray("GIF89"))->description,
        QStringLiteral("Graphics Interchange Format (GIF)"));
    EXPECT_EQ(Reader::detectSignature(QByteArray("GIF8\xE9\x61"))->description,
        QStringLiteral("Graphics Interchange Format (GIF)"));
    EXPECT_EQ(Reader::detectSignature(QByteArray("GIF8\xE9\x61xyz"))->description,
        QStringLiteral("Graphics Interchange Format (GIF)"));
}

TEST_F(BinaryReaderServiceTest, ReadsAWindowClampedToTheFile)
{
    const QString ten = file("0123456789");
    struct Case
    {
        qint64 offset;
        qint64 length;
        QByteArray data;
    };
    // An offset at or past the end gives no data and no error. A negative offset becomes 0 while
    // the length stays whole: -3 with length 4 yields 0123, not just the one byte that part of the
    // window would cover. Offset 8 with length 100 is cut to the two bytes left, and a zero or
    // negative length reads nothing.
    const Case cases[] = {
        { 0, 4096, "0123456789" },
        { 10, 4096, "" },
        { 5000, 4096, "" },
        { -3, 4, "0123" },
        { 4, 3, "456" },
        { 8, 100, "89" },
        { 2, 0, "" },
        { 2, -5, "" },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.offset);
        const ChunkReadResult result = Reader::readChunk(ten, test.offset, test.length);
        EXPECT_EQ(result.data, test.data);
        // The size is that of the file, not of the window, and is reported even when the window
        // holds no bytes.
        EXPECT_EQ(result.totalSize, 10);
        EXPECT_FALSE(result.errorMessage);
    }
}

// A file named in GBK bytes, as the downloads page hands it over, is read by those bytes.
TEST_F(BinaryReaderServiceTest, AFileNamedInGbkIsReadByItsBytes)
{
    // Built as bytes, because the GBK part is not valid UTF-8 and would not survive a trip through
    // an ordinary QString. For the same reason the file is made with POSIX calls instead of QFile.
    const QByteArray native = QFile::encodeName(folder.path()) + "/\xca\xfd\xbe\xdd.bin";
    const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor,
                  "\x7f"
                  "ELF",
                  4),
        4);
    ::close(descriptor);
    // The decoded name has to lead readChunk back to exactly the same bytes; any replacement
    // character in between would name a file that does not exist.
    const ChunkReadResult read = Reader::readChunk(RegularFile::decodeName(native), 0, 4096);
    EXPECT_EQ(read.data,
        QByteArray("\x7f"
                   "ELF"));
    EXPECT_EQ(read.totalSize, 4);
    EXPECT_FALSE(read.errorMessage);
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

TEST_F(BinaryReaderServiceTest, FailuresAndFilesWithoutBytes)
{
    // A file of zero bytes is a successful read: size 0 and no message, which sets it apart from
    // the failures below that also report size 0.
    const ChunkReadResult empty = Reader::readChunk(file({}), 0, 4096);
    EXPECT_TRUE(empty.data.isEmpty());
    EXPECT_EQ(empty.totalSize, 0);
    EXPECT_FALSE(empty.errorMessage);

    const ChunkReadResult missing
        = Reader::readChunk(folder.filePath(QStringLiteral("gone.bin")), 0, 4096);
    EXPECT_EQ(missing.errorMessage, QStringLiteral("无法获取文件属性"));
    EXPECT_EQ(missing.totalSize, 0);
    EXPECT_TRUE(missing.data.isEmpty());

    // What is no regular file says so at once: nothing waits on a FIFO without a writer, and
    // /dev/zero, which never ends, is never read.
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    // A directory, a FIFO and a character device share one message. The FIFO also guards against a
    // hang: opening it for reading in blocking mode would stall the test run instead of failing
    // it.
    for (const QString &special : { folder.path(), pipe, QStringLiteral("/dev/zero") }) {
        const ChunkReadResult refused = Reader::readChunk(special, 0, 4096);
        EXPECT_EQ(refused.errorMessage, QStringLiteral("不是普通文件")) << special.toStdString();
        EXPECT_EQ(refused.totalSize, 0);
        EXPECT_TRUE(refused.data.isEmpty());
    }

    // Root passes permission checks, so the open would succeed and the case would prove nothing.
    if (::geteuid() != 0) {
        const QString locked = file("secret");
        ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0), 0);
        const ChunkReadResult refused = Reader::readChunk(locked, 0, 4096);
        EXPECT_EQ(refused.errorMessage, QStringLiteral("无法打开文件句柄"));
        // Reading the attributes needs no permission on the file itself, so the six bytes of the
        // content are still reported although the open failed.
        EXPECT_EQ(refused.totalSize, 6);
    }
}

TEST_F(BinaryReaderServiceTest, ReadsPastFourGibibytesOfASparseFile)
{
    const QString path = folder.filePath(QStringLiteral("sparse.bin"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 5 << 30 does not fit in a 32-bit int. The result is
    // 5368709127; an offset cut to 32 bits anywhere on the way would land near 1 GiB, in the hole,
    // and read only zeros.
    const qint64 far = (qint64(5) << 30) + 7;
    if (!out.seek(far) || out.write("tail") != 4)
        GTEST_SKIP() << "no sparse files here";
    // Flushes the buffered tail, so that readChunk finds it through its own handle.
    out.close();
    // Starting two bytes early takes in the end of the hole, which reads as zeros: two zeros and
    // the four letters make six bytes, and the request for 4096 is clamped there.
    const ChunkReadResult result = Reader::readChunk(path, far - 2, 4096);
    EXPECT_EQ(result.totalSize, far + 4);
    EXPECT_EQ(result.data, QByteArray("\0\0tail", 6));
}

TEST(BinaryHexDump, LinesOfAnyLength)
{
    // Filled with seventeen bytes, 0x41 (A) to 0x51 (Q): first(16) makes exactly one full row, and
    // the whole array spills a single byte into a second one.
    QByteArray sixteen;
    for (int i = 0; i < 17; ++i)
        sixteen.append(char(0x41 + i));
    struct Case
    {
        QByteArray data;
        qint64 base;
        QString dump;
    };
    // The hex column is padded to 49 characters so that the text column lines up. Eight bytes take
    // 23 characters, nine take 27 because of the extra gap after the eighth, and one takes 2,
    // which leaves 47 spaces. The offset has at least eight digits and grows when needed: 2^32 +
    // 16 prints as 100000010.
    const Case cases[] = {
        { QByteArray(), 0, QString() },
        { sixteen.first(8), 0,
            QStringLiteral("00000000  41 42 43 44 45 46 47 48") + QString(49 - 23, u' ')
                + QStringLiteral(" |ABCDEFGH|\n") },
        { sixteen.first(9), 0,
            QStringLiteral("00000000  41 42 43 44 45 46 47 48  49") + QString(49 - 27, u' ')
                + QStringLiteral(" |ABCDEFGHI|\n") },
        { sixteen.first(16), 4096,
            QStringLiteral("00001000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  "
                           "|ABCDEFGHIJKLMNOP|\n") },
        { sixteen, 0,
            QStringLiteral("00000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  "
                           "|ABCDEFGHIJKLMNOP|\n"
                           "00000010  51")
                + QString(47, u' ') + QStringLiteral(" |Q|\n") },
        { readerServiceBytes({ 0x00, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF }), (qint64(1) << 32) + 16,
            QStringLiteral("100000010  00 1F 20 7E 7F 80 FF") + QString(49 - 20, u' ')
                + QStringLiteral(" |.. ~...|\n") },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.data.size());
        EXPECT_EQ(Reader::hexDump(test.data, test.base, 16), test.dump);
    }
    // A full row is 8 offset digits, 2 spaces, 49 for the hex column, a space and a bar, 16
    // characters and the closing bar: 78.
    EXPECT_EQ(Reader::hexDump(sixteen, 0, 16).split(u'\n').first().size(), 78);
    // A row width of 0 gives empty text even though there is data.
    EXPECT_EQ(Reader::hexDump(sixteen, 0, 0), QString());
}

TEST(BinaryStrings, RunsOfPrintableBytes)
{
    struct Case
    {
        QByteArray data;
        QList<QPair<qint64, QString>> items; // offset (base 100), text
    };
    // With a minimum of four, abc is dropped, and abcd at index 4 is reported at 104. A space
    // belongs to a run, while tab and newline end it, so three starts at 108 and four at 114. The
    // last word counts although the data ends without a terminator.
    const Case cases[] = {
        { QByteArray("abc\0abcd\0", 9), { { 104, QStringLiteral("abcd") } } },
        { QByteArray("\x01wxyz", 5), { { 101, QStringLiteral("wxyz") } } },
        { QByteArray("one two\tthree\nfour"),
            { { 100, QStringLiteral("one two") }, { 108, QStringLiteral("three") },
                { 114, QStringLiteral("four") } } },
        { QByteArray("\xFF\x7F\x80", 3), {} },
    };
    for (const Case &test : cases) {
        const QList<ExtractedStringItem> items = Reader::extractStrings(test.data, 100, 4, 500);
        ASSERT_EQ(items.size(), test.items.size()) << test.data.toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].offset, test.items[i].first);
            EXPECT_EQ(items[i].text, test.items[i].second);
            EXPECT_EQ(items[i].length, test.items[i].second.size());
        }
    }

    // 16 KiB of four-letter words after single zero bytes: exactly 500, then it stops.
    QByteArray page;
    // Each step adds five bytes, so the loop ends at 16385 bytes with 3277 words, far more than
    // the cap.
    while (page.size() < 16384)
        page.append(QByteArray("\0word", 5));
    const QList<ExtractedStringItem> capped = Reader::extractStrings(page, 0, 4, 500);
    ASSERT_EQ(capped.size(), 500);
    // Word k starts at 5k + 1, after its zero byte, so the last one kept, k = 499, lies at 2496.
    EXPECT_EQ(capped.last().offset, 499 * 5 + 1);
    EXPECT_NE(capped[0].id, capped[1].id);
    // A run that reaches the end of a capped walk stays out once the cap is met.
    EXPECT_EQ(Reader::extractStrings(QByteArray("aaaa\0bbbb", 9), 0, 4, 1).size(), 1);
}

TEST(BinaryInspector, ReadingsOfEachWidth)
{
    // All bytes differ, so a swapped byte order or a wrong start index changes every multi-byte
    // value.
    const QByteArray data = readerServiceBytes({ 1, 2, 3, 4, 5, 6, 7, 8 });
    const auto first = Reader::inspectorValues(data, 0, 0);
    ASSERT_TRUE(first && first->width16 && first->width32 && first->width64);
    EXPECT_EQ(first->width16->uint16LE, 0x0201);
    EXPECT_EQ(first->width16->uint16BE, 0x0102);
    EXPECT_EQ(first->width32->uint32LE, 0x04030201u);
    EXPECT_EQ(first->width32->int32BE, 0x01020304);
    EXPECT_EQ(first->width64->uint64LE, 0x0807060504030201ull);
    EXPECT_EQ(first->width64->int64BE, 0x0102030405060708ll);

    // Seven bytes remain from index 1, enough for the 2- and 4-byte readings but not for the
    // 8-byte one. A width that does not fit is left empty rather than padded, and an index outside
    // the data gives no result at all.
    const auto second = Reader::inspectorValues(data, 1, 0);
    EXPECT_TRUE(second->width16 && second->width32);
    EXPECT_FALSE(second->width64);
    const auto last = Reader::inspectorValues(data, 7, 0);
    EXPECT_FALSE(last->width16 || last->width32 || last->width64);
    EXPECT_FALSE(Reader::inspectorValues(data, 8, 0));
    EXPECT_FALSE(Reader::inspectorValues(data, -1, 0));

    // The same bits read as 255 unsigned and -1 signed, which catches a missing or unwanted sign
    // extension.
    const auto ff = Reader::inspectorValues(readerServiceBytes({ 0xFF, 0xFF }), 0, 4096);
    EXPECT_EQ(ff->byteHex, QStringLiteral("FF"));
    EXPECT_EQ(ff->byteDec, 255);
    EXPECT_EQ(ff->int8Val, -1);
    EXPECT_EQ(ff->byteBinary, QStringLiteral("11111111"));
    EXPECT_EQ(ff->asciiChar, QStringLiteral("·"));
    EXPECT_EQ(ff->width16->int16LE, -1);
    EXPECT_EQ(ff->width16->int16BE, -1);
    EXPECT_EQ(ff->width16->uint16BE, 65535);
    EXPECT_EQ(ff->offset, 4096);

    struct Character
    {
        int byte;
        QString shown;
        QString binary;
    };
    for (const Character &test : { Character { 0x41, QStringLiteral("A"), "01000001" },
             Character { 0x20, QStringLiteral(" "), "00100000" },
             Character { 0x7F, QStringLiteral("·"), "01111111" },
             Character { 0x05, QStringLiteral("·"), "00000101" } }) {
        const auto values = Reader::inspectorValues(readerServiceBytes({ test.byte }), 0, 0);
        EXPECT_EQ(values->asciiChar, test.shown);
        EXPECT_EQ(values->byteBinary, test.binary);
    }

    // Both byte orders spell 0x3F800000, the IEEE 754 pattern of 1.0, so an exact comparison is
    // fine.
    EXPECT_EQ(
        Reader::inspectorValues(readerServiceBytes({ 0, 0, 0x80, 0x3F }), 0, 0)->width32->float32LE,
        1.0f);
    EXPECT_EQ(
        Reader::inspectorValues(readerServiceBytes({ 0x3F, 0x80, 0, 0 }), 0, 0)->width32->float32BE,
        1.0f);
    // The pattern is 0x7FC00000, a NaN, which compares unequal even to itself; hence isnan instead
    // of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Reader::inspectorValues(readerServiceBytes({ 0, 0, 0xC0, 0x7F }), 0, 0)
                               ->width32->float32LE));
    // The reported offset is base plus index, 4096 + 10.
    EXPECT_EQ(Reader::inspectorValues(QByteArray(20, 'x'), 10, 4096)->offset, 4106);
}

TEST(BinaryInspector, HexPairsAndPrintableBytes)
{
    EXPECT_EQ(Reader::hexByteStrings(readerServiceBytes({ 0x00, 0x4d, 0xFF })),
        QStringList({ "00", "4D", "FF" }));
    EXPECT_TRUE(Reader::hexByteStrings(QByteArray()).isEmpty());
    // One byte comes out for each byte that goes in, with a dot for the zero and for 0x7F, so
    // positions in the text still match positions in the data.
    EXPECT_EQ(Reader::printableBytes(QByteArray("Hi\0\x7F~ ", 6)), QByteArray("Hi..~ "));
}
