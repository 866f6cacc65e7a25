#pragma once

#include "features/imagetools/ImageToolRecords.h"

#include <QByteArray>
#include <QString>

// The metadata a converted image keeps from its source when it is not stripped: the EXIF block
// (camera, time, GPS...). The colour profile travels with the decoded image's colour space.
namespace ImageMetadata {

// The source's EXIF block from the TIFF header on ("II*\0" or "MM\0*"), from a JPEG's APP1
// segment, a PNG's eXIf chunk, a WebP's EXIF chunk or a HEIF's Exif item; empty when it has none.
QByteArray readExif(const QString &path);

// The block with its orientation set to upright (the decoded pixels are already turned); empty
// when libexif cannot read it.
QByteArray uprightExif(const QByteArray &exif);

// The encoded JPEG, PNG, WebP or TIFF with the block added (a TIFF gets EXIF and GPS directories
// of its own, and the camera's maker and model in its first one); the bytes unchanged for another
// format or when the block cannot be placed (a JPEG segment holds at most 64 KB).
QByteArray withExif(const QByteArray &encoded, TargetImageFormat format, const QByteArray &exif);

} // namespace ImageMetadata
