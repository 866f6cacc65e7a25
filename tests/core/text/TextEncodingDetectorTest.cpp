/*
 * Feeds byte samples to the encoding detector and checks the encoding, display name and text that
 * come back. Samples are spelled out as bytes or converted by the iconv program, which must be
 * installed where the tests run. Detection takes the bytes, a path whose extended attributes may
 * name the encoding, and a flag saying that the read stopped before the end of the file; how the
 * last bytes are treated depends on that flag. The fixture supplies real files for the cases that
 * need a path. Later tests cover the UTF-8 tally, the text preview and the table of encodings.
 */
#include "core/text/TextEncodingDetector.h"
#include "core/text/TextEncodingOption.h"
#include "core/text/TextPreview.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace {

namespace Detector = TextEncodingDetector;

// The text in the encoding, made by iconv as a user's tools would write it.
QByteArray iconv(const QString &text, const char *encoding)
{
    QProcess process;
    process.start(QStringLiteral("iconv"),
        { QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
            QString::fromLatin1(encoding) });
    process.write(text.toUtf8());
    // Closing the channel gives iconv its end of input. Without it the program would keep waiting
    // for more text and waitForFinished would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    // A non-fatal check, since the fatal ASSERT macros cannot be used in a function that returns a
    // value. After a failed conversion the caller still gets whatever iconv wrote.
    EXPECT_EQ(process.exitCode(), 0) << encoding;
    return process.readAllStandardOutput();
}

QString encodingName(const QByteArray &bytes, bool truncated = false)
{
    // The null path keeps extended attributes out of the decision, so the name depends on the
    // bytes and the flag alone.
    return Detector::detect(bytes, QString(), truncated).encodingName;
}

// One row of the chain test. The name is the one the detector reports when the content decides,
// such as "Windows-1252", which differs from the menu-style name given for a tagged or declared
// encoding.
struct ChainCase
{
    const char *label;
    QByteArray bytes;
    const char *name;
    QString text; // checked when not null
    bool hasBOM = false;
};

// Each test gets a fresh fixture, so the folder starts empty and the numbering restarts. The files
// disappear with the folder when the test ends, and paths must not be used after that.
class TextEncodingDetectorTest : public ::testing::Test
{
protected:
    // A file holding the bytes, with the extended attribute set when a value is given.
    QString file(
        const QByteArray &bytes, const char *attribute = nullptr, const QByteArray &value = {})
    {
        // The counter goes up before use, giving f1.txt, f2.txt and so on, so a test can keep
        // several files without one overwriting another.
        const QString path = folder.filePath(QStringLiteral("f%1.txt").arg(++count));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closing flushes the buffered bytes, so whoever opens the path next sees the complete
        // file.
        out.close();
        if (attribute) {
            // The size is passed explicitly, so the value is stored without a terminating zero.
            // The temporary folder has to be on a file system that supports user extended
            // attributes, otherwise the call fails and the test reports it.
            EXPECT_EQ(setxattr(path.toLocal8Bit().constData(), attribute, value.constData(),
                          size_t(value.size()), 0),
                0);
        }
        return path;
    }

    QTemporaryDir folder;
    int count = 0;
};

} // namespace

TEST_F(TextEncodingDetectorTest, TheChainDecidesInItsOrder)
{
    const QString chinese = QStringLiteral("中文日志: 第一行\n第二行\n");
    const QByteArray ascii("plain log line\nsecond line\n");
    // Samples that contain zero bytes carry an explicit length, because a plain literal would end
    // at the first zero. FF FE 00 00 also starts with the UTF-16 LE mark FF FE, so the longer mark
    // has to be tried first. A mark counts only if the rest decodes: after EF BB BF, the E9 in
    // "caf\xE9 au" needs continuation bytes but meets a space, so the mark is given up and its
    // three bytes show as "ï»¿".
    const std::vector<ChainCase> cases {
        { "empty", QByteArray(), "UTF-8", QString(), false },
        { "utf-8 mark", QByteArray("\xEF\xBB\xBFh\xC3\xA9llo"), "UTF-8 (BOM)",
            QStringLiteral("héllo"), true },
        { "utf-32 be mark", QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8), "UTF-32 BE",
            QStringLiteral("A"), true },
        { "utf-32 le mark wins over utf-16 le", QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8),
            "UTF-32 LE", QStringLiteral("A"), true },
        { "utf-16 be mark", QByteArray("\xFE\xFF\x00\x41\x00\x42", 6), "UTF-16 BE",
            QStringLiteral("AB"), true },
        { "utf-16 le mark", QByteArray("\xFF\xFE\x41\x00\x42\x00", 6), "UTF-16 LE",
            QStringLiteral("AB"), true },
        { "a mark then bytes its encoding refuses",
            QByteArray("\xEF\xBB\xBF"
                       "caf\xE9 au lait"),
            "Windows-1252", QStringLiteral("ï»¿café au lait"), false },
        { "ascii", ascii, "UTF-8", QString::fromLatin1(ascii), false },
        { "utf-8", chinese.toUtf8(), "UTF-8", chinese, false },
        { "gbk", iconv(chinese, "GBK"), "GB18030", chinese, false },
        { "gb18030", iconv(QStringLiteral("€ 中文 😀\n"), "GB18030"), "GB18030",
            QStringLiteral("€ 中文 😀\n"), false },
        // Untagged Big5 is valid GB18030 and reads as such, as the chain says.
        { "big5 reads as gb18030", iconv(QStringLiteral("繁體中文\n"), "BIG5"), "GB18030",
            QString(), false },
        { "utf-16 le without a mark", iconv(QStringLiteral("héllo wörld, ñandú!"), "UTF-16LE"),
            "UTF-16 LE", QStringLiteral("héllo wörld, ñandú!"), false },
        { "utf-16 be without a mark", iconv(QStringLiteral("héllo wörld, ñandú!"), "UTF-16BE"),
            "UTF-16 BE", QStringLiteral("héllo wörld, ñandú!"), false },
        { "windows-1252", QByteArray("caf\xE9 cr\xE8me br\xFBl\xE9\x65 \x80 5"), "Windows-1252",
            QStringLiteral("café crème brûlée € 5"), false },
        // Half-width katakana stand alone before a space, which GB18030 and Big5 refuse.
        { "shift-jis that gb18030 refuses", iconv(QStringLiteral("ｱｲｳ ｴｵ\n"), "SHIFT_JIS"),
            "Shift-JIS", QStringLiteral("ｱｲｳ ｴｵ\n"), false },
    };
    for (const ChainCase &c : cases) {
        const auto result = Detector::detect(c.bytes, QString(), false);
        EXPECT_EQ(result.encodingName, QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(result.hasBOM, c.hasBOM) << c.label;
        // A null text skips this check, which suits rows where the decoded text is unreadable on
        // purpose. An empty but non-null text would still be compared.
        if (!c.text.isNull()) {
            EXPECT_EQ(result.text, c.text) << c.label;
        }
    }
}

TEST_F(TextEncodingDetectorTest, OnlyACharacterCutAtTheVeryEndIsDropped)
{
    // An empty optional means that the encoding refuses the bytes as a whole, which is different
    // from decoding them to an empty text.
    struct CutCase
    {
        const char *label;
        QByteArray bytes;
        const char *encoding;
        std::optional<QString> text;
    };
    // A tail is dropped if it could be the start of a longer character. In "ab\xE4\xB8", E4
    // announces three bytes and two are there, so "ab" remains. FF and a lone 80 start nothing in
    // UTF-8 and make the decode fail. In "1,\xCA\xC7\n" the bad bytes are followed by a line
    // break, so they are no cut tail. When the cut character is all there is, the result is a
    // refusal, not an empty text. In the last UTF-16 row, 3D D8 is the unit D83D, a lead surrogate
    // without its partner.
    const std::vector<CutCase> cases {
        { "utf-8 cut in a three-byte character", "ab\xE4\xB8", "UTF-8", u"ab"_qs },
        { "utf-8 cut in a four-byte character", "ab\xF0\x9F\x98", "UTF-8", u"ab"_qs },
        { "utf-8 lead byte alone at the end", "ab\xCA", "UTF-8", u"ab"_qs },
        { "utf-8 byte that begins nothing", "ab\xFF", "UTF-8", std::nullopt },
        { "utf-8 continuation byte at the end", "ab\x80", "UTF-8", std::nullopt },
        { "a bad pair is not cut away", "a,b\n1,\xCA\xC7\n", "UTF-8", std::nullopt },
        { "one cut character alone", "\xE4\xB8", "UTF-8", std::nullopt },
        { "one byte alone", "\xE4", "UTF-8", std::nullopt },
        { "a bad byte early", QByteArray("a\xFF") + QByteArray(40, 'x'), "UTF-8", std::nullopt },
        { "gb18030 lead byte", "ab\xD6", "gb18030", u"ab"_qs },
        { "gb18030 cut in a four-byte character", "ab\x81\x30\x81", "gb18030", u"ab"_qs },
        { "gb18030 byte that begins nothing", "ab\x80", "gb18030", std::nullopt },
        { "gb18030 lead before a space", "ab\x81 ", "gb18030", std::nullopt },
        { "big5 lead byte", "ab\xA4", "Big5", u"ab"_qs },
        { "shift-jis lead byte", "ab\x82", "Shift_JIS", u"ab"_qs },
        { "euc-kr lead byte", "ab\xB0", "EUC-KR", u"ab"_qs },
        { "utf-16 half a unit", QByteArray("a\0b", 3), "UTF-16LE", u"a"_qs },
        { "utf-16 lead surrogate", QByteArray("a\0\x3D\xD8", 4), "UTF-16LE", u"a"_qs },
    };
    for (const CutCase &c : cases) {
        EXPECT_EQ(
            Detector::decodeAllowingCutTail(c.bytes, TextEncoding::fromName(c.encoding)), c.text)
            << c.label;
    }

    // Bytes that fit no character are not dropped: UTF-8 does not take them, a later encoding
    // of the chain that does reads them too.
    for (int stray = 1; stray <= 4; ++stray) {
        // One to four strays cover each length a cut UTF-8 character could have and one more, so a
        // rule that merely trims up to three bytes would be noticed.
        const QByteArray bytes = QByteArray("h\xC3\xA9llo") + QByteArray(stray, '\xFF');
        const auto result = Detector::detect(bytes, QString(), false);
        EXPECT_NE(result.encodingName, QStringLiteral("UTF-8")) << stray;
        // Decoding the same bytes again with the reported encoding gives the same text, which
        // shows that detection left no byte out.
        EXPECT_EQ(Detector::decode(bytes, result.encoding), result.text) << stray;
    }
    EXPECT_EQ(encodingName(QByteArray("\xE9")), QStringLiteral("Windows-1252"));
}

TEST_F(TextEncodingDetectorTest, UTF8WithAFewBadBytesStaysUTF8)
{
    // At most one bad sequence in kUtf8ToleranceBytes bytes, among characters that are UTF-8,
    // each shown as U+FFFD.
    const QByteArray body
        = QStringLiteral("日志行 log line\n").toUtf8().repeated(2000); // 38,000 bytes
    const QByteArray table = QStringLiteral("名称,城市\n张三,北京\n李四,上海\n").toUtf8();
    const QByteArray english = QByteArray("plain log line\n").repeated(2000); // 30,000 bytes
    struct Case
    {
        const char *label;
        QByteArray bytes;
        qint64 replacements; // 0: not taken as UTF-8
    };
    // The inserted strays fall between characters, so each adds exactly one replacement. Offset
    // 9000 is 473 lines of 19 bytes plus 13, just after "log"; offset 20 in the table is right
    // after 张三. With one bad sequence allowed per ten thousand bytes, 38,000 bytes have room for
    // three but not for four. The English log stays within that allowance with two bad sequences
    // in 30,003 bytes; it is turned down because it has no well-formed multi-byte character to
    // suggest UTF-8.
    const std::vector<Case> cases {
        { "one stray in the middle", body.left(9000) + "\xFF" + body.mid(9000), 1 },
        { "a lone continuation byte on the last line", body + "x\x80y and more\n", 1 },
        { "three strays in 38,000 bytes", body + "\xFF" + body.left(10) + "\xFE\n\xC3\n", 3 },
        { "four in 38,000 bytes are more than one in ten thousand",
            body + "\xFF\n\xFF\n\xFF\n\xFF\n", 0 },
        { "one in a short table is too many", table.left(20) + "\xFF" + table.mid(20), 0 },
        { "one in a short Latin text is too many", QByteArray("caf\xE9 au lait"), 0 },
        // No character of it is UTF-8: a GBK character in an English log is no stray.
        { "one GBK character in a long English log", english + "\xCA\xC7\n", 0 },
    };
    for (const Case &c : cases) {
        const auto result = Detector::detect(c.bytes, QString(), false);
        // Zero expected replacements stands for "not UTF-8" here, so a row for flawless UTF-8 text
        // would not fit this table.
        EXPECT_EQ(result.encodingName == QStringLiteral("UTF-8"), c.replacements > 0) << c.label;
        EXPECT_EQ(result.replacements, c.replacements) << c.label;
        EXPECT_EQ(result.text.count(QChar(0xFFFD)), c.replacements) << c.label;
    }
    const auto gbkInEnglish = Detector::detect(english + "\xCA\xC7\n", QString(), false);
    EXPECT_EQ(gbkInEnglish.encodingName, QStringLiteral("GB18030"));
    // CA C7 is 是 in GBK, so the pair that UTF-8 refuses comes back as one real character.
    EXPECT_TRUE(gbkInEnglish.text.endsWith(QStringLiteral("line\n是\n")));
    // Replacing decodes count what they replace, in any encoding.
    const auto latin
        = Detector::decodeWithReplacement(QByteArray("a\xFF\xC3\xA9"), TextEncoding::utf8());
    // FF becomes one U+FFFD and the valid pair C3 A9 after it is still read as é, so a bad byte
    // does not swallow its neighbours.
    EXPECT_EQ(latin.text, QStringLiteral("a\uFFFDé"));
    EXPECT_EQ(latin.replacements, 1);
    const auto gbk = Detector::decodeWithReplacement(
        QByteArray("\xD6\xD0\xFF"), TextEncoding::fromName("gb18030"));
    EXPECT_EQ(gbk.text, QStringLiteral("中\uFFFD"));
    EXPECT_EQ(gbk.replacements, 1);
}

// The tally that turns text in another encoding away before any decoding counts what ICU's
// replacing decoding counts, on every kind of ill-formed sequence and on real text of other
// encodings; its early answer is the answer of the whole tally.
TEST_F(TextEncodingDetectorTest, TheUtf8TallyCountsWhatAReplacingDecodingCounts)
{
    const QString chinese = QStringLiteral("日志行：用户登录成功 log line ¥ €\n");
    std::vector<QByteArray> samples {
        chinese.toUtf8().repeated(50),
        iconv(chinese.repeated(50), "GB18030"),
        iconv(QStringLiteral("日誌行：用戶登錄成功 log line\n").repeated(50), "BIG5"),
        iconv(QStringLiteral("Grüße aus Köln, café\n").repeated(50), "WINDOWS-1252"),
        // Overlong forms, surrogates, past U+10FFFF, lone and doubled continuations, cut
        // sequences (also at the very end), a U+FFFD that is written as such, and a four-byte
        // character.
        QByteArray("\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80\xF5\x80\x80\xBF\xBF"
                   "a\xE2\x82"
                   "b\xF0\x9F\x98"
                   "c\xEF\xBF\xBD\xF0\x9F\x98\x80\xC3"),
    };
    // Bytes at random, biased to the bytes of multi-byte sequences, the same every run.
    quint32 seed = 12345;
    // 200 samples of 64 bytes. The start value is fixed, so a failure can be repeated, and the hex
    // dump in the message shows the sample concerned.
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes;
        for (int i = 0; i < 64; ++i) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator relies on.
            seed = seed * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the low bits of such a generator repeat after short
            // periods.
            const quint32 pick = (seed >> 16) & 0xFF;
            // A quarter of the values become letters: 27 gives 'b'. Values 64 to 127 land on C0 to
            // FF, 128 to 191 on 80 to BF and 192 to 255 on C0 to FF again. Half of the bytes are
            // thus in the lead range and a quarter in the continuation range, which makes short,
            // broken and complete sequences frequent.
            bytes.append(char(pick < 64 ? 'a' + pick % 26 : 0x80 + pick % 0x80));
        }
        samples.push_back(bytes);
    }
    for (const QByteArray &bytes : samples) {
        const auto decoded = Detector::decodeWithReplacement(bytes, TextEncoding::utf8());
        const Detector::Utf8Tally tally = Detector::tallyUtf8(bytes);
        EXPECT_EQ(tally.bad, decoded.replacements) << bytes.toHex().toStdString();
        qint64 nonAscii = 0;
        for (qsizetype i = 0; i < decoded.text.size(); ++i) {
            const char16_t u = decoded.text.at(i).unicode();
            // Counts characters, not UTF-16 units: 😀 is a surrogate pair, and skipping the low
            // half makes it count once. U+FFFD is left out even where the input spells it as EF BF
            // BD, so the tally has to leave that sequence out too.
            nonAscii += u >= 0x80 && u != 0xFFFD && !QChar::isLowSurrogate(u) ? 1 : 0;
        }
        EXPECT_EQ(tally.nonAscii, nonAscii) << bytes.toHex().toStdString();
        // The decoder gives a text exactly when the tally passes the test for this size. If the
        // two drifted apart, text could be rejected before decoding that the full count would
        // accept, or the reverse.
        EXPECT_EQ(Detector::decodeMostlyUtf8(bytes).has_value(),
            Detector::isMostlyUtf8(tally, bytes.size()))
            << bytes.toHex().toStdString();
    }
    // A megabyte of GB18030 is turned away; UTF-8 with one stray is not.
    const QByteArray gb = iconv(chinese.repeated(30000), "GB18030");
    // Makes sure that the sample really is large, so that the rejection below is tested on more
    // than a few lines.
    EXPECT_GT(gb.size(), 1000000);
    EXPECT_FALSE(Detector::decodeMostlyUtf8(gb));
    const QByteArray utf8 = chinese.toUtf8().repeated(30000);
    const auto stray = Detector::decodeMostlyUtf8(utf8.left(5000) + "\xFF" + utf8.mid(5000));
    // Fatal, because the next line dereferences the result.
    ASSERT_TRUE(stray);
    EXPECT_EQ(stray->replacements, 1);
}

// Small everyday Chinese files as iconv writes them in GBK: the first encoding of the chain that
// takes every byte is GB18030, whatever a statistical guess would say of so few characters.
TEST_F(TextEncodingDetectorTest, SmallGbkTablesAndTextsAreGb18030)
{
    const QString texts[] = {
        u"编号,状态\n1,完成"_qs,
        u"a,b\n1,是\n"_qs,
        u"a,b\n1,是"_qs,
        u"姓名,年龄,城市\n张三,28,北京\n李四,35,上海\n"_qs,
        u"日期,收入,支出\n2024-01-01,100,50\n2024-01-02,80,120\n"_qs,
        u"产品,价格\n苹果,5.5\n香蕉,3\n"_qs,
        u"ID,Name,备注\n1,test,是\n2,demo,否\n"_qs,
        u"今天天气很好。\n"_qs,
        u"错误: 文件未找到\n"_qs,
        u"# 端口\nport=8080\nhost=localhost\n"_qs,
    };
    // Every text is checked in both encodings, so a change that favours GB18030 cannot quietly
    // take over text that is valid UTF-8. The shortest rows have a single two-byte character to
    // decide by, and one of them ends without a line break.
    for (const QString &text : texts) {
        const auto gbk = Detector::detect(iconv(text, "GBK"), QString(), false);
        EXPECT_EQ(gbk.encodingName, QStringLiteral("GB18030")) << text.toStdString();
        EXPECT_EQ(gbk.text, text) << text.toStdString();
        const auto utf8 = Detector::detect(text.toUtf8(), QString(), false);
        EXPECT_EQ(utf8.encodingName, QStringLiteral("UTF-8")) << text.toStdString();
        EXPECT_EQ(utf8.text, text) << text.toStdString();
    }
    // Bytes GB18030 takes are GB18030, be they Japanese, Korean or traditional Chinese: the
    // encoding menus lead to the others.
    const struct
    {
        QString text;
        const char *encoding;
    } others[] = {
        { u"日本語のテキストです。\n"_qs, "SHIFT_JIS" },
        { u"안녕하세요. 한국어 예제입니다.\n"_qs, "EUC-KR" },
        { u"這是繁體中文範例文字。\n"_qs, "BIG5" },
    };
    for (const auto &other : others) {
        const QByteArray bytes = iconv(other.text, other.encoding);
        const auto result = Detector::detect(bytes, QString(), false);
        EXPECT_EQ(result.encodingName, QStringLiteral("GB18030")) << other.encoding;
        // The detected name is GB18030, yet decoding the same bytes with the right encoding
        // restores the text. A wrong first guess therefore costs nothing once the user picks
        // another encoding.
        EXPECT_EQ(Detector::decode(bytes, TextEncoding::fromName(other.encoding)), other.text)
            << other.encoding;
    }
}

TEST_F(TextEncodingDetectorTest, ExtendedAttributesNameTheEncoding)
{
    const QByteArray gbk = iconv(QStringLiteral("中文\n"), "GBK");
    const QByteArray latin("caf\xE9 ok\n");
    struct AttributeCase
    {
        const char *label;
        QByteArray bytes;
        const char *attribute;
        QByteArray value;
        const char *name;
    };
    // The value is a name, optionally followed by a semicolon and a number. A number from the
    // table wins over the name: "utf-8;1280" gives 西欧. A number outside it cancels the whole
    // value, so "windows-1252;99999" does not fall back to its name. A word that is no number is
    // ignored and the name stands, as in "iso-8859-1;x". The expected name also shows who decided:
    // the same Latin bytes are 西欧 by attribute but "Windows-1252" by content.
    const std::vector<AttributeCase> cases {
        { "name and number", gbk, "user.com.apple.TextEncoding", "GB18030;1586", "简体中文" },
        { "number decides over the name", latin, "user.com.apple.TextEncoding", "utf-8;1280",
            "西欧" },
        { "a number outside the table names nothing", QByteArray("plain\n"),
            "user.com.apple.TextEncoding", "windows-1252;99999", "UTF-8" },
        { "a bare name", latin, "user.charset", "windows-1252", "西欧" },
        { "a name with a word after it", latin, "user.com.apple.TextEncoding", "iso-8859-1;x",
            "西欧" },
        { "an encoding outside the table", QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\n"), "user.charset",
            "koi8-r", "KOI8-R" },
        { "an unknown name", QByteArray("plain\n"), "user.charset", "no-such-charset", "UTF-8" },
        { "the attribute of empty bytes", QByteArray(), "user.charset", "windows-1252", "UTF-8" },
    };
    for (const AttributeCase &c : cases) {
        const QString path = file(c.bytes, c.attribute, c.value);
        const auto result = Detector::detect(c.bytes, path, false);
        EXPECT_EQ(result.encodingName, QString::fromUtf8(c.name)) << c.label;
    }
    // The charset name is written in capitals here and in lower case in the table above; both are
    // understood. Untagged, these six bytes would also form three valid GB18030 pairs, so the
    // attribute is what makes them Russian.
    const QString koi = file(QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"), "user.charset", "KOI8-R");
    EXPECT_EQ(Detector::detect(QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"), koi, false).text,
        QStringLiteral("Привет"));
    // Without the location the attribute is not read.
    EXPECT_EQ(
        Detector::detect(latin, QString(), false).encodingName, QStringLiteral("Windows-1252"));
}

TEST_F(TextEncodingDetectorTest, DeclaredCharsetsAreReadFromTheHead)
{
    const QByteArray xmlShiftJis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a/>\n";
    struct DeclarationCase
    {
        const char *label;
        QByteArray bytes;
        const char *name;
    };
    // The "coding" form counts on the first two lines, while the vim form is still found on the
    // third. CR LF has to count as one line break: in "a\r\n# coding: latin-1" the declaration is
    // on line two, and counting CR and LF separately would push it to line three, where it is
    // ignored. The row with 1024 spaces puts the declaration just past the part that is searched.
    const std::vector<DeclarationCase> cases {
        { "xml", xmlShiftJis, "日文" },
        { "xml gb2312 reads as gb18030",
            "<?xml version='1.0' encoding='gb2312'?>\n" + iconv(QStringLiteral("中文"), "GBK"),
            "简体中文" },
        { "html meta", "<html><meta charset=big5>\n", "繁体中文" },
        { "content type",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-KR\">", "韩文" },
        { "modeline", "#!/usr/bin/python\n# -*- coding: latin-1 -*-\nprint()\n", "西欧" },
        { "vim modeline on the third line", "a\nb\n# vim: set fileencoding=euc-jp :\n", "日文" },
        { "modeline on the fourth line", "a\nb\nc\n# coding: latin-1\n", "UTF-8" },
        { "modeline on the third line after CR LF", "a\r\nb\r\n# coding: latin-1\r\n", "UTF-8" },
        { "modeline on the second line after CR LF", "a\r\n# coding: latin-1\r\n", "西欧" },
        { "css", "@charset \"windows-1252\";\nbody {}\n", "西欧" },
        { "declared after the first 1024 bytes",
            QByteArray(1024, ' ') + "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "UTF-8" },
        { "an unknown charset is passed over", "<?xml version=\"1.0\" encoding=\"nonsense\"?>",
            "UTF-8" },
    };
    for (const DeclarationCase &c : cases)
        EXPECT_EQ(encodingName(c.bytes), QString::fromUtf8(c.name)) << c.label;
    // Asks for the declaration alone, without the rest of the chain, and compares encodings
    // because two Japanese entries share the name 日文.
    EXPECT_EQ(
        Detector::detectDeclaredCharset(xmlShiftJis), TextEncodingOption::shiftJis().encoding);
    EXPECT_FALSE(Detector::detectDeclaredCharset(QByteArray()));
}

TEST_F(TextEncodingDetectorTest, ADeclaredUtf16OrUtf32IsRefusedOverAsciiText)
{
    // ASCII bytes that declare a wide encoding read as what they are.
    const QByteArray body = "\n<note>\n  <to>Tove</to>\n  <from>Jani</from>\n</note>\n";
    const QByteArray plain = "plain log line\nsecond line\n";
    // Decoding without an error is not enough to accept such a declaration. The bytes 3C 3F of
    // "<?" form the unit 3C3F or 3F3C, both of them Chinese characters, so ASCII text can pass as
    // UTF-16 and come out as nonsense.
    for (const char *declared : { "UTF-16", "utf-16le", "UTF-16BE", "UTF-32", "UTF-32LE" }) {
        const QByteArray ascii
            = QByteArray("<?xml version=\"1.0\" encoding=\"") + declared + "\"?>" + body;
        const auto result = Detector::detect(ascii, QString(), false);
        EXPECT_EQ(result.encodingName, QStringLiteral("UTF-8")) << declared;
        // The declaration stays in the text; refusing it does not remove it.
        EXPECT_EQ(result.text, QString::fromLatin1(ascii)) << declared;
        // The same for the file's attribute naming it.
        const auto named = Detector::detect(plain, file(plain, "user.charset", declared), false);
        EXPECT_EQ(named.encodingName, QStringLiteral("UTF-8")) << declared;
        EXPECT_EQ(named.text, QString::fromLatin1(plain)) << declared;
    }
    // The refusal also holds for a value that has a number beside the name.
    EXPECT_EQ(
        Detector::detect(plain, file(plain, "user.com.apple.TextEncoding", "UTF-16;256"), false)
            .encodingName,
        QStringLiteral("UTF-8"));
    // Other declared charsets stay as they are.
    EXPECT_EQ(encodingName("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + body),
        QStringLiteral("日文"));
}

// Wide text as iconv writes it, tagged as a user's tools tag it: read as the tag says whenever the
// bytes can be that encoding, Chinese text without a single zero byte included.
TEST_F(TextEncodingDetectorTest, ATaggedUtf16OrUtf32IsReadWhereverItsBytesCanBeIt)
{
    const QString lines = QStringLiteral("中文日志：第一行\n第二行\n");
    const QString oneLine = QStringLiteral("中文日志第一行"); // no ASCII: no zero byte in UTF-16
    const QString ascii = QStringLiteral("attribute says so\n");
    struct TagCase
    {
        const char *label;
        QByteArray bytes;
        const char *tag;
        QString text; // null: the tag is refused
    };
    // With the byte order in its name, iconv writes no mark, so the attribute is the only explicit
    // statement of the encoding.
    const QByteArray le = iconv(lines, "UTF-16LE");
    // The refused rows break the form of the encoding: 27 bytes are no whole number of UTF-16
    // units, 54 bytes are no whole number of UTF-32 units, and D83D followed by 4E2D is a lead
    // surrogate without a trail.
    const std::vector<TagCase> cases {
        { "utf-16le chinese", le, "UTF-16LE", lines },
        { "utf-16le chinese without a zero byte", iconv(oneLine, "UTF-16LE"), "UTF-16LE", oneLine },
        { "utf-16be chinese without a zero byte", iconv(oneLine, "UTF-16BE"), "UTF-16BE", oneLine },
        { "utf-16 is big-endian", iconv(ascii, "UTF-16BE"), "UTF-16", ascii },
        { "utf-32le chinese", iconv(lines, "UTF-32LE"), "UTF-32LE", lines },
        { "utf-32be chinese", iconv(oneLine, "UTF-32BE"), "UTF-32BE", oneLine },
        { "an odd length", le + "\n", "UTF-16LE", QString() },
        { "an unpaired lead surrogate", iconv(oneLine, "UTF-16LE") + QByteArray("\x3D\xD8\x2D\x4E"),
            "UTF-16LE", QString() },
        { "an unpaired trail surrogate", QByteArray("\x2D\x4E\x00\xDE\x87\x65"), "UTF-16LE",
            QString() },
        { "a length no multiple of four", iconv(lines, "UTF-32LE") + "ab", "UTF-32LE", QString() },
    };
    for (const TagCase &c : cases) {
        const auto result = Detector::detect(c.bytes, file(c.bytes, "user.charset", c.tag), false);
        const TextEncoding tagged = TextEncoding::fromName(c.tag);
        if (c.text.isNull()) {
            // A refused tag is checked just for not being used; which encoding the chain then
            // settles on is left open.
            EXPECT_NE(result.encoding, tagged) << c.label;
        } else {
            EXPECT_EQ(result.encoding, tagged) << c.label;
            EXPECT_EQ(result.encodingName, Detector::displayName(tagged)) << c.label;
            EXPECT_EQ(result.text, c.text) << c.label;
        }
    }
    EXPECT_EQ(Detector::detect(le, file(le, "user.charset", "UTF-16LE"), false).encodingName,
        QStringLiteral("Unicode"));
    // A read that stopped in the middle of a unit keeps the units before it.
    const QByteArray cut = le.first(le.size() - 3);
    // The 13 characters take 26 bytes. Cutting three leaves 23, which is 11 whole units and one
    // odd byte; the odd byte is dropped and 11 characters remain.
    EXPECT_EQ(Detector::detect(cut, file(cut, "user.charset", "UTF-16LE"), true).text,
        lines.first(lines.size() - 2));
}

// Only a read that stopped before the end of a file can end inside a character: the last bytes
// of a whole file are read like all the others.
TEST_F(TextEncodingDetectorTest, AWholeFilesLastBytesAreNeverDroppedAsACutCharacter)
{
    // E9 is é in Windows-1252 but also the first byte of a three-byte UTF-8 character. The same
    // four bytes can thus be a complete Latin word or cut UTF-8, and the flag is what separates
    // the two readings.
    const QByteArray cafe("caf\xE9");
    const auto whole = Detector::detect(cafe, QString(), false);
    EXPECT_EQ(whole.text, QStringLiteral("café"));
    EXPECT_EQ(whole.encodingName, QStringLiteral("Windows-1252"));
    const auto cut = Detector::detect(cafe, QString(), true);
    EXPECT_EQ(cut.text, QStringLiteral("caf"));
    EXPECT_EQ(cut.encodingName, QStringLiteral("UTF-8"));
    // Unmarked UTF-16 of an odd length is no UTF-16 when whole.
    const QByteArray wide = iconv(QStringLiteral("héllo wörld, ñandú!"), "UTF-16LE") + "!";
    // The 19 characters take 38 bytes and the "!" makes 39. A whole file cannot end in half a
    // unit, whereas a stopped read can, so the next line expects the odd byte to be dropped.
    EXPECT_NE(Detector::detect(wide, QString(), false).encodingName, QStringLiteral("UTF-16 LE"));
    EXPECT_EQ(Detector::detect(wide, QString(), true).text, QStringLiteral("héllo wörld, ñandú!"));
    // A mark does not make a cut character of the tail either.
    const QByteArray marked = QByteArray("\xEF\xBB\xBF") + cafe;
    EXPECT_EQ(
        Detector::detect(marked, QString(), false).encodingName, QStringLiteral("Windows-1252"));

    // The text previews read the file whole, detected or in a chosen encoding that cannot
    // decode it.
    const QString path = file(cafe);
    // The first round lets the detector choose, the second asks for UTF-8. The lone E9 is invalid
    // there, so the preview falls back to detection and reports the encoding it really used.
    for (const std::optional<TextEncoding> &chosen :
        { std::optional<TextEncoding>(), std::optional(TextEncoding::utf8()) }) {
        const TextPreviewResult preview = loadTextPreview(path, 1024, chosen);
        EXPECT_EQ(preview.content, QStringLiteral("café")) << chosen.has_value();
        EXPECT_EQ(preview.encodingName, QStringLiteral("Windows-1252")) << chosen.has_value();
    }
    // Cut by the read, the last character is the read's.
    const TextPreviewResult head = loadTextPreview(file(cafe + "x"), 4);
    // The file has five bytes and the limit is four, so the read ends right after E9. It is now
    // taken for a cut character and disappears from the preview.
    EXPECT_TRUE(head.isTruncated);
    EXPECT_EQ(head.content, QStringLiteral("caf"));
}

TEST_F(TextEncodingDetectorTest, TruncatedBytesLoseTheirPartialLastLine)
{
    QByteArray shortTail(200, 'a');
    shortTail[150] = '\n';
    // The cut is made at the break itself, which is dropped too: a break at index 150 leaves 150
    // bytes.
    EXPECT_EQ(Detector::trimToLastLineBreak(shortTail).size(), 150);
    QByteArray longTail(10000, 'a');
    longTail[1000] = '\n';
    // Here 8999 bytes follow the break, and giving up that much text for one partial line is
    // avoided.
    EXPECT_EQ(Detector::trimToLastLineBreak(longTail).size(), 10000);
    QByteArray small(128, 'a');
    small[10] = '\n';
    // The total size matters as well: these 128 bytes stay whole with 117 bytes after the break,
    // while 200 bytes with 199 after it are cut further down.
    EXPECT_EQ(Detector::trimToLastLineBreak(small).size(), 128);
    EXPECT_EQ(Detector::trimToLastLineBreak(QByteArray(300, 'a')).size(), 300);

    QByteArray firstByteOnly(200, 'a');
    firstByteOnly[0] = '\n';
    const auto result = Detector::detect(firstByteOnly, QString(), true);
    // Cutting at index 0 leaves no bytes, which must still give a valid result: empty text, named
    // UTF-8. Qt treats a null and an empty string as equal in this comparison.
    EXPECT_EQ(result.text, QString());
    EXPECT_EQ(result.encodingName, QStringLiteral("UTF-8"));
    EXPECT_EQ(encodingName(QByteArray(), true), QStringLiteral("UTF-8"));

    // The cut tail would have made the bytes invalid UTF-8.
    QByteArray cut = QByteArray(180, 'x') + "\n" + QByteArray("\xE4\xB8");
    // The 183 bytes are cut at the break at index 180, so E4 B8 is gone before decoding starts,
    // and the break with it.
    EXPECT_EQ(Detector::detect(cut, QString(), true).text, QString(180, QLatin1Char('x')));
}

TEST_F(TextEncodingDetectorTest, DisplayNamesAndTheOptionTable)
{
    const auto &options = TextEncodingOption::allOptions();
    // Fatal, because the loop below indexes the expected names by the position of the option.
    // Adding, removing or moving an option means changing that list as well.
    ASSERT_EQ(options.size(), 11);
    const QStringList expected { QStringLiteral("Unicode"), QStringLiteral("简体中文"),
        QStringLiteral("繁体中文"), QStringLiteral("简体中文"), QStringLiteral("Unicode"),
        QStringLiteral("Unicode"), QStringLiteral("日文"), QStringLiteral("日文"),
        QStringLiteral("韩文"), QStringLiteral("西欧"), QStringLiteral("西欧") };
    for (qsizetype i = 0; i < options.size(); ++i) {
        EXPECT_TRUE(options[i].encoding.isValid()) << options[i].id.toStdString();
        EXPECT_EQ(Detector::displayName(options[i].encoding), expected[i])
            << options[i].id.toStdString();
        // Compares each option with those before it, so every pair is checked once. Display names
        // may repeat, as Unicode does, but two entries with the same encoding could not be told
        // apart when looked up by encoding.
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_NE(options[i].encoding, options[j].encoding) << i << " " << j;
    }
    // An encoding outside the table is shown under its own name, in capitals even if it was asked
    // for as "koi8-r".
    EXPECT_EQ(
        Detector::displayName(TextEncoding::fromName("UTF-32BE")), QStringLiteral("UTF-32BE"));
    EXPECT_EQ(Detector::displayName(TextEncoding::fromName("koi8-r")), QStringLiteral("KOI8-R"));
    // Different spellings of a charset lead to equal values, so a name from a file can be compared
    // directly with a table entry.
    EXPECT_EQ(TextEncoding::fromName("UTF8"), TextEncodingOption::utf8().encoding);
    EXPECT_EQ(TextEncoding::fromName("latin1"), TextEncodingOption::isoLatin1().encoding);
    // An unknown name gives an invalid value, which callers have to check before they decode with
    // it.
    EXPECT_FALSE(TextEncoding::fromName("no-such-charset").isValid());
}
