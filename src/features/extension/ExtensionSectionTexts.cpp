/*
 * Maps a status snapshot, the clock and a time zone to the wording, colour roles and button
 * choices of the settings section. Nothing here changes the status or keeps state, apart from the
 * tips list, which is built once and then shared. checkRows takes its browser line from
 * browserLoaded, which in turn words a heartbeat's age through formatLastActive, so the two agree
 * when given the same status, time and zone. Colours leave as Tone values, and the drawing side
 * turns them into real colours.
 */
#include "features/extension/ExtensionSectionTexts.h"

#include "core/ShortcutText.h"

#include <QKeySequence>

#include <cmath>

namespace ExtensionSectionTexts {

// The switch has no default, so a compiler can warn when a new Tone lacks a case; secondary and
// any value outside the enum reach the return at the end.
QString toneName(Tone tone)
{
    switch (tone) {
    case Tone::green:
        return QStringLiteral("green");
    case Tone::orange:
        return QStringLiteral("orange");
    case Tone::red:
        return QStringLiteral("red");
    case Tone::accent:
        return QStringLiteral("accent");
    case Tone::secondary:
        break;
    }
    return QStringLiteral("secondary");
}

// The tests run from best to worst and the first match wins. Green needs all three flags. Orange
// needs just the host registration, so it also covers a detected extension whose files are missing
// on disk. Without a registration the state is red, whatever the other flags say.
OverallState overallState(const BrowserExtensionStatus &status)
{
    if (status.isExtensionExtracted && status.isNativeHostRegistered
        && status.isChromeExtensionDetected) {
        return { Tone::green, QStringLiteral("浏览器助手运行就绪"),
            QStringLiteral("Native 通信通道畅通，在网页中右键即可一键剪藏到本地 Kelo。") };
    }
    if (status.isNativeHostRegistered) {
        return { Tone::orange, QStringLiteral("通信桥接已注册，等待在 Chrome 中加载扩展"),
            QStringLiteral("请在 Chrome / Edge 中点击「加载已解压的扩展程序」，选择 "
                           "~/Kelo/browser-extension 目录。") };
    }
    return { Tone::red, QStringLiteral("浏览器助手尚未就绪"),
        QStringLiteral("请点击下方向导中的「一键部署与注册」，Kelo 将自动完成本地配置。") };
}

// Ages are cut down to whole units, not rounded: 150 seconds gives 2 minutes, 7199 seconds gives 1
// hour, and exactly 86400 seconds already takes the calendar form.
QString formatLastActive(Date date, Date now, const QTimeZone &zone)
{
    const double elapsed = now.secondsSince(date);
    if (elapsed < 60)
        return QStringLiteral("刚刚");
    if (elapsed < 3600)
        return QString::number(std::max<qint64>(1, qint64(elapsed / 60)))
            + QStringLiteral("分钟前");
    if (elapsed < 86400)
        return QString::number(qint64(elapsed / 3600)) + QStringLiteral("小时前");
    // floor rounds toward the earlier millisecond on both sides of 1970, where a plain cast would
    // round negative times up toward zero.
    const QDateTime local
        = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date.secondsSince1970 * 1000)), zone);
    // The format carries no year, so dates a year apart read the same.
    return local.toString(QStringLiteral("MM-dd HH:mm"));
}

// Picks one of four wordings, tested in order: detected by evidence, detected by the user's word,
// heartbeat too old, nothing known. The button follows detection alone, so a manual confirmation
// can be reset just like a real one.
BrowserLoaded browserLoaded(const BrowserExtensionStatus &status, Date now, const QTimeZone &zone)
{
    BrowserLoaded row;
    row.button = status.isChromeExtensionDetected ? BrowserLoaded::Button::resetDetection
                                                  : BrowserLoaded::Button::confirmLoaded;
    if (status.isChromeExtensionDetected && !status.isManuallyConfirmed) {
        row.detail = QStringLiteral("已成功连接通信");
        // Detection through traces in a browser profile has no date, and then the line stands
        // without the activity time.
        if (status.lastActiveDate) {
            row.detail += QStringLiteral(" (活跃时间: ")
                + formatLastActive(*status.lastActiveDate, now, zone) + QLatin1Char(')');
        }
        row.tone = Tone::green;
    } else if (status.isChromeExtensionDetected) {
        row.detail = QStringLiteral("已手动确认加载 (尚未收到浏览器实时心跳)");
        row.tone = Tone::accent;
    } else if (status.isHeartbeatExpired && status.lastActiveDate) {
        row.detail = QStringLiteral("未收到近期心跳 (上次活跃: ")
            + formatLastActive(*status.lastActiveDate, now, zone)
            + QStringLiteral(")，请在浏览器中启动扩展");
        row.tone = Tone::orange;
    } else {
        row.detail = QStringLiteral("未收到浏览器心跳。若已在 Chrome 中加载，点击右侧按钮直接确认");
        row.tone = Tone::secondary;
    }
    return row;
}

// The settings section finds the browser row by its index, 2, to give it a colour and a button, so
// inserting or moving rows here means changing that index too. The last row is information rather
// than a check and therefore passes even with a count of 0.
QList<CheckRow> checkRows(const BrowserExtensionStatus &status, Date now, const QTimeZone &zone)
{
    return {
        { QStringLiteral("本地 Native Host 桥接服务"),
            status.isNativeHostRegistered
                ? QStringLiteral("已注册至: ")
                    + status.registeredBrowsers.join(QStringLiteral(", "))
                : QStringLiteral("未注册 (需要写入浏览器 NativeMessagingHosts 清单)"),
            status.isNativeHostRegistered },
        { QStringLiteral("扩展程序文件包"),
            status.isExtensionExtracted ? QStringLiteral("已准备就绪 (~/Kelo/browser-extension)")
                                        : QStringLiteral("尚未释出扩展程序文件"),
            status.isExtensionExtracted },
        { QStringLiteral("浏览器已加载扩展"), browserLoaded(status, now, zone).detail,
            status.isChromeExtensionDetected },
        { QStringLiteral("累计剪藏数据"),
            QStringLiteral("共关联 ") + QString::number(status.memosCount)
                + QStringLiteral(" 条网页来源手记"),
            true },
    };
}

// Presence decides, not content: a message that is set but empty still yields a line. With both
// set, the list holds two entries and the success comes first.
QList<Message> messages(
    const std::optional<QString> &lastMessage, const std::optional<QString> &lastErrorMessage)
{
    QList<Message> list;
    if (lastMessage)
        list.append({ *lastMessage, Tone::green });
    if (lastErrorMessage)
        list.append({ *lastErrorMessage, Tone::red });
    return list;
}

// The step numbers are more than labels: the settings section chooses each button's action by
// them. Steps 1 and 3 are filled while their work is outstanding, so with neither a registration
// nor a detection both are filled at once. Step 1 stays usable after registration, as a softer
// button worded as a repair.
QList<WizardStep> wizardSteps(const BrowserExtensionStatus &status)
{
    return {
        { 1, QStringLiteral("一键部署扩展并注册本地桥接"),
            QStringLiteral(
                "从应用内置包解压至 ~/Kelo/browser-extension，并注册原生 Native Host 桥接服务。"),
            QStringLiteral("bolt.fill"),
            status.isNativeHostRegistered ? QStringLiteral("重新部署与修复")
                                          : QStringLiteral("一键部署与注册"),
            !status.isNativeHostRegistered },
        { 2, QStringLiteral("在文件管理器中查看扩展文件夹"),
            QStringLiteral(
                "在文件管理器中高亮定位 ~/Kelo/browser-extension 目录，稍后在浏览器中选中此目录。"),
            QStringLiteral("folder.fill"), QStringLiteral("在文件管理器中定位"), false },
        { 3, QStringLiteral("在 Chrome / Edge 中加载解压扩展"),
            QStringLiteral("开启【开发者模式】 -> 点击【加载已解压的扩展程序】 -> 选择步骤 2 "
                           "定位的文件夹即可完成安装！"),
            QStringLiteral("safari.fill"), QStringLiteral("打开浏览器扩展页"),
            !status.isChromeExtensionDetected },
    };
}

QList<PathRow> pathRows(const BrowserExtensionStatus &status)
{
    return { { QStringLiteral("扩展程序目录"), status.extensionDirectoryPath },
        { QStringLiteral("Native Host 路径"), status.nativeHostPath } };
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The shortcut names are fixed at that moment too.
const QList<Tip> &tips()
{
    // The extension's popup takes its keys as the browser names them on this system.
    static const QList<Tip> list = [] {
        // Both shortcuts pass through shortcutText so that the badge and the sentence below show
        // the same spelling.
        const QString paste = shortcutText(QKeySequence(Qt::CTRL | Qt::Key_V));
        const QString save = shortcutText(QKeySequence(Qt::CTRL | Qt::Key_Return));
        return QList<Tip> {
            { QStringLiteral("doc.text.fill"), QStringLiteral("选中文本/文字剪藏"),
                QStringLiteral("右键菜单"),
                QStringLiteral("在任意网页选中一段文本，点击右键「保存至Kelo」，即可瞬间保存笔记并"
                               "自动关联该网页的来源 URL。") },
            { QStringLiteral("photo.fill"), QStringLiteral("纯图片智能归档"),
                QStringLiteral("无多余文字"),
                QStringLiteral("在网页图片上右键点击「保存至Kelo」，图片将自动转存至本地 "
                               "~/Kelo/attachments/，手记仅保留纯粹图片与来源链接。") },
            { QStringLiteral("link"), QStringLiteral("文件直链与网页直达"),
                QStringLiteral("快捷收藏"),
                QStringLiteral(
                    "支持右键下载链接一键归档为 Markdown "
                    "超链接。客户端手记卡片标题行自带「来源」按钮，点击一键回溯网页。") },
            { QStringLiteral("lightbulb.fill"), QStringLiteral("顶部随手记与截图"),
                QStringLiteral("快捷键 ") + paste,
                QStringLiteral(
                    "点击浏览器右上角 Kelo 图标呼出极简便签面板，支持一键点击 #标签、直接按 ")
                    + paste + QStringLiteral(" 粘贴剪贴板截图、按 ") + save
                    + QStringLiteral(" 瞬时保存。") },
        };
    }();
    return list;
}

} // namespace ExtensionSectionTexts
