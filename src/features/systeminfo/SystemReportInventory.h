#pragma once

#include "features/systeminfo/DetailedSystemReport.h"
#include "features/systeminfo/SystemProfilerData.h"
#include "features/systeminfo/SystemReportLocalInfo.h"
#include "platform/BluetoothDevices.h"
#include "platform/HardwareInventory.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace BoundedCommand {
class Cancellation;
}

// The report's slow stage on Linux: the machine's inventory (platform/HardwareInventory), lsblk,
// ip, pactl, BlueZ and UPower over the system bus, and the developer tools' versions, written as
// the data types and keys the merge reads (SystemProfilerData). Every source is optional: a missing
// tool, a service that does not answer or a container leaves its data type out. Every program runs
// at once with the others and is killed past the time limit or at once when the cancellation comes,
// and a cancelled run gives up with nothing. Runs off the main thread.
namespace SystemReportInventory {

constexpr int kCommandTimeoutMs = 5000;

// One developer tool looked for: the first path that exists is run with the argument.
struct DevToolCandidate
{
    QString name;
    QStringList paths;
    QString argument;
    QString iconName;
};

// GCC, Clang, CMake, Git, Python 3, Homebrew, Node.js, Go and Cargo, in that order.
QList<DevToolCandidate> devToolCandidates(const QString &home);

struct Input
{
    QString root; // stands for / (HardwareInventory); empty for the machine itself
    QList<SystemReportLocalInfo::MountedVolume> mounted;
    QList<SystemReportLocalInfo::Screen> screens; // taken on the main thread
    QString chipType;
    QString physicalMemory;
    QString hostName;
    QString userName;
    QString httpProxy; // the http_proxy variable
    QList<DevToolCandidate> tools;
    bool runsSystemTools = true; // lsblk, ip and pactl
    bool asksSystemBus = true; // BlueZ and UPower
    int timeoutMs = kCommandTimeoutMs;
    const BoundedCommand::Cancellation *cancellation = nullptr; // none: runs to its end
};

// What the fast stage knows and the machine's own sources.
Input liveInput(
    const DetailedSystemReport &fastStage, const QList<SystemReportLocalInfo::Screen> &screens);

struct Result
{
    ProfilerObject output; // {"SPHardwareDataType": [...], ...}
    QList<DevToolReportItem> devTools;
};

Result run(const Input &input);

// Readers, each of one source's text (tests feed them fixtures)

ProfilerObject hardware(
    const QString &root, const QString &chipType, const QString &physicalMemory);
ProfilerObject software(const QString &root, const QString &kernelRelease,
    const QString &rootDevice, const QString &hostName, const QString &userName);
// The primary graphics device of the machine under root and its connected outputs; none without
// one.
std::optional<ProfilerObject> displays(
    const QString &root, const QList<SystemReportLocalInfo::Screen> &screens);
QList<ProfilerObject> storage(
    const QList<StorageVolumeReportItem> &volumes, const QByteArray &lsblkJson);

using Battery = HardwareInventory::Battery;
QList<ProfilerObject> power(const std::optional<Battery> &battery);

// root stands for / as in Input: the interfaces' kinds are the machine's there.
QList<ProfilerObject> network(const QByteArray &ipAddrJson, const QByteArray &ipRouteJson,
    const QByteArray &resolvConf, const QString &httpProxy, const QString &root);
QList<ProfilerObject> audio(const QByteArray &sinksJson, const QByteArray &sourcesJson,
    const QString &defaultSink, const QString &defaultSource);

using BluetoothAdapter = BluetoothDevices::Adapter;
using BluetoothDevice = BluetoothDevices::Device;
std::optional<ProfilerObject> bluetooth(
    const std::optional<BluetoothAdapter> &adapter, const QList<BluetoothDevice> &devices);

// The tool's item from what it printed; none when it printed nothing or did not finish.
std::optional<DevToolReportItem> devTool(
    const DevToolCandidate &tool, const QString &path, bool finished, const QByteArray &output);

// "255.255.255.0" of a prefix length.
QString subnetMask(int prefixLength);

// The interface a connector's name gives, built in (eDP, LVDS, DSI: "eDP-1" → "eDP (内置)") or
// external (DisplayPort, HDMI, DVI, VGA: "HDMI-A-2" → "HDMI", "DP-3" → "DisplayPort"); empty for
// a name of no such kind ("Virtual-1", "XWAYLAND0", "offscreen").
QString connectionTypeOf(const QString &connector);

} // namespace SystemReportInventory
