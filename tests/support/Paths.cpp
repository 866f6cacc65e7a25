#include "support/Paths.h"

namespace TestSupport {

QString sourcePath(const QString &relative)
{
    return QStringLiteral(KELO_SOURCE_DIR "/") + relative;
}

QString buildPath(const QString &relative)
{
    return QStringLiteral(KELO_BINARY_DIR "/") + relative;
}

QString fixturePath(const QString &relative)
{
    return sourcePath(QStringLiteral("tests/fixtures/") + relative);
}

} // namespace TestSupport
