/*
 * Compares the issue priorities and statuses with tables written out by hand: their order, stored
 * text, label, icon and lookup from text. Two further tests check that the values stay distinct as
 * set keys and that colours come from the right theme role. The tables are read by position, so a
 * change to either enum has to be made at the same place in its table.
 */
#include "features/requirements/IssueEnums.h"

#include "core/Theme.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct PriorityCase
{
    IssuePriority priority;
    const char *raw;
    const char *title;
};

struct StatusCase
{
    IssueStatus status;
    const char *raw;
    const char *title;
    const char *icon;
};

// Kept in the order of the enum's declaration, because entry i is compared with the i-th listed
// value.
const PriorityCase kPriorities[] = {
    { IssuePriority::urgent, "urgent", "急" },
    { IssuePriority::high, "high", "高" },
    { IssuePriority::medium, "medium", "中" },
    { IssuePriority::low, "low", "低" },
    { IssuePriority::none, "none", "无" },
};

// The raw text is not always the enumerator's name: inProgress is stored as "in_progress" and
// inReview as "in_review".
const StatusCase kStatuses[] = {
    { IssueStatus::backlog, "backlog", "待规划", "circle.dashed" },
    { IssueStatus::todo, "todo", "待办", "circle" },
    { IssueStatus::inProgress, "in_progress", "进行中", "circle.lefthalf.filled" },
    { IssueStatus::inReview, "in_review", "评审中", "sparkles" },
    { IssueStatus::done, "done", "已完成", "checkmark.circle.fill" },
    { IssueStatus::canceled, "canceled", "已取消", "xmark.circle" },
};

} // namespace

TEST(IssuePriority, ListsCasesInDeclarationOrderWithRawValuesAndTitles)
{
    const QList<IssuePriority> all = EnumText::values<IssuePriority>();
    // Fatal on purpose: the loop indexes the table with the same i, and a sixth value would read
    // past its end.
    ASSERT_EQ(all.size(), 5);
    for (int i = 0; i < all.size(); ++i) {
        const PriorityCase &expected = kPriorities[i];
        EXPECT_EQ(all[i], expected.priority);
        EXPECT_EQ(EnumText::text(all[i]), QString::fromUtf8(expected.raw));
        EXPECT_EQ(EnumText::label(all[i]), QString::fromUtf8(expected.title));
        EXPECT_EQ(
            EnumText::value<IssuePriority>(QString::fromUtf8(expected.raw)), expected.priority);
    }
    // The lookup is exact: "Urgent" differs from "urgent" only in case and still gives no value.
    EXPECT_FALSE(EnumText::value<IssuePriority>(QStringLiteral("Urgent")).has_value());
    EXPECT_FALSE(EnumText::value<IssuePriority>(QString()).has_value());
}

TEST(IssueStatus, ListsCasesInDeclarationOrderWithRawValuesTitlesAndIcons)
{
    const QList<IssueStatus> all = EnumText::values<IssueStatus>();
    ASSERT_EQ(all.size(), 6);
    for (int i = 0; i < all.size(); ++i) {
        const StatusCase &expected = kStatuses[i];
        EXPECT_EQ(all[i], expected.status);
        EXPECT_EQ(EnumText::text(all[i]), QString::fromUtf8(expected.raw));
        EXPECT_EQ(EnumText::label(all[i]), QString::fromUtf8(expected.title));
        EXPECT_EQ(EnumText::icon(all[i]), QString::fromUtf8(expected.icon));
        EXPECT_EQ(EnumText::value<IssueStatus>(QString::fromUtf8(expected.raw)), expected.status);
    }
    // The enumerator's name is not accepted in place of the stored "in_progress".
    EXPECT_FALSE(EnumText::value<IssueStatus>(QStringLiteral("inProgress")).has_value());
}

TEST(IssueEnums, HashAsSetKeys)
{
    const QList<IssueStatus> statuses = EnumText::values<IssueStatus>();
    // A set drops equal keys, so a size of 6 shows that no two statuses compare equal.
    EXPECT_EQ(QSet<IssueStatus>(statuses.begin(), statuses.end()).size(), 6);
    const QList<IssuePriority> priorities = EnumText::values<IssuePriority>();
    EXPECT_EQ(QSet<IssuePriority>(priorities.begin(), priorities.end()).size(), 5);
}

TEST(IssueEnums, ColoursAreTheFixedRolesExceptInProgressWhichFollowsThePalette)
{
    ThemeManager &manager = ThemeManager::shared();
    manager.setAppearanceMode(AppearanceMode::light);
    // Lets events queued by the change of mode run before colours are compared.
    QCoreApplication::processEvents();

    EXPECT_EQ(color(IssuePriority::urgent), Theme::priorityUrgent());
    EXPECT_EQ(color(IssuePriority::none), Theme::priorityNone());
    EXPECT_EQ(color(IssueStatus::done), Theme::statusDone());
    EXPECT_EQ(color(IssueStatus::canceled), Theme::statusCanceled());

    // Two palettes are tried so that a colour tied to one of them would fail. In-progress must
    // change with the theme, while backlog is held to the same role under both.
    for (AppThemeType theme : { AppThemeType::classicAmber, AppThemeType::fujiLavender }) {
        manager.setCurrentTheme(theme);
        EXPECT_EQ(color(IssueStatus::inProgress), Theme::accent(theme));
        EXPECT_EQ(color(IssueStatus::backlog), Theme::statusBacklog());
    }
}
