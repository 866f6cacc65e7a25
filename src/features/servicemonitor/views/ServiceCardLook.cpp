#include "features/servicemonitor/views/ServiceCardLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QRegularExpression>

namespace ServiceCardLook {

ServiceStatusLook status(ServiceRunStatus status)
{
    using Painting::withOpacity;
    const QString symbol = EnumText::icon(status);
    const QString text = EnumText::label(status);
    switch (status) {
    case ServiceRunStatus::running:
        return { symbol, text, Theme::success(), withOpacity(Theme::success(), 0.12),
            Theme::success(), withOpacity(Theme::success(), 0.25),
            withOpacity(Theme::success(), 0.30) };
    case ServiceRunStatus::stopped:
        return { symbol, text, Theme::textSecondary(), Theme::mutedSurface(),
            withOpacity(Theme::textTertiary(), 0.5), QColor(), Theme::border() };
    case ServiceRunStatus::starting:
    case ServiceRunStatus::stopping:
        return { symbol, text, Theme::warning(), withOpacity(Theme::warning(), 0.12),
            Theme::warning(), QColor(), Theme::border() };
    case ServiceRunStatus::error:
        break;
    }
    return { symbol, text, Theme::danger(), withOpacity(Theme::danger(), 0.12), Theme::danger(),
        QColor(), Theme::border() };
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
