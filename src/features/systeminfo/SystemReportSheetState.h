#pragma once

#include "features/systeminfo/DetailedSystemReport.h"

#include <QString>

#include <optional>

// What the report sheet derives from the report and its own state: pure functions and a small
// value the views and tests share (no widgets).
namespace SystemReportSheetState {

// "ThinkPad (20QDCTO1WW) · Intel … · Debian GNU/Linux 12": an empty model reads 不可用, the
// other empty parts leave their separators.
QString machineLine(const DetailedSystemReport &report);

// How one navigation row shows.
struct NavigationRow
{
    bool isSelected = false; // the selected category while no search is typed
    bool isHovered = false;
    std::optional<int> count; // the capsule: during a search, for a category with matches
    bool showsDot = false; // the selected row's dot, when no capsule
    double iconOpacity = 0.08; // of the icon tile's tint

    bool operator==(const NavigationRow &) const = default;
};

NavigationRow navigationRow(ReportCategory category, ReportCategory selected,
    std::optional<ReportCategory> hovered, const QString &searchText, int matchCount);

// "已复制 <label>: <copied text>"
QString copiedNotice(const ReportItem &item);
// The search results' texts; they quote the search text as typed.
QString searchHeading(const QString &searchText);
QString matchCountText(qsizetype count);
QString noMatchText(const QString &searchText);

inline constexpr int kNoticeMs = 2500;

// The bottom notice: a later text replaces the one shown at once; each showing hides it
// kNoticeMs later only when it still shows that showing's text.
class Notice final
{
public:
    const std::optional<QString> &text() const { return m_text; }
    void show(const QString &text) { m_text = text; }
    // A showing's time ran out; true when that hid the notice.
    bool expire(const QString &shownText)
    {
        if (m_text != shownText)
            return false;
        m_text.reset();
        return true;
    }

private:
    std::optional<QString> m_text;
};

} // namespace SystemReportSheetState
