#include "platform/FileIcons.h"

#include "platform/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

bool themeInstalled(const QString &name)
{
    for (const QString &path : QIcon::themeSearchPaths()) {
        if (QFileInfo::exists(path + QLatin1Char('/') + name + QStringLiteral("/index.theme")))
            return true;
    }
    return false;
}

// The desktop's icon folders ($XDG_DATA_DIRS/icons, ~/.icons): a platform without a theme of
// its own (offscreen, a bare X session) searches only the bundled icons.
void addDesktopIconFolders()
{
    QStringList paths = QIcon::themeSearchPaths();
    QStringList folders { QDir::homePath() + QStringLiteral("/.icons") };
    for (const QString &data :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/icons"));
    bool added = false;
    for (const QString &folder : std::as_const(folders)) {
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) {
            paths.append(folder);
            added = true;
        }
    }
    if (added)
        QIcon::setThemeSearchPaths(paths);
}

QString chooseTheme()
{
    addDesktopIconFolders();
    const QString desktop = QIcon::themeName();
    if (!desktop.isEmpty() && desktop != QLatin1String("hicolor") && themeInstalled(desktop))
        return desktop;
    if (themeInstalled(QStringLiteral("Adwaita")))
        return QStringLiteral("Adwaita");
    return QStringLiteral("hicolor");
}

// The bundled symbol of a type no theme has an icon for.
QIcon symbolIcon(const QString &mimeTypeName)
{
    QString symbol = QStringLiteral("doc");
    if (mimeTypeName == QLatin1String("inode/directory"))
        symbol = QStringLiteral("folder.fill");
    else if (mimeTypeName.startsWith(QLatin1String("image/")))
        symbol = QStringLiteral("photo");
    else if (mimeTypeName.startsWith(QLatin1String("audio/")))
        symbol = QStringLiteral("music.note");
    else if (mimeTypeName.startsWith(QLatin1String("video/")))
        symbol = QStringLiteral("play.rectangle.fill");
    else if (mimeTypeName.startsWith(QLatin1String("text/")))
        symbol = QStringLiteral("doc.text");
    QIcon icon;
    for (int size : { 16, 32, 64 })
        icon.addPixmap(Symbols::pixmap(symbol, size, QColor(0x8e, 0x8e, 0x93), QFont::Normal, 2));
    return icon;
}

// The sources in the order of EntryIconSource.
constexpr const char *kSourceNames[] = { "file", "theme", "pixmaps", "fallback" };

QString pixmapsFile(const QString &name)
{
    for (const char *suffix : { ".png", ".svg", ".xpm" }) {
        const QString file = QStringLiteral("/usr/share/pixmaps/") + name + QLatin1String(suffix);
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

// The theme icon of that name drawn in the chosen theme (hicolor behind it), or a null pixmap.
QPixmap themePixmap(const QString &name, int size, qreal devicePixelRatio)
{
    const QString previous = QIcon::themeName();
    QIcon::setThemeName(FileIcons::themeName());
    QPixmap pixmap;
    if (QIcon::hasThemeIcon(name))
        pixmap = QIcon::fromTheme(name).pixmap(QSize(size, size), devicePixelRatio);
    QIcon::setThemeName(previous);
    return pixmap;
}

// Whether a picture shows nothing at all: every pixel fully transparent.
bool isBlank(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return false;
        }
    }
    return true;
}

bool hasThemeIcon(const QString &name)
{
    const QString previous = QIcon::themeName();
    QIcon::setThemeName(FileIcons::themeName());
    const bool found = QIcon::hasThemeIcon(name);
    QIcon::setThemeName(previous);
    return found;
}

} // namespace

namespace FileIcons {

EntryIconSource resolveDesktopEntryIcon(const QString &iconName, QString *file)
{
    if (QDir::isAbsolutePath(iconName)) {
        if (QFileInfo(iconName).isFile()) {
            if (file)
                *file = iconName;
            return EntryIconSource::file;
        }
        return EntryIconSource::fallback;
    }
    if (iconName.isEmpty())
        return EntryIconSource::fallback;
    if (hasThemeIcon(iconName))
        return EntryIconSource::theme;
    const QString found = pixmapsFile(iconName);
    if (found.isEmpty())
        return EntryIconSource::fallback;
    if (file)
        *file = found;
    return EntryIconSource::pixmaps;
}

EntryIcon desktopEntryIcon(const QString &iconName, int size, qreal devicePixelRatio)
{
    EntryIcon icon;
    icon.source = resolveDesktopEntryIcon(iconName, &icon.file);
    const QSize side(size, size);
    switch (icon.source) {
    case EntryIconSource::file:
    case EntryIconSource::pixmaps:
        icon.pixmap = QIcon(icon.file).pixmap(side, devicePixelRatio);
        break;
    case EntryIconSource::theme:
        icon.pixmap = themePixmap(iconName, size, devicePixelRatio);
        break;
    case EntryIconSource::fallback:
        break;
    }
    if (icon.pixmap.isNull() || isBlank(icon.pixmap)) {
        // An unreadable file, or a theme entry without a usable image (a drawing the SVG
        // renderer cannot show comes out fully transparent), counts as no icon.
        if (icon.source != EntryIconSource::fallback) {
            icon.source = EntryIconSource::fallback;
            icon.file.clear();
        }
        icon.pixmap
            = themePixmap(QStringLiteral("application-x-executable"), size, devicePixelRatio);
    }
    if (icon.pixmap.isNull())
        icon.pixmap = Symbols::pixmap(QStringLiteral("macwindow"), size, QColor(0x8e, 0x8e, 0x93),
            QFont::Normal, devicePixelRatio);
    // A picture of another size (a small file, a theme without that size) is scaled to fit.
    const QSize device = side * devicePixelRatio;
    if (icon.pixmap.size() != device && !icon.pixmap.size().boundedTo(device).isEmpty()) {
        icon.pixmap = icon.pixmap.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        icon.pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    return icon;
}

QString sourceName(EntryIconSource source)
{
    return QString::fromLatin1(kSourceNames[int(source)]);
}

QString themeName()
{
    static const QString theme = chooseTheme();
    return theme;
}

QIcon iconForMimeType(const QString &mimeTypeName)
{
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(mimeTypeName); found != cache.constEnd())
        return *found;
    const QString previous = QIcon::themeName();
    QIcon::setThemeName(themeName());
    QIcon icon;
    if (mimeTypeName == QLatin1String("inode/directory")) {
        icon = QIcon::fromTheme(QStringLiteral("folder"));
    } else {
        const QMimeType type = QMimeDatabase().mimeTypeForName(mimeTypeName);
        if (type.isValid()) {
            icon = QIcon::fromTheme(type.iconName());
            if (icon.isNull())
                icon = QIcon::fromTheme(type.genericIconName());
        }
    }
    // Drawn now, in the chosen theme: a theme icon would look itself up again in whatever theme
    // is current when it is painted.
    QIcon drawn;
    for (int size : { 16, 32, 48, 64, 96, 128 }) {
        if (!icon.isNull())
            drawn.addPixmap(icon.pixmap(size, size));
    }
    QIcon::setThemeName(previous);
    icon = drawn.isNull() ? symbolIcon(mimeTypeName) : drawn;
    cache.insert(mimeTypeName, icon);
    return icon;
}

QIcon icon(const QString &path, bool isDirectory)
{
    if (isDirectory)
        return iconForMimeType(QStringLiteral("inode/directory"));
    // By name alone: reading the file's head for every card would cost a read per entry. The
    // type of a name's extension is looked up once.
    static QHash<QString, QString> typeOfSuffix;
    const QString name = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(name).completeSuffix().toLower();
    auto found = typeOfSuffix.constFind(suffix);
    if (found == typeOfSuffix.constEnd() || suffix.isEmpty()) {
        const QString type
            = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
        if (suffix.isEmpty())
            return iconForMimeType(type);
        found = typeOfSuffix.insert(suffix, type);
    }
    return iconForMimeType(*found);
}

} // namespace FileIcons
