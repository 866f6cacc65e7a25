#include "features/servicemonitor/ServiceForm.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t')
        || (c.category() == QChar::Separator_Space);
}

} // namespace

const QStringList &ServiceForm::availableCategories()
{
    static const QStringList categories { "后端服务", "前端终端", "微服务", "基础设施", "测试环境" };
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
    qsizetype digitsFrom = 0;
    if (trimmed.front() == QLatin1Char('+') || trimmed.front() == QLatin1Char('-'))
        digitsFrom = 1;
    if (digitsFrom == trimmed.size())
        return {};
    for (qsizetype i = digitsFrom; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            return {};
    }
    bool ok = false;
    const qint64 value = (trimmed.front() == QLatin1Char('+') ? trimmed.mid(1) : trimmed).toLongLong(&ok);
    if (!ok)
        return { std::nullopt, true }; // a number past 64 bits
    if (value < 1 || value > 65535)
        return { value, true };
    return { value, false };
}

bool ServiceForm::requiredFieldsFilled() const
{
    return !trimmedBlanks(name).isEmpty() && !trimmedBlanks(workingDirectory).isEmpty()
        && !trimmedBlanks(launchCommand).isEmpty();
}

QString ServiceForm::portHint() const
{
    return port(portText).outOfRange ? QStringLiteral("端口号需在 1-65535 之间") : QString();
}

MonitoredService ServiceForm::applied(MonitoredService base) const
{
    base.name = trimmedBlanks(name);
    base.description = trimmedBlanks(description);
    base.workingDirectory = trimmedBlanks(workingDirectory);
    base.launchCommand = trimmedBlanks(launchCommand);
    const Port typed = port(portText);
    base.port = typed.outOfRange ? std::nullopt : typed.value;
    base.category = category;
    base.colorHex = colorHex;
    return base;
}
