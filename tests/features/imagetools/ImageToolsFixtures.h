#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// Small pictures for the image tools' tests, made with Qt or ImageMagick, and the real tools
// that read what the service wrote.
namespace ImageToolsFixtures {

// A width × height image in one colour, with a marked top-left pixel.
inline QImage picture(int width, int height, QColor color = QColor(40, 120, 200))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.setPixelColor(0, 0, Qt::red);
    return image;
}

inline bool save(const QImage &image, const QString &path, const char *format = nullptr)
{
    return image.save(path, format);
}

// Runs a tool to its end; its standard output, or nothing when it fails.
inline std::optional<QByteArray> run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// ImageMagick's convert with the arguments.
inline bool magick(const QStringList &args)
{
    return run(QStringLiteral("convert"), args).has_value();
}

// A JPEG of the image whose EXIF orientation says how to show it (6: turned a quarter
// clockwise), as cameras write it.
inline QByteArray orientedJpeg(const QImage &image, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 95);
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112), a SHORT.
    QByteArray exif = QByteArray("Exif\0\0", 6) + QByteArray("MM\0\x2A\0\0\0\x08", 8)
        + QByteArray("\0\x01\x01\x12\0\x03\0\0\0\x01\0", 11) + char(orientation)
        + QByteArray(6, '\0');
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF));
    segment.append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A 48-megapixel phone photo (8064 × 6048 JPEG): more pixels than QImageReader's 128 MB allow.
inline bool bigPhoto(const QString &path)
{
    QImage image(8064, 6048, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    image.setPixelColor(0, 0, Qt::red);
    return image.save(path, "JPG", 80);
}

inline QByteArray head(const QString &path, int bytes = 16)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(bytes);
}

} // namespace ImageToolsFixtures
