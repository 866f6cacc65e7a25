#pragma once

#include <QString>

#include <memory>
#include <optional>

class QTemporaryDir;

// `kelo --screenshots DIR`: opens the real window offscreen over demonstration data in a scratch
// home and saves every section's page in the light and the dark appearance as
// DIR/<section>-light.png and DIR/<section>-dark.png.
namespace ScreenshotMode {

// The folder after --screenshots, made absolute; nothing when the option is absent. An option
// without a folder gives an empty string.
std::optional<QString> requestedFolder(int argc, char **argv);

// Points HOME and the XDG folders at a new temporary folder, so the user's ~/Kelo and
// preferences are never touched. Call before anything reads a path.
std::unique_ptr<QTemporaryDir> isolateHome();

int run(const QString &folder);

} // namespace ScreenshotMode
