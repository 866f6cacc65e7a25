// The slow stage on the machine: its programs at once under one time limit, BlueZ and UPower on
// the system bus (through the platform layer), and the readers over what they gave.
#include "features/systeminfo/SystemReportInventory.h"

#include "platform/BluetoothDevices.h"
#include "platform/BoundedCommand.h"
#include "platform/UPower.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <sys/utsname.h>

namespace SystemReportInventory {
namespace {

using Json = nlohmann::ordered_json;

// A file that cannot be opened reads as empty, so the caller treats a missing file like one
// without content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Keeps the order of the list. An empty list gives an empty array, not a JSON null.
Json arrayOf(const QList<Json> &objects)
{
    Json array = Json::array();
    for (const Json &object : objects)
        array.push_back(object);
    return array;
}

} // namespace

// Paths are listed by preference, since run takes the first one that is a file: for Git the one in
// /usr/bin wins over /usr/local/bin, for Go it is the other way round. Go takes "version" as a
// subcommand, without dashes.
QList<DevToolCandidate> devToolCandidates(const QString &home)
{
    const QString version = QStringLiteral("--version");
    return {
        { QStringLiteral("GCC"), { QStringLiteral("/usr/bin/gcc") }, version,
            QStringLiteral("hammer.fill") },
        { QStringLiteral("Clang"), { QStringLiteral("/usr/bin/clang") }, version,
            QStringLiteral("hammer.fill") },
        { QStringLiteral("CMake"), { QStringLiteral("/usr/bin/cmake") }, version,
            QStringLiteral("cube.fill") },
        { QStringLiteral("Git"),
            { QStringLiteral("/usr/bin/git"), QStringLiteral("/usr/local/bin/git") }, version,
            QStringLiteral("arrow.triangle.branch") },
        { QStringLiteral("Python 3"), { QStringLiteral("/usr/bin/python3") }, version,
            QStringLiteral("chevron.left.forwardslash.chevron.right") },
        { QStringLiteral("Homebrew"), { QStringLiteral("/home/linuxbrew/.linuxbrew/bin/brew") },
            version, QStringLiteral("mug.fill") },
        { QStringLiteral("Node.js"),
            { QStringLiteral("/usr/bin/node"), QStringLiteral("/usr/local/bin/node") }, version,
            QStringLiteral("leaf.fill") },
        { QStringLiteral("Go"),
            { QStringLiteral("/usr/local/go/bin/go"), QStringLiteral("/usr/bin/go") },
            QStringLiteral("version"), QStringLiteral("terminal") },
        { QStringLiteral("Cargo / Rust"), { home + QStringLiteral("/.cargo/bin/cargo") }, version,
            QStringLiteral("shippingbox.fill") },
    };
}

// Leaves the root, the time limit, both switches and the cancellation at their defaults; a caller
// that wants to stop the run has to set the cancellation itself.
Input liveInput(
    const DetailedSystemReport &fastStage, const QList<SystemReportLocalInfo::Screen> &screens)
{
    Input input;
    input.mounted = SystemReportLocalInfo::mountedVolumes();
    input.screens = screens;
    input.chipType = fastStage.chipType;
    input.physicalMemory = fastStage.physicalMemory;
    input.hostName = fastStage.localHostName;
    input.userName = fastStage.currentUserName;
    // The lower-case variable wins. The upper-case one is read only when the other is unset, not
    // when it is set but empty.
    input.httpProxy = qEnvironmentVariable("http_proxy", qEnvironmentVariable("HTTP_PROXY"));
    input.tools = devToolCandidates(QDir::homePath());
    return input;
}

// Runs the programs first and waits for them, then builds the output one data type at a time, then
// asks for Bluetooth. The cancellation is looked at after the programs and again before the
// Bluetooth call.
Result run(const Input &input)
{
    using BoundedCommand::Command;
    QList<Command> commands;
    if (input.runsSystemTools) {
        // The order is a contract: output(0) to output(6) below pick these results by position, so
        // a new command belongs at the end of this list or the numbers have to move with it.
        commands = {
            { QStringLiteral("lsblk"),
                { QStringLiteral("-J"), QStringLiteral("-b"), QStringLiteral("-o"),
                    QStringLiteral(
                        "NAME,KNAME,PKNAME,TYPE,MOUNTPOINTS,UUID,LABEL,MODEL,TRAN,ROTA,RM") } },
            { QStringLiteral("ip"), { QStringLiteral("-j"), QStringLiteral("addr") } },
            { QStringLiteral("ip"),
                { QStringLiteral("-j"), QStringLiteral("route"), QStringLiteral("show"),
                    QStringLiteral("default") } },
            { QStringLiteral("pactl"),
                { QStringLiteral("-f"), QStringLiteral("json"), QStringLiteral("list"),
                    QStringLiteral("sinks") } },
            { QStringLiteral("pactl"),
                { QStringLiteral("-f"), QStringLiteral("json"), QStringLiteral("list"),
                    QStringLiteral("sources") } },
            { QStringLiteral("pactl"), { QStringLiteral("get-default-sink") } },
            { QStringLiteral("pactl"), { QStringLiteral("get-default-source") } },
        };
    }
    // Marks where the tools' results begin: 7 with the system tools, 0 without them. It must be
    // taken before the tools are appended.
    const qsizetype firstTool = commands.size();
    QList<std::pair<DevToolCandidate, QString>> tools;
    for (const DevToolCandidate &tool : input.tools) {
        for (const QString &path : tool.paths) {
            // A symbolic link to a file passes this test too. A tool with no such path adds no
            // command, so tools and the results from firstTool on stay in step.
            if (QFileInfo(path).isFile()) {
                tools.append({ tool, path });
                commands.append({ path, { tool.argument } });
                break;
            }
        }
    }
    const QList<BoundedCommand::Result> results
        = BoundedCommand::runAll(commands, input.timeoutMs, input.cancellation);
    const auto cancelled = [&] { return input.cancellation && input.cancellation->isCancelled(); };
    Result result;
    if (cancelled())
        return result; // its owner went: nothing more is asked, read or merged
    // Empty for a program that did not finish, and for each index when the system tools were not
    // run, because firstTool is then 0. The readers get empty text in both cases.
    const auto output = [&](qsizetype index) {
        return index < firstTool && results.at(index).finished() ? results.at(index).output
                                                                 : QByteArray();
    };

    for (qsizetype i = 0; i < tools.size(); ++i) {
        const BoundedCommand::Result &run = results.at(firstTool + i);
        if (auto item = devTool(tools.at(i).first, tools.at(i).second, run.finished(), run.output))
            result.devTools.append(*item);
    }

    const QString &root = input.root;
    QString rootDevice;
    // There is no early exit, so if several mounts name "/", the last one counts.
    for (const SystemReportLocalInfo::MountedVolume &volume : input.mounted) {
        if (volume.mountPoint == QLatin1String("/"))
            rootDevice = volume.device;
    }
    struct utsname names
    {
    };
    // The release is that of the running kernel, even when root points at another folder; it stays
    // empty if uname fails.
    const QString release = ::uname(&names) == 0 ? QString::fromUtf8(names.release) : QString();

    Json &out = result.output;
    // A run cancelled earlier returns before this line with a JSON null, which
    // parseSystemProfilerOutput reads as the empty record.
    out = Json::object();
    // The single object is wrapped in an array because parseSystemProfilerOutput ignores a data
    // type that is not one.
    out["SPHardwareDataType"]
        = Json::array({ hardware(root, input.chipType, input.physicalMemory) });
    if (const auto cards = displays(root, input.screens))
        out["SPDisplaysDataType"] = Json::array({ *cards });
    const QList<Json> volumes
        = storage(SystemReportLocalInfo::reportVolumes(input.mounted), output(0));
    if (!volumes.isEmpty())
        out["SPStorageDataType"] = arrayOf(volumes);
    out["SPSoftwareDataType"]
        = Json::array({ software(root, release, rootDevice, input.hostName, input.userName) });
    std::optional<Battery> battery = input.asksSystemBus ? UPower::systemBattery() : std::nullopt;
    // The battery found under root is the fallback, used when UPower gives none or the system bus
    // is not to be asked.
    if (!battery)
        battery = HardwareInventory(root).battery();
    if (const QList<Json> supplies = power(battery); !supplies.isEmpty())
        out["SPPowerDataType"] = arrayOf(supplies);
    const QList<Json> interfaces = network(output(1), output(2),
        readAll(root + QStringLiteral("/etc/resolv.conf")), input.httpProxy, root);
    if (!interfaces.isEmpty())
        out["SPNetworkDataType"] = arrayOf(interfaces);
    const QList<Json> sound = audio(output(3), output(4), QString::fromUtf8(output(5)).trimmed(),
        QString::fromUtf8(output(6)).trimmed());
    if (!sound.isEmpty())
        out["SPAudioDataType"] = arrayOf(sound);
    // Returns a fresh result, so the data types and tools gathered so far are dropped and no
    // partial inventory reaches the merge.
    if (cancelled())
        return {}; // a bus call cannot be cut short, but the next one is not made
    if (input.asksSystemBus) {
        if (const std::optional<BluetoothDevices::Listing> listing = BluetoothDevices::list()) {
            if (const auto adapter = bluetooth(listing->adapter, listing->devices))
                out["SPBluetoothDataType"] = Json::array({ *adapter });
        }
    }
    return result;
}

} // namespace SystemReportInventory
