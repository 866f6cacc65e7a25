#include "features/servicemonitor/MonitoredService.h"

#include "core/EnumText.h"

#include <QHashFunctions>

#include <cmath>

namespace {

constexpr EnumTextRow<ServiceRunStatus, 3> kStatusTexts[] = {
    { ServiceRunStatus::running, u"running", u"运行中", u"bolt.fill" },
    { ServiceRunStatus::stopped, u"stopped", u"已停止", u"stop.circle" },
    { ServiceRunStatus::starting, u"starting", u"启动中...", u"arrow.clockwise" },
    { ServiceRunStatus::stopping, u"stopping", u"停止中...", u"hourglass" },
    { ServiceRunStatus::error, u"error", u"异常退出", u"exclamationmark.circle.fill" },
};

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

EnumTextTable<ServiceRunStatus, 3> enumTextTable(ServiceRunStatus)
{
    return kStatusTexts;
}

QString MonitoredService::uptimeText(Date now) const
{
    if (status != ServiceRunStatus::running || !startTime)
        return QStringLiteral("-");
    const auto seconds = qint64(std::trunc(now.secondsSince(*startTime)));
    const QString minutesAndSeconds
        = twoDigits((seconds % 3600) / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
    if (seconds < 3600)
        return minutesAndSeconds;
    return twoDigits(seconds / 3600) + QLatin1Char(':') + minutesAndSeconds;
}

std::optional<QString> MonitoredService::localURL() const
{
    if (!port)
        return std::nullopt;
    return QStringLiteral("http://127.0.0.1:") + QString::number(*port);
}

size_t qHash(const MonitoredService &service, size_t seed)
{
    QtPrivate::QHashCombine hash;
    seed = hash(seed, service.id);
    seed = hash(seed, service.name);
    seed = hash(seed, service.description);
    seed = hash(seed, service.workingDirectory);
    seed = hash(seed, service.launchCommand);
    seed = hash(seed, service.port.value_or(-1));
    seed = hash(seed, service.port.has_value());
    seed = hash(seed, service.category);
    seed = hash(seed, service.colorHex);
    seed = hash(seed, service.sortOrder);
    seed = hash(seed, service.createdAt.secondsSince1970);
    seed = hash(seed, service.updatedAt.secondsSince1970);
    seed = hash(seed, int(service.status));
    seed = hash(seed, service.pid.value_or(-1));
    seed = hash(seed, service.startTime ? service.startTime->secondsSince1970 : -1.0);
    seed = hash(seed, service.lastError.value_or(QString()));
    return seed;
}
