#pragma once

#include <QList>
#include <QString>

#include <optional>

struct KeloMemo;

// A memo's text cut into paragraphs of ordinary lines and checklist lines ("- [ ] ...").
struct MemoContentBlock
{
    enum class Kind { paragraph, todo };

    Kind kind = Kind::paragraph;
    QString id; // "p-<memo>-<block number>" or "t-<memo>-<line>-<true|false>"
    QString text;
    bool isDone = false; // todo only
    int lineIndex = -1; // todo only: the line's index in the text split at line feeds

    bool operator==(const MemoContentBlock &) const = default;

    struct ChecklistLine
    {
        bool isDone = false;
        QString text;
        bool operator==(const ChecklistLine &) const = default;
    };

    // The line read as a checklist line, or nothing for an ordinary line.
    static std::optional<ChecklistLine> parseChecklistLine(const QString &line);
    static QList<MemoContentBlock> blocks(const KeloMemo &memo);
    static bool hasChecklistLines(const QString &content);
};
