#include "features/servicemonitor/views/ServiceCardLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QRegularExpression>

namespace ServiceCardLook {

ServiceStatusLook status(ServiceRunStatus status)
{
    using Painting::withOpacity;
    switch (status) {
    case ServiceRunStatus::running:
        return { QStringLiteral("bolt.fill"), QStringLiteral("运行中"), Theme::success(),
            withOpacity(Theme::success(), 0.12), Theme::success(),
            withOpacity(Theme::success(), 0.25), withOpacity(Theme::success(), 0.30) };
    case ServiceRunStatus::stopped:
        return { QStringLiteral("stop.circle"), QStringLiteral("已停止"), Theme::textSecondary(),
            Theme::mutedSurface(), withOpacity(Theme::textTertiary(), 0.5), QColor(),
            Theme::border() };
    case ServiceRunStatus::starting:
        return { QStringLiteral("arrow.clockwise"), QStringLiteral("启动中..."), Theme::warning(),
            withOpacity(Theme::warning(), 0.12), Theme::warning(), QColor(), Theme::border() };
    case ServiceRunStatus::stopping:
        return { QStringLiteral("hourglass"), QStringLiteral("停止中..."), Theme::warning(),
            withOpacity(Theme::warning(), 0.12), Theme::warning(), QColor(), Theme::border() };
    case ServiceRunStatus::error:
        break;
    }
    return { QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("异常退出"),
        Theme::danger(), withOpacity(Theme::danger(), 0.12), Theme::danger(), QColor(),
        Theme::border() };
}

QString deleteMessage(const MonitoredService &service)
{
    if (service.status == ServiceRunStatus::running)
        return QStringLiteral("服务「") + service.name
            + QStringLiteral("」当前正在运行中。删除后将自动停止该服务进程，并从监控列表中移除。");
    return QStringLiteral("确定要从监控列表中移除服务「") + service.name
        + QStringLiteral("」吗？移除后将不再对其状态进行监控，您可随时重新添加。");
}

QString oneLine(const QString &value)
{
    static const QRegularExpression lineBreaks(
        QStringLiteral("[ \\t]*(?:(?:\\r\\n|\\n|\\r)[ \\t]*)+"));
    QString line = value.trimmed();
    line.replace(lineBreaks, QStringLiteral(" ↵ "));
    return line;
}

} // namespace ServiceCardLook
