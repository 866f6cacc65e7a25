// The EDID reader on base blocks: identity, serial descriptors, the preferred timing, and what
// is not an EDID.
#include "platform/Edid.h"

#include "support/EdidBlocks.h"

#include <gtest/gtest.h>

#include <QByteArray>

TEST(Edid, BaseBlocksNameTheMonitorAndItsPreferredMode)
{
    const std::optional<Edid::Identity> identity = Edid::read(EdidBlocks::dellU2720Q());
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->vendorId, QStringLiteral("DEL"));
    EXPECT_EQ(identity->productCode, QStringLiteral("a0b1"));
    EXPECT_EQ(identity->serialNumber, QStringLiteral("12345"));
    EXPECT_EQ(identity->year, QStringLiteral("2021"));
    EXPECT_EQ(identity->week, QStringLiteral("12"));
    EXPECT_EQ(identity->name, QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(identity->preferredWidth, 3840);
    EXPECT_EQ(identity->preferredHeight, 2160);

    QByteArray textSerial = EdidBlocks::dellU2720Q();
    textSerial[16] = char(0xFF); // a model year, no week
    textSerial[90 + 3] = char(0xFF);
    textSerial.replace(90 + 5, 9, "CN0ABC12\n");
    const std::optional<Edid::Identity> other = Edid::read(textSerial + QByteArray(128, '\0'));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->serialNumber, QStringLiteral("CN0ABC12"));
    EXPECT_EQ(other->week, QString());

    EXPECT_FALSE(Edid::read(EdidBlocks::dellU2720Q().left(127)));
    EXPECT_FALSE(Edid::read(QByteArray(128, '\0')));
    EXPECT_FALSE(Edid::read({}));
}
