#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The icon of a file as the desktop shows it: the icon of its MIME type, else the type's generic
// icon, from an icon theme chosen once (the desktop's, else Adwaita, else hicolor), else a bundled
// symbol. Folders take "folder". One icon per MIME type is looked up and kept. GUI thread.
namespace FileIcons {

QIcon icon(const QString &path, bool isDirectory);
// The icon for a MIME type name ("inode/directory" for folders).
QIcon iconForMimeType(const QString &mimeTypeName);
// The icon theme the lookups use.
QString themeName();

// Where the icon of a desktop entry comes from: its Icon value as a file, the name in the chosen
// icon theme (and hicolor), the name in the desktop's pixmaps folders (/usr/share/pixmaps), or
// the fallback (the theme's generic program icon, else a bundled window symbol). A picture that
// cannot be read, draws almost nothing or draws only with warnings (a scalable drawing QtSvg
// cannot show) counts as none: then the theme's picture in a fixed size, else the pixmaps'
// NAME_48x48 picture, is taken.
enum class EntryIconSource { file, theme, pixmaps, fallback };

struct EntryIcon
{
    EntryIconSource source = EntryIconSource::fallback;
    QString file; // the image file read; empty for a theme icon and the fallback
    // Fits size x size device-independent pixels at the device pixel ratio (a square picture
    // fills it).
    QPixmap pixmap;
};

// The icon of a desktop entry's Icon value: an absolute path is read as a file; a name is looked
// up in the chosen theme, then the pixmaps folders' NAME.{png,svg,xpm}. Not kept: the launcher
// keeps its own cache of them. GUI thread.
EntryIcon desktopEntryIcon(const QString &iconName, int size, qreal devicePixelRatio = 1);
// The source without drawing anything, and its file.
EntryIconSource resolveDesktopEntryIcon(const QString &iconName, QString *file = nullptr);
QString sourceName(EntryIconSource source);

} // namespace FileIcons
