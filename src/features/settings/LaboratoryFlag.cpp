/*
 * Keeps a cached copy of one stored boolean in step with the preferences file. A write through
 * setEnabled() and a watcher event both end in adopt(), which signals when the cached value really
 * changes.
 */
#include "features/settings/LaboratoryFlag.h"

#include "platform/Preferences.h"

#include <QFileInfo>

LaboratoryFlag::LaboratoryFlag(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_enabled(preferences.boolean(QString::fromLatin1(storageKey)).value_or(false))
{
    watchFile();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { reload(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
}

void LaboratoryFlag::setEnabled(bool enabled)
{
    m_preferences.set(QString::fromLatin1(storageKey), enabled);
    m_preferences.sync();
    watchFile();
    // The watcher may report this very save as well; reload() then finds the value unchanged and
    // adopt() stays silent.
    adopt(enabled);
}

void LaboratoryFlag::reload()
{
    m_preferences.sync();
    watchFile();
    adopt(m_preferences.boolean(QString::fromLatin1(storageKey)).value_or(false));
}

void LaboratoryFlag::watchFile()
{
    const QString file = m_preferences.filePath();
    const QString folder = QFileInfo(file).absolutePath();
    // Watching the folder lets a file that does not exist yet be noticed once it is created.
    if (QFileInfo::exists(folder) && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // A file replaced by a save is no longer watched: watch it again.
    if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
        m_watcher.addPath(file);
}

void LaboratoryFlag::adopt(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed(enabled);
}
