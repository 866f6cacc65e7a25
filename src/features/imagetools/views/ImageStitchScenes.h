#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class KeloState;

// The stitching studio's pictures: empty, four images in a grid with one pointed at and one
// selected, the smart collage with its custom size, and a row of the list being dragged.
namespace ImageStitchScenes {

QStringList names(); // "stitch-empty", "stitch", ...
bool owns(const QString &name);
// Fills the stitch list (with its preview made at once) and shows the stitch tab.
void setUp(KeloState &state, const QString &name);
// Empties the list, its preview and options again.
void leave(KeloState &state);

// The sample photos of the image tools' pictures, each a file name and a gradient with a sun.
struct SamplePhoto
{
    QString name;
    QImage image;
};
QList<SamplePhoto> samplePhotos();

} // namespace ImageStitchScenes
