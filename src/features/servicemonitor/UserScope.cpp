#include "features/servicemonitor/UserScope.h"

#include <QRegularExpression>

#include <algorithm>

namespace UserScope {
namespace {

const QString kUnitPrefix = QStringLiteral("kelo-service-");

} // namespace

QString unitName(const QString &serviceId, int sequence)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Za-z0-9:_\\-]"));
    QString id = serviceId;
    id.replace(notAllowed, QStringLiteral("_"));
    return kUnitPrefix + id + QLatin1Char('-') + QString::number(sequence);
}

QString scopePattern()
{
    return SystemdUserScope::scopeName(kUnitPrefix + QLatin1Char('*'));
}

std::optional<ParsedUnit> parseUnitName(const QString &name)
{
    QString rest = SystemdUserScope::unitOfScope(name);
    if (!rest.startsWith(kUnitPrefix))
        return std::nullopt;
    rest = rest.mid(kUnitPrefix.size());
    const qsizetype dash = rest.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0)
        return std::nullopt;
    bool ok = false;
    const int sequence = rest.mid(dash + 1).toInt(&ok);
    if (!ok || sequence < 0)
        return std::nullopt;
    return ParsedUnit { rest.left(dash), sequence };
}

QHash<QString, QString> runningScopes(const QList<SystemdUserScope::UnitEntry> &units)
{
    QHash<QString, QString> scopes;
    QHash<QString, int> sequences;
    for (const SystemdUserScope::UnitEntry &unit : units) {
        if (unit.activeState != QLatin1String("active")
            || !SystemdUserScope::isScopeName(unit.name))
            continue;
        const std::optional<ParsedUnit> parsed = parseUnitName(unit.name);
        if (!parsed)
            continue;
        if (sequences.contains(parsed->serviceId)
            && sequences.value(parsed->serviceId) >= parsed->sequence)
            continue;
        sequences.insert(parsed->serviceId, parsed->sequence);
        scopes.insert(parsed->serviceId, unit.name);
    }
    return scopes;
}

QList<RunningScope> findRunningScopes(SystemdUserScope::Manager &manager)
{
    QList<RunningScope> found;
    const QHash<QString, QString> scopes
        = runningScopes(manager.unitsByPatterns({ scopePattern() }));
    for (auto it = scopes.cbegin(); it != scopes.cend(); ++it) {
        const auto processes = manager.unitProcesses(it.value());
        if (!processes)
            continue;
        if (const std::optional<uint> pid = SystemdUserScope::leadingPid(*processes))
            found.append({ it.key(), it.value(), *pid });
    }
    std::sort(found.begin(), found.end(),
        [](const RunningScope &a, const RunningScope &b) { return a.serviceId < b.serviceId; });
    return found;
}

} // namespace UserScope
