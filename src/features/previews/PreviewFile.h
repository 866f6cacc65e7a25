#pragma once

#include <QDateTime>
#include <QString>

// One file (or folder) a preview shows. Two are equal when their id, modification date and size
// are: the same file changed on disk is another one.
struct PreviewFile
{
    QString id; // the cleaned absolute path
    // Keeps the bytes of a name that is no valid UTF-8 (RegularFile::decodeName): readers open it
    // through RegularFile, views show it through RegularFile::displayText.
    QString path;
    QString name; // with its extension, as shown (U+FFFD for bytes that are no UTF-8)
    QString fileExtension; // as written in the name, any letter case
    bool isDirectory = false;
    qint64 fileSize = 0;
    QDateTime modificationDate;

    // The file at path as it is now (a path that names nothing gives size 0, no date).
    static PreviewFile atPath(const QString &path);

    QString formattedSize() const;
    QString formattedDate() const;

    bool operator==(const PreviewFile &other) const
    {
        return id == other.id && modificationDate == other.modificationDate
            && fileSize == other.fileSize;
    }
};
