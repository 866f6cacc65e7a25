#pragma once

#include <QList>
#include <QString>

class QUrl;

// The text of a block after its inline Markdown is read: strong, emphasis, inline code, links
// and strikethrough become styled runs over plain text. Everything else, raw HTML included,
// stays literal text; nothing is ever interpreted as markup of another language.
struct MarkdownInlineText
{
    enum Style {
        strong = 0x1,
        emphasis = 0x2,
        code = 0x4,
        strikethrough = 0x8,
    };

    // A run of text with the same styles and link; text outside every run is plain.
    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        int styles = 0;
        QString link; // destination as written; empty: not a link
        bool operator==(const Run &) const = default;
    };

    QString text;
    QList<Run> runs;

    bool operator==(const MarkdownInlineText &) const = default;

    static MarkdownInlineText parse(const QString &markdown);

    // Links open only for these schemes: http, https and mailto.
    static bool isOpenableLink(const QUrl &url);
};
