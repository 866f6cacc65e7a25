#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

// Unpacks a ZIP archive from an untrusted source into a folder with libzip (loaded on first use).
// Every entry name is checked before anything is written: an absolute name, one with a ".."
// component or a link either fails the archive or is skipped, as the caller asks. Each folder an
// entry is written into is checked again by its canonical path, so nothing lands outside the
// target. The entry count is bounded before the first write and the inflated bytes while they are
// written (an archive's headers can lie). Each unpack writes into a folder of its own,
// "<target>.partial-XXXXXX", renamed to the target only when complete: a target that exists was
// written in full. Two unpacks into one target at once (two processes opening one book) both
// succeed with the folder of the one that finished first. An interrupted unpack leaves its
// partial folder, which an unpack an hour later removes. Plain functions, safe on any thread.
namespace SafeUnpack {

struct Limits
{
    qint64 maxEntries = 10000;
    qint64 maxBytes = qint64(1) << 30; // uncompressed, counted while inflating
};

enum class UnsafeEntries {
    failArchive, // the first unsafe name fails the whole archive before anything is written
    skip, // unsafe entries are left out (and logged) and the rest is unpacked
};

struct Failure
{
    int code = 0; // libzip's or the file's error code, 1 for a refused archive
    QString message; // "解压失败: ..." with the reason
};

struct Options
{
    Limits limits;
    UnsafeEntries unsafeEntries = UnsafeEntries::failArchive;
    QString logComponent = QStringLiteral("Unpack"); // the tag of the skipped-entry log lines
    // Asked to stop, the unpack ends between two reads with the failure cancelledCode and leaves
    // nothing behind.
    std::stop_token stop;
};
inline constexpr int cancelledCode = -2;

// Unpacks archivePath into targetFolder, which must not exist or be empty (an empty folder is
// replaced). Nothing on success; skipped receives the names of skipped unsafe entries.
std::optional<Failure> unpack(const QString &archivePath, const QString &targetFolder,
    const Options &options = {}, QStringList *skipped = nullptr);

// True when the entry name is relative and has no "..", so it lands below the target folder.
bool isSafeEntryName(const QString &name);

// True when path, resolved through links, lies strictly inside folder (also resolved).
bool isInsideFolder(const QString &path, const QString &folder);

// How the folders begin that unpacks into target write before they are complete.
QString partialFolderPrefix(const QString &targetFolder);

} // namespace SafeUnpack
