// File names of any bytes (Latin-1, GBK, broken UTF-8): the path made of them keeps every byte
// through RegularFile's decodeName and encodeName and through a file URL, the name shown holds no
// kept byte, and a file of that name opens through RegularFile with its own content.
#include "platform/RegularFile.h"

#include "FuzzSupport.h"

#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray name = bytes(data, size).left(200);
    name.replace('/', '_');
    name.replace('\0', '_');
    const QString decoded = RegularFile::decodeName(name);
    require(RegularFile::encodeName(decoded) == name);
    const QString shown = RegularFile::displayText(decoded);
    for (const QChar unit : shown)
        require(unit.unicode() < 0xDC80 || unit.unicode() > 0xDCFF);

    if (name.isEmpty() || name == "." || name == "..")
        return 0;
    const QByteArray native = QFile::encodeName(scratch().path()) + '/' + name;
    const QString path = RegularFile::decodeName(native);
    require(RegularFile::localPath(RegularFile::fileUrl(path)) == path);
    const int descriptor
        = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return 0; // a name too long for the file system
    require(::write(descriptor, name.constData(), size_t(name.size())) == name.size());
    ::close(descriptor);
    const RegularFile::Opened opened = RegularFile::open(path);
    require(opened.file && opened.file->readAll() == name);
    require(RegularFile::status(path).size == name.size());
    ::unlink(native.constData());
    return 0;
}
