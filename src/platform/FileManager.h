#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDBusConnection;

// Showing files and folders in the desktop's file manager.
namespace FileManager {

// Opens folder in the file manager; false when the desktop could not open it.
bool openFolder(const QString &folder);

// Opens folder as the desktop opens folders (xdg-open, run as a process of its own rather than
// handed off unseen) and watches the answer: false at once when the folder cannot be entered or
// no opener starts; else true, and failed runs later on this thread when the opener reports that
// it could not open the folder. A caller that may be gone by then guards what failed touches.
bool openFolderWatched(const QString &folder, std::function<void()> failed);

// Shows path selected in the file manager (the freedesktop FileManager1 service); without that
// service, or when it has not answered within 3 s, opens fallbackFolder instead. Returns at once;
// failed, when given, runs on this thread once neither could be opened (at once without a session
// bus, else when the service has answered), so that a page can show its warning. A caller that
// may be gone by then guards what failed touches.
void revealItem(
    const QString &path, const QString &fallbackFolder, std::function<void()> failed = {});

// The same, telling on this thread whether it happened: answered(true) once the file manager
// showed path or xdg-open opened fallbackFolder (exited with 0, or still runs after 3 s as an
// opener that runs the file manager itself does), answered(false) when neither did. A caller
// says "shown" only then.
void revealItemAnswered(
    const QString &path, const QString &fallbackFolder, std::function<void(bool shown)> answered);
void revealItemAnswered(const QString &path, const QString &fallbackFolder,
    const QDBusConnection &bus, std::function<void(bool shown)> answered);

// Shows a file the program has just written selected in the file manager, through the freedesktop
// FileManager1 service of bus (the session bus when not given) only: where no file manager
// answers, nothing opens (the save's own message says where the file went, and a folder opened
// after every save would pile up windows). unanswered, when given, runs on this thread once the
// service has failed to answer.
void showWrittenItem(const QString &path, std::function<void()> unanswered = {});
void showWrittenItem(
    const QString &path, const QDBusConnection &bus, std::function<void()> unanswered = {});

// The MIME type of path by its name and, for a regular file, its first bytes (read without
// blocking: a FIFO or device is typed by name alone).
QString mimeTypeName(const QString &path);

// Whether opening path with its default application could start a program: a file with an
// execute bit, or whose type by name or content is or inherits an executable, shared library,
// desktop entry, shell script, DOS/Windows executable, AppImage or Java archive.
bool mayStartProgram(const QString &path);

// Puts the file on the clipboard as a file: its URL (text/uri-list) and the copy that the GNOME
// and Nautilus-compatible file managers paste (x-special/gnome-copied-files). Main thread.
void copyFileToClipboard(const QString &path);

enum class OpenOutcome {
    opened, // handed to its default application
    revealed, // it may start a program: shown in the file manager instead
    failed // no application took it
};

// Opens path with its default application, never starting a program: what mayStartProgram is
// revealed instead (failed then runs as for revealItem).
OpenOutcome openWithDefaultApplication(const QString &path, std::function<void()> failed = {});

// Opens the file at a path given by its bytes (a name that is no valid UTF-8) with its default
// application, by a URL that keeps them; false when it may start a program (nothing is opened
// then) or no application took it.
bool openNativeWithDefaultApplication(const QByteArray &nativePath);

} // namespace FileManager
