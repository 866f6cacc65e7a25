#include "features/previews/epub/EpubChapterScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>

namespace EpubChapterScripts {

namespace {

struct Rule
{
    const char *selector;
    QStringList declarations;
};

QString jsonLiteral(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QString cssNumber(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString styleSheet(EpubReaderTheme theme, double fontSize, EpubFontFamily fontFamily)
{
    const std::vector<Rule> rules {
        { ":root",
            { "--epub-bg: " + EpubReaderThemes::cssBackground(theme) + ";",
                "--epub-fg: " + EpubReaderThemes::cssForeground(theme) + ";",
                "--epub-link: " + EpubReaderThemes::cssLink(theme) + ";" } },
        { "html", { "background-color: var(--epub-bg) !important;", "scroll-behavior: smooth;" } },
        { "body",
            { "background-color: var(--epub-bg) !important;", "color: var(--epub-fg) !important;",
                "font-family: " + EpubFontFamilies::cssFontStack(fontFamily) + " !important;",
                "font-size: " + cssNumber(fontSize) + "px !important;",
                "line-height: 1.85 !important;", "margin: 0 auto !important;",
                "padding: 32px 52px 64px 52px !important;", "max-width: 820px !important;",
                "box-sizing: border-box !important;", "word-wrap: break-word !important;",
                "word-break: break-word !important;",
                "-webkit-font-smoothing: antialiased !important;" } },
        { "h1, h2, h3, h4, h5, h6",
            { "color: var(--epub-fg) !important;", "margin-top: 1.5em !important;",
                "margin-bottom: 0.8em !important;", "line-height: 1.4 !important;",
                "font-weight: 700 !important;", "text-indent: 0 !important;" } },
        { "p", { "margin: 0.9em 0 !important;", "text-indent: 2em;" } },
        { "a",
            { "color: var(--epub-link) !important;", "text-decoration: underline !important;" } },
        { "img, svg, image",
            { "max-width: 100% !important;", "height: auto !important;",
                "display: block !important;", "margin: 16px auto !important;",
                "border-radius: 6px !important;" } },
        { "pre, code",
            { "font-family: Menlo, Monaco, Consolas, monospace !important;",
                "background-color: rgba(128, 128, 128, 0.16) !important;",
                "border-radius: 4px !important;", "padding: 2px 5px !important;" } },
        { "pre",
            { "padding: 12px !important;", "overflow-x: auto !important;",
                "line-height: 1.5 !important;" } },
        { "blockquote",
            { "margin: 1em 0 !important;", "padding: 8px 16px !important;",
                "border-left: 4px solid var(--epub-link) !important;",
                "background-color: rgba(128, 128, 128, 0.08) !important;",
                "border-radius: 0 4px 4px 0 !important;" } },
        { "table",
            { "width: 100% !important;", "border-collapse: collapse !important;",
                "margin: 1em 0 !important;" } },
        { "th, td",
            { "border: 1px solid rgba(128, 128, 128, 0.3) !important;",
                "padding: 6px 10px !important;" } },
        { "::-webkit-scrollbar", { "width: 8px;" } },
        { "::-webkit-scrollbar-track", { "background: transparent;" } },
        { "::-webkit-scrollbar-thumb",
            { "background-color: rgba(128, 128, 128, 0.3);", "border-radius: 4px;" } },
        { "::-webkit-scrollbar-thumb:hover", { "background-color: rgba(128, 128, 128, 0.5);" } },
    };
    QStringList lines;
    for (const Rule &rule : rules) {
        const QString selector = QString::fromLatin1(rule.selector);
        if (selector == QLatin1String("h1, h2, h3, h4, h5, h6"))
            lines.append(QStringLiteral("/* 适配强制文本与标题颜色 */"));
        if (selector == QLatin1String("::-webkit-scrollbar"))
            lines.append(QStringLiteral("/* 自定义滚动条风格 */"));
        lines.append(selector + QStringLiteral(" {"));
        for (const QString &declaration : rule.declarations)
            lines.append(QStringLiteral("    ") + declaration);
        lines.append(QStringLiteral("}"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString styleScript(EpubReaderTheme theme, double fontSize, EpubFontFamily fontFamily)
{
    QString escaped = styleSheet(theme, fontSize, fontFamily);
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\n'), QLatin1Char(' '));
    escaped.replace(QLatin1String("\""), QLatin1String("\\\""));
    const QString id = QString::fromLatin1(kStyleElementId);
    return QStringList {
        QStringLiteral("(function() {"),
        QStringLiteral("    var style = document.getElementById('%1');").arg(id),
        // A chapter may have no head (XHTML is not given one), or not even an html root.
        QStringLiteral("    if (!style) {"),
        QStringLiteral("        var parent = document.head || document.documentElement;"),
        QStringLiteral("        if (!parent) return;"),
        QStringLiteral(
            "        style = document.createElementNS('http://www.w3.org/1999/xhtml', 'style');"),
        QStringLiteral("        style.id = '%1';").arg(id),
        QStringLiteral("        parent.appendChild(style);"),
        QStringLiteral("    }"),
        QStringLiteral("    style.textContent = \"") + escaped + QStringLiteral("\";"),
        QStringLiteral("})();"),
    }
        .join(QLatin1Char('\n'));
}

QString anchorScript(const QString &anchor)
{
    return QStringList {
        QStringLiteral("(function() {"),
        QStringLiteral("    var anchor = ") + jsonLiteral(anchor) + QStringLiteral(";"),
        QStringLiteral("    var quoted = '\"' + CSS.escape(anchor) + '\"';"),
        QStringLiteral("    var el = document.getElementById(anchor) ||"),
        QStringLiteral("             document.querySelector('[name=' + quoted + ']') ||"),
        QStringLiteral("             document.querySelector('[id*=' + quoted + ']');"),
        QStringLiteral("    if (el) {"),
        QStringLiteral("        el.scrollIntoView({ behavior: 'smooth', block: 'start' });"),
        QStringLiteral("    }"),
        QStringLiteral("})();"),
    }
        .join(QLatin1Char('\n'));
}

QString scrollToTopScript()
{
    return QStringLiteral("window.scrollTo({ top: 0, behavior: 'smooth' });");
}

} // namespace EpubChapterScripts
