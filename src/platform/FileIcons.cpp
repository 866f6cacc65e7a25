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
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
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

} // namespace

namespace FileIcons {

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
        const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
        if (suffix.isEmpty())
            return iconForMimeType(type);
        found = typeOfSuffix.insert(suffix, type);
    }
    return iconForMimeType(*found);
}

} // namespace FileIcons
