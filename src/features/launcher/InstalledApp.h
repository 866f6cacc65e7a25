#pragma once

#include "core/text/PinyinKeys.h"

#include <QString>
#include <QStringList>

#include <optional>

// One installed application: a listed desktop entry. Equal, and hashed, by id alone.
struct InstalledApp
{
    QString id; // the desktop-file id, "chromium.desktop"
    QString name; // Name[zh_CN], Name[zh], else Name
    std::optional<QString> bundleIdentifier; // the id without ".desktop"
    QString url; // the entry file's file URL
    QString path; // the entry file
    bool isSystemApp = false; // under /usr/share/
    QString iconName; // the entry's Icon: a theme name or an absolute file
    QStringList keywords; // the entry's Keywords (Chinese ones first), searched too
    PinyinKeys pinyin; // of the name, for the search; made once per scan
    bool isFavorite = false;
    int sortOrder = 0; // the place among the favourites, else notFavoriteOrder

    static constexpr int notFavoriteOrder = 9999;

    bool operator==(const InstalledApp &other) const { return id == other.id; }
};

inline size_t qHash(const InstalledApp &app, size_t seed = 0)
{
    return qHash(app.id, seed);
}
