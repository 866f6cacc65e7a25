#pragma once

#include <QByteArray>
#include <QString>

// Sample files the screenshot mode opens in the previews, made where they are needed.
namespace PreviewSampleFiles {

// A small EPUB 3 book: a drawn cover, nested contents and three chapters.
QByteArray epub();
// A two-second Motion-JPEG AVI of 640 × 360 at 24 frames a second (a sunset with the sun
// rising), which GStreamer plays with its usual plugins.
void writeVideo(const QString &path);

} // namespace PreviewSampleFiles
