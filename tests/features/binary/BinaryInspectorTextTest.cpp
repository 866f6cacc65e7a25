/*
 * Checks inspect(), which turns a page of bytes, an optional selected range and the page's base
 * offset into titled cards, a status line and the texts and toasts for copying. A single selected
 * byte gives readings that start at that byte, a longer range gives shortened previews, and a
 * selection with nothing to read gives a hint. The helpers build small pages and look cards up by
 * title, so the checks need no widgets.
 */
#include "features/binary/BinaryInspectorText.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

using namespace BinaryInspectorText;

namespace {

// Takes ints so that values such as 0xFF can be listed without a cast; where char is signed, a
// list of char would reject them as narrowing.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

// Keeps the order of the cards, so comparing the list checks their order as well as their
// presence.
QStringList titles(const Inspection &inspection)
{
    QStringList list;
    for (const Card &card : inspection.cards)
        list.append(card.title);
    return list;
}

QString value(const Inspection &inspection, const QString &title)
{
    for (const Card &card : inspection.cards) {
        if (card.title == title)
            return card.value;
    }
    return QStringLiteral("<none>");
}

const QStringList kBaseCards { "偏移量", "单字节 (8-bit)", "字符 (Char)" };
const QStringList k16Cards { "16-bit Int (LE)", "16-bit Int (BE)" };
const QStringList k32Cards { "32-bit Int (LE)", "32-bit Int (BE)", "Float32" };

} // namespace

TEST(BinaryInspectorText, OneByteShowsItsCardsTheCursorAndItsHexCopy)
{
    QByteArray page(512, '\0');
    page[256] = 0x4D;
    // Both ends of a range are inclusive, so 256 to 256 is one byte. 0x4D is 77, which is 64 + 8 +
    // 4 + 1 and the letter M.
    const Inspection at = inspect(page, BinaryByteRange { 256, 256 }, 0);
    EXPECT_EQ(at.appearance, Appearance::byte);
    EXPECT_EQ(value(at, "偏移量"), QStringLiteral("0x00000100 (256)"));
    EXPECT_EQ(value(at, "单字节 (8-bit)"), QStringLiteral("Hex: 4D | Dec: 77 | Bin: 01001101"));
    EXPECT_EQ(value(at, "字符 (Char)"), QStringLiteral("M"));
    EXPECT_EQ(at.statusLine(), QStringLiteral("当前光标: 0x00000100"));
    ASSERT_TRUE(at.copyByteHex);
    EXPECT_EQ(*at.copyByteHex, (Copy { "4D", "已复制字节 Hex: 4D" }));
    EXPECT_FALSE(at.copyHex);
    EXPECT_FALSE(at.copyText);

    // The page's base counts in the offset, in full past 4 GiB.
    const Inspection far = inspect(page, BinaryByteRange { 16, 16 }, 0x100000000LL);
    // 4294967296 + 16 = 4294967312. Eight hex digits are a minimum width, so the ninth digit is
    // kept.
    EXPECT_EQ(value(far, "偏移量"), QStringLiteral("0x100000010 (4294967312)"));
}

// A reading starts at the selected byte and may run past the selection, but its bytes must all lie
// inside the page. It takes 2, 4 or 8 bytes, so 3 bytes left show the same cards as 2.
TEST(BinaryInspectorText, TheReadingsOfTheBytesLeftDecideTheCards)
{
    struct Case
    {
        int left;
        QStringList cards;
    };
    const QList<Case> cases {
        { 1, kBaseCards },
        { 2, kBaseCards + k16Cards },
        { 3, kBaseCards + k16Cards },
        { 4, kBaseCards + k16Cards + k32Cards },
        { 8, kBaseCards + k16Cards + k32Cards + QStringList { "Float64" } },
    };
    for (const Case &c : cases) {
        // Bytes of 0x01 give finite float readings, so no card is missing because of a NaN. With 8
        // left the selection is at 64 - 8 = 56.
        const QByteArray page(64, '\x01');
        const int last = int(page.size()) - c.left;
        EXPECT_EQ(titles(inspect(page, BinaryByteRange { last, last }, 0)), c.cards)
            << c.left << " bytes left";
    }
}

TEST(BinaryInspectorText, IntegerAndFloatCardsReadTheirFormats)
{
    // Just the first byte is selected; the second is read from the page. Equal bytes read the same
    // in both byte orders.
    const Inspection ffff = inspect(bytes({ 0xFF, 0xFF }), BinaryByteRange { 0, 0 }, 0);
    EXPECT_EQ(value(ffff, "16-bit Int (LE)"), QStringLiteral("-1 (无符号: 65535)"));
    EXPECT_EQ(value(ffff, "16-bit Int (BE)"), QStringLiteral("-1 (无符号: 65535)"));

    // A NaN hides its card, the integers stay; the big-endian 32-bit card is signed only.
    const Inspection nan = inspect(bytes({ 0x00, 0x00, 0xC0, 0x7F }), BinaryByteRange { 0, 0 }, 0);
    EXPECT_EQ(titles(nan),
        (kBaseCards + k16Cards + QStringList { "32-bit Int (LE)", "32-bit Int (BE)" }));
    // Little-endian the bytes are 0x7FC00000, a NaN as a float but an ordinary integer. Big-endian
    // they are 0x0000C07F, which is 49279.
    EXPECT_EQ(value(nan, "32-bit Int (LE)"), QStringLiteral("2143289344 (无符号: 2143289344)"));
    EXPECT_EQ(value(nan, "32-bit Int (BE)"), QStringLiteral("49279"));

    const Inspection one = inspect(bytes({ 0x00, 0x00, 0x80, 0x3F }), BinaryByteRange { 0, 0 }, 0);
    EXPECT_EQ(value(one, "Float32"), QStringLiteral("1.0000"));
    const Inspection d
        = inspect(bytes({ 0, 0, 0, 0, 0, 0, 0xF0, 0x3F }), BinaryByteRange { 0, 0 }, 0);
    EXPECT_EQ(value(d, "Float64"), QStringLiteral("1.000000"));
    const Inspection infinity
        = inspect(bytes({ 0x00, 0x00, 0x80, 0x7F }), BinaryByteRange { 0, 0 }, 0);
    // Infinity keeps its card, unlike NaN.
    EXPECT_EQ(value(infinity, "Float32"), QStringLiteral("inf"));
    // A tie rounds as printf's %.4f does: to the even digit.
    const Inspection tie = inspect(bytes({ 0x40, 0x0F, 0x94, 0xC5 }), BinaryByteRange { 0, 0 }, 0);
    // The value is exactly -4737.90625, halfway between .9062 and .9063, and the even last digit
    // wins.
    EXPECT_EQ(value(tie, "Float32"), QStringLiteral("-4737.9062"));
    const Inspection tie64
        = inspect(bytes({ 0, 0, 0, 0, 0, 0, 0x80, 0x3F }), BinaryByteRange { 0, 0 }, 0);
    EXPECT_EQ(value(tie64, "Float64"), QStringLiteral("0.007812")); // 0.0078125, as %.6f
}

TEST(BinaryInspectorText, RangePreviewsCutAtTwelveAndTwentyFourBytes)
{
    const QByteArray page = QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").repeated(2);
    struct Case
    {
        int count;
        QString hex;
        QString text;
    };
    // The hex preview holds 12 bytes and the text preview 24. The dots appear only once something
    // is cut, so 12 and 24 are the last counts without them and 13 and 25 the first with them. The
    // hex dots follow a space; the text dots do not.
    const QList<Case> cases {
        { 12, "41 42 43 44 45 46 47 48 49 4A 4B 4C", "ABCDEFGHIJKL" },
        { 13, "41 42 43 44 45 46 47 48 49 4A 4B 4C ...", "ABCDEFGHIJKLM" },
        { 24, "41 42 43 44 45 46 47 48 49 4A 4B 4C ...", "ABCDEFGHIJKLMNOPQRSTUVWX" },
        { 25, "41 42 43 44 45 46 47 48 49 4A 4B 4C ...", "ABCDEFGHIJKLMNOPQRSTUVWX..." },
    };
    for (const Case &c : cases) {
        const Inspection range = inspect(page, BinaryByteRange { 0, c.count - 1 }, 0);
        EXPECT_EQ(range.appearance, Appearance::range);
        EXPECT_EQ(value(range, "已选 Hex 预览"), c.hex) << c.count;
        EXPECT_EQ(value(range, "文本转译"), c.text) << c.count;
    }
}

TEST(BinaryInspectorText, AWholePageOnPageThreeCopiesEveryPair)
{
    const QByteArray page(4096, 'a');
    // The base of 8192 is 0x2000, and the last byte is at 0x2000 + 4095 = 0x2FFF.
    const Inspection all = inspect(page, BinaryByteRange { 0, 4095 }, 2 * 4096);
    EXPECT_EQ(value(all, "选中范围 (Range)"),
        QStringLiteral("0x00002000 - 0x00002FFF (4096 字节 / 0x1000)"));
    EXPECT_EQ(
        all.statusLine(), QStringLiteral("当前选区: 0x00002000 - 0x00002FFF (已选 4096 字节)"));
    ASSERT_TRUE(all.copyHex);
    // The copy is not shortened like the preview: 4096 pairs of digits and 4095 spaces between
    // them are 8192 + 4095 = 12287 characters.
    EXPECT_EQ(all.copyHex->text.size(), 12287);
    EXPECT_EQ(all.copyHex->toast, QStringLiteral("已复制 4096 字节 Hex 序列"));
    EXPECT_FALSE(all.copyByteHex);
}

TEST(BinaryInspectorText, TextCopyKeepsEveryDecodedCharacter)
{
    const Inspection hi = inspect(bytes({ 0x48, 0x69, 0x00 }), BinaryByteRange { 0, 2 }, 0);
    EXPECT_EQ(value(hi, "文本转译"), QStringLiteral("Hi."));
    ASSERT_TRUE(hi.copyText);
    // The preview shows the zero byte as a dot, while the copy keeps it as a real null character.
    // The size check proves that the text does not end at it.
    EXPECT_EQ(hi.copyText->text, QString(QStringLiteral("Hi") + QChar(0)));
    EXPECT_EQ(hi.copyText->text.size(), 3);
    EXPECT_EQ(hi.copyText->toast, QStringLiteral("已复制 3 字节解码文本"));
    EXPECT_EQ(hi.copyHex->text, QStringLiteral("48 69 00"));

    EXPECT_EQ(decodedText(QByteArray("\xE4\xB8\xAD\xE6\x96\x87")), QStringLiteral("中文"));
    // Neither UTF-8 nor ASCII: nothing, while the toast still counts the bytes.
    EXPECT_EQ(decodedText(bytes({ 0xFF, 0xFE, 0x41 })), QString());
    const Inspection bad = inspect(bytes({ 0xFF, 0xFE, 0x41 }), BinaryByteRange { 0, 2 }, 0);
    // The copy is still offered when nothing could be decoded; its text is empty, and the toast
    // counts the three selected bytes.
    EXPECT_EQ(bad.copyText, (Copy { QString(), "已复制 3 字节解码文本" }));
}

TEST(BinaryInspectorText, NothingToInspectShowsTheHint)
{
    // The valid offsets are 0 to 15, so 16 is the first one past the end. No selection, that
    // offset and -1 all give the same hint.
    const QByteArray page(16, 'x');
    for (const std::optional<BinaryByteRange> &selection :
        { std::optional<BinaryByteRange>(), std::optional(BinaryByteRange { 16, 16 }),
            std::optional(BinaryByteRange { -1, -1 }) }) {
        const Inspection none = inspect(page, selection, 0);
        EXPECT_EQ(none.appearance, Appearance::none);
        EXPECT_TRUE(none.cards.isEmpty());
        EXPECT_EQ(none.statusLine(), hintText());
        EXPECT_FALSE(none.copyHex || none.copyText || none.copyByteHex);
    }
    // A range wholly past the page's end: empty previews and copies, the usual toasts.
    const Inspection beyond = inspect(page, BinaryByteRange { 20, 29 }, 0);
    // A single byte past the end counts as nothing selected, but a range there still counts as a
    // range. The toast uses the size of the selection, 29 - 20 + 1 = 10, and not the bytes found.
    EXPECT_EQ(beyond.appearance, Appearance::range);
    EXPECT_EQ(value(beyond, "已选 Hex 预览"), QString());
    // An empty text preview is shown as a dash, while the hex preview stays empty.
    EXPECT_EQ(value(beyond, "文本转译"), QStringLiteral("-"));
    EXPECT_EQ(beyond.copyHex, (Copy { QString(), "已复制 10 字节 Hex 序列" }));
}
