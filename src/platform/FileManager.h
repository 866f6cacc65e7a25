#pragma once

#include <QString>

#include <functional>

// Showing files and folders in the desktop's file manager.
namespace FileManager {

// Opens folder in the file manager; false when the desktop could not open it.
bool openFolder(const QString &folder);

// Shows path selected in the file manager (the freedesktop FileManager1 service); without that
// service, or when it has not answered within 3 s, opens fallbackFolder instead. Returns at once;
// failed, when given, runs on this thread once neither could be opened (at once without a session
// bus, else when the service has answered), so that a page can show its warning. A caller that
// may be gone by then guards what failed touches.
void revealItem(
    const QString &path, const QString &fallbackFolder, std::function<void()> failed = {});

} // namespace FileManager
