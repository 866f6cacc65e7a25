#include "features/previews/PreviewFile.h"

#include "core/FileEntryText.h"

#include <QDir>
#include <QFileInfo>

PreviewFile PreviewFile::atPath(const QString &path)
{
    const QFileInfo info(path);
    PreviewFile file;
    file.id = QDir::cleanPath(info.absoluteFilePath());
    file.path = file.id;
    file.name = info.fileName();
    file.fileExtension = info.suffix();
    file.isDirectory = info.isDir();
    file.fileSize = info.isFile() ? info.size() : 0;
    file.modificationDate = info.exists() ? info.lastModified() : QDateTime();
    return file;
}

QString PreviewFile::formattedSize() const
{
    return FileEntryText::sizeText(fileSize, isDirectory);
}

QString PreviewFile::formattedDate() const
{
    return FileEntryText::dateText(modificationDate);
}
