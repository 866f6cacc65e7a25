#include "features/previews/PreviewFile.h"

#include "core/FileEntryText.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>

PreviewFile PreviewFile::atPath(const QString &path)
{
    // Names only from the text (a name that is no UTF-8 is not reached by QFileInfo); what is on
    // disk from stat.
    const QFileInfo info(path);
    const RegularFile::Status status = RegularFile::status(path);
    PreviewFile file;
    file.id = QDir::cleanPath(info.absoluteFilePath());
    file.path = file.id;
    file.name = RegularFile::displayText(info.fileName());
    file.fileExtension = info.suffix();
    file.isDirectory = status.isDirectory;
    file.fileSize = status.size;
    file.modificationDate = status.modified;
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
