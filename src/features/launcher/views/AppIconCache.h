#pragma once

#include <QCache>
#include <QPixmap>
#include <QString>

// The icons of desktop entries for the launcher's tiles, kept in memory (at most 300, keyed
// "path_64x64"). An absolute Icon is read as a file; a name is looked up in the icon theme (and
// hicolor), then in /usr/share/pixmaps; else the theme's generic program icon, else a symbol.
class AppIconCache final
{
public:
    static AppIconCache &shared();

    enum class Source { file, theme, pixmaps, fallback };

    QPixmap icon(const QString &entryPath, const QString &iconName, int size, qreal dpr = 1);
    // Where an icon of that name comes from and its file (empty for a theme or the fallback).
    static Source resolve(const QString &iconName, QString *file = nullptr);
    static QString sourceName(Source source);

private:
    QCache<QString, QPixmap> m_cache { 300 };
};
