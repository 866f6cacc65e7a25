// The graphics devices of fixture DRM folders laid out as sysfs does: card<N> links to its device,
// which links to its bus and driver.
#include "platform/GraphicsDevices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// WriteOnly truncates, so writing the same path again replaces the old text; the busy counter test
// relies on this. ASSERT_TRUE needs a void function and returns from this helper alone, not from
// the calling test.
void graphicsDevicesWriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// The target may be missing: the bus and driver folders are never created, so those links dangle
// and only the target's path carries meaning.
void link(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

// A sysfs of its own under root: devices, buses, drivers and the DRM class folder.
class Sysfs
{
public:
    QString drm() const { return m_root.filePath(QStringLiteral("class/drm")); }

    // Filled by position in the tests, so the order of the fields matters. The text values come
    // without a newline; add() appends it, as sysfs files end with one.
    struct Card
    {
        int number = 0;
        QString slot; // a PCI slot, or a platform device's name
        QByteArray vendor; // "0x8086"; empty: not on the PCI bus
        QByteArray device;
        QString driver; // empty: none bound
        QByteArray bootVga; // empty: no such file
        QByteArray busy; // empty: no gpu_busy_percent
    };

    // Builds one card and the links around it. Card 1 in slot 0000:03:00.0 gets the folder
    // devices/0000:03:00.0/drm/card1, whose "device" link points back to devices/0000:03:00.0, and
    // class/drm/card1 links to that folder. Each optional file is left out when its field is
    // empty, so a test can tell a missing file from one holding a value.
    void add(const Card &card)
    {
        const QString device = m_root.filePath(QStringLiteral("devices/") + card.slot);
        QDir().mkpath(device);
        if (!card.vendor.isEmpty()) {
            link(m_root.filePath(QStringLiteral("bus/pci")), device + QStringLiteral("/subsystem"));
            graphicsDevicesWriteFile(device + QStringLiteral("/vendor"), card.vendor + '\n');
            graphicsDevicesWriteFile(device + QStringLiteral("/device"), card.device + '\n');
        } else {
            link(m_root.filePath(QStringLiteral("bus/platform")),
                device + QStringLiteral("/subsystem"));
        }
        if (!card.driver.isEmpty())
            link(m_root.filePath(QStringLiteral("bus/pci/drivers/") + card.driver),
                device + QStringLiteral("/driver"));
        if (!card.bootVga.isEmpty())
            graphicsDevicesWriteFile(device + QStringLiteral("/boot_vga"), card.bootVga + '\n');
        if (!card.busy.isEmpty())
            graphicsDevicesWriteFile(
                device + QStringLiteral("/gpu_busy_percent"), card.busy + '\n');
        const QString cardFolder = device + QStringLiteral("/drm/card%1").arg(card.number);
        QDir().mkpath(cardFolder);
        link(device, cardFolder + QStringLiteral("/device"));
        link(cardFolder, drm() + QStringLiteral("/card%1").arg(card.number));
        // Its connectors are listed beside it and are no devices.
        const QString connector = cardFolder + QStringLiteral("-HDMI-A-1");
        QDir().mkpath(connector);
        link(connector, drm() + QStringLiteral("/card%1-HDMI-A-1").arg(card.number));
    }

private:
    // Removes the whole tree when the Sysfs goes, so it must outlive every read of a device listed
    // from it.
    QTemporaryDir m_root;
};

} // namespace

TEST(GraphicsDevices, ListsCardsWithSlotIdsDriverAndPciName)
{
    Sysfs sysfs;
    // Cards are added in the order 1, 0, 2, while the list is expected in the order of their
    // numbers.
    sysfs.add({ 1, QStringLiteral("0000:03:00.0"), "0x1002", "0x73bf", QStringLiteral("amdgpu"),
        "0", "37" });
    sysfs.add(
        { 0, QStringLiteral("0000:00:02.0"), "0x8086", "0x46a6", QStringLiteral("i915"), "1", {} });
    sysfs.add({ 2, QStringLiteral("simple-framebuffer.0"), {}, {},
        QStringLiteral("simple-framebuffer"), {}, {} });

    const QList<GraphicsDevice> devices = GraphicsDevices::list(sysfs.drm());
    // The class folder holds six entries here, three cards and three connectors; a connector taken
    // for a card would raise the count.
    ASSERT_EQ(devices.size(), 3);

    const GraphicsDevice &intel = devices[0];
    EXPECT_EQ(intel.card, 0);
    EXPECT_EQ(intel.pciSlot, QStringLiteral("0000:00:02.0"));
    EXPECT_EQ(intel.vendorId, 0x8086);
    EXPECT_EQ(intel.deviceId, 0x46a6);
    EXPECT_EQ(intel.driver, QStringLiteral("i915"));
    EXPECT_EQ(intel.name,
        QStringLiteral("Intel Corporation Alder Lake-P Integrated Graphics Controller"));
    EXPECT_TRUE(intel.isBootDisplay);
    EXPECT_FALSE(intel.hasBusyPercent);
    // Card 0 was added without a busy file, so there is no value at all, which differs from a load
    // of 0.
    EXPECT_EQ(GraphicsDevices::busyPercent(intel), std::nullopt);

    const GraphicsDevice &amd = devices[1];
    EXPECT_EQ(amd.card, 1);
    EXPECT_EQ(amd.driver, QStringLiteral("amdgpu"));
    EXPECT_EQ(amd.name,
        QStringLiteral(
            "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"));
    EXPECT_FALSE(amd.isBootDisplay);
    EXPECT_EQ(GraphicsDevices::busyPercent(amd), 37.0);

    // Not on the PCI bus: no slot, no ids, named after its driver.
    const GraphicsDevice &platform = devices[2];
    EXPECT_TRUE(platform.pciSlot.isEmpty());
    EXPECT_EQ(platform.vendorId, 0);
    EXPECT_EQ(platform.name, QStringLiteral("simple-framebuffer"));

    EXPECT_EQ(GraphicsDevices::primary(devices)->card, 0);
    EXPECT_TRUE(GraphicsDevices::list(sysfs.drm() + QStringLiteral("/none")).isEmpty());
}

TEST(GraphicsDevices, PrimaryIsTheBootDisplayElseTheFirstWithADriver)
{
    // Sets only the three fields the choice is tested on, so no folder is needed.
    const auto card = [](int number, bool boot, const char *driver) {
        GraphicsDevice device;
        device.card = number;
        device.isBootDisplay = boot;
        device.driver = QString::fromLatin1(driver);
        return device;
    };
    EXPECT_EQ(GraphicsDevices::primary({}), std::nullopt);
    // The boot display wins although card 0 comes first in the list.
    EXPECT_EQ(GraphicsDevices::primary({ card(0, false, ""), card(1, true, "nouveau") })->card, 1);
    EXPECT_EQ(
        GraphicsDevices::primary({ card(0, false, ""), card(1, false, "virtio-pci") })->card, 1);
    // With neither a boot display nor a driver anywhere, the first device is still chosen; only an
    // empty list gives nothing.
    EXPECT_EQ(GraphicsDevices::primary({ card(0, false, ""), card(1, false, "") })->card, 0);
}

TEST(GraphicsDevices, BusyPercentReadsTheCounterEachTimeAndClampsIt)
{
    Sysfs sysfs;
    sysfs.add({ 0, QStringLiteral("0000:03:00.0"), "0x1002", "0x73bf", QStringLiteral("amdgpu"),
        "1", "12" });
    // The device is listed once and reused for all the readings below, so a percentage stored at
    // listing time would stay at 12 and fail them.
    const GraphicsDevice device = GraphicsDevices::list(sysfs.drm()).value(0);
    ASSERT_TRUE(device.hasBusyPercent);
    const QString counter = device.folder + QStringLiteral("/device/gpu_busy_percent");
    // Numbers are clamped to 0 to 100, so 250 reads as 100 and -1 as 0. Text that is no number,
    // and an empty file, give no value instead of 0.
    for (const auto &[text, expected] :
        std::initializer_list<std::pair<QByteArray, std::optional<double>>> { { "12\n", 12.0 },
            { "100\n", 100.0 }, { "250\n", 100.0 }, { "-1\n", 0.0 }, { "busy\n", std::nullopt },
            { "", std::nullopt } }) {
        graphicsDevicesWriteFile(counter, text);
        EXPECT_EQ(GraphicsDevices::busyPercent(device), expected) << text.constData();
    }
}

TEST(GraphicsDevices, PciNamesComeFromTheIdList)
{
    // "NVIDIA Corporation" is 18 characters long; cutting there checks the vendor and leaves open
    // how device 0000 is worded.
    EXPECT_EQ(
        GraphicsDevices::pciName(0x10de, 0x0000).left(18), QStringLiteral("NVIDIA Corporation"));
    EXPECT_EQ(
        GraphicsDevices::pciName(0x1af4, 0x1050), QStringLiteral("Red Hat, Inc. Virtio 1.0 GPU"));
    // A device the list does not know keeps its number, as lspci shows it.
    EXPECT_EQ(
        GraphicsDevices::pciName(0x8086, 0xfffe), QStringLiteral("Intel Corporation Device fffe"));
}
