// The machine's counters: the kernel's texts parsed, fixture /proc and /sys folders read, UPower's
// answer, and one read of this machine.
#include "platform/MachineMetrics.h"

#include "platform/UPower.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using CpuTicks = MachineMetrics::CpuTicks;
using PowerSource = MachineMetrics::PowerSource;
using PowerSupply = MachineMetrics::PowerSupply;

namespace {

// Makes the parent folders first, because QFile creates none. As the function returns void it can
// use ASSERT_TRUE, which ends this helper but not the test that called it.
void writeMetricFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// A power_supply folder of entries "name" -> { file -> text }.
QString powerFolder(const QTemporaryDir &dir,
    const QList<std::pair<QString, QList<std::pair<QString, QByteArray>>>> &entries)
{
    // The folder is made even when there are no entries, so the case without supplies reads an
    // empty folder and not a missing one.
    const QString folder = dir.filePath(QStringLiteral("power_supply"));
    QDir().mkpath(folder);
    for (const auto &[name, files] : entries) {
        // Every text gets the line end that the kernel's files have, so the reader must trim it
        // before it compares "Mains" or turns "57" into a number.
        for (const auto &[file, text] : files)
            writeMetricFile(
                folder + QLatin1Char('/') + name + QLatin1Char('/') + file, text + '\n');
    }
    return folder;
}

} // namespace

TEST(MachineMetrics, CpuTicksFoldIrqIntoSystemAndIowaitIntoIdle)
{
    // The columns are user, nice, system, idle, iowait, irq, softirq, steal and the two guest
    // counts.
    const QByteArray stat = "cpu  100 20 30 400 50 6 7 8 9 10\n"
                            "cpu0 50 10 15 200 25 3 3 4 4 5\n"
                            "intr 12345\n";
    // System is 30 + 6 + 7 = 43 and idle is 400 + 50 = 450. Steal and the guest columns (8, 9, 10)
    // go into none of the four values, and the cpu0 line is not added to the total.
    EXPECT_EQ(MachineMetrics::parseCpuTicks(stat), (CpuTicks { 100, 20, 43, 450 }));
    // Four columns are enough: the missing ones count as zero.
    EXPECT_EQ(MachineMetrics::parseCpuTicks("cpu  1 2 3 4\n"), (CpuTicks { 1, 2, 3, 4 }));
    EXPECT_FALSE(MachineMetrics::parseCpuTicks("cpu0 1 2 3 4 5\n"));
    // One unreadable column discards the whole line, so no half-filled ticks get out.
    EXPECT_FALSE(MachineMetrics::parseCpuTicks("cpu  1 x 3 4\n"));
    EXPECT_FALSE(MachineMetrics::parseCpuTicks(""));
}

TEST(MachineMetrics, MeminfoAndLoadAveragesParse)
{
    // Values are in kB and come out in bytes. The HugePages_Total line has no unit and must not
    // upset the parse.
    const std::optional<MachineMetrics::MeminfoFields> fields
        = MachineMetrics::parseMeminfo("MemTotal: 16000 kB\nMemFree: 1000 kB\nZswap: 10 kB\n"
                                       "HugePages_Total:       0\n");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->total, 16000 * 1024ULL);
    EXPECT_EQ(fields->available, 1000 * 1024ULL) << "MemFree stands in for MemAvailable";
    EXPECT_EQ(fields->zswap, 10 * 1024ULL);
    // Without MemTotal there is no answer, even though another field was read.
    EXPECT_FALSE(MachineMetrics::parseMeminfo("MemFree: 10 kB\n"));

    // The columns after the three averages (2/345 and 6789) are ignored, but all three averages
    // must be numbers: "0.5 x" below gives nothing.
    const std::optional<MachineMetrics::LoadAverages> loads
        = MachineMetrics::parseLoadAverages("2.00 1.50 1.00 2/345 6789");
    ASSERT_TRUE(loads);
    EXPECT_EQ(loads->oneMinute, 2.0);
    EXPECT_EQ(loads->fifteenMinutes, 1.0);
    EXPECT_FALSE(MachineMetrics::parseLoadAverages("0.5 x"));
    // The first number is the uptime in seconds; the second, idle time, must not be taken for it.
    EXPECT_EQ(MachineMetrics::parseUptime("12345.67 45678.90\n"), 12345.67);
    EXPECT_FALSE(MachineMetrics::parseUptime(""));
}

TEST(MachineMetrics, FoldersGiveTheCountersTheirFilesHold)
{
    QTemporaryDir dir;
    writeMetricFile(dir.filePath(QStringLiteral("proc/stat")), "cpu  1 2 3 4\n");
    writeMetricFile(dir.filePath(QStringLiteral("proc/meminfo")), "MemTotal: 1000 kB\n");
    writeMetricFile(dir.filePath(QStringLiteral("proc/loadavg")), "0.25 0.5 1 1/1 1\n");
    // lo and lo2 both stay out of the sums. Received is 5000000000 + 200 and sent is 100 + 300;
    // lo2 would add 7 to each, so the exact totals below show that it was left out. The eth0 value
    // would wrap in a 32-bit counter.
    const std::tuple<const char *, const char *, const char *> interfaces[] = {
        { "lo", "1000000", "1000000" },
        { "lo2", "7", "7" },
        { "eth0", "5000000000", "100" }, // past 32 bits
        { "wlan0", "200", "300" },
    };
    for (const auto &[name, rx, tx] : interfaces) {
        writeMetricFile(dir.filePath(QStringLiteral("net/%1/statistics/rx_bytes").arg(name)), rx);
        writeMetricFile(dir.filePath(QStringLiteral("net/%1/statistics/tx_bytes").arg(name)), tx);
    }
    // The power and drm folders are named but never created, which is why the power source is
    // unknown and there is no graphics device further down.
    const std::shared_ptr<MachineMetrics> machine = MachineMetrics::inFolders({ dir.path(),
        dir.filePath(QStringLiteral("proc")), dir.filePath(QStringLiteral("net")),
        dir.filePath(QStringLiteral("power")), dir.path(), dir.filePath(QStringLiteral("drm")) });
    EXPECT_EQ(machine->cpuTicks(), (CpuTicks { 1, 2, 3, 4 }));
    EXPECT_EQ(machine->meminfo()->total, 1000 * 1024ULL);
    EXPECT_EQ(machine->loadAverages()->fiveMinutes, 0.5);
    const std::optional<MachineMetrics::NetworkCounters> counters = machine->networkCounters();
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->received, 5'000'000'200ULL);
    EXPECT_EQ(counters->sent, 400u);
    // The fixture cannot fake a file system, so this asks about a real one and can expect no exact
    // size.
    EXPECT_GT(machine->fileSystem()->blocks, 0u);
    EXPECT_EQ(machine->powerSupply().source, PowerSource::unknown);
    EXPECT_FALSE(machine->graphicsDevice());
    EXPECT_TRUE(machine->temperatures().isEmpty()) << "a fixture machine has no sensors";

    // Missing folders and empty paths make each counter answer with nothing instead of zeros, so a
    // caller can tell "not known" from "no load".
    const std::shared_ptr<MachineMetrics> empty
        = MachineMetrics::inFolders({ {}, dir.filePath(QStringLiteral("none")),
            dir.filePath(QStringLiteral("none")), {}, dir.filePath(QStringLiteral("none")), {} });
    EXPECT_FALSE(empty->cpuTicks());
    EXPECT_FALSE(empty->meminfo());
    EXPECT_FALSE(empty->networkCounters());
    EXPECT_FALSE(empty->fileSystem());
}

TEST(MachineMetrics, PowerFromThePowerSupplyFolder)
{
    struct Case
    {
        const char *what;
        QList<std::pair<QString, QList<std::pair<QString, QByteArray>>>> entries;
        PowerSupply supply;
    };
    const QString battery = QStringLiteral("BAT0");
    const QString mains = QStringLiteral("AC");
    // The expected values are: has a battery, percent, charging, source. Without a capacity file
    // the percent is computed: 45000 of 60000 is 75, and 2 of 3 is 66 because it is cut and not
    // rounded. A full value of 0 must give 0 percent and no division. A battery of scope Device
    // belongs to an accessory, so the machine counts as having none and shows 100. A battery with
    // neither status nor mains entry counts as the source.
    const Case cases[] = {
        { "charging",
            { { mains, { { "type", "Mains" }, { "online", "1" } } },
                { battery,
                    { { "type", "Battery" }, { "capacity", "57" }, { "status", "Charging" } } } },
            { true, 57, true, PowerSource::adapter } },
        { "on battery",
            { { mains, { { "type", "Mains" }, { "online", "0" } } },
                { battery,
                    { { "type", "Battery" }, { "capacity", "80" },
                        { "status", "Discharging" } } } },
            { true, 80, false, PowerSource::battery } },
        { "45 of 60",
            { { battery,
                { { "type", "Battery" }, { "energy_now", "45000" },
                    { "energy_full", "60000" } } } },
            { true, 75, false, PowerSource::battery } },
        { "charge counters, truncated",
            { { battery,
                { { "type", "Battery" }, { "charge_now", "2" }, { "charge_full", "3" } } } },
            { true, 66, false, PowerSource::battery } },
        { "full 0",
            { { battery,
                { { "type", "Battery" }, { "energy_now", "10" }, { "energy_full", "0" } } } },
            { true, 0, false, PowerSource::battery } },
        { "a mouse's battery only",
            { { QStringLiteral("hidpp_battery_0"),
                  { { "type", "Battery" }, { "scope", "Device" }, { "capacity", "30" } } },
                { mains, { { "type", "Mains" }, { "online", "1" } } } },
            { false, 100, false, PowerSource::adapter } },
        // The kernel names no supply: nothing is guessed.
        { "none", {}, { false, 100, false, PowerSource::unknown } },
    };
    // Each case gets a new folder, so the entries of one case cannot show up in the next.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        EXPECT_EQ(MachineMetrics::readPowerSupplyFolder(powerFolder(dir, c.entries)), c.supply)
            << c.what;
    }
}

TEST(MachineMetrics, PowerFromUPowersDisplayDevice)
{
    using State = UPowerDisplayDevice::State;
    // Percentages are cut and held to 100: 75.9 gives 75 and 120 gives 100. Discharging, empty and
    // pendingDischarge mean the battery is the source; the other states listed here mean the
    // adapter. The charging flag is set for the charging state alone, so pendingCharge is on the
    // adapter without charging. With no battery the percent is 100, whatever the device reports.
    const std::pair<UPowerDisplayDevice, PowerSupply> cases[] = {
        { { true, 75.9, State::charging }, { true, 75, true, PowerSource::adapter } },
        { { true, 40, State::discharging }, { true, 40, false, PowerSource::battery } },
        { { true, 3, State::empty }, { true, 3, false, PowerSource::battery } },
        { { true, 60, State::pendingDischarge }, { true, 60, false, PowerSource::battery } },
        { { true, 100, State::fullyCharged }, { true, 100, false, PowerSource::adapter } },
        { { true, 80, State::pendingCharge }, { true, 80, false, PowerSource::adapter } },
        { { true, 120, State::unknown }, { true, 100, false, PowerSource::adapter } },
        // UPower knows of no battery: the machine runs on outside power.
        { { false, 0, State::unknown }, { false, 100, false, PowerSource::outside } },
    };
    for (const auto &[device, supply] : cases)
        EXPECT_EQ(MachineMetrics::powerSupplyOf(device), supply) << device.percentage;
}

TEST(MachineMetrics, HardwareFactsFromFixtureFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeMetricFile(
        root + QStringLiteral("/sys/class/dmi/id/product_name"), "ThinkPad T14 Gen 3\n");
    // The model name is repeated for each processor, but the chip name must come out once.
    writeMetricFile(root + QStringLiteral("/proc/cpuinfo"),
        "processor\t: 0\nmodel name\t: AMD Ryzen 7 PRO 6850U\nprocessor\t: 1\n"
        "model name\t: AMD Ryzen 7 PRO 6850U\n");
    // Two packages of two cores, each with two threads; cpu7 offline.
    for (int cpu = 0; cpu < 8; ++cpu) {
        // Package is cpu / 4 and core is cpu % 2, so cpu0 and cpu2 share package 0, core 0, while
        // cpu4 and cpu6 share package 1, core 0. That makes 4 distinct pairs for 8 threads.
        // Counting core ids without their package would give 2.
        const QString folder = root + QStringLiteral("/sys/devices/system/cpu/cpu%1").arg(cpu);
        writeMetricFile(
            folder + QStringLiteral("/topology/physical_package_id"), QByteArray::number(cpu / 4));
        writeMetricFile(folder + QStringLiteral("/topology/core_id"), QByteArray::number(cpu % 2));
        // The offline cpu7 still counts among the 8 logical cores. Its core would be found without
        // it, since cpu5 sits on the same one.
        if (cpu == 7)
            writeMetricFile(folder + QStringLiteral("/online"), "0\n");
    }
    writeMetricFile(
        root + QStringLiteral("/proc/meminfo"), "MemTotal: 2048 kB\nMemAvailable: 1024 kB\n");
    // The boot time comes from the btime line, in seconds since 1970, and not from the uptime.
    writeMetricFile(root + QStringLiteral("/proc/stat"), "cpu  1 2 3 4\nbtime 1700000000\n");
    // PRETTY_NAME is wanted and not NAME, and its quotes must be stripped.
    writeMetricFile(root + QStringLiteral("/etc/os-release"),
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // card0 on the PCI bus.
    const QString hardware = root + QStringLiteral("/sys/class/drm/card0/device");
    // The bus of a device is told by the last part of its subsystem link, here pci. The device
    // folder has to exist before the link can be made in it.
    QDir().mkpath(root + QStringLiteral("/sys/bus/pci"));
    QDir().mkpath(hardware);
    ASSERT_TRUE(QFile::link(
        root + QStringLiteral("/sys/bus/pci"), hardware + QStringLiteral("/subsystem")));
    // The two ids are hex text that has to be looked up to give a name. The expectation below
    // checks just the vendor part at the start of that name.
    writeMetricFile(hardware + QStringLiteral("/vendor"), "0x1002\n");
    writeMetricFile(hardware + QStringLiteral("/device"), "0x1681\n");

    const MachineMetrics::Hardware facts = MachineMetrics::readHardwareFacts(root, {});
    EXPECT_EQ(facts.productName, QStringLiteral("ThinkPad T14 Gen 3"));
    EXPECT_EQ(facts.chipName, QStringLiteral("AMD Ryzen 7 PRO 6850U"));
    EXPECT_EQ(facts.logicalCores, 8);
    EXPECT_EQ(facts.physicalCores, 4);
    EXPECT_EQ(facts.memoryBytes, 2048 * 1024ULL);
    EXPECT_EQ(facts.bootTime, 1'700'000'000.0);
    EXPECT_EQ(facts.osName, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_TRUE(
        facts.graphicsName.startsWith(QStringLiteral("Advanced Micro Devices, Inc. [AMD/ATI] ")))
        << facts.graphicsName.toStdString();

    // A board without DMI names itself in the device tree; nothing at all gives nothing.
    QTemporaryDir board;
    // The text has 30 characters and ends with a NUL, as device tree strings do. The length 31 is
    // passed because the constructor would otherwise stop before the NUL, and the test needs the
    // reader to remove it.
    writeMetricFile(board.filePath(QStringLiteral("proc/device-tree/model")),
        QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    EXPECT_EQ(MachineMetrics::readHardwareFacts(board.path(), {}).productName,
        QStringLiteral("Raspberry Pi 4 Model B Rev 1.4"));
    // A root that does not exist gives empty texts and no boot time, and must not fall back on the
    // facts of the running machine.
    const MachineMetrics::Hardware empty
        = MachineMetrics::readHardwareFacts(board.filePath(QStringLiteral("x")), {});
    EXPECT_TRUE(empty.productName.isEmpty());
    EXPECT_TRUE(empty.chipName.isEmpty());
    EXPECT_FALSE(empty.bootTime);
    EXPECT_TRUE(empty.graphicsName.isEmpty());
}

TEST(MachineMetrics, TheRunningMachineAnswersEveryCounter)
{
    const std::shared_ptr<MachineMetrics> machine = MachineMetrics::running();
    const std::optional<CpuTicks> ticks = machine->cpuTicks();
    ASSERT_TRUE(ticks);
    // Real counters have no fixed values, so the checks on this machine are limited to bounds and
    // relations.
    EXPECT_GT(ticks->user + ticks->system + ticks->idle, 0u);
    const std::optional<MachineMetrics::MeminfoFields> memory = machine->meminfo();
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->total, memory->available);
    // Read again through the same tables: counters that only grow, the same memory size.
    const std::optional<CpuTicks> later = machine->cpuTicks();
    ASSERT_TRUE(later);
    EXPECT_GE(later->user + later->system + later->idle, ticks->user + ticks->system + ticks->idle);
    EXPECT_EQ(machine->meminfo()->total, memory->total);
    EXPECT_GT(machine->fileSystem()->blocks, 0u);
    EXPECT_TRUE(machine->networkCounters());
    EXPECT_TRUE(machine->loadAverages());
    EXPECT_GT(machine->uptimeSeconds().value_or(0), 0);
    // The argument chooses the folder whose file system is measured; one that does not exist gives
    // no answer.
    EXPECT_FALSE(MachineMetrics::running(QStringLiteral("/no/such/folder"))->fileSystem());

    // The files libproc2 keeps open go to no program Kelo starts.
    int kept = 0;
    // This must come after the reads above, which open the files. QDir::System is needed because
    // descriptor entries can be links to sockets or pipes, which QDir would otherwise leave out.
    for (const QFileInfo &entry :
        QDir(QStringLiteral("/proc/self/fd"))
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = entry.symLinkTarget();
        if (target != u"/proc/stat" && target != u"/proc/meminfo")
            continue;
        ++kept;
        // With FD_CLOEXEC set the kernel closes the descriptor when a child process executes
        // another program.
        EXPECT_TRUE(::fcntl(entry.fileName().toInt(), F_GETFD) & FD_CLOEXEC)
            << target.toStdString();
    }
    // Both files must have been met; without this check the loop would pass when it found nothing
    // to test.
    EXPECT_GE(kept, 2);

    const MachineMetrics::Hardware here = machine->hardware();
    // A core runs one or more threads, so there can be as many logical cores as physical ones but
    // not fewer.
    EXPECT_GE(here.logicalCores, here.physicalCores);
    EXPECT_GT(here.physicalCores, 0);
    EXPECT_EQ(here.memoryBytes, memory->total);
    EXPECT_TRUE(here.bootTime);
    EXPECT_FALSE(here.architecture.isEmpty());
}
