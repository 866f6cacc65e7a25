#include "features/previews/ImagePreviewSession.h"

#include "core/images/ImageLoader.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cmath>

ImagePreviewSession::ImagePreviewSession(QObject *parent)
    : QObject(parent)
{ }

void ImagePreviewSession::open(const QString &path)
{
    const quint64 generation = ++m_generation;
    m_path = path;
    m_image = QImage();
    m_errorMessage.clear();
    m_zoom = 1.0;
    m_isLoading = true;
    emit changed();
    ImageLoader::shared().request(path, QSize(), this, [this, generation](const QImage &image) {
        if (generation != m_generation)
            return;
        m_isLoading = false;
        m_image = image;
        if (image.isNull()) {
            m_errorMessage = RegularFile::check(m_path) == RegularFile::notRegularFileText()
                ? RegularFile::notRegularFileText()
                : QStringLiteral("无法读取此图片");
        }
        emit changed();
    });
}

QString ImagePreviewSession::resolutionText() const
{
    if (m_image.isNull())
        return {};
    return QStringLiteral("%1 × %2").arg(m_image.width()).arg(m_image.height());
}

void ImagePreviewSession::setZoom(double zoom)
{
    // Kept on the 0.25 grid, so steps back and forth land on the same values.
    zoom = std::clamp(std::round(zoom / zoomStep) * zoomStep, minZoom, maxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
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
    setZoom(m_zoom == 1.0 ? 2.0 : 1.0);
}
