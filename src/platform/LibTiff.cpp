#include "platform/LibTiff.h"

#include "platform/SharedLibrary.h"

#include <cstdio>
#include <cstring>

namespace LibTiff {

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libtiff.so.6", "LibTiff", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.clientOpen, "TIFFClientOpenExt");
            resolve(f.optionsAlloc, "TIFFOpenOptionsAlloc");
            resolve(f.optionsFree, "TIFFOpenOptionsFree");
            resolve(f.setErrorHandler, "TIFFOpenOptionsSetErrorHandlerExtR");
            resolve(f.setWarningHandler, "TIFFOpenOptionsSetWarningHandlerExtR");
            resolve(f.close, "TIFFClose");
            resolve(f.flush, "TIFFFlush");
            resolve(f.setField, "TIFFSetField");
            resolve(f.findField, "TIFFFindField");
            resolve(f.fieldDataType, "TIFFFieldDataType");
            resolve(f.fieldPassCount, "TIFFFieldPassCount");
            resolve(f.fieldWriteCount, "TIFFFieldWriteCount");
            resolve(f.fieldSetGetSize, "TIFFFieldSetGetSize");
            resolve(f.createExifDirectory, "TIFFCreateEXIFDirectory");
            resolve(f.createGpsDirectory, "TIFFCreateGPSDirectory");
            resolve(f.writeCustomDirectory, "TIFFWriteCustomDirectory");
            resolve(f.setDirectory, "TIFFSetDirectory");
            resolve(f.rewriteDirectory, "TIFFRewriteDirectory");
        });
    return loaded ? &*loaded : nullptr;
}

namespace {

MemoryFile &memoryOf(thandle_t handle)
{
    return *static_cast<MemoryFile *>(handle);
}

tmsize_t memoryRead(thandle_t handle, void *buffer, tmsize_t size)
{
    MemoryFile &file = memoryOf(handle);
    const qint64 available = std::max<qint64>(file.bytes().size() - file.position, 0);
    const qint64 count = std::min<qint64>(std::max<tmsize_t>(size, 0), available);
    if (count > 0)
        std::memcpy(buffer, file.bytes().constData() + file.position, size_t(count));
    file.position += count;
    return tmsize_t(count);
}

tmsize_t memoryWrite(thandle_t handle, void *buffer, tmsize_t size)
{
    MemoryFile &file = memoryOf(handle);
    if (size <= 0)
        return 0;
    const qint64 end = file.position + size;
    if (end > file.bytes().size())
        file.bytes().resize(qsizetype(end), '\0');
    std::memcpy(file.bytes().data() + file.position, buffer, size_t(size));
    file.position = end;
    return size;
}

toff_t memorySeek(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile &file = memoryOf(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = file.position;
    else if (whence == SEEK_END)
        base = file.bytes().size();
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return toff_t(-1);
    file.position = target;
    return toff_t(target);
}

int memoryClose(thandle_t)
{
    return 0;
}

toff_t memorySize(thandle_t handle)
{
    return toff_t(memoryOf(handle).bytes().size());
}

int memoryMap(thandle_t, void **, toff_t *)
{
    return 0;
}

void memoryUnmap(thandle_t, void *, toff_t) { }

int keepError(TIFF *, void *user, const char *module, const char *format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<MemoryFile *>(user)->noteError(
        QString::fromLatin1(module ? module : "") + QStringLiteral(": ") + QString::fromUtf8(text));
    return 1;
}

int dropWarning(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

} // namespace

MemoryFile::MemoryFile(const Functions &tiff, QByteArray &bytes, const char *mode)
    : m_tiff(tiff)
    , m_bytes(bytes)
{
    TIFFOpenOptions *options = tiff.optionsAlloc();
    if (!options) {
        m_error = QStringLiteral("no memory");
        return;
    }
    tiff.setErrorHandler(options, &keepError, this);
    tiff.setWarningHandler(options, &dropWarning, this);
    m_handle = tiff.clientOpen("memory", mode, this, &memoryRead, &memoryWrite, &memorySeek,
        &memoryClose, &memorySize, &memoryMap, &memoryUnmap, options);
    tiff.optionsFree(options);
}

MemoryFile::~MemoryFile()
{
    if (m_handle)
        m_tiff.close(m_handle);
}

bool MemoryFile::close()
{
    if (!m_handle)
        return false;
    const bool flushed = m_tiff.flush(m_handle) == 1;
    m_tiff.close(m_handle);
    m_handle = nullptr;
    return flushed && m_error.isEmpty();
}

void MemoryFile::noteError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

} // namespace LibTiff
