#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// HEIC encoding through libheif's HEVC encoder (x265), loaded on first use as the decoder loads
// libheif. Safe on any thread.
namespace HeifEncoder {

// The image as HEIC bytes at a quality of 0 to 100, with the image's colour profile when it has
// one and the EXIF block (from its TIFF header on) when given; absent when libheif or its HEVC
// encoder is missing or fails.
std::optional<QByteArray> encode(const QImage &image, int quality, const QByteArray &exif = {});

} // namespace HeifEncoder
