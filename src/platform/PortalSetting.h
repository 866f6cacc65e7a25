#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>

class QDBusMessage;

// One setting of the freedesktop settings portal (org.freedesktop.portal.Settings), followed:
// the session bus is opened and the value first read (ReadOne, or Read on portals before
// version 2) on a pool thread, so that start-up waits for neither unless it asks to; then the
// value is kept up to date from the portal's SettingChanged signal. changed() fires when a new
// value arrives. Without a session bus or a portal that knows the setting, the value stays
// invalid and the owner keeps its default.
class PortalSetting final : public QObject
{
    Q_OBJECT

public:
    PortalSetting(QString nameSpace, QString key, QObject *parent = nullptr);

    // The value as the portal gave it, out of its D-Bus variant wrappings; invalid until read.
    const QVariant &value() const { return m_value; }

    // Waits at most timeout for the first read, for an owner that must start with the desktop's
    // value (before a window's first frame); the value it brought is then value(). False when
    // the read was not over in time: its answer comes through changed() later, as every other.
    bool waitForFirstRead(std::chrono::milliseconds timeout);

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
    struct FirstRead;

    QString m_nameSpace;
    QString m_key;
    QVariant m_value;
    std::shared_ptr<FirstRead> m_firstRead; // shared with the pool thread that reads
};
