/*
 * Decodes the identity fields at fixed offsets of the base block, then walks its four 18-byte
 * descriptors for texts and the preferred size. read() checks the length once, and the unchecked
 * byte accesses rely on that.
 */
#include "platform/Edid.h"

namespace Edid {
namespace {

constexpr int kBlockSize = 128;
constexpr int kDescriptors[] = { 54, 72, 90, 108 };
constexpr unsigned char kMonitorName = 0xFC;
constexpr unsigned char kSerialText = 0xFF;

unsigned byteAt(const QByteArray &edid, int index)
{
    return static_cast<unsigned char>(edid.at(index));
}

// A display descriptor's text: up to 13 bytes, ended by a line feed, padded with blanks.
QString descriptorText(const QByteArray &edid, int offset)
{
    // The text follows a five-byte descriptor header; the last descriptor's ends at byte 125,
    // within the block.
    QByteArray text = edid.mid(offset + 5, 13);
    const qsizetype end = text.indexOf('\n');
    if (end >= 0)
        text.truncate(end);
    return QString::fromLatin1(text).trimmed();
}

} // namespace

std::optional<Identity> read(const QByteArray &edid)
{
    static const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    if (edid.size() < kBlockSize || !edid.startsWith(header))
        return std::nullopt;

    Identity identity;
    // Three letters of five bits each, high byte first, unlike the numbers below: 0x10 0xAC gives
    // 4, 5, 12, thus "DEL". Values outside 1 to 26 are dropped, leaving a shorter id.
    const unsigned vendor = byteAt(edid, 8) << 8 | byteAt(edid, 9);
    for (int shift : { 10, 5, 0 }) {
        const unsigned letter = vendor >> shift & 0x1F;
        if (letter >= 1 && letter <= 26)
            identity.vendorId += QChar(u'A' + letter - 1);
    }
    // Low byte first: B1 A0 reads as "a0b1".
    const unsigned product = byteAt(edid, 10) | byteAt(edid, 11) << 8;
    identity.productCode = QStringLiteral("%1").arg(product, 4, 16, QLatin1Char('0'));
    const quint32 serial = byteAt(edid, 12) | byteAt(edid, 13) << 8 | byteAt(edid, 14) << 16
        | quint32(byteAt(edid, 15)) << 24;
    if (serial != 0)
        identity.serialNumber = QString::number(serial);

    const unsigned week = byteAt(edid, 16);
    identity.year = QString::number(1990 + byteAt(edid, 17));
    // Other values, such as 0 for unspecified or 255 for a model year, leave the week empty.
    if (week >= 1 && week <= 54)
        identity.week = QString::number(week);

    for (int offset : kDescriptors) {
        // A detailed timing starts with its nonzero pixel clock; other descriptors have two zero
        // bytes there.
        const bool isTiming = byteAt(edid, offset) != 0 || byteAt(edid, offset + 1) != 0;
        if (isTiming) {
            if (offset == kDescriptors[0]) {
                // The upper four bits sit in the high half of a shared byte: 0x80 and 0x70 give
                // 0x780, 1920 pixels.
                identity.preferredWidth
                    = int(byteAt(edid, offset + 2) | (byteAt(edid, offset + 4) & 0xF0) << 4);
                identity.preferredHeight
                    = int(byteAt(edid, offset + 5) | (byteAt(edid, offset + 7) & 0xF0) << 4);
            }
            continue;
        }
        const unsigned tag = byteAt(edid, offset + 3);
        // A serial text replaces the number set above; a blank one leaves it.
        if (tag == kMonitorName)
            identity.name = descriptorText(edid, offset);
        else if (tag == kSerialText && !descriptorText(edid, offset).isEmpty())
            identity.serialNumber = descriptorText(edid, offset);
    }
    return identity;
}

} // namespace Edid
