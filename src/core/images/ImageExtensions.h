#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The one list of the file extensions the program takes as images (lower case, no dot). Each
// place that knows images by name takes the extensions out to one reach; a place that cannot use
// some of them leaves those out of what it takes, by name.
namespace ImageExtensions {

// How far out a place reaches, each reach holding the ones before it.
enum class Reach {
    everyday, // png jpg jpeg gif webp heic tiff bmp svg: what the image tools and memos take
    otherNames, // and heif, tif: other names of those types, listed by the image file dialog
    viewable, // and ico, avif, jfif: further types the image preview steps through
    namedOnly, // and camera raw, design and icon files: images to the downloads list only
};

// The extensions out to reach, in the list's order.
QStringList list(Reach reach);
QSet<QString> set(Reach reach);

} // namespace ImageExtensions
