#pragma once

#include "features/memos/KeloMemo.h"
#include "features/memos/MemoRepository.h"

#include "core/DatabaseManager.h"
#include "platform/Uuid.h"

#include "support/StoredRows.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

// Shared set-up of the memos tests: an empty memos table and attachments folder, memos with
// chosen fields and raw rows (writes that fail: TestSupport::failWrites).
namespace MemoTest {

using StoredRows::sql;

// Runs sql with the sqlite3 command-line tool on the application's database, as another program
// would (its own connection and process); the tool's output, or nothing when it failed.
inline std::optional<QString> otherProgram(const QString &sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
        { QStringLiteral("-cmd"), QStringLiteral(".timeout 3000"),
            DatabaseManager::shared().databaseURL(), sql });
    if (!sqlite.waitForFinished(30000) || sqlite.exitStatus() != QProcess::NormalExit
        || sqlite.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

inline QString attachments()
{
    return DatabaseManager::shared().attachmentsDirectory();
}

inline void reset()
{
    TestSupport::allowWrites("memos");
    StoredRows::clear("memos");
    QDir folder(attachments());
    folder.removeRecursively();
    QDir().mkpath(attachments());
}

inline KeloMemo memo(const QString &content, const QStringList &tags = {},
    const QStringList &images = {}, bool pinned = false, double ageSeconds = 0)
{
    KeloMemo m;
    m.id = Uuid::upperCase();
    m.content = content;
    m.tags = tags;
    m.images = images;
    m.isPinned = pinned;
    m.createdAt = Date::now().addingSeconds(-ageSeconds);
    m.updatedAt = m.createdAt;
    return m;
}

inline KeloMemo stored(const QString &content, const QStringList &tags = {},
    const QStringList &images = {}, bool pinned = false, double ageSeconds = 0)
{
    KeloMemo m = memo(content, tags, images, pinned, ageSeconds);
    MemoRepository::shared().insertMemo(m);
    return m;
}

inline QString writeImage(const QString &path, QSize size = QSize(40, 30),
    QColor color = QColor(0x33, 0x99, 0xcc), const char *format = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, format);
    return path;
}

// A small PNG picture under that name in the attachments folder, whatever its extension.
inline QString attachment(const QString &name)
{
    return writeImage(
        attachments() + QLatin1Char('/') + name, QSize(40, 30), QColor(0x33, 0x99, 0xcc), "PNG");
}

} // namespace MemoTest
