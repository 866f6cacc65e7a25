#include "core/table/UniversalTableSearchIndex.h"

#include <QStringMatcher>

#include <algorithm>
#include <numeric>

namespace {

constexpr QChar kSeparator(u'\0');

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// ASCII text is by far the common case; lower-casing it by hand skips QString::toLower's
// allocation of a second string for every cell.
void appendLowercased(QString &out, const QString &value)
{
    if (isAscii(value)) {
        const qsizetype start = out.size();
        out.append(value);
        QChar *data = out.data() + start;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t c = data[i].unicode();
            if (c >= u'A' && c <= u'Z')
                data[i] = QChar(char16_t(c + 32));
        }
    } else {
        out.append(value.toLower());
    }
}

} // namespace

UniversalTableSearchIndex::UniversalTableSearchIndex(const QList<UniversalTableRow> &rows)
    : m_rows(rows)
{
    qsizetype total = 0;
    for (const UniversalTableRow &row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            total += it.value().size() + 1;
    }
    m_text.reserve(total + total / 16);
    m_rowStart.clear();
    m_rowStart.reserve(size_t(rows.size()) + 1);
    for (const UniversalTableRow &row : rows) {
        m_rowStart.push_back(m_text.size());
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            appendLowercased(m_text, it.value());
            m_text.append(kSeparator);
        }
    }
    m_rowStart.push_back(m_text.size());
}

std::vector<qsizetype> UniversalTableSearchIndex::matchingRows(QStringView query) const
{
    std::vector<qsizetype> result;
    const qsizetype rows = rowCount();
    if (query.isEmpty()) {
        result.resize(size_t(rows));
        std::iota(result.begin(), result.end(), qsizetype(0));
        return result;
    }
    if (query.contains(kSeparator)) {
        for (qsizetype i = 0; i < rows; ++i) {
            if (rowMatches(m_rows.at(i), query))
                result.push_back(i);
        }
        return result;
    }

    const QStringView text(m_text);
    const QStringMatcher matcher(query.data(), query.size());
    qsizetype from = 0;
    qsizetype row = 0;
    while (from < text.size()) {
        const qsizetype hit
            = query.size() == 1 ? text.indexOf(query.front(), from) : matcher.indexIn(text, from);
        if (hit < 0)
            break;
        // The row whose span holds the hit; rows only move forward.
        const auto next = std::upper_bound(m_rowStart.begin() + row + 1, m_rowStart.end(), hit);
        row = qsizetype(next - m_rowStart.begin()) - 1;
        result.push_back(row);
        from = m_rowStart[size_t(row) + 1];
        ++row;
        if (row >= rows)
            break;
    }
    return result;
}

bool UniversalTableSearchIndex::rowMatches(const UniversalTableRow &row, QStringView query)
{
    if (query.isEmpty())
        return true;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.value().toLower().contains(query))
            return true;
    }
    return false;
}

QString UniversalTableSearchIndex::normalizedQuery(const QString &searchText)
{
    return searchText.trimmed().toLower();
}
