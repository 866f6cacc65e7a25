#pragma once

#include "platform/PortalSetting.h"

#include <QObject>

// The desktop's light/dark preference, read from the freedesktop settings portal
// (org.freedesktop.appearance color-scheme: 1 = prefer dark). Qt 6.4 has no API for it.
// Without a session bus or portal the answer stays "light". The bus is opened and the first read
// made asynchronously, so start-up never waits for the bus; changed() fires when the answer
// changes.
class SystemAppearance final : public QObject
{
    Q_OBJECT

public:
    static SystemAppearance &shared();

    bool prefersDark() const { return m_prefersDark; }

    // The portal's color-scheme value to our answer: 1 is dark, 0 (no preference) and 2 (light)
    // are light.
    static bool isDarkColorScheme(const QVariant &value);

signals:
    void changed();

private:
    SystemAppearance();
    void setPrefersDark(bool dark);

    PortalSetting m_colorScheme { QStringLiteral("org.freedesktop.appearance"),
        QStringLiteral("color-scheme") };
    bool m_prefersDark = false;
};
