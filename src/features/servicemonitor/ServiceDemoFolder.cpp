#include "features/servicemonitor/ServiceDemoFolder.h"

#include "core/DatabaseManager.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char kIndexPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>Kelo 本地 HTTP 调试服务</title>
<style>
body { font-family: sans-serif; max-width: 40em; margin: 4em auto; padding: 0 1em; color: #333; }
code { background: #f2f2f2; padding: 0.1em 0.3em; border-radius: 3px; }
</style>
</head>
<body>
<h1>Kelo 本地 HTTP 调试服务</h1>
<p>服务已在本机运行。这个页面来自 Kelo 数据文件夹中的演示文件夹 <code>service-demo</code>，
只有这台电脑可以访问 (127.0.0.1)。</p>
<p>把要调试的静态文件放进这个文件夹，刷新页面即可看到。</p>
</body>
</html>
)";

} // namespace

namespace ServiceDemoFolder {

QString path()
{
    return QDir(DatabaseManager::shared().baseDirectory()).filePath(QStringLiteral("service-demo"));
}

bool ensure()
{
    const QString folder = path();
    if (!QDir().mkpath(folder)) {
        Log::warning(QStringLiteral("无法创建服务演示文件夹: ") + folder);
        return false;
    }
    const QString page = QDir(folder).filePath(QStringLiteral("index.html"));
    if (QFileInfo::exists(page))
        return true;
    const WholeFile::Result written
        = WholeFile::replace(page, QByteArray(kIndexPage, sizeof kIndexPage - 1));
    if (!written.ok()) {
        Log::warning(
            QStringLiteral("无法写入服务演示页面: ") + page + QStringLiteral(": ") + written.error);
        return false;
    }
    return true;
}

} // namespace ServiceDemoFolder
