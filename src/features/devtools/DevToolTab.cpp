#include "features/devtools/DevToolTab.h"

namespace DevToolTabs {

namespace {

struct Row
{
    DevToolTab tab;
    const char *raw;
    const char *title;
    const char *symbol;
    const char *description;
};

const Row kRows[] = {
    { DevToolTab::timestamp, "timestamp", "时间戳转换", "clock.fill",
        "秒与毫秒智能双向解析、实时时钟与常用时长换算" },
    { DevToolTab::base64, "base64", "Base64 编解码", "arrow.left.arrow.right.square.fill",
        "纯文本实时双向编解码与图片 Data URI 互转预览" },
    { DevToolTab::hash, "hash", "Hash 与散列校验", "lock.shield.fill",
        "MD5、SHA 家族、HMAC 密钥拓展与大文件流式校验" },
    { DevToolTab::url, "url", "URL 编解码", "link", "URL Encode/Decode 与 Query 键值对参数解析" },
    { DevToolTab::uuid, "uuid", "UUID / 随机生成", "number.square.fill",
        "UUID v4 批量生成与密码学安全强随机字符串" },
    { DevToolTab::json, "json", "JSON 格式化", "curlybraces",
        "JSON 语法校验、格式化缩进对齐与单行压缩" },
};

const Row &row(DevToolTab tab)
{
    for (const Row &r : kRows) {
        if (r.tab == tab)
            return r;
    }
    return kRows[0];
}

} // namespace

const QList<DevToolTab> &all()
{
    static const QList<DevToolTab> tabs = [] {
        QList<DevToolTab> list;
        for (const Row &r : kRows)
            list.append(r.tab);
        return list;
    }();
    return tabs;
}

QString rawValue(DevToolTab tab)
{
    return QString::fromLatin1(row(tab).raw);
}

std::optional<DevToolTab> fromRaw(const QString &raw)
{
    for (const Row &r : kRows) {
        if (raw == QLatin1String(r.raw))
            return r.tab;
    }
    return std::nullopt;
}

QString title(DevToolTab tab)
{
    return QString::fromUtf8(row(tab).title);
}
QString symbol(DevToolTab tab)
{
    return QString::fromLatin1(row(tab).symbol);
}
QString description(DevToolTab tab)
{
    return QString::fromUtf8(row(tab).description);
}

} // namespace DevToolTabs
