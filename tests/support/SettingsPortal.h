#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QProcess;

namespace TestSupport {

// A private session bus (dbus-daemon) with a stand-in for the desktop's settings portal on it,
// each in a process of its own, ended by its pid when this goes. Made before anything in the
// test process opens the session bus, it becomes that process's session bus. The portal answers
// the colour scheme and the window-button layout it was given and changes them on request,
// sending SettingChanged as a desktop does. With replyDelayMs it answers every read that much
// later.
class SettingsPortal final
{
public:
    SettingsPortal(uint colorScheme, const QString &buttonLayout, int replyDelayMs = 0);
    ~SettingsPortal();
    SettingsPortal(const SettingsPortal &) = delete;
    SettingsPortal &operator=(const SettingsPortal &) = delete;

    // Whether the bus and the portal run; problem() says why not.
    bool isRunning() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    QString busAddress() const { return m_address; }

    // Change the setting and send SettingChanged; true once the portal has sent it.
    bool setColorScheme(uint scheme);
    bool setAccentColor(uint color);
    bool setButtonLayout(const QString &layout);
    // Waits until someone has read the setting of this key ("color-scheme") from the portal.
    bool waitForRead(const QString &key);

private:
    bool tell(const QString &line);
    bool waitForLine(const QByteArray &line);

    QString m_problem;
    QString m_address;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_portal;
    QList<QByteArray> m_unread; // lines the portal printed that no wait has taken yet
};

} // namespace TestSupport
