/*
 * Holds the state of the requirements board, writes changes through the three repositories and
 * turns the loaded issues into rows. After a successful change to an issue or category,
 * loadIssues() reads the board again and a toast reports the result. loadIssues() replaces the
 * list of issues and rebuilds the grouping caches, which store positions in that list, so the two
 * must be replaced together before buildRows() joins them. The filter setters only record and
 * publish their value; a read happens when loadIssues() runs. Everything published goes through
 * m_changes, tagged with the aspect that changed.
 */
#include "features/requirements/RequirementsViewModel.h"

#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"

#include "platform/Uuid.h"
#include "platform/WorkerPool.h"

#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Tabs and the Unicode space separators count, among them the no-break space and the ideographic
// space. Line breaks do not, unlike in QString::trimmed().
bool isFormSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// The group of an id found by where its text lies. The repository reads each distinct id of a
// load once and its issues share that text, so a few hundred texts stand for ten thousand
// issues' ids: an open-addressed table keyed by the text's address finds them without hashing
// or comparing characters. Texts that are alive at the same time and lie at the same address
// are the same text, so the key is exact while the issues are kept.
class IdTextGroups final
{
public:
    // The group of the text (-1 until the caller sets it).
    int &slot(const QChar *text)
    {
        // Keeps at least half of the slots free, because the search below ends only at a match or
        // a free slot. The first call grows the empty table to 64 slots; 32 texts fit there (2 *
        // 32 is not above 64) and the 33rd doubles it.
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        // The size is 64 doubled some number of times, so size - 1 has every lower bit set and the
        // mask wraps the search from the last slot to the first.
        const size_t mask = m_slots.size() - 1;
        for (size_t at = position(text, mask);; at = (at + 1) & mask) {
            Slot &candidate = m_slots[at];
            if (candidate.text == text)
                return candidate.group;
            if (!candidate.text) {
                ++m_used;
                candidate.text = text;
                // The reference points into m_slots, which a later call may replace by growing, so
                // the caller has to store the group before it asks for another text.
                return candidate.group;
            }
        }
    }

private:
    // A null text marks a free slot, so null cannot serve as a key.
    struct Slot
    {
        const QChar *text = nullptr;
        int group = -1;
    };

    // The low bits of aligned addresses are mostly equal and would crowd the texts into a few
    // slots. The multiplication carries their differences upwards, and the shift takes the
    // position from the upper half.
    static size_t position(const QChar *text, size_t mask)
    {
        const auto bits = quint64(reinterpret_cast<quintptr>(text)) * 0x9E3779B97F4A7C15ULL;
        return size_t(bits >> 32) & mask;
    }

    void grow()
    {
        // The new size is worked out from the old vector before the exchange puts the larger one
        // in its place.
        std::vector<Slot> old
            = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(64, 2 * m_slots.size())));
        const size_t mask = m_slots.size() - 1;
        // A position depends on the mask, so each text is placed anew instead of being copied to
        // its old index. The texts are distinct, so finding a free slot is enough, and m_used
        // stays the same.
        for (const Slot &kept : old) {
            if (!kept.text)
                continue;
            size_t at = position(kept.text, mask);
            while (m_slots[at].text)
                at = (at + 1) & mask;
            m_slots[at] = kept;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// Lets a replaced list of issues go on a pool thread: freeing ten thousand issues' texts takes
// the main thread about a millisecond on every keystroke of the search. Only the list's own
// handle moves there; copies the board holds share the texts through Qt's thread-safe
// reference counts, and nothing keeps pointers into the list (callers copy the issue they were
// given before reloading). Short lists go at once.
void releaseElsewhere(QList<Issue> &&issues)
{
    // The parameter is only a reference: when nothing is moved out of it, the caller's temporary
    // frees the list at the end of the calling statement.
    if (issues.size() < 1000)
        return;
    // The lambda is mutable so that it can overwrite its capture. That drops the list inside the
    // task itself, whenever the closure is destroyed later.
    WorkerPool::shared()->start(
        [released = std::move(issues)]() mutable { released = QList<Issue>(); });
}

} // namespace

RequirementsViewModel::RequirementsViewModel(QObject *parent)
    : RequirementsViewModel(ProjectRepository::shared(), CategoryRepository::shared(),
        IssueRepository::shared(), parent)
{ }

// Only references to the repositories are kept, so they have to outlive the view model.
RequirementsViewModel::RequirementsViewModel(ProjectRepository &projects,
    CategoryRepository &categories, IssueRepository &issues, QObject *parent)
    : QObject(parent)
    , m_projectRepo(projects)
    , m_categoryRepo(categories)
    , m_issueRepo(issues)
{ }

RequirementsViewModel::~RequirementsViewModel() = default;

// Published state

void RequirementsViewModel::setSelectedProjectId(const std::optional<QString> &id)
{
    // m_issues, m_categories and the caches keep the previous project's content until loadIssues()
    // runs.
    m_changes.set(m_selectedProjectId, id, Data);
}

void RequirementsViewModel::setGroupingMode(IssueGroupingMode mode)
{
    m_changes.set(m_groupingMode, mode, Filter);
}

void RequirementsViewModel::setSearchText(const QString &text)
{
    m_changes.set(m_searchText, text, Filter);
}

void RequirementsViewModel::setStatusFilter(std::optional<IssueStatus> status)
{
    m_changes.set(m_statusFilter, status, Filter);
}

void RequirementsViewModel::setPriorityFilter(std::optional<IssuePriority> priority)
{
    m_changes.set(m_priorityFilter, priority, Filter);
}

bool RequirementsViewModel::hasActiveFilter() const
{
    // The text is tested untrimmed, so blanks alone count as a filter here; buildRows() trims
    // first when it decides whether to hide empty headers.
    return m_statusFilter || m_priorityFilter || !m_searchText.isEmpty();
}

void RequirementsViewModel::setSelectedIssue(const std::optional<Issue> &issue)
{
    // The board's rows come without their descriptions; the drawer shows and saves the whole
    // issue, so the selection is read in full (and dropped when it is no longer stored).
    std::optional<Issue> whole = issue;
    if (issue && !issue->descriptionRead)
        whole = m_issueRepo.fetchIssue(issue->id);
    m_changes.set(m_selectedIssue, whole, Selection);
}

void RequirementsViewModel::setDetailDrawerOpen(bool open)
{
    m_changes.set(m_isDetailDrawerOpen, open, Selection);
}

void RequirementsViewModel::openIssueDetail(const Issue &given)
{
    const Issue issue = given; // the caller may pass an issue of the list the reload replaces
    setSelectedIssue(issue);
    // An issue given with its description is selected without asking the store, so the selection
    // is empty here only when a fetch found nothing. The drawer then keeps its state.
    if (!m_selectedIssue) {
        // Deleted meanwhile (by another program): the board shows what is stored instead.
        loadIssues();
        return;
    }
    setDetailDrawerOpen(true);
}

void RequirementsViewModel::setIssuePendingDeletion(const std::optional<Issue> &issue)
{
    m_changes.set(m_issuePendingDeletion, issue, Selection);
}

void RequirementsViewModel::setNewIssueSheetOpen(bool open)
{
    m_changes.set(m_isNewIssueSheetOpen, open, Sheets);
}

void RequirementsViewModel::setNewProjectSheetOpen(bool open)
{
    m_changes.set(m_isNewProjectSheetOpen, open, Sheets);
}

void RequirementsViewModel::setManageCategorySheetOpen(bool open)
{
    m_changes.set(m_isManageCategorySheetOpen, open, Sheets);
}

void RequirementsViewModel::setManageProjectsSheetOpen(bool open)
{
    m_changes.set(m_isManageProjectsSheetOpen, open, Sheets);
}

void RequirementsViewModel::setUncategorizedCollapsed(bool collapsed)
{
    m_changes.set(m_isUncategorizedCollapsed, collapsed, Collapse);
}

void RequirementsViewModel::toggleCategoryCollapsed(const QString &id)
{
    // remove() reports whether the id was in the set, which makes one call both the test and the
    // expanding half of the toggle.
    if (!m_collapsedCategoryIds.remove(id))
        m_collapsedCategoryIds.insert(id);
    m_changes.publish(Collapse);
}

void RequirementsViewModel::toggleSubcategoryCollapsed(const QString &id)
{
    if (!m_collapsedSubcategoryIds.remove(id))
        m_collapsedSubcategoryIds.insert(id);
    m_changes.publish(Collapse);
}

void RequirementsViewModel::collapseAll()
{
    // Fresh sets replace the old ones instead of being added to them, so ids that are no longer
    // among the loaded categories drop out.
    QSet<QString> categories;
    QSet<QString> subcategories;
    for (const IssueCategory &category : m_categories) {
        categories.insert(category.id);
        for (const IssueCategory &subcategory : category.subcategories)
            subcategories.insert(subcategory.id);
    }
    m_collapsedCategoryIds = std::move(categories);
    m_collapsedSubcategoryIds = std::move(subcategories);
    // Assigned directly and not through its setter, so that one publish covers all three changes.
    m_isUncategorizedCollapsed = true;
    m_changes.publish(Collapse);
}

void RequirementsViewModel::expandAll()
{
    m_collapsedCategoryIds.clear();
    m_collapsedSubcategoryIds.clear();
    m_isUncategorizedCollapsed = false;
    m_changes.publish(Collapse);
}

void RequirementsViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

// Loading

void RequirementsViewModel::loadProjects()
{
    m_projects = m_projectRepo.fetchProjects();
    // A selection that already exists is kept without checking that its project is still in the
    // list; deleteProject() therefore clears it before loading again.
    if (!m_selectedProjectId && !m_projects.isEmpty())
        m_selectedProjectId = m_projects.first().id;
    m_changes.publish(Data);
}

void RequirementsViewModel::loadIssues()
{
    // Without a selected project the trees of all loaded projects are asked for, in the order of
    // m_projects, so loadProjects() has to come first for any categories to appear.
    QStringList categoryProjects;
    if (m_selectedProjectId) {
        categoryProjects << *m_selectedProjectId;
    } else {
        for (const DevProject &project : std::as_const(m_projects))
            categoryProjects << project.id;
    }
    // Passing the id along lets the same read return the open issue in full, so the drawer and the
    // list show one state of the database.
    std::optional<QString> selectedId;
    if (m_selectedIssue)
        selectedId = m_selectedIssue->id;
    // Everything in one trip to the database queue: this runs on every keystroke of the search.
    IssueBoard board = m_issueRepo.readBoard(categoryProjects, m_selectedProjectId, m_statusFilter,
        m_priorityFilter, m_searchText, selectedId);
    m_categories = std::move(board.categories);
    m_totalIssuesCount = board.totalIssuesCount;
    releaseElsewhere(std::exchange(m_issues, std::move(board.issues)));
    // Until this returns, the caches hold positions in the list that was just replaced, so nothing
    // may be published or built between the two steps.
    rebuildGroupingCaches();

    unsigned changedAspects = Data;
    // The selection follows the filters: with a filter on one status, an issue that was just given
    // another is missing from the result, fullIssue is absent and the selection is cleared.
    if (m_selectedIssue) {
        // Has to be compared before the move below, which replaces the old selection.
        if (board.fullIssue != m_selectedIssue)
            changedAspects |= Selection;
        m_selectedIssue = std::move(board.fullIssue);
    }
    m_changes.publish(changedAspects);
}

// Example: issue 0 is in category A, issue 1 (done) in A and its subcategory S, issue 2 in
// neither. A gets the direct list {0} and the counts {2, 1}, S gets the list {1} and the counts
// {1, 1}, and the uncategorized list is {2}.
void RequirementsViewModel::rebuildGroupingCaches()
{
    // One group per distinct category or subcategory id. Two passes: the first finds each
    // issue's groups and counts them, the second fills lists made to size.
    struct Group
    {
        QString id;
        QList<qsizetype> direct; // issues filed under the category itself
        QList<qsizetype> sub; // issues filed under the subcategory
        // The total first, then how many of them are done.
        std::pair<int, int> counts;
        qsizetype directCount = 0;
        qsizetype subCount = 0;
    };
    std::vector<Group> groups;
    QHash<QString, int> byId;
    IdTextGroups byText;
    // Looks in two steps: by the text's address, then by its characters for an equal id stored at
    // another address. It returns an index and not a reference, because a new group may move the
    // whole vector. Nothing calls slot() again before found is set, so that reference stays valid.
    const auto group = [&](const QString &id) -> int {
        int &found = byText.slot(id.constData());
        if (found < 0) {
            auto atId = byId.constFind(id);
            if (atId == byId.cend()) {
                groups.emplace_back().id = id;
                atId = byId.insert(id, int(groups.size() - 1));
            }
            found = *atId;
        }
        return found;
    };
    struct Filed
    {
        int category; // the group, -1 for none
        int subcategory;
    };
    std::vector<Filed> filed(size_t(m_issues.size()));
    qsizetype uncategorizedCount = 0;
    for (qsizetype at = 0; at < m_issues.size(); ++at) {
        const Issue &issue = m_issues.at(at);
        const bool hasSubcategory = hasId(issue.subcategoryId);
        const bool hasCategory = hasId(issue.categoryId);
        const int doneIncrement = issue.status == IssueStatus::done ? 1 : 0;
        Filed &where = filed[size_t(at)];
        where = { -1, -1 };
        if (hasSubcategory) {
            where.subcategory = group(*issue.subcategoryId);
            // This reference must not be used past its block: the call to group() for the category
            // can reallocate groups.
            Group &sub = groups[size_t(where.subcategory)];
            sub.subCount += 1;
            sub.counts.first += 1;
            sub.counts.second += doneIncrement;
        }
        if (hasCategory) {
            where.category = group(*issue.categoryId);
            Group &category = groups[size_t(where.category)];
            // An issue with a subcategory is listed only there but still counts towards its
            // category, so a category's total can be higher than its number of direct issues.
            if (!hasSubcategory)
                category.directCount += 1;
            category.counts.first += 1;
            category.counts.second += doneIncrement;
        }
        if (!hasSubcategory && !hasCategory)
            ++uncategorizedCount;
    }
    // Second pass: each list is written through where its next position goes.
    struct Next
    {
        // Raw pointers into the lists' storage. They hold because the lists get their final size
        // first and are neither copied nor resized until the second pass is done.
        qsizetype *direct;
        qsizetype *sub;
    };
    std::vector<Next> next;
    next.reserve(groups.size());
    for (Group &made : groups) {
        made.direct.resize(made.directCount);
        made.sub.resize(made.subCount);
        next.push_back({ made.direct.data(), made.sub.data() });
    }
    // The parentheses matter: they make a list of that many elements, while braces would make a
    // list holding the one number.
    QList<qsizetype> uncategorized(uncategorizedCount);
    qsizetype *nextUncategorized = uncategorized.data();
    // Tests subcategory, category and none in the same precedence as the first pass, so every list
    // receives exactly as many positions as were counted for it. Going upwards keeps each list in
    // the order of m_issues.
    for (qsizetype at = 0; at < m_issues.size(); ++at) {
        const Filed where = filed[size_t(at)];
        if (where.subcategory >= 0)
            *next[size_t(where.subcategory)].sub++ = at;
        else if (where.category >= 0)
            *next[size_t(where.category)].direct++ = at;
        else
            *nextUncategorized++ = at;
    }
    QHash<QString, QList<qsizetype>> direct;
    QHash<QString, QList<qsizetype>> bySubcategory;
    QHash<QString, std::pair<int, int>> counts;
    counts.reserve(qsizetype(groups.size()));
    // Empty lists are left out, so readers of the two list caches must expect a missing id. Counts
    // are stored for every group, under the id of a category or a subcategory alike.
    for (Group &found : groups) {
        if (!found.direct.isEmpty())
            direct.insert(found.id, std::move(found.direct));
        if (!found.sub.isEmpty())
            bySubcategory.insert(found.id, std::move(found.sub));
        counts.insert(found.id, found.counts);
    }
    m_directIssuesByCategoryId = std::move(direct);
    m_subIssuesBySubcategoryId = std::move(bySubcategory);
    m_uncategorizedIssuesList = std::move(uncategorized);
    m_categoryCountsCache = std::move(counts);
}

std::pair<int, int> RequirementsViewModel::categoryCounts(const QString &id) const
{
    // An id that no loaded issue uses has no entry and counts as 0 of 0.
    return m_categoryCountsCache.value(id, { 0, 0 });
}

// Rows

namespace {

using Row = RequirementsRowItem;

Row headerRow(Row::Kind kind)
{
    // A default row is an issue row, so the kind has to be set. The other fields stay at their
    // defaults, which RequirementsRowItem::operator== relies on.
    Row row;
    row.kind = kind;
    return row;
}

} // namespace

QList<RequirementsRowItem> RequirementsViewModel::buildRows() const
{
    QList<Row> rows;
    // With no issues there are no rows at all, not even headers for the existing categories.
    if (m_issues.isEmpty())
        return rows;
    // The repository ignores a search text of white space alone, so it must not count as filtering
    // here either.
    const bool filtering = !m_searchText.trimmed().isEmpty() || m_statusFilter || m_priorityFilter;

    switch (m_groupingMode) {
    case IssueGroupingMode::status:
        for (IssueStatus status : EnumText::values<IssueStatus>()) {
            // The header's place is remembered because its count is known only after the loop. An
            // index is kept, since appending rows may move them in memory.
            const qsizetype headerAt = rows.size();
            int count = 0;
            for (const Issue &issue : m_issues) {
                if (issue.status != status)
                    continue;
                // The first match brings the header with it, so a status without issues leaves no
                // header behind.
                if (count++ == 0) {
                    Row header = headerRow(Row::Kind::statusHeader);
                    header.status = status;
                    rows.append(std::move(header));
                }
                rows.emplaceBack(issue, Row::RowIndentLevel::root);
            }
            if (count > 0)
                rows[headerAt].count = count;
        }
        return rows;
    case IssueGroupingMode::priority:
        for (IssuePriority priority : EnumText::values<IssuePriority>()) {
            // Works like the status grouping. If two of five issues have one priority and three
            // another, this gives seven rows: a header with count 2, its two issues, a header with
            // count 3 and its three issues.
            const qsizetype headerAt = rows.size();
            int count = 0;
            for (const Issue &issue : m_issues) {
                if (issue.priority != priority)
                    continue;
                if (count++ == 0) {
                    Row header = headerRow(Row::Kind::priorityHeader);
                    header.priority = priority;
                    rows.append(std::move(header));
                }
                rows.emplaceBack(issue, Row::RowIndentLevel::root);
            }
            if (count > 0)
                rows[headerAt].count = count;
        }
        return rows;
    case IssueGroupingMode::flat:
        rows.reserve(m_issues.size());
        for (const Issue &issue : m_issues)
            rows.emplaceBack(issue, Row::RowIndentLevel::root);
        return rows;
    case IssueGroupingMode::category:
        break;
    }

    // An upper bound for the rows that are not issues: one uncategorized header, one header per
    // category, and a header and a placeholder per subcategory. Two categories with three
    // subcategories and none give 1 + 7 + 1 = 9.
    qsizetype headers = 1;
    for (const IssueCategory &category : m_categories)
        headers += 1 + 2 * category.subcategories.size();
    rows.reserve(m_issues.size() + headers);
    for (const IssueCategory &category : m_categories) {
        const auto [total, done] = categoryCounts(category.id);
        // An empty category keeps its header on the unfiltered board; under a filter it would only
        // be noise between the matches, so it is skipped together with its subcategories.
        if (total == 0 && filtering)
            continue;
        const bool collapsed = m_collapsedCategoryIds.contains(category.id);
        Row header = headerRow(Row::Kind::categoryHeader);
        header.categoryRecord = std::make_shared<const IssueCategory>(category);
        header.total = total;
        header.done = done;
        header.isCollapsed = collapsed;
        rows.append(std::move(header));
        // The header stays and everything below it is left out. The collapsed state of the
        // subcategories remains in its own set and applies again once the category is expanded.
        if (collapsed)
            continue;
        const auto direct = m_directIssuesByCategoryId.constFind(category.id);
        if (direct != m_directIssuesByCategoryId.cend()) {
            for (qsizetype at : *direct)
                rows.emplaceBack(m_issues.at(at), Row::RowIndentLevel::categoryDirect);
        }
        for (const IssueCategory &subcategory : category.subcategories) {
            const auto [subTotal, subDone] = categoryCounts(subcategory.id);
            if (subTotal == 0 && filtering)
                continue;
            const bool subCollapsed = m_collapsedSubcategoryIds.contains(subcategory.id);
            Row subHeader = headerRow(Row::Kind::subcategoryHeader);
            subHeader.categoryRecord = std::make_shared<const IssueCategory>(subcategory);
            subHeader.total = subTotal;
            subHeader.done = subDone;
            subHeader.isCollapsed = subCollapsed;
            rows.append(std::move(subHeader));
            if (subCollapsed)
                continue;
            const auto sub = m_subIssuesBySubcategoryId.constFind(subcategory.id);
            if (sub != m_subIssuesBySubcategoryId.cend() && !sub->isEmpty()) {
                for (qsizetype at : *sub)
                    rows.emplaceBack(m_issues.at(at), Row::RowIndentLevel::subcategory);
            } else {
                // The placeholder gets only the subcategory's id and no record, because its row id
                // is built from subcategoryId.
                Row empty = headerRow(Row::Kind::subcategoryEmpty);
                empty.subcategoryId = subcategory.id;
                rows.append(std::move(empty));
            }
        }
    }
    // Unlike a category, this group has no header when it is empty, whether or not a filter is
    // set.
    if (m_uncategorizedIssuesList.isEmpty())
        return rows;
    Row header = headerRow(Row::Kind::uncategorizedHeader);
    // Set before the collapse check, so a collapsed group still shows how many issues it hides.
    header.count = int(m_uncategorizedIssuesList.size());
    header.isCollapsed = m_isUncategorizedCollapsed;
    rows.append(std::move(header));
    if (m_isUncategorizedCollapsed)
        return rows;
    for (qsizetype at : m_uncategorizedIssuesList)
        rows.emplaceBack(m_issues.at(at), Row::RowIndentLevel::uncategorized);
    return rows;
}

// Changes

bool RequirementsViewModel::fitsProject(const QString &projectId,
    const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId) const
{
    // Filing under nothing fits any project, and returning here saves the read of the tree.
    if (!hasId(categoryId) && !hasId(subcategoryId))
        return true;
    // Read from the store and not taken from m_categories, which holds just the selected project's
    // tree while one is selected; projectId may name another project.
    const QList<IssueCategory> tree = m_categoryRepo.fetchCategories(projectId);
    const IssueCategory *category = nullptr;
    // Only the top level is searched, so a subcategory's id given as the category is refused.
    if (hasId(categoryId)) {
        for (const IssueCategory &candidate : tree) {
            if (candidate.id == *categoryId)
                category = &candidate;
        }
        if (!category)
            return false;
    }
    if (!hasId(subcategoryId))
        return true;
    for (const IssueCategory &parent : tree) {
        // With a category given, the subcategory has to be its own child; without one, any parent
        // will do. If S belongs to A and B is another category, then A with S fits, S alone fits,
        // and B with S does not.
        if (category && parent.id != category->id)
            continue;
        for (const IssueCategory &subcategory : parent.subcategories) {
            if (subcategory.id == *subcategoryId)
                return true;
        }
    }
    return false;
}

bool RequirementsViewModel::updateIssue(const Issue &given)
{
    const Issue issue = given; // the caller may pass an issue of the list the reload replaces
    // The check comes first and short-circuits, so an issue whose category belongs to another
    // project never reaches the store. Both failures give the same toast.
    if (!fitsProject(issue.projectId, issue.categoryId, issue.subcategoryId)
        || !m_issueRepo.updateIssue(issue)) {
        showToast(QStringLiteral("更新需求失败"), ToastKind::warning);
        return false;
    }
    loadIssues();
    showToast(QStringLiteral("已更新需求 ") + issue.identifier);
    return true;
}

bool RequirementsViewModel::updateIssueStatus(const Issue &given, IssueStatus status)
{
    const Issue issue = given; // the caller may pass an issue of the list the reload replaces
    if (!m_issueRepo.updateStatus(issue.id, status)) {
        showToast(QStringLiteral("更新需求失败"), ToastKind::warning);
        return false;
    }
    // Reads the board again instead of changing the issue in place, because under a filter the new
    // status can take the issue off the list, and the counts change with it.
    loadIssues();
    // The label comes from the argument, since the local copy still holds the old status.
    showToast(issue.identifier + QStringLiteral(" 状态变更为: ") + EnumText::label(status));
    return true;
}

bool RequirementsViewModel::updateIssuePriority(const Issue &given, IssuePriority priority)
{
    const Issue issue = given; // the caller may pass an issue of the list the reload replaces
    if (!m_issueRepo.updatePriority(issue.id, priority)) {
        showToast(QStringLiteral("更新需求失败"), ToastKind::warning);
        return false;
    }
    // The reload may also clear the selection when the new priority no longer matches the filter.
    loadIssues();
    showToast(issue.identifier + QStringLiteral(" 优先级更新为: ") + EnumText::label(priority));
    return true;
}

bool RequirementsViewModel::deleteIssue(const Issue &given)
{
    const Issue issue = given; // the caller may pass an issue of the list the reload replaces
    if (!m_issueRepo.deleteIssue(issue.id)) {
        showToast(QStringLiteral("删除需求失败"), ToastKind::warning);
        return false;
    }
    // Done before the reload, so that loadIssues() does not ask for an issue that is gone. It has
    // its own publish because loadIssues() reports Selection only while an issue is selected.
    if (m_selectedIssue && m_selectedIssue->id == issue.id) {
        m_isDetailDrawerOpen = false;
        m_selectedIssue.reset();
        m_changes.publish(Selection);
    }
    loadIssues();
    showToast(QStringLiteral("已删除需求 ") + issue.identifier);
    return true;
}

// Moves both ends inwards and leaves blanks inside the text alone. A tab, "A b" and a line break
// become "A b" with the line break, since isFormSpace() does not accept that. Text of blanks alone
// ends with begin equal to end and gives an empty string.
QString RequirementsViewModel::trimmedFormText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isFormSpace(text.at(begin)))
        ++begin;
    while (end > begin && isFormSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool RequirementsViewModel::createIssue(const QString &projectId,
    const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
    const QString &title, const QString &description, IssueStatus status, IssuePriority priority)
{
    const QString trimmedTitle = trimmedFormText(title);
    // A blank title is refused without a toast; the other failures below show one.
    if (trimmedTitle.isEmpty())
        return false;
    const auto fail = [this] {
        showToast(QStringLiteral("创建需求失败"), ToastKind::warning);
        return false;
    };
    if (!fitsProject(projectId, categoryId, subcategoryId))
        return fail();
    // For a project with the key "APP" whose highest stored number is 41 this gives "APP-42" and
    // 42.
    const auto [identifier, number] = m_issueRepo.nextIssueIdentifier(projectId);
    Issue issue;
    issue.id = Uuid::upperCase();
    issue.projectId = projectId;
    // An id that hasId() turns down is stored in the record as absent, so that an empty string
    // does not pass for a category.
    issue.categoryId = hasId(categoryId) ? categoryId : std::nullopt;
    issue.subcategoryId = hasId(subcategoryId) ? subcategoryId : std::nullopt;
    issue.identifier = identifier;
    issue.issueNumber = number;
    issue.title = trimmedTitle;
    issue.descriptionMarkdown = description;
    issue.status = status;
    issue.priority = priority;
    issue.createdAt = Date::now();
    // Copied instead of reading the clock twice, so a new issue has exactly equal times.
    issue.updatedAt = issue.createdAt;
    if (!m_issueRepo.insertIssue(issue))
        return fail();
    loadIssues();
    showToast(QStringLiteral("已创建需求 ") + identifier + QStringLiteral(": ") + trimmedTitle);
    return true;
}

bool RequirementsViewModel::createProject(
    const QString &key, const QString &name, const QString &description, const QString &colorHex)
{
    DevProject project;
    project.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Upper-cased here as well as in the repository, so that the comparison with stored keys and
    // the toasts below use the stored form.
    project.key = key.toUpper();
    project.name = name;
    project.description = description;
    project.colorHex = colorHex;
    // Places the new project last: with three loaded projects it gets 4, in line with
    // reorderProjects(), which numbers from 1.
    project.sortOrder = int(m_projects.size()) + 1;
    project.createdAt = Date::now();
    project.updatedAt = project.createdAt;
    if (!m_projectRepo.insertProject(project)) {
        // The usual cause is a key another project has (the key is unique): say so.
        const QList<DevProject> stored = m_projectRepo.fetchProjects();
        const bool keyTaken = std::any_of(stored.begin(), stored.end(),
            [&project](const DevProject &other) { return other.key == project.key; });
        showToast(keyTaken ? QStringLiteral("项目标识已存在: ") + project.key
                           : QStringLiteral("创建项目失败"),
            ToastKind::warning);
        return false;
    }
    m_projects = m_projectRepo.fetchProjects();
    // The new project becomes the selected one, so the loadIssues() below reads its board and no
    // longer the previous project's.
    m_selectedProjectId = project.id;
    m_changes.publish(Data);
    loadIssues();
    showToast(QStringLiteral("已创建新项目 [") + project.key + QStringLiteral("] ") + name);
    return true;
}

bool RequirementsViewModel::deleteProject(const QString &projectId)
{
    if (!m_projectRepo.deleteProject(projectId)) {
        showToast(QStringLiteral("删除项目失败"), ToastKind::warning);
        return false;
    }
    // Cleared before the reload: loadProjects() picks the first remaining project only when none
    // is selected.
    if (m_selectedProjectId == projectId)
        m_selectedProjectId.reset();
    // A handler takes over the whole reload, so it has to load the projects and issues itself; the
    // two calls below run only without one.
    if (onReloadAllData) {
        onReloadAllData();
    } else {
        loadProjects();
        loadIssues();
    }
    showToast(QStringLiteral("项目已成功删除"));
    return true;
}

bool RequirementsViewModel::moveProject(int from, int to)
{
    QList<DevProject> reordered = m_projects;
    // Needs two valid indexes, which moveProjectUp() and moveProjectDown() check. The swap is made
    // on a copy, so m_projects changes only by reading the store.
    reordered.swapItemsAt(from, to);
    const bool stored = m_projectRepo.reorderProjects(reordered);
    // Read again whether or not the write succeeded: after a failure the list shows the order that
    // is really stored.
    m_projects = m_projectRepo.fetchProjects();
    m_changes.publish(Data);
    if (!stored) {
        showToast(QStringLiteral("调整项目顺序失败"), ToastKind::warning);
        return false;
    }
    showToast(QStringLiteral("已调整项目展示顺序"));
    return true;
}

bool RequirementsViewModel::moveProjectUp(int index)
{
    // Index 0 is already at the top. An empty list refuses every index.
    if (index < 1 || index >= m_projects.size())
        return false;
    return moveProject(index, index - 1);
}

bool RequirementsViewModel::moveProjectDown(int index)
{
    // The size is signed, so an empty list compares with -1 and refuses every index. With three
    // projects only 0 and 1 pass.
    if (index < 0 || index >= m_projects.size() - 1)
        return false;
    return moveProject(index, index + 1);
}

bool RequirementsViewModel::addCategory(const QString &projectId,
    const std::optional<QString> &parentId, const QString &name, const QString &description)
{
    const auto fail = [this] {
        showToast(QStringLiteral("添加分类失败"), ToastKind::warning);
        return false;
    };
    // Passing the parent as the category asks whether it is a top-level category of this project.
    // That keeps the tree at two levels: a subcategory is refused as a parent.
    if (hasId(parentId) && !fitsProject(projectId, parentId, std::nullopt))
        return fail();
    IssueCategory category;
    category.id = Uuid::upperCase();
    category.projectId = projectId;
    category.parentId = hasId(parentId) ? parentId : std::nullopt;
    category.name = name;
    category.description = description;
    category.createdAt = Date::now();
    category.updatedAt = category.createdAt;
    if (!m_categoryRepo.insertCategory(category))
        return fail();
    loadIssues();
    showToast(QStringLiteral("已添加分类: ") + name);
    return true;
}

bool RequirementsViewModel::deleteCategory(const QString &categoryId)
{
    if (!m_categoryRepo.deleteCategory(categoryId)) {
        showToast(QStringLiteral("删除分类失败"), ToastKind::warning);
        return false;
    }
    // The schema has also removed the subcategories and taken the category off its issues, so the
    // tree and the groups both have to be read again. An issue filed only under this category
    // comes back as uncategorized.
    loadIssues();
    showToast(QStringLiteral("分类已删除"));
    return true;
}

bool RequirementsViewModel::renameCategory(const QString &categoryId, const QString &newName)
{
    // The repository stores the name as given, so this is where it gets trimmed.
    const QString name = newName.trimmed();
    if (name.isEmpty()) {
        showToast(QStringLiteral("分类名称不能为空"), ToastKind::warning);
        return false;
    }
    // An unchanged name succeeds without a write, a reload or a toast. A category that is not
    // among the loaded trees still goes on to the write.
    if (const auto current = findCategory(categoryId); current && current->name == name)
        return true;
    if (!m_categoryRepo.renameCategory(categoryId, name)) {
        showToast(QStringLiteral("重命名分类失败"), ToastKind::warning);
        return false;
    }
    loadIssues();
    showToast(QStringLiteral("已重命名分类为: ") + name);
    return true;
}

// Searches the loaded trees on both levels, not the store, so while a project is selected the
// categories of others are not found. The result is a copy and stays valid when loadIssues()
// replaces the trees.
std::optional<IssueCategory> RequirementsViewModel::findCategory(const QString &id) const
{
    for (const IssueCategory &category : m_categories) {
        if (category.id == id)
            return category;
        for (const IssueCategory &subcategory : category.subcategories) {
            if (subcategory.id == id)
                return subcategory;
        }
    }
    return std::nullopt;
}
