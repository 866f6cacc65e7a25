/*
 * Opens shared libraries at run time with dlopen and finds functions in them by name. A library or
 * module entry that cannot be had is logged under the caller's tag and comes back as null. load()
 * in the header joins the steps: open(), a Resolver filling the table, and close() again if a name
 * was missing.
 */
#include "platform/SharedLibrary.h"

#include "platform/Log.h"

#include <QByteArray>

#include <dlfcn.h>
#include <unistd.h>

namespace SharedLibrary {

void *Resolver::symbol(const char *name)
{
    void *found = dlsym(m_library, name);
    // Keeps the first missing name only, as the caller's own pointer: the text must live until
    // missing() has been read.
    if (!found && !m_missing)
        m_missing = name;
    return found;
}

void *open(const char *fileName, const char *tag)
{
    void *library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *error = dlerror();
        Log::warning(QString::fromLatin1(tag),
            QStringLiteral("无法加载 %1: %2")
                .arg(QLatin1String(fileName), QString::fromLocal8Bit(error ? error : "")));
    }
    return library;
}

void *openModule(const char *fileName, const char *tag)
{
    // The running program's folder, from the kernel's link to it.
    QByteArray program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), size_t(program.size()));
    QByteArray error;
    if (length > 0) {
        // readlink writes no terminating zero; its count alone marks the path's end.
        program.truncate(length);
        QByteArray folder = program.left(program.lastIndexOf('/'));
        // For /opt/app/bin/prog this tries /opt/app/bin, then /opt/app.
        for (int up = 0; up < 2 && !folder.isEmpty(); ++up) {
            const QByteArray path = folder + '/' + fileName;
            if (access(path.constData(), F_OK) == 0) {
                if (void *module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL))
                    return module;
                const char *reason = dlerror();
                error = reason ? QByteArray(reason) : path;
                // A file that is there but does not load ends the search, so its own reason is
                // logged and not the not-found text.
                break;
            }
            folder = folder.left(folder.lastIndexOf('/'));
        }
    }
    Log::warning(QString::fromLatin1(tag),
        QStringLiteral("无法加载 %1: %2")
            .arg(QLatin1String(fileName),
                error.isEmpty() ? QStringLiteral("程序旁没有这个文件")
                                : QString::fromLocal8Bit(error)));
    return nullptr;
}

const void *entry(void *module, const char *entryName, const char *tag)
{
    using Entry = const void *(*)();
    const auto function = reinterpret_cast<Entry>(dlsym(module, entryName));
    if (!function) {
        Log::warning(QString::fromLatin1(tag),
            QStringLiteral("模块缺少入口 %1").arg(QLatin1String(entryName)));
        return nullptr;
    }
    return function();
}

void close(void *library)
{
    // Function pointers taken from the library must not be called after this.
    dlclose(library);
}

void warnMissing(const char *fileName, const char *function, const char *tag)
{
    Log::warning(QString::fromLatin1(tag),
        QStringLiteral("%1 缺少所需的函数 %2")
            .arg(QLatin1String(fileName), QLatin1String(function)));
}

} // namespace SharedLibrary
