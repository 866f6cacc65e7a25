#include "features/servicemonitor/ServiceForm.h"

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t')
        || (c.category() == QChar::Separator_Space);
}

} // namespace

const QStringList &ServiceForm::availableCategories()
{
    static const QStringList categories { "后端服务", "前端终端", "微服务", "基础设施",
        "测试环境" };
    return categories;
}

const QStringList &ServiceForm::availableColors()
{
    static const QStringList colours { "D97B29", "1976D2", "2E7D32", "8E24AA", "007B8C", "E53935",
        "546E7A" };
    return colours;
}

ServiceForm ServiceForm::from(const MonitoredService &service)
{
    return { service.name, service.description, service.workingDirectory, service.launchCommand,
        service.port ? QString::number(*service.port) : QString(), service.category,
        service.colorHex };
}

QString ServiceForm::trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

ServiceForm::Port ServiceForm::port(const QString &text)
{
    const QString trimmed = trimmedBlanks(text);
    if (trimmed.isEmpty())
        return {};
    const QStringView digits
        = trimmed.front() == QLatin1Char('+') ? QStringView(trimmed).mid(1) : QStringView(trimmed);
    if (digits.isEmpty())
        return { std::nullopt, true };
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return { std::nullopt, true };
        // Held just past the range, so that no run of digits overflows.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), 65536);
    }
    if (value < 1 || value > 65535)
        return { std::nullopt, true };
    return { value, false };
}

bool ServiceForm::requiredFieldsFilled() const
{
    return !trimmedBlanks(name).isEmpty() && !trimmedBlanks(workingDirectory).isEmpty()
        && !trimmedBlanks(launchCommand).isEmpty();
}

QString ServiceForm::portHint() const
{
    return port(portText).refused ? QStringLiteral("端口号需在 1-65535 之间") : QString();
}

MonitoredService ServiceForm::applied(MonitoredService base) const
{
    base.name = trimmedBlanks(name);
    base.description = trimmedBlanks(description);
    base.workingDirectory = trimmedBlanks(workingDirectory);
    base.launchCommand = trimmedBlanks(launchCommand);
    base.port = port(portText).value;
    base.category = category;
    base.colorHex = colorHex;
    return base;
}
