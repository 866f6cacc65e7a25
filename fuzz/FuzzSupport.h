#pragma once

// What the harnesses share: a scratch folder of the process for the readers that take a path,
// and the input cut into parts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzSupport {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of this process, removed when it ends.
inline const QTemporaryDir &scratch()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kelo-fuzz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    return folder;
}

inline QString writeFile(const QString &name, const QByteArray &content)
{
    const QString path = scratch().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(content);
    return path;
}

// The input cut at each NUL byte (a fuzzer finds the separator quickly).
inline QList<QByteArray> parts(const QByteArray &input)
{
    return input.split('\0');
}

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace FuzzSupport
