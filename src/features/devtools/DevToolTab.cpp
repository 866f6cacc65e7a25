/*
 * Holds the texts of the developer tools in one constant table and hands it out through
 * enumTextTable().
 */
#include "features/devtools/DevToolTab.h"

#include "core/EnumText.h"

namespace DevToolTabs {

namespace {

// The texts after the case are columns 0 to 3; DevToolTabs::description reads column 3, so their
// order must stay.
constexpr EnumTextRow<DevToolTab, 4> kRows[] = {
    { DevToolTab::timestamp, u"timestamp", u"时间戳转换", u"clock.fill",
        u"秒与毫秒智能双向解析、实时时钟与常用时长换算" },
    { DevToolTab::base64, u"base64", u"Base64 编解码", u"arrow.left.arrow.right.square.fill",
        u"纯文本实时双向编解码与图片 Data URI 互转预览" },
    { DevToolTab::hash, u"hash", u"Hash 与散列校验", u"lock.shield.fill",
        u"MD5、SHA 家族、HMAC 密钥拓展与大文件流式校验" },
    { DevToolTab::url, u"url", u"URL 编解码", u"link",
        u"URL Encode/Decode 与 Query 键值对参数解析" },
    { DevToolTab::uuid, u"uuid", u"UUID / 随机生成", u"number.square.fill",
        u"UUID v4 批量生成与密码学安全强随机字符串" },
    { DevToolTab::json, u"json", u"JSON 格式化", u"curlybraces",
        u"JSON 语法校验、格式化缩进对齐与单行压缩" },
};

} // namespace

} // namespace DevToolTabs

// The argument's value is ignored; its type alone picks this overload.
EnumTextTable<DevToolTab, 4> enumTextTable(DevToolTab)
{
    return DevToolTabs::kRows;
}
