#pragma once

// A scratch home for a benchmark, so the user's own data is never touched: HOME and the XDG
// configuration and data folders point into a temporary folder, removed again at the end, and
// Qt paints offscreen unless told otherwise. Processes the benchmark starts inherit all of it.
// Make it first in main(), before the application object.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>

class ScratchHome final
{
public:
    ScratchHome()
    {
        setVariable("HOME", m_folder.path());
        setVariable("XDG_CONFIG_HOME", m_folder.path() + QStringLiteral("/.config"));
        setVariable("XDG_DATA_HOME", m_folder.path() + QStringLiteral("/.local/share"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ScratchHome(const ScratchHome &) = delete;
    ScratchHome &operator=(const ScratchHome &) = delete;

private:
    static void setVariable(const char *name, const QString &path)
    {
        setenv(name, QFile::encodeName(path).constData(), 1);
    }

    QTemporaryDir m_folder { QDir::tempPath() + QStringLiteral("/kelo-bench-home-XXXXXX") };
};
