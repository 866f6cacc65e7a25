/*
 * Drives RequirementsViewModel against the real repositories and checks three things: the rows it
 * builds, the toasts it sends and what ends up stored. The fixture seeds the demo data, records
 * toasts and loads projects, then issues. Tests change state through the view model, or with SQL
 * behind its back, and then read the rows or the repository again. Filters, searches and changes
 * made with SQL reach the issue list through loadIssues(), which is why that call follows so many
 * setters.
 */
#include "features/requirements/RequirementsViewModel.h"

#include "features/requirements/RequirementsTestHelpers.h"

#include <gtest/gtest.h>

using namespace RequirementsTest;

namespace {

// Holds one view model per test, loaded with the demo board, together with a record of the toasts
// it sent.
class RequirementsViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tables are emptied and seeded before the first load, and the toast callback is set
        // before it too, so toasts sent while loading are recorded as well. Tests that compare the
        // whole toast list therefore clear it first.
        reset();
        seedDemo();
        viewModel.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts << message;
            kinds << kind;
        };
        // Projects come before issues because loading them selects the first project, and the
        // issue list depends on that selection.
        viewModel.loadProjects();
        viewModel.loadIssues();
    }

    // Builds the rows anew on each call, so the ids reflect the folding, grouping and search text
    // of that moment. An id names both the kind of row and its place, which lets one string list
    // check structure and order together.
    QStringList rowIds() const
    {
        QStringList ids;
        for (const RequirementsRowItem &row : viewModel.buildRows())
            ids << row.id();
        return ids;
    }

    // Reads an issue from the repository instead of the view model's list, so it shows what was
    // really stored, description included.
    Issue stored(const QString &identifier) const
    {
        for (const Issue &item : IssueRepository::shared().searchIssues(std::nullopt, std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, identifier)) {
            // The search text may match more than one issue, so the identifier is compared exactly
            // before an item is taken.
            if (item.identifier == identifier)
                return item;
        }
        // Not found gives a default Issue, whose id is empty. Tests that need the issue to exist
        // have to check a field of it.
        return {};
    }

    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last(); }

    RequirementsViewModel viewModel;
    QStringList toasts;
    // Filled in step with toasts, but the tests clear only toasts. The indexes of the two lists
    // then differ, so the kind of the newest toast is read with kinds.last().
    QList<ToastKind> kinds;
};

// Saves wrapping each literal of the long id lists below; the bytes are read as UTF-8.
QStringList strings(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *item : list)
        out << QString::fromUtf8(item);
    return out;
}

} // namespace

// Runs the same three demo issues through the four groupings, then adds searches that narrow the
// list to one issue and to none.
TEST_F(RequirementsViewModelTest, RowsOfTheDemoBoardInEachGrouping)
{
    // The ids below hold for this project alone, so the test stops here if loading selected
    // another one.
    ASSERT_EQ(viewModel.selectedProjectId(), QStringLiteral("proj-dev-001"));
    struct Case
    {
        IssueGroupingMode mode;
        QString search;
        QStringList ids;
    };
    // A row id is a prefix, the record's id and, for issues, the place they stand in. Issue
    // issue-dev-1 under a subcategory becomes issue-issue-dev-1-subcategory, and under a status or
    // priority header, or in the flat list, issue-issue-dev-1-root. The last case expects no rows
    // at all: groups without a match leave no header behind.
    const Case cases[] = {
        { IssueGroupingMode::category, QString(),
            strings({ "cat-header-cat-dev-ui", "subcat-header-subcat-dev-theme",
                "issue-issue-dev-1-subcategory", "subcat-header-subcat-dev-key",
                "issue-issue-dev-2-subcategory", "cat-header-cat-dev-arch",
                "subcat-header-subcat-dev-perf", "issue-issue-dev-3-subcategory" }) },
        { IssueGroupingMode::status, QString(),
            strings({ "status-header-todo", "issue-issue-dev-2-root", "status-header-in_progress",
                "issue-issue-dev-1-root", "status-header-done", "issue-issue-dev-3-root" }) },
        { IssueGroupingMode::priority, QString(),
            strings({ "priority-header-urgent", "issue-issue-dev-1-root", "priority-header-high",
                "issue-issue-dev-2-root", "priority-header-medium", "issue-issue-dev-3-root" }) },
        { IssueGroupingMode::flat, QString(),
            strings(
                { "issue-issue-dev-3-root", "issue-issue-dev-2-root", "issue-issue-dev-1-root" }) },
        { IssueGroupingMode::category, QStringLiteral("SQLite"),
            strings({ "cat-header-cat-dev-arch", "subcat-header-subcat-dev-perf",
                "issue-issue-dev-3-subcategory" }) },
        { IssueGroupingMode::status, QStringLiteral("nothing matches"), {} },
    };
    for (const Case &c : cases) {
        viewModel.setGroupingMode(c.mode);
        viewModel.setSearchText(c.search);
        // The search text takes effect on the issues at the next load; without this call the rows
        // would still hold the issues of the previous case.
        viewModel.loadIssues();
        EXPECT_EQ(rowIds(), c.ids)
            << EnumText::text(c.mode).toStdString() << " " << c.search.toStdString();
    }
}

// Builds a board with the unusual placements, then checks the row order, the counts and the
// folding on that one board. The steps share state: later expectations rely on the categories and
// issues made at the start.
TEST_F(RequirementsViewModelTest, CategoryRowsCountFoldAndShowEmptySections)
{
    // An empty category and subcategory, an issue directly under a category, one under a
    // subcategory but without category, an uncategorised canceled one.
    ASSERT_TRUE(viewModel.addCategory(
        QStringLiteral("proj-dev-001"), std::nullopt, QStringLiteral("空分类"), QString()));
    // New categories have sort order 0: they come first.
    const QString emptyId = viewModel.categories().first().id;
    ASSERT_EQ(viewModel.categories().first().name, QStringLiteral("空分类"));
    ASSERT_TRUE(viewModel.addCategory(
        QStringLiteral("proj-dev-001"), emptyId, QStringLiteral("空子分类"), QString()));
    // The parent was just found to be first and had no children, so its first subcategory is the
    // one added here.
    const QString emptySubId = viewModel.categories().first().subcategories.first().id;
    ASSERT_TRUE(viewModel.createIssue(QStringLiteral("proj-dev-001"),
        QStringLiteral("cat-dev-arch"), std::nullopt, QStringLiteral("直接"), QString(),
        IssueStatus::done, IssuePriority::none));
    ASSERT_TRUE(viewModel.createIssue(QStringLiteral("proj-dev-001"), std::nullopt, std::nullopt,
        QStringLiteral("取消的"), QString(), IssueStatus::canceled, IssuePriority::none));
    // Plain SQL makes a row with a subcategory but no category and leaves the view model unaware
    // of it, so the issues have to be loaded again before the rows are built.
    ASSERT_TRUE(
        sql(QStringLiteral("UPDATE issues SET category_id = NULL WHERE id = 'issue-dev-2';")));
    viewModel.loadIssues();

    // Kept whole, not just as ids, because the counts and the indent level are read from the same
    // rows further down.
    const QList<RequirementsRowItem> rows = viewModel.buildRows();
    QStringList ids;
    for (const RequirementsRowItem &row : rows)
        ids << row.id();
    // The ids of created issues are not known in advance, so they are looked up by identifier. The
    // demo project ends at DEV-3, so the two issues made above are DEV-4 and DEV-5, in that order.
    const QString dev4 = stored(QStringLiteral("DEV-4")).id;
    const QString dev5 = stored(QStringLiteral("DEV-5")).id;
    EXPECT_EQ(ids,
        QStringList({ QStringLiteral("cat-header-") + emptyId,
            QStringLiteral("subcat-header-") + emptySubId,
            QStringLiteral("subcat-empty-") + emptySubId, QStringLiteral("cat-header-cat-dev-ui"),
            QStringLiteral("subcat-header-subcat-dev-theme"),
            QStringLiteral("issue-issue-dev-1-subcategory"),
            QStringLiteral("subcat-header-subcat-dev-key"),
            // DEV-2 lost its category: it stays under its subcategory, counted there only.
            QStringLiteral("issue-issue-dev-2-subcategory"),
            QStringLiteral("cat-header-cat-dev-arch"),
            QStringLiteral("issue-") + dev4 + QStringLiteral("-categoryDirect"),
            QStringLiteral("subcat-header-subcat-dev-perf"),
            QStringLiteral("issue-issue-dev-3-subcategory"), QStringLiteral("uncategorized-header"),
            QStringLiteral("issue-") + dev5 + QStringLiteral("-uncategorized") }));
    // Gives a row's total and done counts. A missing row gives -1 and -1, so a mistyped id fails
    // the comparison and cannot pass for an empty section with 0 and 0.
    const auto counts = [&](const QString &id) {
        for (const RequirementsRowItem &row : rows) {
            if (row.id() == id)
                return std::pair { row.total, row.done };
        }
        return std::pair { -1, -1 };
    };
    // Two issues show below this header, yet its total is 1: DEV-1 counts here, while DEV-2 has no
    // category any more and counts in its subcategory's row alone.
    EXPECT_EQ(counts(QStringLiteral("cat-header-cat-dev-ui")), std::pair(1, 0));
    EXPECT_EQ(counts(QStringLiteral("subcat-header-subcat-dev-key")), std::pair(1, 0));
    // One issue directly under the category and DEV-3 in its subcategory, both done: 2 of 2. The
    // parent's count includes the subcategory's.
    EXPECT_EQ(counts(QStringLiteral("cat-header-cat-dev-arch")), std::pair(2, 2));
    EXPECT_EQ(counts(QStringLiteral("cat-header-") + emptyId), std::pair(0, 0));
    EXPECT_EQ(rows.last().level, RequirementsRowItem::RowIndentLevel::uncategorized);

    // A canceled issue counts in total only.
    viewModel.setGroupingMode(IssueGroupingMode::status);
    // In status grouping the canceled section stands last, so its single issue is the final row.
    EXPECT_EQ(rowIds().last(), QStringLiteral("issue-") + dev5 + QStringLiteral("-root"));

    // Folding a category hides its subcategories, which keep their own folding.
    viewModel.setGroupingMode(IssueGroupingMode::category);
    // The subcategory is folded before its parent, so that unfolding the parent can show whether
    // the inner fold survived.
    viewModel.toggleSubcategoryCollapsed(QStringLiteral("subcat-dev-theme"));
    viewModel.toggleCategoryCollapsed(QStringLiteral("cat-dev-ui"));
    // The first three rows are the empty category's header, its subcategory's header and the empty
    // note, so the demo categories start at index 3.
    EXPECT_EQ(rowIds().mid(3, 2),
        QStringList({ QStringLiteral("cat-header-cat-dev-ui"),
            QStringLiteral("cat-header-cat-dev-arch") }));
    viewModel.toggleCategoryCollapsed(QStringLiteral("cat-dev-ui"));
    // The theme header is followed directly by the next subcategory's header and not by DEV-1: the
    // subcategory is still folded.
    EXPECT_EQ(rowIds().mid(3, 3),
        QStringList({ QStringLiteral("cat-header-cat-dev-ui"),
            QStringLiteral("subcat-header-subcat-dev-theme"),
            QStringLiteral("subcat-header-subcat-dev-key") }));

    // Leaves the category headers and the uncategorised header, with nothing beneath them.
    viewModel.collapseAll();
    EXPECT_EQ(rowIds(),
        QStringList({ QStringLiteral("cat-header-") + emptyId,
            QStringLiteral("cat-header-cat-dev-ui"), QStringLiteral("cat-header-cat-dev-arch"),
            QStringLiteral("uncategorized-header") }));
    viewModel.expandAll();
    // The ids were taken before anything was folded, so this also proves that the subcategory
    // folded by hand is open again.
    EXPECT_EQ(rowIds(), ids);

    // A typed search that is not loaded yet already hides the empty sections.
    viewModel.setSearchText(QStringLiteral("x"));
    // There is no loadIssues() in between on purpose: buildRows() looks at the search text itself
    // when it decides about empty sections.
    EXPECT_FALSE(rowIds().contains(QStringLiteral("cat-header-") + emptyId));
}

// Runs each change twice, first with its table refusing the write and then with writes allowed,
// and expects exactly one toast each time: a warning, then a success.
TEST_F(RequirementsViewModelTest, EveryChangeToastsItsOutcome)
{
    // Copies taken before the first case. Later cases reuse them although the stored issue has
    // changed by then, so they serve to name the issue and not as its current state.
    const Issue dev1 = stored(QStringLiteral("DEV-1"));
    const Issue dev2 = stored(QStringLiteral("DEV-2"));
    // Table and operation name the write that is made to fail; change is the call under test and
    // has to be repeatable after a failure.
    struct Case
    {
        const char *table;
        const char *operation;
        std::function<bool()> change;
        QString success;
        QString failure;
    };
    Issue edited = dev1;
    edited.title = QStringLiteral("新标题");
    // The order matters, since all cases share one database. The demo project loses DEV-2 before a
    // new issue is created, and the new one is still DEV-4: numbering by the count of remaining
    // issues would give DEV-3 again.
    const QList<Case> cases {
        { "issues", "update", [&] { return viewModel.updateIssue(edited); },
            QStringLiteral("已更新需求 DEV-1"), QStringLiteral("更新需求失败") },
        { "issues", "update", [&] { return viewModel.updateIssueStatus(dev1, IssueStatus::done); },
            QStringLiteral("DEV-1 状态变更为: 已完成"), QStringLiteral("更新需求失败") },
        { "issues", "update",
            [&] { return viewModel.updateIssuePriority(dev1, IssuePriority::high); },
            QStringLiteral("DEV-1 优先级更新为: 高"), QStringLiteral("更新需求失败") },
        { "issues", "delete", [&] { return viewModel.deleteIssue(dev2); },
            QStringLiteral("已删除需求 DEV-2"), QStringLiteral("删除需求失败") },
        { "projects", "insert",
            [&] {
                // The key is given in lower case and comes back as WEB in the toast, so the view
                // model turns it into upper case.
                return viewModel.createProject(QStringLiteral("web"), QStringLiteral("官网重构"),
                    QString(), QStringLiteral("1976D2"));
            },
            QStringLiteral("已创建新项目 [WEB] 官网重构"), QStringLiteral("创建项目失败") },
        { "projects", "update", [&] { return viewModel.moveProjectDown(0); },
            QStringLiteral("已调整项目展示顺序"), QStringLiteral("调整项目顺序失败") },
        { "categories", "insert",
            [&] {
                return viewModel.addCategory(QStringLiteral("proj-dev-001"), std::nullopt,
                    QStringLiteral("新分类"), QString());
            },
            QStringLiteral("已添加分类: 新分类"), QStringLiteral("添加分类失败") },
        { "categories", "update",
            [&] {
                // The name is trimmed, line break included, before it is stored and quoted in the
                // toast.
                return viewModel.renameCategory(
                    QStringLiteral("cat-dev-ui"), QStringLiteral(" 界面 \n"));
            },
            QStringLiteral("已重命名分类为: 界面"), QStringLiteral("重命名分类失败") },
        { "categories", "delete",
            [&] { return viewModel.deleteCategory(QStringLiteral("subcat-dev-key")); },
            QStringLiteral("分类已删除"), QStringLiteral("删除分类失败") },
        { "issues", "insert",
            [&] {
                // Title and description both have spaces around them. The title is trimmed for the
                // toast; the description is checked after the loop.
                return viewModel.createIssue(QStringLiteral("proj-dev-001"), std::nullopt,
                    std::nullopt, QStringLiteral(" \t新需求 "), QStringLiteral("  描述 "),
                    IssueStatus::todo, IssuePriority::none);
            },
            QStringLiteral("已创建需求 DEV-4: 新需求"), QStringLiteral("创建需求失败") },
        { "projects", "delete",
            [&] { return viewModel.deleteProject(QStringLiteral("proj-goal-002")); },
            QStringLiteral("项目已成功删除"), QStringLiteral("删除项目失败") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.success.toStdString());
        toasts.clear();
        TestSupport::failWrites(c.table, c.operation);
        // A failed change has to leave nothing behind, because the same call runs again below. A
        // project half created here, for instance, would make its key taken the second time.
        EXPECT_FALSE(c.change());
        EXPECT_EQ(toasts, QStringList { c.failure });
        EXPECT_EQ(kinds.last(), ToastKind::warning);
        TestSupport::allowWrites(c.table);
        // Cleared between the two runs, so the comparison below sees the success toast alone.
        toasts.clear();
        EXPECT_TRUE(c.change());
        EXPECT_EQ(toasts, QStringList { c.success });
        EXPECT_EQ(kinds.last(), ToastKind::success);
    }
    // Unlike the title, the description keeps its leading and trailing spaces, which can carry
    // meaning in Markdown.
    EXPECT_EQ(stored(QStringLiteral("DEV-4")).descriptionMarkdown, QStringLiteral("  描述 "));
    // Moving the first project down stored the swap.
    QStringList keys;
    for (const DevProject &project : ProjectRepository::shared().fetchProjects())
        keys << project.key;
    EXPECT_EQ(keys, QStringList({ QStringLiteral("DEV"), QStringLiteral("WEB") }));
}

// Covers the calls that end before a write. Some say why, some say nothing and some use the
// general failure toast; the three kinds are checked apart by clearing the list or comparing it
// whole.
TEST_F(RequirementsViewModelTest, RefusalsBeforeAnythingIsWritten)
{
    toasts.clear();
    // A blank name returns false with a message of its own, not the general rename failure.
    EXPECT_FALSE(viewModel.renameCategory(QStringLiteral("cat-dev-ui"), QStringLiteral(" \n ")));
    EXPECT_EQ(toasts, QStringList { QStringLiteral("分类名称不能为空") });
    toasts.clear();
    // The same name with spaces around stores nothing and says nothing.
    EXPECT_TRUE(
        viewModel.renameCategory(QStringLiteral("cat-dev-ui"), QStringLiteral(" 界面与交互体验 ")));
    EXPECT_TRUE(toasts.isEmpty());
    // Index limits: no toast.
    EXPECT_FALSE(viewModel.moveProjectUp(0));
    // The last valid index is the size less one; moving that project down has no neighbour to swap
    // with.
    EXPECT_FALSE(viewModel.moveProjectDown(int(viewModel.projects().size()) - 1));
    EXPECT_TRUE(toasts.isEmpty());
    // Blank title: nothing, no toast.
    EXPECT_FALSE(viewModel.createIssue(QStringLiteral("proj-dev-001"), std::nullopt, std::nullopt,
        QStringLiteral(" \t "), QString(), IssueStatus::todo, IssuePriority::none));
    EXPECT_TRUE(toasts.isEmpty());

    // A category or subcategory of another project, or a third level, is refused.
    Issue dev1 = stored(QStringLiteral("DEV-1"));
    dev1.categoryId = QStringLiteral("cat-goal-output");
    // The old subcategory is removed so that the foreign category is the sole reason for the
    // refusal.
    dev1.subcategoryId.reset();
    EXPECT_FALSE(viewModel.updateIssue(dev1));
    // Now the category is right again and the subcategory is wrong: it exists in the same project,
    // but under cat-dev-arch.
    dev1.categoryId = QStringLiteral("cat-dev-ui");
    dev1.subcategoryId = QStringLiteral("subcat-dev-perf"); // of another category
    EXPECT_FALSE(viewModel.updateIssue(dev1));
    EXPECT_FALSE(
        viewModel.createIssue(QStringLiteral("proj-dev-001"), QStringLiteral("cat-goal-output"),
            std::nullopt, QStringLiteral("x"), QString(), IssueStatus::todo, IssuePriority::none));
    // The parent given here is itself a subcategory, so the new one would stand on a third level.
    EXPECT_FALSE(viewModel.addCategory(QStringLiteral("proj-dev-001"),
        QStringLiteral("subcat-dev-theme"), QStringLiteral("第三层"), QString()));
    EXPECT_FALSE(viewModel.addCategory(QStringLiteral("proj-dev-001"),
        QStringLiteral("cat-goal-output"), QStringLiteral("别的项目"), QString()));
    // Five refusals give five toasts, in the order of the calls above. No toast came from the
    // earlier silent refusals, since the list was still empty before them.
    EXPECT_EQ(toasts,
        QStringList({ QStringLiteral("更新需求失败"), QStringLiteral("更新需求失败"),
            QStringLiteral("创建需求失败"), QStringLiteral("添加分类失败"),
            QStringLiteral("添加分类失败") }));
    // The edited copy was dev1; the stored issue still has its first category.
    EXPECT_EQ(stored(QStringLiteral("DEV-1")).categoryId, QStringLiteral("cat-dev-ui"));
}

// Walks one view model through filtering, deleting and switching projects, and checks what stays
// selected after each step. Issues deleted early are missing from the later expectations.
TEST_F(RequirementsViewModelTest, SelectionFollowsReloads)
{
    // A filter that excludes the selected issue clears it; the drawer flag stays.
    viewModel.openIssueDetail(stored(QStringLiteral("DEV-1")));
    viewModel.setStatusFilter(IssueStatus::done);
    viewModel.loadIssues();
    // Open and shown differ: the flag alone is still set, but without a selected issue no drawer
    // is shown.
    EXPECT_FALSE(viewModel.selectedIssue());
    EXPECT_TRUE(viewModel.isDetailDrawerOpen());
    EXPECT_FALSE(viewModel.isDetailDrawerShown());
    // Taken away again so that the filter does not clear the selection in the steps below.
    viewModel.setStatusFilter(std::nullopt);

    // Deleting the shown issue closes the drawer; deleting another leaves it.
    viewModel.openIssueDetail(stored(QStringLiteral("DEV-1")));
    ASSERT_TRUE(viewModel.deleteIssue(stored(QStringLiteral("DEV-2"))));
    EXPECT_TRUE(viewModel.isDetailDrawerShown());
    ASSERT_TRUE(viewModel.deleteIssue(stored(QStringLiteral("DEV-1"))));
    EXPECT_FALSE(viewModel.isDetailDrawerOpen());
    EXPECT_FALSE(viewModel.selectedIssue());

    // All projects: every project's issues and categories; the next loadProjects selects the
    // first project again.
    viewModel.setSelectedProjectId(std::nullopt);
    viewModel.loadIssues();
    // DEV-1 and DEV-2 were deleted above, which leaves one issue in each project.
    EXPECT_EQ(identifiers(viewModel.issues()),
        QStringList({ QStringLiteral("DEV-3"), QStringLiteral("GOAL-1") }));
    // Top-level categories: two of the first project and one of the second. Subcategories sit
    // inside them and are not counted.
    EXPECT_EQ(viewModel.categories().size(), 3);
    viewModel.loadProjects();
    EXPECT_EQ(viewModel.selectedProjectId(), QStringLiteral("proj-dev-001"));

    // A selected id that names no project stays selected: nothing shows.
    viewModel.setSelectedProjectId(QStringLiteral("gone"));
    // Differs from the step before: no selection is replaced by the first project, while an
    // unknown id is left alone.
    viewModel.loadProjects();
    viewModel.loadIssues();
    EXPECT_EQ(viewModel.selectedProjectId(), QStringLiteral("gone"));
    EXPECT_TRUE(viewModel.issues().isEmpty());
    EXPECT_TRUE(viewModel.categories().isEmpty());
    // The total does not follow the selection: DEV-3 and GOAL-1 are still counted although the
    // board is empty.
    EXPECT_EQ(viewModel.totalIssuesCount(), 2);

    // Deleting the selected project selects the first remaining one.
    viewModel.setSelectedProjectId(QStringLiteral("proj-dev-001"));
    ASSERT_TRUE(viewModel.deleteProject(QStringLiteral("proj-dev-001")));
    EXPECT_EQ(viewModel.selectedProjectId(), QStringLiteral("proj-goal-002"));
}

// The board's list comes without descriptions; nothing done from the board loses one, and the
// drawer always has the whole issue.
TEST_F(RequirementsViewModelTest, TheBoardNeverLosesADescription)
{
    // Comes from the repository search, which reads the description, and serves as the reference
    // for the whole test.
    const QString description = stored(QStringLiteral("DEV-1")).descriptionMarkdown;
    ASSERT_FALSE(description.isEmpty());
    // Looks an issue up in the view model's own list and returns a copy, as the board would hand
    // it on. An unknown identifier gives a default Issue.
    const auto listed = [this](const QString &identifier) {
        for (const Issue &item : viewModel.issues()) {
            if (item.identifier == identifier)
                return item;
        }
        return Issue {};
    };
    // The precondition of everything below: if the list already carried descriptions, the test
    // would prove nothing.
    ASSERT_FALSE(listed(QStringLiteral("DEV-1")).descriptionRead);

    // Status and priority changed in place, and a whole save of the listed record.
    ASSERT_TRUE(viewModel.updateIssueStatus(listed(QStringLiteral("DEV-1")), IssueStatus::done));
    ASSERT_TRUE(viewModel.updateIssuePriority(listed(QStringLiteral("DEV-1")), IssuePriority::low));
    Issue renamed = listed(QStringLiteral("DEV-1"));
    renamed.title = QStringLiteral("改过的标题");
    // This saves a whole record whose description was not read. The stored text has to survive, so
    // an unread description must not be taken for an empty one.
    ASSERT_TRUE(viewModel.updateIssue(renamed));
    const Issue after = stored(QStringLiteral("DEV-1"));
    EXPECT_EQ(after.status, IssueStatus::done);
    EXPECT_EQ(after.priority, IssuePriority::low);
    EXPECT_EQ(after.title, QStringLiteral("改过的标题"));
    EXPECT_EQ(after.descriptionMarkdown, description);

    // Opened from the list, the drawer's issue is read in full, and stays so across reloads.
    viewModel.openIssueDetail(listed(QStringLiteral("DEV-1")));
    ASSERT_TRUE(viewModel.isDetailDrawerShown());
    // The listed record went in and the full one is selected, so opening reads the issue again
    // from the store.
    EXPECT_EQ(viewModel.selectedIssue(), after);
    viewModel.setSearchText(QStringLiteral("看板联动")); // only in DEV-1's description
    viewModel.loadIssues();
    EXPECT_EQ(identifiers(viewModel.issues()), QStringList { QStringLiteral("DEV-1") });
    // The reload brings a list record without description for the same issue; the selection keeps
    // the full one.
    EXPECT_EQ(viewModel.selectedIssue(), after);
    viewModel.setSearchText(QString());
    viewModel.loadIssues();

    // An issue another program deleted meanwhile: no drawer, and the board drops it.
    viewModel.setDetailDrawerOpen(false);
    viewModel.setSelectedIssue(std::nullopt);
    // Copied while the row still exists, since the board would hand over just such an outdated
    // record.
    const Issue goneSoon = listed(QStringLiteral("DEV-2"));
    ASSERT_TRUE(sql(QStringLiteral("DELETE FROM issues WHERE identifier = 'DEV-2';")));
    viewModel.openIssueDetail(goneSoon);
    EXPECT_FALSE(viewModel.isDetailDrawerShown());
    EXPECT_FALSE(viewModel.selectedIssue());
    // No loadIssues() was called here: opening the missing issue is itself what brought the list
    // up to date.
    EXPECT_EQ(identifiers(viewModel.issues()),
        QStringList({ QStringLiteral("DEV-3"), QStringLiteral("DEV-1") }));
}
