#include "platform/TildePath.h"

#include <optional>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace TildePath {
namespace {

// The home folder from the password database; getpwnam_r keeps it safe on any thread.
std::optional<QString> homeOf(const QByteArray &user)
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
    passwd entry {};
    passwd *found = nullptr;
    int result = 0;
    if (user.isEmpty())
        result = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    else
        result = getpwnam_r(user.constData(), &entry, buffer.data(), buffer.size(), &found);
    if (result != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_dir);
}

} // namespace

QString expand(const QString &path)
{
    if (!path.startsWith(QLatin1Char('~')))
        return path;
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : path.mid(slash);
    std::optional<QString> home;
    if (user.isEmpty()) {
        const QByteArray variable = qgetenv("HOME");
        home = variable.isEmpty() ? homeOf({}) : QString::fromLocal8Bit(variable);
    } else {
        home = homeOf(user.toLocal8Bit());
    }
    if (!home)
        return path;
    // "/" as the home folder would make "~/x" read "//x".
    QString base = *home;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base == QLatin1String("/") && !rest.isEmpty())
        return rest;
    return base + rest;
}

} // namespace TildePath
