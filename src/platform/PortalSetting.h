#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QDBusMessage;

// One setting of the freedesktop settings portal (org.freedesktop.portal.Settings), followed:
// the session bus is opened on a pool thread, so that start-up never waits for it; then the value
// is read (ReadOne, or Read on portals before version 2) and kept up to date from the portal's
// SettingChanged signal. changed() fires when a new value arrives. Without a session bus or a
// portal that knows the setting, the value stays invalid and the owner keeps its default.
class PortalSetting final : public QObject
{
    Q_OBJECT

public:
    PortalSetting(QString nameSpace, QString key, QObject *parent = nullptr);

    // The value as the portal gave it, out of its D-Bus variant wrappings; invalid until read.
    const QVariant &value() const { return m_value; }

    // Read wraps the value in one more variant than ReadOne: every layer taken off.
    static QVariant unwrapped(QVariant value);

signals:
    void changed();

private:
    void follow();
    void read(bool useReadOne);
    void setValue(const QVariant &value);

private slots:
    void portalSettingChanged(const QDBusMessage &message);

private:
    QString m_nameSpace;
    QString m_key;
    QVariant m_value;
};
