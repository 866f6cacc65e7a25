#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One parsed EPUB book and its parts: plain values, copied freely, referring to files by their
// absolute paths inside the unpacked book.

// One content document of the reading order.
struct EpubChapter
{
    QString id; // the manifest item id
    QString title;
    QString href; // percent-decoded, relative to the package document's folder
    QString filePath; // absolute and clean
    int orderIndex = 0; // position in the book's chapters

    bool operator==(const EpubChapter &) const = default;
};

size_t qHash(const EpubChapter &chapter, size_t seed = 0);

// One entry of the table of contents.
struct EpubTocItem
{
    QString id; // "nav3_…", "ncx_…" read from the book, "synth_…" made from chapters
    QString title; // never empty
    QString href; // as written, fragment included
    std::optional<QString> targetFilePath; // absent when the link has no file part
    std::optional<QString> anchor; // after the first "#", absent when none or empty
    QList<EpubTocItem> children;
    int level = 0;

    bool operator==(const EpubTocItem &) const = default;
};

size_t qHash(const EpubTocItem &item, size_t seed = 0);

struct EpubBookModel
{
    QString id; // the EPUB file's path
    QString title; // the package title, else the file name without its extension
    QString author;
    QString publisher;
    QString language;
    QString description;
    QString version; // "2.0" when the package names none
    std::optional<QString> coverImagePath;
    QString baseDirectoryPath; // the unpack folder
    QString opfDirectoryPath; // the package document's folder
    QList<EpubChapter> chapters; // the reading order
    QList<EpubTocItem> tocItems; // top level first
    bool isDrmProtected = false;
};
