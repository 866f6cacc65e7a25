#pragma once

#include "core/EnumText.h"

#include <QString>
#include <QStringView>

#include <optional>

// Which form of a JSON value the cell detail sheet shows.
enum class CellDetailViewMode { formatted, raw };

// Its stored text ("formatted", "raw") and the label of the mode switch.
EnumTextTable<CellDetailViewMode, 2> enumTextTable(CellDetailViewMode);

// What the cell detail sheet shows of one cell value: whether it is a JSON object or array (then
// also its pretty-printed form, keys in ascending order), the text shown in each mode, and the
// counts. Computed once, since the value of an open sheet never changes.
class CellDetail final
{
public:
    explicit CellDetail(std::optional<QString> value);

    // The detection rule: trimmed, it must open and close with matching braces or brackets and
    // parse as JSON; then it is printed one member or element per line, indented by two spaces
    // per level, " : " between key and value, keys sorted, "/" written "\/". Number literals
    // keep the spelling they were stored with.
    struct Format
    {
        bool isJSON = false;
        QString formatted;
        bool operator==(const Format &) const = default;
    };
    static Format formattedValue(const std::optional<QString> &value);

    // Pieces that splitting at each line feed gives: no line feed is 1 line.
    static qsizetype lineCount(QStringView text);

    const std::optional<QString> &value() const { return m_value; }
    bool hasValue() const { return m_value.has_value(); }
    bool isJSON() const { return m_format.isJSON; }
    const QString &formattedText() const { return m_format.formatted; }

    // The text shown and copied: the pretty-printed form for JSON in the formatted mode, else
    // the stored value untrimmed (empty for an absent value).
    QString currentContent(CellDetailViewMode mode) const;
    qsizetype characterCount() const { return m_characters; } // of the stored value
    qsizetype lineCount(CellDetailViewMode mode) const; // of the current content
    QString countsText(CellDetailViewMode mode) const; // 共 N 字符 · M 行

    enum class Kind { null, json, plainText };
    Kind kind() const;

private:
    std::optional<QString> m_value;
    Format m_format;
    qsizetype m_characters = 0;
};
