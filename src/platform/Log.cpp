/*
 * Builds each log entry's prefix and writes the entry as one UTF-8 line to standard output, or to
 * standard error after useStandardError(). The overloads with a component add its tag and pass on
 * to the plain ones, and every entry ends in write().
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Log {
namespace {

std::atomic<bool> g_standardError = false;

void write(const QString &text)
{
    static std::mutex mutex;
    const QByteArray bytes = text.toUtf8();
    // Keeps the text and newline of one entry together when several threads log at once.
    std::lock_guard lock(mutex);
    FILE *stream = g_standardError ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

QString tagged(const QString &component, const QString &message)
{
    return QStringLiteral("[%1] %2").arg(component, message);
}

} // namespace

void failure(const QString &message)
{
    write(QStringLiteral("❌ ") + message);
}
void failure(const QString &component, const QString &message)
{
    failure(tagged(component, message));
}
void warning(const QString &message)
{
    write(QStringLiteral("⚠️ ") + message);
}
void warning(const QString &component, const QString &message)
{
    warning(tagged(component, message));
}
void line(const QString &text)
{
    write(text);
}
void useStandardError()
{
    g_standardError = true;
}

} // namespace Log
