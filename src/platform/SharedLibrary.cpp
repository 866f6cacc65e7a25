#include "platform/SharedLibrary.h"

#include "platform/Log.h"

#include <dlfcn.h>

namespace SharedLibrary {

void *Resolver::symbol(const char *name)
{
    void *found = dlsym(m_library, name);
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

void close(void *library)
{
    dlclose(library);
}

void warnMissing(const char *fileName, const char *function, const char *tag)
{
    Log::warning(QString::fromLatin1(tag),
        QStringLiteral("%1 缺少所需的函数 %2")
            .arg(QLatin1String(fileName), QLatin1String(function)));
}

} // namespace SharedLibrary
