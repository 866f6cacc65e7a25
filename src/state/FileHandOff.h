#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// The shell's hand-off of files from the pages that show them to the image and PDF tools:
// which files each receiver takes and what the user is told.
namespace FileHandOff {

enum class Receiver { batchStudio, stitchStudio, imageToPdf };

const QSet<QString> &supportedBatchImageExts(); // 9 lower-case extensions, svg included
const QSet<QString> &supportedStitchImageExts(); // 8
const QSet<QString> &supportedImageToPdfExts(); // 7, no gif
const QSet<QString> &supportedExtensions(Receiver receiver);

struct Plan
{
    bool ignored = false; // an empty list: nothing happens at all
    QList<QUrl> accepted; // in the order given
    int leftOut = 0; // files whose extension the receiver does not take
    QString toast; // the message for the user; empty when ignored
    bool proceeds() const { return !ignored && !accepted.isEmpty(); }
};

// The extension is compared in lower case; "tif" is in none of the sets.
Plan plan(Receiver receiver, const QList<QUrl> &files);

} // namespace FileHandOff
