#pragma once

#include <QString>

// Showing files and folders in the desktop's file manager.
namespace FileManager {

// Opens folder in the file manager; false when the desktop could not open it.
bool openFolder(const QString &folder);

// Shows path selected in the file manager (the freedesktop FileManager1 service); without that
// service, or when it has not answered within 3 s, opens fallbackFolder instead. Returns at once.
void revealItem(const QString &path, const QString &fallbackFolder);

} // namespace FileManager
