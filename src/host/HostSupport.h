#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The process-wide values of kelo_host and the small file, clock and id helpers its parts share.
// Computed once at start and never changed.
struct HostContext
{
    std::string homeDir;
    std::string keloDir; // ~/Kelo, the data folder shared with the application
    std::string oldLumtraDir; // ~/Lumtra, the earlier data folder
    std::string attachmentsDir; // ~/Kelo/attachments
    std::string databasePath; // ~/Kelo/kelo.sqlite
    std::vector<std::string> args;
};

void initHostContext(int argc, char **argv);
const HostContext &hostContext();

std::string joinPath(const std::string &folder, std::string_view component);
bool pathExists(const std::string &path);

// Seconds since 1970 with fraction, and the two text forms of "now" the host writes.
double nowSeconds();
std::string isoTimestampUtc(); // 2025-01-31T08:15:42Z
std::string localTimestamp(); // 20250131_081542, local time
std::string newUuid(); // random, 36 characters, upper-case hex with hyphens

// Replaces path whole: the bytes go to a temporary file beside it, which is then renamed over
// it, so a reader never sees half a file. False when any step failed (nothing is left behind).
bool writeFileAtomically(const std::string &path, std::string_view bytes);

// Creates folder/name exclusively (never replacing a file) and writes bytes into it. On failure
// nothing is left behind and error holds the system's description.
enum class CreateResult { Created, NameTaken, Failed };
CreateResult createNewFile(const std::string &path, std::string_view bytes, std::string &error);
