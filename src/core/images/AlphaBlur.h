#pragma once

#include <QtGlobal>

#include <vector>

// The one Gaussian blur of the program: three box blurs, applied to an alpha channel (drop
// shadows of the interface and of UI design elements, so they look alike) or to the four
// channels of premultiplied pixels (the image tools' blur). The cost does not grow with sigma.
namespace AlphaBlur {

// Room for the whole visible blur of a blur radius on each side of a shape: three standard
// deviations of sigmaFor(blurRadius), rounded up.
qreal reach(qreal blurRadius);

// The standard deviation of a blur radius: a design tool's radius is about two of them.
inline qreal sigmaFor(qreal blurRadius)
{
    return blurRadius / 2.0;
}

// Blurs width × height alpha values in place, rows stride bytes apart; pixels outside count as
// transparent. Nothing for sigma ≤ 0.
void blur(uchar *alpha, int width, int height, qsizetype stride, qreal sigma);
// The same for rows one after the other.
inline void blur(std::vector<uchar> &alpha, int width, int height, qreal sigma)
{
    blur(alpha.data(), width, height, width, sigma);
}

// Blurs width × height premultiplied 32-bit pixels (QImage::Format_ARGB32_Premultiplied or
// RGBA8888_Premultiplied rows) in place, every channel alike; pixels outside count as
// transparent. Nothing for sigma ≤ 0.
void blurPixels(uchar *pixels, int width, int height, qsizetype stride, qreal sigma);

} // namespace AlphaBlur
