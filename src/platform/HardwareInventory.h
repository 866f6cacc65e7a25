#pragma once

#include "platform/GraphicsDevices.h"
#include "platform/MachineMetrics.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The machine's own description of its hardware and firmware, as the system report lists it:
// DMI and the device tree, cpuinfo and the CPU topology and caches, the kernel's memory, boot and
// uptime counters, EFI variables, swap devices, batteries, network interfaces, the graphics
// outputs with their EDID. root stands for / (a fixture folder laid out as / in tests; empty for
// this machine). Small files only; a fact that does not read is empty.
class HardwareInventory
{
public:
    explicit HardwareInventory(QString root = QString());

    const QString &root() const { return m_root; }

    // A DMI field ("product_name", "product_serial", "bios_vendor" ...), trimmed.
    QString dmiField(const QString &name) const;
    // A board's model as its device tree names it.
    QString deviceTreeModel() const;
    // cpuinfo's first model name.
    QString cpuModelName() const;

    // CPU lists as the kernel writes them ("0-3,8"): the online CPUs, and a hybrid processor's
    // performance and efficiency CPUs (empty for one kind of core).
    QString onlineCpus() const;
    QString performanceCpus() const;
    QString efficiencyCpus() const;
    // Distinct (package, core) pairs of the given CPUs.
    qint64 physicalCores(const QList<int> &cpus) const;

    // One cache of the first CPU as the kernel describes it.
    struct Cache
    {
        int level = 0;
        QString type; // "Data", "Instruction", "Unified"
        QString size; // "32K", "16384K", "8M"
        quint64 lineSize = 0; // 0 when not given
    };
    QList<Cache> firstCpuCaches() const;

    // The ACPI platform profile ("low-power", "balanced" ...).
    QString platformProfile() const;
    // The kernel's memory counters as /proc/meminfo writes them.
    QByteArray meminfo() const;
    // Seconds since 1970 of the boot.
    std::optional<qint64> bootTime() const;
    std::optional<double> uptimeSeconds() const;
    // The power supply folder's supply (MachineMetrics::readPowerSupplyFolder).
    MachineMetrics::PowerSupply powerSupply() const;

    // The first system battery (BAT*, not a device's) as the kernel reports it.
    struct Battery
    {
        std::optional<qint64> cycleCount;
        QString health; // "Good" ...
        std::optional<double> fullCapacity;
        std::optional<double> designCapacity;
        bool isCharging = false;
        std::optional<qint64> percentage;
    };
    std::optional<Battery> battery() const;

    // Whether the machine started through UEFI, the boot loader's LoaderInfo variable (systemd-
    // boot's) and Secure Boot's state; none when the variable does not read.
    bool bootsThroughUefi() const;
    QString bootLoaderInfo() const;
    std::optional<bool> secureBootEnabled() const;

    // Each active swap device: its kernel name, whether it is compressed memory (zram) and
    // whether it is a dm-crypt mapping.
    struct Swap
    {
        QString kernelName;
        bool compressedMemory = false;
        bool encryptedMapping = false;
    };
    QList<Swap> swaps() const;

    // What kind of link a network interface is.
    enum class InterfaceKind { wireless, bridge, device, other };
    InterfaceKind interfaceKind(const QString &name) const;

    std::optional<GraphicsDevice> graphicsDevice() const;
    // The device's connected outputs by connector name ("eDP-1"), with their EDID bytes and the
    // first mode they list ("1920x1080"; empty when none).
    struct Output
    {
        QString connector;
        QByteArray edid;
        QString firstMode;
    };
    QList<Output> connectedOutputs(const GraphicsDevice &device) const;

    // A text of an EFI variable file (4 bytes of attributes, then UTF-16LE up to a zero).
    static QString efiVariableText(const QByteArray &file);

private:
    QString m_root;
};
