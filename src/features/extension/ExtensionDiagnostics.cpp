/*
 * Writes a recognisable memo straight into the memos table and picks the command that opens a
 * browser's extensions page. Both functions work on what they are passed, the database handle or
 * the existence test, and keep no state.
 */
#include "features/extension/ExtensionDiagnostics.h"

#include "core/SqlStatement.h"

#include <sqlite3.h>

namespace ExtensionDiagnostics {

TestClipResult insertTestMemo(sqlite3 *db, const QString &id, const QString &content,
    const QString &tagsJson, const QString &sourceUrl, Date time)
{
    // No database gives success false with an empty message.
    if (!db)
        return {};
    SqlStatement insert(db,
        "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
        "source_url, created_at, updated_at)\nVALUES (?, ?, '[]', ?, 0, ?, ?, ?);");
    if (!insert.isValid())
        return { false, QStringLiteral("SQLite 预编译失败") };
    // SQLite numbers placeholders from 1. The image list and the pinned flag are literals in the
    // statement, which leaves six values, the last two being the same time.
    insert.bind(1, id).bind(2, content).bind(3, tagsJson).bind(4, sourceUrl);
    insert.bind(5, time.secondsSince1970).bind(6, time.secondsSince1970);
    if (!insert.execute())
        return { false, QStringLiteral("写入失败，SQLite step 错误") };
    return { true,
        QStringLiteral("测试记录已写入 SQLite (ID: ") + id.left(8) + QStringLiteral("...)") };
}

Command browserLaunchCommand(const std::function<bool(const QString &path)> &exists)
{
    struct Browser
    {
        const char *applicationPath; // the browser's program
        const char *page;
    };
    static const Browser browsers[] = {
        { "/opt/google/chrome/chrome", "chrome://extensions/" },
        { "/opt/microsoft/msedge/msedge", "edge://extensions/" },
        { "/opt/brave.com/brave/brave", "brave://extensions/" },
    };
    // Table order is the preference: with Chrome and Brave both installed, Chrome is chosen.
    for (const Browser &browser : browsers) {
        if (exists(QString::fromLatin1(browser.applicationPath)))
            return { QString::fromLatin1(browser.applicationPath),
                { QString::fromLatin1(browser.page) } };
    }
    return { QStringLiteral("xdg-open"), { QStringLiteral("chrome://extensions/") } };
}

} // namespace ExtensionDiagnostics
