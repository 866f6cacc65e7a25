#pragma once

#include "features/servicemonitor/MonitoredService.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the add and edit sheets typed, and the rules both apply to it.
struct ServiceForm
{
    QString name;
    QString description;
    QString workingDirectory;
    QString launchCommand;
    QString portText;
    QString category = QStringLiteral("后端服务");
    QString colorHex = QStringLiteral("D97B29");

    static const QStringList &availableCategories();
    static const QStringList &availableColors();
    static ServiceForm from(const MonitoredService &service);

    // Spaces and tabs go from both ends; line breaks stay.
    static QString trimmedBlanks(const QString &text);

    // The typed port: none for an empty text; refused for any other text that is not a whole
    // number 1-65535 (the sheet then refuses to confirm).
    struct Port
    {
        std::optional<qint64> value;
        bool refused = false;
    };
    static Port port(const QString &text);

    bool requiredFieldsFilled() const;
    // Why the confirm button is off beyond a blank field: the port hint, or empty.
    QString portHint() const;
    bool canConfirm() const { return requiredFieldsFilled() && portHint().isEmpty(); }

    // The record the form makes of base (a new one, or the edited one with its other fields).
    MonitoredService applied(MonitoredService base) const;
};
