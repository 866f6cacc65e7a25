#pragma once

#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>

// kelo-probe's verbs. Each *Verbs.cpp file registers its verbs with a static ProbeVerb:
//   static const ProbeVerb kInit{"init", "init", [](const QStringList &args) { ... return 0; }};
// args are the words after the verb. A verb prints its JSON with Probe::print and returns the
// exit code; Probe::fail prints {"error": message} and returns 1.
namespace Probe {

using Handler = std::function<int(const QStringList &args)>;

void print(const nlohmann::ordered_json &value);
int fail(const QString &message);
// Opens the application database as the window does. When it cannot be used (damaged,
// unreadable, held by another program) prints the error and gives the exit code: every verb
// that reads or writes stored data starts with it, so a bad file never reads as an empty one.
std::optional<int> failOnDatabaseProblem();
std::string utf8(const QString &text);

// The value after --name in args (every occurrence for values()).
std::optional<QString> option(const QStringList &args, const QString &name);
QStringList options(const QStringList &args, const QString &name);

} // namespace Probe

struct ProbeVerb
{
    ProbeVerb(const char *name, const char *usage, Probe::Handler handler);
};
