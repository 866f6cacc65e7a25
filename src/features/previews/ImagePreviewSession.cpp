#include "features/previews/ImagePreviewSession.h"

#include "core/images/ImageDecoder.h"
#include "core/images/ImageLoader.h"
#include "platform/BackgroundWork.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cmath>

ImagePreviewSession::ImagePreviewSession(QObject *parent)
    : QObject(parent)
{ }

namespace {

// Decode boxes grow in steps, so a window resized by a few pixels decodes nothing new.
constexpr int kBoxStep = 256;

int roundedUp(double side)
{
    return int(std::ceil(side / kBoxStep)) * kBoxStep;
}

// Why a file gave no picture, in the words the image tools use: not a regular file, past the
// bound its header declares, or unreadable. Reads the header only.
QString unreadableText(const QString &path)
{
    if (const QString opened = RegularFile::check(path);
        opened == RegularFile::notRegularFileText())
        return opened;
    if (const QString bound = ImageDecoder::boundProblem(ImageDecoder::readSize(path));
        !bound.isEmpty())
        return QStringLiteral("无法读取此图片：") + bound;
    return QStringLiteral("无法读取此图片");
}

} // namespace

void ImagePreviewSession::open(const QString &path)
{
    const quint64 generation = ++m_generation;
    m_path = path;
    m_image = QImage();
    m_fileSize = QSize();
    m_errorMessage.clear();
    m_warningMessage.clear();
    m_zoom = 1.0;
    m_isLoading = true;
    emit changed();
    ImageLoader::shared().requestImageSize(path, this, [this, generation](const QSize &size) {
        if (generation != m_generation)
            return;
        // Shown already through the decoded copy when that is the file's own size.
        const QString shown = resolutionText();
        m_fileSize = size;
        if (!m_isLoading && resolutionText() != shown)
            emit changed();
    });
    request(decodeBox());
    // Read through on a worker: the picture shows meanwhile, the warning follows.
    runInBackground(
        this, [path] { return ImageDecoder::holdsWholePicture(path); },
        [this, generation](bool whole) {
            if (generation != m_generation || whole || !m_errorMessage.isEmpty())
                return;
            m_warningMessage = QStringLiteral("图片文件不完整，只显示了读到的部分");
            emit changed();
        });
}

void ImagePreviewSession::setViewPixelSize(const QSize &size)
{
    if (size == m_viewPixels)
        return;
    m_viewPixels = size;
    sharpen();
}

QSize ImagePreviewSession::decodeBox() const
{
    if (m_viewPixels.isEmpty())
        return {};
    const double zoom = std::max(m_zoom, 1.0);
    return QSize(roundedUp(m_viewPixels.width() * zoom), roundedUp(m_viewPixels.height() * zoom));
}

void ImagePreviewSession::sharpen()
{
    if (m_path.isEmpty() || m_isLoading || m_image.isNull() || m_requestedBox.isEmpty())
        return;
    const QSize box = decodeBox();
    const bool larger = box.isEmpty() || box.width() > m_requestedBox.width()
        || box.height() > m_requestedBox.height();
    // A copy already at the file's full size has nothing more to show.
    const bool whole = m_fileSize.isValid() && m_image.size() == m_fileSize;
    if (larger && !whole)
        request(box);
}

void ImagePreviewSession::request(const QSize &box)
{
    const quint64 generation = m_generation;
    m_requestedBox = box;
    ImageLoader::shared().request(m_path, box, this, [this, generation, box](const QImage &image) {
        if (generation != m_generation || box != m_requestedBox)
            return;
        // A larger copy that fails leaves the smaller one on screen.
        if (image.isNull() && !m_image.isNull())
            return;
        if (image.isNull()) {
            // Still loading until the reason is known, which a look at the header tells.
            runInBackground(
                this, [path = m_path] { return unreadableText(path); },
                [this, generation](const QString &reason) {
                    if (generation != m_generation)
                        return;
                    m_isLoading = false;
                    m_image = QImage();
                    m_errorMessage = reason;
                    emit changed();
                });
            return;
        }
        m_isLoading = false;
        m_image = image;
        sharpen(); // the view may have grown meanwhile
        emit changed();
    });
}

QString ImagePreviewSession::resolutionText() const
{
    if (m_image.isNull())
        return {};
    const QSize size = m_fileSize.isValid() ? m_fileSize : m_image.size();
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

void ImagePreviewSession::setZoom(double zoom)
{
    // Kept on the 0.25 grid, so steps back and forth land on the same values.
    zoom = std::clamp(std::round(zoom / zoomStep) * zoomStep, minZoom, maxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    sharpen();
    emit changed();
}

void ImagePreviewSession::zoomIn()
{
    setZoom(m_zoom + zoomStep);
}

void ImagePreviewSession::zoomOut()
{
    setZoom(m_zoom - zoomStep);
}

void ImagePreviewSession::resetZoom()
{
    setZoom(1.0);
}

void ImagePreviewSession::toggleZoom()
{
    setZoom(m_zoom > 1.0 ? 1.0 : 2.0);
}
