// The safe unpacker on any archive: the input read as the ZIP itself, or as entries (NUL-separated
// names and contents; a name ending in "@" is written as a link) put into one. Whatever the
// archive holds, nothing is written outside the target folder, the partial folder never stays
// next to a finished target, and a refused archive leaves no target.
#include "core/archive/SafeUnpack.h"

#include "FuzzSupport.h"
#include "features/extension/ZipBuilder.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace FuzzSupport;

namespace {

std::vector<ZipEntry> entriesOf(const QByteArray &input)
{
    const QList<QByteArray> pieces = parts(input.mid(1));
    std::vector<ZipEntry> entries;
    for (qsizetype i = 0; i + 1 < pieces.size() && entries.size() < 64; i += 2) {
        ZipEntry entry { pieces[i], pieces[i + 1] };
        if (entry.name.endsWith('@')) {
            entry.name.chop(1);
            entry.mode = 0120777;
        }
        entries.push_back(entry);
    }
    return entries;
}

// Every path under root, links not followed.
QStringList everything(const QString &root)
{
    QStringList paths;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths.append(walk.next());
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    const QString archive = scratch().filePath(QStringLiteral("archive.zip"));
    if (!input.isEmpty() && input[0] == 'E') {
        if (!writeZip(archive, entriesOf(input)))
            return 0;
    } else {
        writeFile(QStringLiteral("archive.zip"), input);
    }
    const QString sandbox = scratch().filePath(QStringLiteral("sandbox"));
    QDir(sandbox).removeRecursively();
    QDir().mkpath(sandbox);
    const QString target = sandbox + QStringLiteral("/out");
    for (const auto mode :
        { SafeUnpack::UnsafeEntries::failArchive, SafeUnpack::UnsafeEntries::skip }) {
        QDir(target).removeRecursively();
        SafeUnpack::Options options;
        options.unsafeEntries = mode;
        options.limits.maxBytes = 1 << 20;
        const auto failed = SafeUnpack::unpack(archive, target, options);
        // Nothing outside the target, no partial folder left beside it.
        const QString partial = SafeUnpack::partialFolderPrefix(target);
        for (const QString &path : everything(sandbox)) {
            require(path == target || path.startsWith(target + QLatin1Char('/')));
            require(!path.startsWith(partial));
        }
        if (failed)
            require(!QFileInfo::exists(target));
    }
    QDir(sandbox).removeRecursively();
    return 0;
}
