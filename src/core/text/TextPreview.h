#pragma once

#include "core/text/TextEncoding.h"

#include <QString>
#include <QStringList>

#include <optional>

// The beginning of a text file as a preview shows it.
struct TextPreviewResult
{
    QString content;
    QStringList lines; // content split at line feeds (a CR before one stays on its line)
    QString encodingName = QStringLiteral("UTF-8");
    TextEncoding encoding = TextEncoding::utf8();
    bool isTruncated = false; // only the first maxBytes of the file were read
    qsizetype lineCount = 0; // lines.size()
    qsizetype charCount = 0; // user-perceived characters of content

    // What a file that cannot be read gives: "无法读取文件内容" as its one line.
    static TextPreviewResult unreadable();
};

// Reads at most maxBytes of a regular file (a FIFO, socket, device or folder gives unreadable()
// at once) and decodes them: with no encoding, detected; with one, decoded in it (a truncated read
// first cut back to its last line break, a byte order mark skipped), falling back to detection
// of the untrimmed bytes when it cannot decode them. Safe on any thread.
TextPreviewResult loadTextPreview(
    const QString &path, qint64 maxBytes, const std::optional<TextEncoding> &encoding = {});
