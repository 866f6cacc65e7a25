/*
 * Supplies the storage section's content: a formatted size, the filled share of a bar and a fixed
 * set of policy statements.
 */
#include "features/settings/StorageSummary.h"

#include "core/ByteCountText.h"

#include <algorithm>

namespace StorageSummary {

QString sizeText(qint64 bytes)
{
    return byteCountText(bytes, ByteCountStyle { ByteUnit::gigabyte, false });
}

double fill(qint64 bytes)
{
    // 1073741824 bytes fill the bar. 536870912 bytes give 0.5, 0 bytes are raised to 0.04 so that
    // a sliver remains, and three times the full size is cut to 1.0.
    return std::min(std::max(double(bytes) / 1073741824.0, 0.04), 1.0);
}

QList<Statement> statements()
{
    // Each entry follows the field order of Statement: symbol, colour, title, text.
    return {
        { QStringLiteral("lock.shield.fill"), QStringLiteral("#34C759"),
            QStringLiteral("100% 本地物理隔离"),
            QStringLiteral("所有文档、导图、白板、日志、数据库元数据均保存在本地磁盘，无需联网，"
                           "绝不向任何外部服务器同步或上传。") },
        { QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("#007AFF"),
            QStringLiteral("无锁纯文本与开放格式"),
            QStringLiteral(
                "笔记与文档采用标准 JSON/Markdown/SQLite 开放存储结构，支持用户直接拷贝、"
                "通过 Git 同步或系统备份工具随时备份。") },
        { QStringLiteral("trash.circle"), QStringLiteral("#FF9500"),
            QStringLiteral("干净卸载与无残留"),
            QStringLiteral(
                "如果不再需要 Kelo，卸载应用程序并删除 ~/Kelo 目录即可清除全部文档与数据。"
                "此外只有三处：偏好设置 ~/.config/Kelo、可随时删除的缓存 ~/.cache/Kelo，"
                "以及连接过浏览器扩展时各浏览器配置目录下 NativeMessagingHosts 中的 "
                "com.qzj.kelo.json 清单，一并删除即无残留。") },
    };
}

} // namespace StorageSummary
