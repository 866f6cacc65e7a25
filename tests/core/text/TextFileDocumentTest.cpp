// A text file read through its row index: the segments, cells and lines agree with the index of
// the whole text in memory, windows read back the same text, a file of several pieces (and a line
// longer than a piece) indexes as one, and a cancelled index gives nothing.
#include "core/text/TextFileDocument.h"

#include "core/text/TextEncodingDetector.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextFileDocumentTest : public ::testing::Test
{
protected:
    QString file(const QByteArray &bytes)
    {
        const QString path = folder.filePath(QStringLiteral("f%1.log").arg(++count));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The document agrees with the index of the whole decoded text.
    void expectLikeTheWholeText(const TextFileDocument &document, const QString &text)
    {
        const TextLineIndex::Index whole = TextLineIndex::build(text);
        ASSERT_EQ(document.segmentCount(), whole.segmentCount());
        EXPECT_EQ(document.segmentCells(), whole.segmentCells);
        EXPECT_EQ(document.lineCount(), whole.lineStarts.size());
        EXPECT_EQ(document.widestCells(), whole.widestCells);
        EXPECT_EQ(document.widestEstimate(), whole.widestEstimate);
        const TextFileDocument::Window all = document.read(0, document.segmentCount());
        EXPECT_EQ(all.text, text);
        // A window from the middle is that part of the text.
        if (whole.segmentCount() >= 3) {
            const qsizetype first = whole.segmentCount() / 2;
            const TextFileDocument::Window middle = document.read(first, 1);
            const qsizetype start = qsizetype(whole.segmentStarts.at(first));
            const qsizetype end = first + 1 < whole.segmentCount()
                ? qsizetype(whole.segmentStarts.at(first + 1))
                : text.size();
            EXPECT_EQ(middle.text, text.mid(start, end - start));
            EXPECT_EQ(middle.firstLine, TextLineIndex::lastStartNotAfter(whole.lineStarts, start));
        }
    }

    QTemporaryDir folder;
    int count = 0;
};

} // namespace

TEST_F(TextFileDocumentTest, SegmentsCellsAndLinesAreThoseOfTheWholeText)
{
    const char *const texts[] = {
        "",
        "one line without an end",
        "a\nb\n",
        "a\r\nbb\r\n\r\nccc",
        "x\ry\nz\r",
        "\t\ttab\n中文 and ascii\n\n",
        // Runs of eight bytes and more, broken by a tab, a CR or a character past ASCII at each
        // place in them; tab stops after wide characters; two- and four-byte characters.
        "abcdefghijklmnop\tq\nabcdefg\thijklmno\rpqrstuvwxyz\r\n",
        "中文\tx\té\t\tabcdefgh😀ijklmnop\n1234567\x01\x7F"
        "89abcdef",
        "\xEF\xBB\xBFmark inside\r",
        // Not UTF-8: a stray continuation, an overlong slash, a surrogate, past U+10FFFF, cut.
        "ok\n\x80"
        "abcdefgh\n\xC0\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80\n\xE4\xB8",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        const auto document = TextFileDocument::index(file(text), TextEncoding::utf8());
        ASSERT_TRUE(document);
        const TextEncodingDetector::ReplacedText decoded
            = TextEncodingDetector::decodeWithReplacement(text, TextEncoding::utf8());
        expectLikeTheWholeText(*document, decoded.text);
        EXPECT_EQ(document->replacements(), decoded.replacements);
    }
    // A lone CR breaks the row but numbers no line.
    const auto lone = TextFileDocument::index(file("x\ry\nz"), TextEncoding::utf8());
    EXPECT_EQ(lone->segmentCount(), 3);
    EXPECT_EQ(lone->lineCount(), 2);
    EXPECT_EQ(lone->lineOfSegment(1), 0);
    EXPECT_EQ(lone->lineOfSegment(2), 1);
}

TEST_F(TextFileDocumentTest, UTF16AfterItsMarkAndBadBytes)
{
    const QString text = QStringLiteral("第一行\n第二行\r\nthird\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const auto utf16 = TextFileDocument::index(file(bytes), TextEncoding::fromName("UTF-16LE"), 2);
    ASSERT_TRUE(utf16);
    expectLikeTheWholeText(*utf16, text);
    EXPECT_EQ(utf16->segmentStarts().first(), 2);

    const auto replaced
        = TextFileDocument::index(file("ok\nbad \xFF byte\n"), TextEncoding::utf8());
    EXPECT_EQ(replaced->replacements(), 1);
    EXPECT_EQ(replaced->read(1, 1).text, QStringLiteral("bad \uFFFD byte\n"));
}

TEST_F(TextFileDocumentTest, AFileOfManyPiecesIndexesAsOneAndWindowsStartOnLines)
{
    // Over two pieces, with a line longer than a piece in between.
    QByteArray bytes;
    for (int i = 0; bytes.size() < TextFileDocument::kPieceBytes * 2; ++i)
        bytes += "2026-12-17 10:00:00 INFO 第 " + QByteArray::number(i) + " 行\n";
    bytes += QByteArray(TextFileDocument::kPieceBytes + 100, 'x') + "\r\n";
    for (int i = 0; i < 1000; ++i)
        bytes += "tail " + QByteArray::number(i) + "\n";
    const QString path = file(bytes);
    std::vector<double> shares;
    const auto document = TextFileDocument::index(
        path, TextEncoding::utf8(), 0, {}, [&](double share) { shares.push_back(share); });
    ASSERT_TRUE(document);
    expectLikeTheWholeText(*document, QString::fromUtf8(bytes));
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);

    // A window around the last rows holds them, starts on a line and reaches the end.
    const qsizetype last = document->segmentCount() - 1;
    const auto [first, count] = document->windowAround(last - 5, last);
    EXPECT_LE(first, last - 5);
    EXPECT_EQ(first + count, document->segmentCount());
    const auto [from, to] = document->byteRange(first, count);
    EXPECT_LE(
        to - from, TextFileDocument::kWindowBytes + 2 * (TextFileDocument::kPieceBytes + 100));
    EXPECT_EQ(to, bytes.size());

    auto cancel = std::make_shared<std::atomic_bool>(true);
    EXPECT_FALSE(TextFileDocument::index(path, TextEncoding::utf8(), 0, cancel));
    EXPECT_FALSE(
        TextFileDocument::index(folder.filePath(QStringLiteral("missing")), TextEncoding::utf8()));
    // A device without end is no document.
    EXPECT_FALSE(TextFileDocument::index(QStringLiteral("/dev/zero"), TextEncoding::utf8()));
}
