// The EDID reader on base blocks: identity, serial descriptors, the preferred timing, and what
// is not an EDID.
#include "platform/Edid.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// A base EDID block: vendor DEL, product 0xa0b1, serial 12345, week 12 of 2021, a 3840x2160
// timing, the name "DELL U2720Q".
QByteArray edidBlock()
{
    QByteArray edid(128, '\0');
    const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    edid.replace(0, 8, header);
    const unsigned vendor = (('D' - 'A' + 1) << 10) | (('E' - 'A' + 1) << 5) | ('L' - 'A' + 1);
    edid[8] = char(vendor >> 8);
    edid[9] = char(vendor & 0xFF);
    edid[10] = char(0xb1);
    edid[11] = char(0xa0);
    edid[12] = char(12345 & 0xFF);
    edid[13] = char(12345 >> 8);
    edid[16] = 12;
    edid[17] = char(2021 - 1990);
    // Detailed timing: a pixel clock, 3840 (0xF00) x 2160 (0x870).
    edid[54] = 0x1A;
    edid[55] = 0x68;
    edid[56] = char(0x00);
    edid[58] = char(0xF0);
    edid[59] = char(0x70);
    edid[61] = char(0x80);
    // Monitor name descriptor.
    const QByteArray name = "DELL U2720Q\n ";
    edid[72 + 3] = char(0xFC);
    edid.replace(72 + 5, name.size(), name);
    return edid;
}

} // namespace

TEST(Edid, BaseBlocksNameTheMonitorAndItsPreferredMode)
{
    const std::optional<Edid::Identity> identity = Edid::read(edidBlock());
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->vendorId, QStringLiteral("DEL"));
    EXPECT_EQ(identity->productCode, QStringLiteral("a0b1"));
    EXPECT_EQ(identity->serialNumber, QStringLiteral("12345"));
    EXPECT_EQ(identity->year, QStringLiteral("2021"));
    EXPECT_EQ(identity->week, QStringLiteral("12"));
    EXPECT_EQ(identity->name, QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(identity->preferredWidth, 3840);
    EXPECT_EQ(identity->preferredHeight, 2160);

    QByteArray textSerial = edidBlock();
    textSerial[16] = char(0xFF); // a model year, no week
    textSerial[90 + 3] = char(0xFF);
    textSerial.replace(90 + 5, 9, "CN0ABC12\n");
    const std::optional<Edid::Identity> other = Edid::read(textSerial + QByteArray(128, '\0'));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->serialNumber, QStringLiteral("CN0ABC12"));
    EXPECT_EQ(other->week, QString());

    EXPECT_FALSE(Edid::read(edidBlock().left(127)));
    EXPECT_FALSE(Edid::read(QByteArray(128, '\0')));
    EXPECT_FALSE(Edid::read({}));
}
