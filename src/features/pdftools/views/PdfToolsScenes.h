#pragma once

#include <QString>
#include <QStringList>

class KeloState;
class QWidget;

// The PDF tools' screenshot scenes: sample PDFs and images drawn into the (scratch) home folder
// when a scene first needs them, loaded through the view model as a person would.
namespace PdfToolsScenes {

QStringList names();
// Loads the scene's samples into its tool, selects its tab and waits until they are read.
void setUp(KeloState &state, const QString &name);
// What to picture: the page preview when one is open, else the window.
QWidget *subject(QWidget *window);
// Empties the lists, puts the options back and goes back to the merge tab (a loaded document
// stays: nothing clears it).
void leave(KeloState &state);

// The sample files (written when missing): the folder they live in, and a PDF of the given name
// with pageCount numbered pages.
QString sampleFolder();
QString samplePdf(const QString &name, int pageCount);
QString sampleImage(const QString &name, int width, int height, const QString &tint);

} // namespace PdfToolsScenes
