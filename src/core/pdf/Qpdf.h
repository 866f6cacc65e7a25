#pragma once

// qpdf's headers as the program uses them: with the standard smart pointers only, without its
// old pointer type (whose headers warn otherwise).
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace Qpdf {

// The largest file read into memory whole before qpdf parses it.
inline constexpr qint64 kMostBytesInMemory = qint64(64) << 20;

// Reads the PDF file at path (a regular file only, platform/RegularFile) into pdf; name is what
// qpdf calls the file. qpdf reads a file in many small pieces,
// each one a system call through a stream: a file of up to mostInMemory bytes is read with one
// call and parsed in memory (the document holds the bytes), a larger one through a stream. False
// when the file cannot be opened; qpdf's exceptions pass through.
inline bool process(QPDF &pdf, const QString &path, const QByteArray &name,
    qint64 mostInMemory = kMostBytesInMemory)
{
    const RegularFile::Opened file = RegularFile::open(path);
    if (!file.file)
        return false;
    const qint64 size = file.file->size();
    if (size > 0 && size <= mostInMemory) {
        auto bytes = std::make_unique<Buffer>(size_t(size));
        if (file.file->read(reinterpret_cast<char *>(bytes->getBuffer()), size) == size) {
            pdf.processInputSource(
                std::make_shared<BufferInputSource>(name.toStdString(), bytes.release(), true));
            return true;
        }
    }
    std::FILE *stream = RegularFile::stream(*file.file);
    if (!stream)
        return false;
    pdf.processFile(name.constData(), stream, true);
    return true;
}

} // namespace Qpdf
