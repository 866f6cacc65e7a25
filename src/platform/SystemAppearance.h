#pragma once

#include "platform/PortalSetting.h"

#include <QObject>

#include <chrono>

// The desktop's light/dark preference, read from the freedesktop settings portal
// (org.freedesktop.appearance color-scheme: 1 = prefer dark). Qt 6.4 has no API for it.
// Without a session bus or portal the answer stays "light". The shared instance is made with the
// portal's first answer, waited for at most kFirstReadWait (the portal answers in milliseconds),
// so the first frame is drawn in the desktop's scheme; a later first answer and every change
// after it come through changed().
class SystemAppearance final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kFirstReadWait { 200 };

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
