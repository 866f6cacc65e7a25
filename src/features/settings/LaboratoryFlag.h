#pragma once

#include <QFileSystemWatcher>
#include <QObject>

class Preferences;

// Whether the settings page lists its laboratory: a flag of the preferences store that follows
// the file whoever writes it. Another program (or another window) writing the file is noticed
// through a watcher on the file and its folder (the store replaces the file when it saves), and
// the store is read again; a write through setEnabled() is announced at once.
class LaboratoryFlag final : public QObject
{
    Q_OBJECT

public:
    static constexpr auto storageKey = "kelo_is_laboratory_enabled";

    explicit LaboratoryFlag(Preferences &preferences, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Reads the file again (what the watcher does when it changes).
    void reload();

signals:
    void changed(bool enabled);

private:
    void watchFile();
    void adopt(bool enabled);

    Preferences &m_preferences;
    QFileSystemWatcher m_watcher;
    bool m_enabled = false;
};
