#pragma once

#include <tiffio.h>

#include <QByteArray>
#include <QString>

// libtiff, loaded the first time a converted TIFF keeps its source's EXIF (see
// platform/SharedLibrary): Qt's TIFF plugin writes the pixels and the colour profile, and the
// program adds the EXIF and GPS directories to what it wrote. Calls go through the table.
namespace LibTiff {

struct Functions
{
    decltype(&::TIFFClientOpenExt) clientOpen;
    decltype(&::TIFFOpenOptionsAlloc) optionsAlloc;
    decltype(&::TIFFOpenOptionsFree) optionsFree;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) setErrorHandler;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) setWarningHandler;
    decltype(&::TIFFClose) close;
    decltype(&::TIFFFlush) flush;
    decltype(&::TIFFSetField) setField;
    decltype(&::TIFFFindField) findField;
    decltype(&::TIFFFieldDataType) fieldDataType;
    decltype(&::TIFFFieldPassCount) fieldPassCount;
    decltype(&::TIFFFieldWriteCount) fieldWriteCount;
    decltype(&::TIFFFieldSetGetSize) fieldSetGetSize;
    decltype(&::TIFFCreateEXIFDirectory) createExifDirectory;
    decltype(&::TIFFCreateGPSDirectory) createGpsDirectory;
    decltype(&::TIFFWriteCustomDirectory) writeCustomDirectory;
    decltype(&::TIFFSetDirectory) setDirectory;
    decltype(&::TIFFRewriteDirectory) rewriteDirectory;
};

// The functions, or null when the library or one of them cannot be loaded. Any thread.
const Functions *functions();

// A TIFF held in memory and opened with libtiff ("r" or "r+"): read and written in place, the
// bytes growing as libtiff writes past their end. libtiff's warnings are dropped and its errors
// kept here, never printed.
class MemoryFile
{
public:
    MemoryFile(const Functions &tiff, QByteArray &bytes, const char *mode);
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    // Null when the bytes are no TIFF libtiff can open.
    TIFF *handle() const { return m_handle; }
    // Writes what is pending and closes; false when that or anything before it failed.
    bool close();
    // The first error libtiff reported; empty when none.
    QString error() const { return m_error; }

    // The stream behind the handle (libtiff's callbacks).
    QByteArray &bytes() { return m_bytes; }
    qint64 position = 0;
    void noteError(const QString &message);

private:
    const Functions &m_tiff;
    QByteArray &m_bytes;
    TIFF *m_handle = nullptr;
    QString m_error;
};

} // namespace LibTiff
