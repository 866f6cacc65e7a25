/*
 * Filters one constexpr table of extensions by reach. list() walks the table and keeps its order,
 * and set() is built from list(), so the two agree for the same reach.
 */
#include "core/images/ImageExtensions.h"

#include <array>

namespace ImageExtensions {

namespace {

struct Extension
{
    const char *name;
    // The nearest reach that takes this extension; every wider one takes it too.
    Reach reach;
};

// In the order the image file dialog lists them.
constexpr std::array kExtensions {
    Extension { "png", Reach::everyday },
    Extension { "jpg", Reach::everyday },
    Extension { "jpeg", Reach::everyday },
    Extension { "gif", Reach::everyday },
    Extension { "webp", Reach::everyday },
    Extension { "heic", Reach::everyday },
    Extension { "heif", Reach::otherNames },
    Extension { "tiff", Reach::everyday },
    Extension { "tif", Reach::otherNames },
    Extension { "bmp", Reach::everyday },
    Extension { "svg", Reach::everyday },
    Extension { "ico", Reach::viewable },
    Extension { "avif", Reach::viewable },
    Extension { "jfif", Reach::viewable },
    Extension { "raw", Reach::namedOnly },
    Extension { "cr2", Reach::namedOnly },
    Extension { "nef", Reach::namedOnly },
    Extension { "dng", Reach::namedOnly },
    Extension { "psd", Reach::namedOnly },
    Extension { "ai", Reach::namedOnly },
    Extension { "eps", Reach::namedOnly },
    Extension { "icns", Reach::namedOnly },
    Extension { "pjpeg", Reach::namedOnly },
    Extension { "pjp", Reach::namedOnly },
};

} // namespace

QStringList list(Reach reach)
{
    QStringList names;
    for (const Extension &extension : kExtensions) {
        // Relies on the enumerators of Reach standing from narrowest to widest. For otherNames the
        // nine everyday entries pass as well as heif and tif, eleven in all; ico, being viewable,
        // does not.
        if (extension.reach <= reach)
            names << QString::fromLatin1(extension.name);
    }
    return names;
}

QSet<QString> set(Reach reach)
{
    // Held in a local because both iterators must come from the same list.
    const QStringList names = list(reach);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace ImageExtensions
