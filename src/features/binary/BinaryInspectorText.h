#pragma once

#include "features/binary/BinaryRecords.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// What the selection inspector of the binary preview says about the selected bytes of a page,
// as plain texts: which of its three appearances shows, the cards, the status line and what each
// copy button puts on the clipboard with its toast. The widget only lays these out.
namespace BinaryInspectorText {

// none: nothing to inspect (the hint); byte: one byte's value cards; range: two or more bytes.
enum class Appearance { none, byte, range };

struct Card
{
    QString title;
    QString value;
    friend bool operator==(const Card &, const Card &) = default;
};

struct Copy
{
    QString text;
    QString toast;
    friend bool operator==(const Copy &, const Copy &) = default;
};

struct Inspection
{
    Appearance appearance = Appearance::none;
    // byte: the value cards; range: the range, hex preview and text preview cards.
    QList<Card> cards;
    // The status line's left part: the hint alone (none), or a label and its value in the accent.
    QString statusLabel;
    QString statusValue;
    std::optional<Copy> copyHex; // range: "复制已选 Hex"
    std::optional<Copy> copyText; // range: "复制文本"
    std::optional<Copy> copyByteHex; // byte: "复制Hex"

    // The status part as one line ("当前光标: 0x00000100").
    QString statusLine() const;
};

inline constexpr int kHexPreviewBytes = 12;
inline constexpr int kTextPreviewBytes = 24;

QString hintText(); // the status of the none appearance
QString keysText(); // the right end of the status line, always

// The inspection of the selection of a page whose first byte lies at pageBase.
Inspection inspect(
    QByteArrayView page, const std::optional<BinaryByteRange> &selection, qint64 pageBase);

// "0x" and the offset as "%08X" (more digits from 4 GiB on).
QString hexOffset(qint64 offset);
// The bytes as UTF-8; when they are not valid UTF-8, as ASCII; when neither, empty. Every decoded
// character is kept (U+0000 too).
QString decodedText(QByteArrayView bytes);

} // namespace BinaryInspectorText
