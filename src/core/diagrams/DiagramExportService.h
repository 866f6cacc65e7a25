#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>

class QObject;
class QPainter;

// A still picture of a diagram, ready to render: its size in points and how to paint it in
// picture coordinates (origin at the top left). paint must only use what it owns (copies taken
// when the picture was made): it may run on a worker thread.
struct DiagramPicture
{
    QSizeF size;
    std::function<void(QPainter &)> paint;
};

// The outcome of rendering a picture: the PNG bytes, their pixel size and the scale used, or an
// error text for the user ("图片过大", "渲染失败").
struct DiagramRender
{
    QByteArray png;
    QSize pixelSize;
    QSizeF pointSize;
    double scale = 0;
    QString error;

    bool ok() const { return error.isEmpty() && !png.isEmpty(); }
};

// The one route from a diagram to a PNG: the picture painted with QPainter on a QImage whose
// device pixel ratio is the scale, in the light appearance whatever the window shows, encoded by
// QImageWriter. The pixel size is capped at maxSide a side and maxPixels in all by lowering the
// scale; a picture that would need a scale below minimumScale is refused. Files are written
// atomically; pictures go to the clipboard as image/png. The mind map and flowchart painters make
// the pictures; their view models choose what the user sees.
namespace DiagramExportService {

constexpr int maxSide = 16384;
constexpr double maxPixels = 64e6;
constexpr double minimumScale = 0.25;

QString tooLargeMessage(); // "图片过大"
QString renderFailedMessage(); // "渲染失败"

// The scale that keeps a picture of the size within the caps: the requested one or less.
double cappedScale(QSizeF size, double scale);

// Renders and encodes on the calling thread.
DiagramRender renderPNG(const DiagramPicture &picture, double scale);
// Renders and encodes on a worker; done runs on context's thread unless context is gone.
void renderPNGAsync(DiagramPicture picture, double scale, QObject *context,
    std::function<void(const DiagramRender &)> done);

// The file name proposed for a picture of a titled diagram: the title with "/" and NUL replaced
// by "_" and leading dots dropped ("未命名" when nothing is left), followed by ".png".
QString suggestedFileName(const QString &title);
// The same name for another kind of file: extension is appended as given (".md", ".json").
QString suggestedFileName(const QString &title, const QString &extension);

// Writes the bytes to path atomically (nothing is left at path when it fails); on failure the
// error text is stored in error when given.
bool writeFile(const QByteArray &bytes, const QString &path, QString *error = nullptr);

// Puts the PNG on the clipboard as image/png (and as an image); false without a clipboard.
bool copyPNGToClipboard(const QByteArray &png);

} // namespace DiagramExportService
