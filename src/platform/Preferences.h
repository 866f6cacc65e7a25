#pragma once

#include "platform/WholeFile.h"

#include <QByteArray>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

// The user's preferences store: typed values under the same keys the program has always used
// (kelo_..., and the older lumtra_... ones it still reads). Backed by an INI file in the user's
// config folder (~/.config/Kelo/preferences.ini), in QSettings' INI format.
//
// Every change is written whole or not at all (platform/WholeFile): QSettings turns the file as it
// is now, with the change, into the new bytes on a private copy; those bytes are read back by a
// QSettings of their own and must give every value; only then do they replace the file. A failure
// leaves the file and the values held untouched, is logged ("❌ ...") and is returned. Other
// processes (the window, kelo-probe) write the same file under QSettings' lock; a change is made
// on the file as it is at that moment, so theirs are kept, and sync() reads what they wrote.
class Preferences final
{
public:
    static Preferences &shared();
    // A store on another file (tests, tools); the program itself uses shared().
    explicit Preferences(const QString &filePath);
    ~Preferences();

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;

    // Each typed getter returns nothing when the key is absent or holds another kind of value.
    // The INI file cannot tell a one-element list from a plain string: stringList() of a string
    // gives a one-element list, string() of a one-element list gives its item.
    std::optional<QString> string(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> real(const QString &key) const;

    // Writes the change to the file at once; the result tells whether it is saved.
    WholeFile::Result set(const QString &key, const QVariant &value);
    WholeFile::Result remove(const QString &key);
    // Reads the file again, with what other processes wrote to it; an error when it cannot be
    // read (the values held stay).
    WholeFile::Result sync();

    QString filePath() const;

private:
    using Change = std::function<void(QSettings &settings)>;
    WholeFile::Result write(const Change &change);
    // Logs the failure ("❌ [Preferences] what path: error") and returns it; what is
    // "无法保存偏好设置" when empty.
    WholeFile::Result failure(
        const QString &error, int errorCode = 0, const QString &what = QString()) const;
    // A name in the private folder that no QSettings of this process has seen (QSettings keeps
    // what it parsed of a file under its name); empty when the folder cannot be made.
    QString freshCopyName();
    // The bytes written to a fresh name and parsed there; null when they cannot be written.
    std::unique_ptr<QSettings> parsed(const QByteArray &bytes);

    QString m_path;
    mutable QMutex m_mutex;
    QByteArray m_bytes; // the file's content the values were read from
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_work;
    int m_copies = 0;
};
