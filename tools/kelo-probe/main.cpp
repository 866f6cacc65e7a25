// kelo-probe: drives the core services without a window and prints JSON.
#include "Probe.h"

#include "core/DatabaseManager.h"
#include "platform/Log.h"
#include "platform/ProcessSignals.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <map>

namespace {

struct Verb
{
    std::string usage;
    Probe::Handler handler;
};

std::map<std::string, Verb> &verbs()
{
    static std::map<std::string, Verb> table;
    return table;
}

int usage()
{
    std::cerr << "usage: kelo-probe VERB [ARGS...]\n\nverbs:\n";
    for (const auto &[name, verb] : verbs())
        std::cerr << "  " << verb.usage << "\n";
    return 2;
}

} // namespace

ProbeVerb::ProbeVerb(const char *name, const char *usage, Probe::Handler handler)
{
    verbs()[name] = Verb { usage, std::move(handler) };
}

namespace Probe {

void print(const nlohmann::ordered_json &value)
{
    // The text dump(2) makes, written as it is made: an answer can run to tens of megabytes.
    nlohmann::detail::serializer<nlohmann::ordered_json> serializer(
        nlohmann::detail::output_adapter<char>(std::cout), ' ',
        nlohmann::json::error_handler_t::replace);
    serializer.dump(value, true, false, 2);
    std::cout << std::endl;
}

int fail(const QString &message)
{
    print(nlohmann::ordered_json { { "error", utf8(message) } });
    return 1;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

std::optional<int> failOnDatabaseProblem()
{
    if (const auto problem = DatabaseManager::shared().problem())
        return fail(problem->summary());
    return std::nullopt;
}

std::optional<QString> option(const QStringList &args, const QString &name)
{
    const QString flag = QStringLiteral("--") + name;
    const auto index = args.indexOf(flag);
    if (index < 0 || index + 1 >= args.size())
        return std::nullopt;
    return args.at(index + 1);
}

QStringList options(const QStringList &args, const QString &name)
{
    const QString flag = QStringLiteral("--") + name;
    QStringList values;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == flag)
            values.append(args.at(++i));
    }
    return values;
}

} // namespace Probe

int main(int argc, char *argv[])
{
    // A write past the file-size limit fails with EFBIG and is answered as an error.
    ProcessSignals::surviveFileSizeLimit();
    // Standard output carries the JSON alone.
    Log::useStandardError();
    // The services paint images and measure fonts, so a GUI application without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The verbs' words as typed: the application takes options it knows out of argv ("--style",
    // "--platform", ...), and some verbs have options of those names.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kelo"));

    if (args.isEmpty())
        return usage();
    const std::string name = args.takeFirst().toStdString();
    const auto found = verbs().find(name);
    if (found == verbs().end())
        return usage();
    return found->second.handler(args);
}
