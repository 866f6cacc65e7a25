/*
 * Hands out the one shared service and reads an image from the clipboard, where image data wins
 * over copied files and both routes end in the same colour conversion.
 */
#include "features/imagetools/ImageProcessingService.h"

#include "core/images/ImageDecoder.h"
#include "platform/RegularFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const ImageProcessingService &ImageProcessingService::shared()
{
    static const ImageProcessingService service;
    return service;
}

QImage ImageProcessingService::imageFromPasteboard() const
{
    // The clipboard belongs to the GUI application, so under a plain QCoreApplication, or none,
    // the answer is null.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return {};
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // In full colour, as a file handed in is: shown scaled and painted over.
    QImage image = ImageDecoder::inFullColour(clipboard->image());
    if (!image.isNull())
        return image;
    if (const QMimeData *mime = clipboard->mimeData(); mime && mime->hasUrls()) {
        for (const QUrl &url : mime->urls()) {
            if (!url.isLocalFile())
                continue;
            // A null result moves on to the next URL.
            image = ImageDecoder::inFullColour(ImageDecoder::decode(RegularFile::localPath(url)));
            if (!image.isNull())
                return image;
        }
    }
    return {};
}
