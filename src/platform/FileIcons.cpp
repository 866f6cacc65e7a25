#include "platform/FileIcons.h"

#include "platform/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>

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

// The pixmaps folders of the desktop's data folders (/usr/share/pixmaps by default).
QStringList pixmapsFolders()
{
    QStringList folders;
    for (const QString &data :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir::cleanPath(data + QStringLiteral("/pixmaps"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString pixmapsFile(const QString &name)
{
    for (const QString &folder : pixmapsFolders()) {
        for (const char *suffix : { ".png", ".svg", ".xpm" }) {
            const QString file = folder + QLatin1Char('/') + name + QLatin1String(suffix);
            if (QFileInfo::exists(file))
                return file;
        }
    }
    return {};
}

// The pixmaps that name in fixed sizes, as some packages install beside (or in place of) the
// plain name: NAME_48x48.xpm, NAME_32x32.png. The largest, or none.
QString sizedPixmapsFile(const QString &name)
{
    QString best;
    int bestSide = 0;
    for (const QString &folder : pixmapsFolders()) {
        const QStringList files = QDir(folder).entryList(
            { name + QStringLiteral("_*x*.png"), name + QStringLiteral("_*x*.xpm") }, QDir::Files);
        for (const QString &file : files) {
            const QStringView size = QStringView(file).mid(name.size() + 1).chopped(4);
            const qsizetype x = size.indexOf(QLatin1Char('x'));
            bool wideOk = false;
            bool highOk = false;
            const int wide = size.left(x).toInt(&wideOk);
            const int high = size.mid(x + 1).toInt(&highOk);
            if (x > 0 && wideOk && highOk && wide == high && wide > bestSide) {
                bestSide = wide;
                best = folder + QLatin1Char('/') + file;
            }
        }
    }
    return best;
}

// Whether a picture shows (almost) nothing: a drawing the SVG renderer could not lay out comes
// out transparent but for a few stray pixels.
bool isBlank(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const qint64 enough = std::max<qint64>(3, qint64(image.width()) * image.height() / 200);
    qint64 seen = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 16 && ++seen >= enough)
                return false;
        }
    }
    return true;
}

// Warnings printed while an icon is drawn on this thread (QtSvg warns of the text and values of
// a drawing it cannot show, such as a font size it computes below zero): kept from the log, and
// counted, so that such a drawing is taken as none.
class DrawingWarnings
{
public:
    DrawingWarnings()
    {
        s_active = this;
        s_thread = QThread::currentThread();
        s_previous = qInstallMessageHandler(&DrawingWarnings::handle);
    }
    ~DrawingWarnings()
    {
        qInstallMessageHandler(s_previous);
        s_active = nullptr;
    }
    DrawingWarnings(const DrawingWarnings &) = delete;
    DrawingWarnings &operator=(const DrawingWarnings &) = delete;

    int count() const { return m_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_active && type == QtWarningMsg && QThread::currentThread() == s_thread) {
            ++s_active->m_count;
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    inline static DrawingWarnings *s_active = nullptr;
    inline static QThread *s_thread = nullptr;
    inline static QtMessageHandler s_previous = nullptr;
    int m_count = 0;
};

// The icon drawn at that size, or a null pixmap when it draws nothing or only with warnings.
QPixmap drawnCleanly(const QIcon &icon, int size, qreal devicePixelRatio)
{
    QPixmap pixmap;
    {
        const DrawingWarnings warnings;
        pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
        if (warnings.count() > 0)
            return {};
    }
    if (pixmap.isNull() || isBlank(pixmap))
        return {};
    return pixmap;
}

// The theme icon of that name drawn in the chosen theme (hicolor behind it), or a null pixmap.
// When the picture for the size cannot be drawn (a scalable drawing QtSvg cannot show), one of
// the theme's pictures in a fixed size is taken, the nearest at or above the size first.
QPixmap themePixmap(const QString &name, int size, qreal devicePixelRatio)
{
    const QString previous = QIcon::themeName();
    QIcon::setThemeName(FileIcons::themeName());
    QPixmap pixmap;
    if (QIcon::hasThemeIcon(name)) {
        const QIcon icon = QIcon::fromTheme(name);
        pixmap = drawnCleanly(icon, size, devicePixelRatio);
        if (pixmap.isNull()) {
            QList<QSize> sizes = icon.availableSizes();
            const int wanted = qRound(size * devicePixelRatio);
            std::sort(sizes.begin(), sizes.end(), [wanted](QSize a, QSize b) {
                const bool aFits = a.width() >= wanted;
                const bool bFits = b.width() >= wanted;
                if (aFits != bFits)
                    return aFits;
                return aFits ? a.width() < b.width() : a.width() > b.width();
            });
            for (const QSize &side : std::as_const(sizes)) {
                if (side.width() == size)
                    continue;
                pixmap = drawnCleanly(icon, side.width(), 1);
                if (!pixmap.isNull())
                    break;
            }
        }
    }
    QIcon::setThemeName(previous);
    return pixmap;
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

namespace {

// The pictures of pixmaps in fixed sizes, for a name whose theme or plain pixmaps picture cannot
// be drawn.
bool drawSizedPixmaps(const QString &iconName, int size, qreal devicePixelRatio, EntryIcon &icon)
{
    if (iconName.isEmpty() || QDir::isAbsolutePath(iconName) || iconName.contains(QLatin1Char('/')))
        return false;
    const QString sized = sizedPixmapsFile(iconName);
    if (sized.isEmpty())
        return false;
    const QPixmap pixmap = drawnCleanly(QIcon(sized), size, devicePixelRatio);
    if (pixmap.isNull())
        return false;
    icon.source = EntryIconSource::pixmaps;
    icon.file = sized;
    icon.pixmap = pixmap;
    return true;
}

} // namespace

EntryIcon desktopEntryIcon(const QString &iconName, int size, qreal devicePixelRatio)
{
    EntryIcon icon;
    icon.source = resolveDesktopEntryIcon(iconName, &icon.file);
    const QSize side(size, size);
    switch (icon.source) {
    case EntryIconSource::file:
    case EntryIconSource::pixmaps:
        icon.pixmap = drawnCleanly(QIcon(icon.file), size, devicePixelRatio);
        break;
    case EntryIconSource::theme:
        icon.pixmap = themePixmap(iconName, size, devicePixelRatio);
        break;
    case EntryIconSource::fallback:
        break;
    }
    if (icon.pixmap.isNull() && icon.source != EntryIconSource::file)
        drawSizedPixmaps(iconName, size, devicePixelRatio, icon);
    if (icon.pixmap.isNull()) {
        // An unreadable file, or a theme entry without a usable image (a drawing the SVG
        // renderer cannot show, with warnings or almost nothing drawn), counts as no icon.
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
