#include "platform/HardwareInventory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// More than any of these small files holds (a cpuinfo of a few hundred CPUs included).
constexpr qint64 kInventoryFileLimit = 4 * 1024 * 1024;
const QString kLoaderInfo
    = QStringLiteral("/sys/firmware/efi/efivars/LoaderInfo-4a67b082-0a4c-41cf-b6c7-440b29bb8c4f");
const QString kSecureBoot
    = QStringLiteral("/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c");

QByteArray inventoryBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kInventoryFileLimit);
}

QString inventoryText(const QString &path)
{
    return QString::fromUtf8(inventoryBytes(path)).trimmed();
}

} // namespace

HardwareInventory::HardwareInventory(QString root)
    : m_root(std::move(root))
{ }

QString HardwareInventory::dmiField(const QString &name) const
{
    return inventoryText(m_root + QStringLiteral("/sys/class/dmi/id/") + name);
}

QString HardwareInventory::deviceTreeModel() const
{
    // Device-tree strings end in a zero byte.
    return QString::fromUtf8(inventoryBytes(m_root + QStringLiteral("/proc/device-tree/model")))
        .remove(QChar(0))
        .trimmed();
}

QString HardwareInventory::cpuModelName() const
{
    for (const QByteArray &line :
        inventoryBytes(m_root + QStringLiteral("/proc/cpuinfo")).split('\n')) {
        if (line.startsWith("model name"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
    }
    return {};
}

QString HardwareInventory::onlineCpus() const
{
    return inventoryText(m_root + QStringLiteral("/sys/devices/system/cpu/online"));
}

QString HardwareInventory::performanceCpus() const
{
    return inventoryText(m_root + QStringLiteral("/sys/devices/cpu_core/cpus"));
}

QString HardwareInventory::efficiencyCpus() const
{
    return inventoryText(m_root + QStringLiteral("/sys/devices/cpu_atom/cpus"));
}

qint64 HardwareInventory::physicalCores(const QList<int> &cpus) const
{
    QSet<QString> cores;
    for (int cpu : cpus) {
        const QString topology
            = m_root + QStringLiteral("/sys/devices/system/cpu/cpu%1/topology/").arg(cpu);
        cores.insert(inventoryText(topology + QStringLiteral("physical_package_id"))
            + QLatin1Char(':') + inventoryText(topology + QStringLiteral("core_id")));
    }
    return cores.size();
}

QList<HardwareInventory::Cache> HardwareInventory::firstCpuCaches() const
{
    const QString cacheFolder = m_root + QStringLiteral("/sys/devices/system/cpu/cpu0/cache");
    QList<Cache> caches;
    const QStringList entries
        = QDir(cacheFolder).entryList({ QStringLiteral("index*") }, QDir::Dirs, QDir::Name);
    for (const QString &entry : entries) {
        const QString folder = cacheFolder + QLatin1Char('/') + entry + QLatin1Char('/');
        Cache cache;
        cache.level = inventoryText(folder + QStringLiteral("level")).toInt();
        cache.type = inventoryText(folder + QStringLiteral("type"));
        cache.size = inventoryText(folder + QStringLiteral("size"));
        cache.lineSize
            = inventoryText(folder + QStringLiteral("coherency_line_size")).toULongLong();
        caches.append(cache);
    }
    return caches;
}

QString HardwareInventory::platformProfile() const
{
    return inventoryText(m_root + QStringLiteral("/sys/firmware/acpi/platform_profile"));
}

QByteArray HardwareInventory::meminfo() const
{
    return inventoryBytes(m_root + QStringLiteral("/proc/meminfo"));
}

std::optional<qint64> HardwareInventory::bootTime() const
{
    std::optional<qint64> boot;
    for (const QByteArray &line :
        inventoryBytes(m_root + QStringLiteral("/proc/stat")).split('\n')) {
        bool ok = false;
        const qint64 value = line.startsWith("btime ") ? line.mid(6).trimmed().toLongLong(&ok) : 0;
        if (ok)
            boot = value;
    }
    return boot;
}

std::optional<double> HardwareInventory::uptimeSeconds() const
{
    const QList<QByteArray> uptime
        = inventoryBytes(m_root + QStringLiteral("/proc/uptime")).split(' ');
    bool ok = false;
    const double seconds = uptime.value(0).toDouble(&ok);
    return ok ? std::optional(seconds) : std::nullopt;
}

MachineMetrics::PowerSupply HardwareInventory::powerSupply() const
{
    return MachineMetrics::readPowerSupplyFolder(
        m_root + QStringLiteral("/sys/class/power_supply"));
}

std::optional<HardwareInventory::Battery> HardwareInventory::battery() const
{
    const QString supplies = m_root + QStringLiteral("/sys/class/power_supply");
    const QStringList names = QDir(supplies).entryList(
        { QStringLiteral("BAT*") }, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString folder = supplies + QLatin1Char('/') + name + QLatin1Char('/');
        if (inventoryText(folder + QStringLiteral("type")) != QLatin1String("Battery")
            || inventoryText(folder + QStringLiteral("scope")) == QLatin1String("Device"))
            continue;
        Battery battery;
        bool ok = false;
        const qint64 cycles = inventoryText(folder + QStringLiteral("cycle_count")).toLongLong(&ok);
        if (ok && cycles >= 0)
            battery.cycleCount = cycles;
        battery.health = inventoryText(folder + QStringLiteral("health"));
        for (const auto &[full, design] : { std::pair { "energy_full", "energy_full_design" },
                 std::pair { "charge_full", "charge_full_design" } }) {
            const double fullValue = inventoryText(folder + QLatin1String(full)).toDouble();
            const double designValue = inventoryText(folder + QLatin1String(design)).toDouble();
            if (fullValue > 0 && designValue > 0) {
                battery.fullCapacity = fullValue;
                battery.designCapacity = designValue;
                break;
            }
        }
        battery.isCharging
            = inventoryText(folder + QStringLiteral("status")) == QLatin1String("Charging");
        const qint64 capacity = inventoryText(folder + QStringLiteral("capacity")).toLongLong(&ok);
        if (ok)
            battery.percentage = capacity;
        return battery;
    }
    return std::nullopt;
}

bool HardwareInventory::bootsThroughUefi() const
{
    return QFileInfo::exists(m_root + QStringLiteral("/sys/firmware/efi"));
}

QString HardwareInventory::bootLoaderInfo() const
{
    return efiVariableText(inventoryBytes(m_root + kLoaderInfo));
}

std::optional<bool> HardwareInventory::secureBootEnabled() const
{
    const QByteArray secureBoot = inventoryBytes(m_root + kSecureBoot);
    if (secureBoot.size() < 5)
        return std::nullopt;
    return secureBoot.at(4) == 1;
}

QList<HardwareInventory::Swap> HardwareInventory::swaps() const
{
    QList<Swap> swaps;
    const QList<QByteArray> lines
        = inventoryBytes(m_root + QStringLiteral("/proc/swaps")).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray name = lines.at(i).simplified().split(' ').value(0);
        if (name.isEmpty())
            continue;
        // /dev/mapper/cryptswap is dm-0; a device that does not resolve keeps its own name.
        const QString device = QString::fromUtf8(name);
        const QString resolved = QFileInfo(m_root + device).canonicalFilePath();
        Swap swap;
        swap.kernelName = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
        swap.compressedMemory = swap.kernelName.startsWith(QLatin1String("zram"));
        swap.encryptedMapping = swap.kernelName.startsWith(QLatin1String("dm-"))
            && inventoryText(m_root + QStringLiteral("/sys/block/") + swap.kernelName
                + QStringLiteral("/dm/uuid"))
                   .startsWith(QLatin1String("CRYPT-"));
        swaps.append(swap);
    }
    return swaps;
}

HardwareInventory::InterfaceKind HardwareInventory::interfaceKind(const QString &name) const
{
    const QString folder = m_root + QStringLiteral("/sys/class/net/") + name;
    if (QFileInfo::exists(folder + QStringLiteral("/wireless")))
        return InterfaceKind::wireless;
    if (QFileInfo::exists(folder + QStringLiteral("/bridge")))
        return InterfaceKind::bridge;
    if (QFileInfo::exists(folder + QStringLiteral("/device")))
        return InterfaceKind::device;
    return InterfaceKind::other;
}

std::optional<GraphicsDevice> HardwareInventory::graphicsDevice() const
{
    return GraphicsDevices::primary(
        GraphicsDevices::list(m_root + QStringLiteral("/sys/class/drm")));
}

QList<HardwareInventory::Output> HardwareInventory::connectedOutputs(
    const GraphicsDevice &device) const
{
    const QString drm = m_root + QStringLiteral("/sys/class/drm");
    const QString card = QStringLiteral("card") + QString::number(device.card);
    const QStringList connectors = QDir(drm).entryList({ card + QStringLiteral("-*") },
        QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QList<Output> outputs;
    for (const QString &entry : connectors) {
        const QString folder = drm + QLatin1Char('/') + entry + QLatin1Char('/');
        if (inventoryText(folder + QStringLiteral("status")) != QLatin1String("connected"))
            continue;
        Output output;
        output.connector = entry.mid(card.size() + 1);
        output.edid = inventoryBytes(folder + QStringLiteral("edid"));
        output.firstMode = QString::fromUtf8(
            inventoryBytes(folder + QStringLiteral("modes")).split('\n').value(0).trimmed());
        outputs.append(output);
    }
    return outputs;
}

QString HardwareInventory::efiVariableText(const QByteArray &file)
{
    QString text;
    for (qsizetype i = 4; i + 1 < file.size(); i += 2) {
        const char16_t unit = char16_t(quint8(file.at(i)) | quint8(file.at(i + 1)) << 8);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}
