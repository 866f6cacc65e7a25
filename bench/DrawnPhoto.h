#pragma once

// A photo-like picture of 24 megapixels for benchmarks of photo files: a gradient under many
// small coloured shapes, different for each index, so that a JPEG of it compresses like a photo.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRect>

inline QImage drawnPhoto(int index)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 6000, 4000);
    sky.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 120));
    sky.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 230));
    painter.fillRect(image.rect(), sky);
    for (int s = 0; s < 1200; ++s)
        painter.fillRect(QRect((s * 7919 + index * 31) % 6000, (s * 104729) % 4000, 90, 60),
            QColor::fromHsv((s * 13) % 360, 180, 200));
    painter.end();
    return image;
}
