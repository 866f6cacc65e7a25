#include "features/memos/MemoContentBlock.h"

#include "features/memos/KeloMemo.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

// Spaces and tabs only: a checklist line keeps its line breaks.
QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The text after a marker of markerLength characters, and one space after it dropped.
QString textAfterMarker(const QString &line, int markerLength)
{
    QString rest = line.mid(markerLength);
    if (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    return rest;
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

std::optional<MemoContentBlock::ChecklistLine> MemoContentBlock::parseChecklistLine(
    const QString &line)
{
    const QString t = trimmedBlanks(line);
    if (startsWithAny(t, { "- [ ]", "* [ ]" }))
        return ChecklistLine { false, textAfterMarker(t, 5) };
    if (startsWithAny(t, { "- [x]", "- [X]", "* [x]", "* [X]" }))
        return ChecklistLine { true, textAfterMarker(t, 5) };
    if (t.startsWith(QLatin1String("[ ]")))
        return ChecklistLine { false, textAfterMarker(t, 3) };
    if (startsWithAny(t, { "[x]", "[X]" }))
        return ChecklistLine { true, textAfterMarker(t, 3) };

    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s*\\[([ xX])\\]\\s*(.*)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (const auto match = numbered.match(t); match.hasMatch()) {
        const QString box = match.captured(1);
        return ChecklistLine { box != QLatin1String(" "), match.captured(2) };
    }
    static const QRegularExpression bracketed(QStringLiteral("^[-*]?\\s*\\[([^\\]]+)\\]\\s*(.*)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (const auto match = bracketed.match(t); match.hasMatch()) {
        const QString mark = trimmedBlanks(match.captured(1));
        const QString rest = trimmedBlanks(match.captured(2));
        if (mark.isEmpty() || mark.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return ChecklistLine { false, rest.isEmpty() ? mark : mark + QLatin1Char(' ') + rest };
    }
    return std::nullopt;
}

QList<MemoContentBlock> MemoContentBlock::blocks(const KeloMemo &memo)
{
    const QStringList lines = memo.content.split(QLatin1Char('\n'));
    QList<MemoContentBlock> result;
    QStringList pending;
    int counter = 0;
    const auto closeParagraph = [&] {
        if (!pending.isEmpty()) {
            const QString text = pending.join(QLatin1Char('\n'));
            if (!text.trimmed().isEmpty()) {
                MemoContentBlock block;
                block.kind = Kind::paragraph;
                block.id = QStringLiteral("p-%1-%2").arg(memo.id).arg(counter);
                block.text = text;
                result.append(block);
                ++counter;
            }
        }
        pending.clear();
    };
    for (int index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        if (const auto checklist = parseChecklistLine(line)) {
            closeParagraph();
            MemoContentBlock block;
            block.kind = Kind::todo;
            block.isDone = checklist->isDone;
            block.text = checklist->text;
            block.lineIndex = index;
            block.id
                = QStringLiteral("t-%1-%2-%3")
                      .arg(memo.id)
                      .arg(index)
                      .arg(checklist->isDone ? QStringLiteral("true") : QStringLiteral("false"));
            result.append(block);
            ++counter;
        } else {
            pending.append(line);
        }
    }
    closeParagraph();
    return result;
}

bool MemoContentBlock::hasChecklistLines(const QString &content)
{
    // Cheap test first: every checklist line holds a bracket.
    if (!content.contains(QLatin1Char('[')))
        return false;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (parseChecklistLine(line))
            return true;
    }
    return false;
}
