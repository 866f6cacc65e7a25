/*
 * Supplies the about section's fixed texts: the version line, the maker's lines, and the legal
 * documents as complete HTML pages with a separate stylesheet. A document is picked by file name,
 * which fromFileName() maps to one of two values; html() then returns the matching text as
 * assembled by page(). The functions keep no state, so they can be called in any order.
 */
#include "features/settings/AboutTexts.h"

namespace AboutTexts {

// An absent and an empty value are treated alike, and each falls back on its own: no version with
// build "7" gives "Version 1.0.0 (Build 7)".
QString versionLine(const std::optional<QString> &version, const std::optional<QString> &build)
{
    const QString shortVersion
        = version && !version->isEmpty() ? *version : QStringLiteral("1.0.0");
    const QString buildNumber = build && !build->isEmpty() ? *build : QStringLiteral("1");
    return QStringLiteral("Version %1 (Build %2)").arg(shortVersion, buildNumber);
}

// The macros must expand to quoted string literals, because QStringLiteral needs one. An undefined
// macro leaves its optional empty, and the other overload fills in the default.
QString versionLine()
{
#ifdef KELO_PROJECT_VERSION
    const std::optional<QString> version = QStringLiteral(KELO_PROJECT_VERSION);
#else
    const std::optional<QString> version;
#endif
#ifdef KELO_BUILD_NUMBER
    const std::optional<QString> build = QStringLiteral(KELO_BUILD_NUMBER);
#else
    const std::optional<QString> build;
#endif
    return versionLine(version, build);
}

QList<OtherWork> otherWorks()
{
    return {};
}

QString otherWorkAddress(const OtherWork &work)
{
    return QStringLiteral("https://apps.apple.com/app/id") + work.appId;
}

QStringList makerLines()
{
    return { QStringLiteral("由独立开发者用心打造，专注纯净的本地效率工具"),
        QStringLiteral("© Kelo · 无广告 · 无内购 · 无追踪") };
}

} // namespace AboutTexts

namespace LegalDocuments {

namespace {

// Each pair becomes a heading and a paragraph, in list order. The texts go in as HTML, so a
// literal < or & in them has to be written as an entity. The arguments are filled in together in
// one pass, so a percent sign in a text, as in "100%", stays as it is.
QString page(
    const QString &title, const QString &intro, const QList<QPair<QString, QString>> &parts)
{
    QString body = QStringLiteral("<h1>%1</h1>\n<p>%2</p>\n").arg(title, intro);
    for (const auto &[heading, paragraph] : parts)
        body += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n").arg(heading, paragraph);
    return QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>%1</title>\n</head>\n<body>\n%2</body>\n</html>\n")
        .arg(title, body);
}

// The numbers are part of the headings, so adding or moving a section means renumbering by hand.
QString agreement()
{
    return page(QStringLiteral("Kelo 用户使用协议"),
        QStringLiteral("欢迎使用 Kelo！在开始使用本软件之前，请您仔细阅读并理解以下条款。"
                       "您开始使用 Kelo 即表示您已阅读并同意本协议。"),
        {
            { QStringLiteral("1. 软件许可"),
                QStringLiteral("Kelo 授予您一项个人的、非排他的、不可转让的使用许可，"
                               "供您在日常开发辅助、任务规划与知识沉淀中使用本软件。") },
            { QStringLiteral("2. 用户数据责任"),
                QStringLiteral(
                    "Kelo 的全部数据均保存在您的本地电脑上。为防止硬件故障等原因造成数据丢失，"
                    "建议您定期使用系统备份工具或您自己的备份方式备份 ~/Kelo/ 目录。") },
            { QStringLiteral("3. 免责声明"),
                QStringLiteral(
                    "本软件按“现状”提供。对于因系统故障或其他不可抗力造成的任何间接损失，"
                    "开发者不承担责任。") },
        });
}

QString privacy()
{
    return page(QStringLiteral("Kelo 隐私保护政策"),
        QStringLiteral("感谢您使用 Kelo。我们深知数据安全与个人隐私的重要性，并始终认真对待。"),
        {
            { QStringLiteral("1. 100% 本地存储原则"),
                QStringLiteral(
                    "Kelo 是一款完全离线的本地工作台。您的每一条备忘、待办、思维导图、白板、"
                    "数据库配置与时间记录都只保存在本地磁盘的 ~/Kelo/ "
                    "目录中，绝不会上传到任何服务器。") },
            { QStringLiteral("2. 零隐私收集与无广告声明"),
                QStringLiteral("Kelo 不包含任何追踪代码，不收集任何设备标识，也不展示任何广告。"
                               "您的数据完全由您自己掌控。") },
            { QStringLiteral("3. 权限说明"),
                QStringLiteral("只有当您主动发起文件选择、下载或终端进程管理时，Kelo "
                               "才会请求相应的本地系统权限，"
                               "并且仅将其用于该次操作。") },
        });
}

} // namespace

// The comparison is exact and case-sensitive: "Privacy" or an empty name gives the agreement.
LegalDocument fromFileName(const QString &fileName)
{
    return fileName == QLatin1String("privacy") ? LegalDocument::privacy : LegalDocument::agreement;
}

// The inverse of fromFileName() for both values; the two must share one spelling, or the policy
// would come back as the agreement.
QString fileName(LegalDocument document)
{
    return document == LegalDocument::privacy ? QStringLiteral("privacy")
                                              : QStringLiteral("agreement");
}

QString sheetTitle(LegalDocument document)
{
    return document == LegalDocument::privacy ? QStringLiteral("隐私保护政策 (Privacy Policy)")
                                              : QStringLiteral("用户使用协议 (User Agreement)");
}

QString html(const QString &name)
{
    return fromFileName(name) == LegalDocument::privacy ? privacy() : agreement();
}

// One template serves both appearances: %1 is the body text, %2 the headings and %3 the links, so
// links are #64B5F6 in dark and #D97B29 in light. The percent sign in "168%" has no digit after
// it, so arg() leaves it alone.
QString styleSheet(bool dark)
{
    const QString text = dark ? QStringLiteral("#E4E4E8") : QStringLiteral("#2D261E");
    const QString heading = dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#111111");
    const QString link = dark ? QStringLiteral("#64B5F6") : QStringLiteral("#D97B29");
    return QStringLiteral(
        ":root { color-scheme: light dark; }\n"
        "body { font-family: \"Noto Sans CJK SC\", \"Noto Sans\", sans-serif; font-size: 13px; "
        "line-height: 168%; padding: 24px 30px; margin: 0; background: transparent !important; "
        "color: %1; }\n"
        "h1 { font-size: 18px; font-weight: 700; margin-bottom: 16px; color: %2; }\n"
        "h2 { font-size: 14px; font-weight: 600; margin-top: 20px; margin-bottom: 8px; color: %2; "
        "}\n"
        "h3 { color: %2; }\n"
        "p { margin-bottom: 12px; color: %1; opacity: 0.92; }\n"
        "a { color: %3; }\n")
        .arg(text, heading, link);
}

} // namespace LegalDocuments
