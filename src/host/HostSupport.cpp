/*
 * Keeps one process-wide record of paths and arguments, and wraps the system calls for files,
 * clocks and random ids. initHostContext fills the record from the home directory and hostContext
 * hands out a reference to it, so a caller that comes before the set-up sees empty paths. The two
 * file writers share writeAll and remove what they began when a step fails: one renames a finished
 * temporary file into place, the other claims a new name exclusively.
 */
#include "host/HostSupport.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HostContext g_context;

// An empty HOME counts as unset. The user's passwd entry comes next, and "/" when that is missing
// too.
std::string homeDirectory()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

bool writeAll(int fd, std::string_view bytes)
{
    // write may take fewer bytes than offered, so the rest is offered again; a call interrupted by
    // a signal is simply repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string formatTime(const char *pattern, bool utc)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    if (utc)
        gmtime_r(&now, &parts);
    else
        localtime_r(&now, &parts);
    char buffer[64];
    // strftime returns 0 when the result does not fit. The two patterns used here need 20 and 15
    // characters of the 64.
    const size_t length = std::strftime(buffer, sizeof buffer, pattern, &parts);
    return std::string(buffer, length);
}

} // namespace

void initHostContext(int argc, char **argv)
{
    g_context.homeDir = homeDirectory();
    g_context.keloDir = joinPath(g_context.homeDir, "Kelo");
    g_context.oldLumtraDir = joinPath(g_context.homeDir, "Lumtra");
    g_context.attachmentsDir = joinPath(g_context.keloDir, "attachments");
    g_context.databasePath = joinPath(g_context.keloDir, "kelo.sqlite");
    g_context.args.assign(argv, argv + argc);
}

const HostContext &hostContext()
{
    return g_context;
}

std::string joinPath(const std::string &folder, std::string_view component)
{
    std::string path = folder;
    // Exactly one slash ends up between the parts: "/a//" and "b" give "/a/b", while a lone "/" is
    // kept and gives "/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path != "/")
        path += '/';
    path += component;
    return path;
}

bool pathExists(const std::string &path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string isoTimestampUtc()
{
    return formatTime("%Y-%m-%dT%H:%M:%SZ", true);
}

std::string localTimestamp()
{
    return formatTime("%Y%m%d_%H%M%S", false);
}

std::string newUuid()
{
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char &byte : bytes)
            byte = static_cast<unsigned char>(device());
    }
    // The low four bits stay random, so 0xAB becomes 0x4B; in byte 8 the low six stay, so 0xFF
    // becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

bool writeFileAtomically(const std::string &path, std::string_view bytes)
{
    // The temporary file lies in the same folder because rename cannot cross file systems.
    // mkostemp fills in the X's in place.
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file readable by its owner only; the mode is widened before the file
    // appears under its final name.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

CreateResult createNewFile(const std::string &path, std::string_view bytes, std::string &error)
{
    // O_EXCL makes the test for an existing name and the creation one step, so two writers cannot
    // both get the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return errno == EEXIST ? CreateResult::NameTaken : CreateResult::Failed;
    }
    const bool written = writeAll(fd, bytes);
    // Saved now because close may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeError);
        ::unlink(path.c_str());
        return CreateResult::Failed;
    }
    return CreateResult::Created;
}
