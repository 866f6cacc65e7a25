#include "features/launcher/views/AppIconCache.h"

#include "core/Theme.h"
#include "platform/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace {

// The sources in the order of AppIconCache::Source.
constexpr const char *sourceNames[] = { "file", "theme", "pixmaps", "fallback" };

const QString fallbackThemeIcon = QStringLiteral("application-x-executable");

QString pixmapsFile(const QString &name)
{
    for (const char *suffix : { ".png", ".svg", ".xpm" }) {
        const QString file = QStringLiteral("/usr/share/pixmaps/") + name + QLatin1String(suffix);
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

} // namespace

AppIconCache &AppIconCache::shared()
{
    static AppIconCache cache;
    return cache;
}

AppIconCache::Source AppIconCache::resolve(const QString &iconName, QString *file)
{
    if (QDir::isAbsolutePath(iconName) && QFileInfo(iconName).isFile()) {
        if (file)
            *file = iconName;
        return Source::file;
    }
    if (!iconName.isEmpty() && !QDir::isAbsolutePath(iconName)) {
        if (QIcon::hasThemeIcon(iconName))
            return Source::theme;
        const QString found = pixmapsFile(iconName);
        if (!found.isEmpty()) {
            if (file)
                *file = found;
            return Source::pixmaps;
        }
    }
    return Source::fallback;
}

QString AppIconCache::sourceName(Source source)
{
    return QString::fromLatin1(sourceNames[int(source)]);
}

QPixmap AppIconCache::icon(const QString &entryPath, const QString &iconName, int size, qreal dpr)
{
    const QString key = QStringLiteral("%1_%2x%2@%3").arg(entryPath).arg(size).arg(dpr);
    if (const QPixmap *cached = m_cache.object(key))
        return *cached;
    QString file;
    QIcon icon;
    switch (resolve(iconName, &file)) {
    case Source::file:
    case Source::pixmaps:
        icon = QIcon(file);
        break;
    case Source::theme:
        icon = QIcon::fromTheme(iconName);
        break;
    case Source::fallback:
        icon = QIcon::fromTheme(fallbackThemeIcon);
        break;
    }
    QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size), dpr);
    if (pixmap.isNull())
        pixmap = Symbols::pixmap(
            QStringLiteral("app.dashed"), size, Theme::textSecondary(), QFont::Normal, dpr);
    m_cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}
