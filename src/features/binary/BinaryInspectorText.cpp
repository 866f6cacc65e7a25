/*
 * Turns a byte selection on a page into finished strings for display and copying. inspect() takes
 * one of three paths: two or more bytes give the range texts, one byte within the page gives the
 * cards that valueCards() builds from the reader service's values, and the rest gives the hint.
 * Selection bounds count from the start of the page; pageBase turns them into the file offsets
 * that are shown. Nothing is kept between calls.
 */
#include "features/binary/BinaryInspectorText.h"

#include "features/binary/BinaryReaderService.h"

#include "core/ShortcutText.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace BinaryInspectorText {

namespace {

// "-1 (无符号: 65535)".
template<typename Signed, typename Unsigned> QString signedAndUnsigned(Signed s, Unsigned u)
{
    // Widening to 64 bits keeps every 16-bit and 32-bit value intact and lets one template serve
    // both widths.
    return QStringLiteral("%1 (无符号: %2)").arg(qint64(s)).arg(quint64(u));
}

// A real number in fixed notation as the C library's printf writes it (a tie rounds to the even
// digit: -4737.90625 is "-4737.9062"), infinities as "inf" and "-inf".
QString fixed(double value, int decimals)
{
    // With a sign, the point and the six decimals used at most here, the longest text has 317
    // characters.
    char buffer[400]; // the largest double has 309 integer digits
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // snprintf returns the length it wanted to write, or a negative number on failure. The clamp
    // turns these into at most 399 characters, or an empty string.
    return QString::fromLatin1(buffer, std::clamp(length, 0, int(sizeof buffer) - 1));
}

// The offset, byte and character cards are always there; offset 256 reads "0x00000100 (256)".
// Wider readings add cards only when their optional is set. A NaN gets no card, while an infinity
// does.
QList<Card> valueCards(const BinaryInspectorValues &v)
{
    QList<Card> cards {
        { QStringLiteral("偏移量"),
            QString::asprintf("0x%08llX (%lld)", (long long)v.offset, (long long)v.offset) },
        { QStringLiteral("单字节 (8-bit)"),
            QStringLiteral("Hex: %1 | Dec: %2 | Bin: %3")
                .arg(v.byteHex)
                .arg(v.byteDec)
                .arg(v.byteBinary) },
        { QStringLiteral("字符 (Char)"), v.asciiChar },
    };
    if (v.width16) {
        cards.append({ QStringLiteral("16-bit Int (LE)"),
            signedAndUnsigned(v.width16->int16LE, v.width16->uint16LE) });
        cards.append({ QStringLiteral("16-bit Int (BE)"),
            signedAndUnsigned(v.width16->int16BE, v.width16->uint16BE) });
    }
    if (v.width32) {
        cards.append({ QStringLiteral("32-bit Int (LE)"),
            signedAndUnsigned(v.width32->int32LE, v.width32->uint32LE) });
        cards.append({ QStringLiteral("32-bit Int (BE)"), QString::number(v.width32->int32BE) });
        if (!std::isnan(v.width32->float32LE))
            cards.append({ QStringLiteral("Float32"), fixed(double(v.width32->float32LE), 4) });
    }
    if (v.width64 && !std::isnan(v.width64->float64LE))
        cards.append({ QStringLiteral("Float64"), fixed(v.width64->float64LE, 6) });
    return cards;
}

} // namespace

QString Inspection::statusLine() const
{
    // Without a value the label stands alone, so the hint gets no trailing space.
    return statusValue.isEmpty() ? statusLabel : statusLabel + u' ' + statusValue;
}

QString hintText()
{
    return QStringLiteral("提示: 点击字节可选中，按住 Shift 点击可范围多选，支持 ")
        + shortcutText(QKeySequence(Qt::CTRL | Qt::Key_A)) + QStringLiteral(" 全选");
}

QString keysText()
{
    // The two-argument arg() fills both markers in one pass, so a percent sign in a shortcut's
    // text cannot be taken for a marker.
    return QStringLiteral("按住 [Shift] 连选 · [%1] 全选 · [%2] 退出")
        .arg(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_A)),
            shortcutText(QKeySequence(Qt::Key_Escape)));
}

QString hexOffset(qint64 offset)
{
    return QStringLiteral("0x") + BinaryReaderService::hexOffset(offset);
}

QString decodedText(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of something held back for a
    // next call. A selection that ends inside a multi-byte character therefore does not pass as
    // valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return {};
}

Inspection inspect(
    QByteArrayView page, const std::optional<BinaryByteRange> &selection, qint64 pageBase)
{
    Inspection inspection;
    if (selection && selection->count() >= 2) {
        const qint64 count = selection->count();
        const qint64 start = pageBase + selection->lower;
        const qint64 end = pageBase + selection->upper;
        // The selected bytes, clipped to the page.
        const qsizetype from = std::max(0, selection->lower);
        // upper is inclusive, hence the added one. A selection from 4 to 7 gives 4 and 8, so four
        // bytes; on a page of 6 bytes the end becomes 6 and two bytes remain. When nothing
        // remains, the view is empty and sliced() is not called, as it must not get a negative
        // length.
        const qsizetype to = std::min<qsizetype>(qsizetype(selection->upper) + 1, page.size());
        const QByteArrayView bytes = to > from ? page.sliced(from, to - from) : QByteArrayView();

        QString hexPreview = BinaryReaderService::hexByteStrings(
            bytes.first(std::min<qsizetype>(bytes.size(), kHexPreviewBytes)))
                                 .join(u' ');
        // The size of the selection decides about the dots: 12 bytes appear in full, 13 appear as
        // the first 12 and the dots.
        if (count > kHexPreviewBytes)
            hexPreview += QStringLiteral(" ...");
        QString textPreview = QString::fromLatin1(BinaryReaderService::printableBytes(
            bytes.first(std::min<qsizetype>(bytes.size(), kTextPreviewBytes))));
        // Happens when no selected byte lies on the page; the dash keeps the card from looking
        // blank.
        if (textPreview.isEmpty())
            textPreview = QStringLiteral("-");
        else if (count > kTextPreviewBytes)
            textPreview += QStringLiteral("...");

        inspection.appearance = Appearance::range;
        inspection.cards = {
            { QStringLiteral("选中范围 (Range)"),
                QString::asprintf("0x%08llX - 0x%08llX (%lld 字节 / 0x%llX)", (long long)start,
                    (long long)end, (long long)count, (long long)count) },
            { QStringLiteral("已选 Hex 预览"), hexPreview },
            { QStringLiteral("文本转译"), textPreview },
        };
        inspection.statusLabel = QStringLiteral("当前选区:");
        inspection.statusValue = QString::asprintf("0x%08llX - 0x%08llX (已选 %lld 字节)",
            (long long)start, (long long)end, (long long)count);
        inspection.copyHex = Copy { BinaryReaderService::hexByteStrings(bytes).join(u' '),
            QStringLiteral("已复制 %1 字节 Hex 序列").arg(count) };
        inspection.copyText
            = Copy { decodedText(bytes), QStringLiteral("已复制 %1 字节解码文本").arg(count) };
        return inspection;
    }
    std::optional<BinaryInspectorValues> values;
    // The bounds check comes first, so the service is only asked about a position that exists on
    // this page.
    if (selection && selection->lower >= 0 && selection->lower < page.size())
        values = BinaryReaderService::inspectorValues(page, selection->lower, pageBase);
    // No selection, a position off the page and a service result without values all end here, with
    // the appearance still none and neither cards nor copies.
    if (!values) {
        inspection.statusLabel = hintText();
        return inspection;
    }
    inspection.appearance = Appearance::byte;
    inspection.cards = valueCards(*values);
    inspection.statusLabel = QStringLiteral("当前光标:");
    inspection.statusValue = hexOffset(values->offset);
    inspection.copyByteHex
        = Copy { values->byteHex, QStringLiteral("已复制字节 Hex: ") + values->byteHex };
    return inspection;
}

} // namespace BinaryInspectorText
