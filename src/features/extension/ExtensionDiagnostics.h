#pragma once

#include "platform/Date.h"

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// The test clip and the browser's extensions page, for checking the set-up by hand.
namespace ExtensionDiagnostics {

struct TestClipResult
{
    bool success = false;
    QString message;
};

inline constexpr char kTestClipContent[]
    = "这是一条来自【Kelo 浏览器助手】设置页面的联调测试记录！#测试 #浏览器剪藏";
inline constexpr char kTestClipTags[] = "[\"测试\",\"浏览器剪藏\"]";
inline constexpr char kTestClipSourceUrl[] = "https://kelo.app/help/chrome-extension";

// Inserts the test memo on db (inside the database queue).
TestClipResult insertTestMemo(sqlite3 *db, const QString &id, const QString &content,
    const QString &tagsJson, const QString &sourceUrl, Date time);

// The command that opens the extensions page of the first installed browser of Google Chrome,
// Microsoft Edge and Brave; without any, the system's opener with chrome://extensions/.
struct Command
{
    QString program;
    QStringList arguments;

    bool operator==(const Command &) const = default;
};
Command browserLaunchCommand(const std::function<bool(const QString &path)> &exists);

} // namespace ExtensionDiagnostics
