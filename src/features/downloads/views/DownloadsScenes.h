#pragma once

#include <QString>
#include <QStringList>

class KeloState;
class QWidget;

// The downloads page's states the screenshot mode pictures, over a folder of sample files it
// makes in its scratch home: the root (the page's own picture), a folder two levels down (the
// breadcrumb with "回根目录"), the grid with three files selected (the selection bar), and the
// list with a text file or an image selected (the detail drawer), and the gallery with two images
// selected (its send bar).
namespace DownloadsScenes {

// Writes the sample files into folder: images, a PDF, text, JSON, CSV, a zip and a folder
// holding two levels of folders.
void writeSampleFiles(const QString &folder);

QStringList names();
void setUp(KeloState &state, const QString &name);
// What a scene sets up in the page itself once it is shown (the gallery's own selection).
void setUpPage(QWidget *page, const QString &name);
void leave(KeloState &state);

} // namespace DownloadsScenes
