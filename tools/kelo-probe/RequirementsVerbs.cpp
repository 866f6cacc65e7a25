// Verbs of the requirements board: its projects, issues and rows, and every change the board and
// its forms make, through the window's state with the requirements feature (the same view model
// and repositories as the window). Each change prints {ok, toast}: the toast the view model sent,
// or null.
#include "ProbeSession.h"

#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"

#include "core/DatabaseManager.h"

namespace RequirementsVerbs {

// One command line becomes one or a few calls on the requirements view model or its repositories,
// and the result is printed as JSON. requirements() checks the database, picks a function by the
// first argument and hands it the rest. The listings open a Session, set filters on its view model
// and print what that then holds. The changes parse their arguments before they call the view
// model, so a mistyped status or priority stores nothing. They end in printOutcome, which reads
// the toast the call left in the session's state and turns ok into the exit code.
const char kUsage[]
    = "requirements seed | projects | issues [--project ID|--all] [--status RAW] "
      "[--priority RAW] [--search TEXT] | rows (the filters of issues) "
      "[--grouping category|status|priority|flat] [--collapse ID]... [--collapse-uncategorized] "
      "[--collapse-all] | next-id PROJECT_ID | set-status ID RAW | set-priority ID RAW | "
      "delete-issue ID | create-project --key K --name N [--description D] [--color HEX] | "
      "delete-project ID | move-project INDEX up|down | add-category --project ID [--parent ID] "
      "--name N | rename-category ID NAME | delete-category ID | create-issue --project ID "
      "--title T [--category ID] [--subcategory ID] [--status RAW] [--priority RAW] "
      "[--description MD] | update-issue ID [--title T] [--description MD] [--status RAW] "
      "[--priority RAW] [--category ID|--no-category] [--subcategory ID|--no-subcategory]";

using Json = nlohmann::ordered_json;
using Probe::utf8;

// A state of the requirements board alone.
class Session final : public ProbeSession
{
public:
    Session()
        : ProbeSession({ RequirementsFeature::model() })
    { }

    // The qualified call is needed: this function hides the base class's template of the same
    // name, so a plain viewModel<...>() would not be found from here.
    RequirementsViewModel &viewModel() { return ProbeSession::viewModel<RequirementsViewModel>(); }

    // {ok, toast[, kind]} of the last change.
    int printOutcome(bool ok, Json extra = Json::object())
    {
        // ok goes in first and the extra fields follow in their own order, since ordered_json
        // keeps the order of insertion. An extra field that was itself named ok would replace the
        // first one.
        Json out { { "ok", ok } };
        for (auto &[key, value] : extra.items())
            out[key] = value;
        // Stays an empty object when no toast is visible, so no kind is handed on. A toast of a
        // kind other than warning is reported as success.
        Json kind = Json::object();
        if (state().isToastVisible())
            kind["kind"] = state().toastKind() == ToastKind::warning ? "warning" : "success";
        // The exit code follows ok and not the toast: a change that was refused with a warning
        // still ends in 1.
        printChange(out, kind);
        return ok ? 0 : 1;
    }
};

// The flag is given with its dashes, unlike the names passed to Probe::option: "--all" here, but
// "project" there. The whole argument has to match.
bool has(const QStringList &args, const char *flag)
{
    // QLatin1String wraps the literal without a copy, so the flag must be Latin-1 text.
    return args.contains(QLatin1String(flag));
}

// The filters of issues and rows; an error text when one does not parse.
QString applyFilters(RequirementsViewModel &viewModel, const QStringList &args)
{
    // --all wins when --project is given too. With neither, no setter runs and the view model
    // keeps the project it has selected itself.
    if (has(args, "--all"))
        viewModel.setSelectedProjectId(std::nullopt);
    else if (const auto project = Probe::option(args, QStringLiteral("project")))
        viewModel.setSelectedProjectId(*project);
    // A word that EnumText does not know ends the function here, before loadIssues. The caller
    // prints the returned text and stops, so no listing appears with half of the filters.
    if (const auto raw = Probe::option(args, QStringLiteral("status"))) {
        const auto status = EnumText::value<IssueStatus>(*raw);
        if (!status)
            return QStringLiteral("unknown status: ") + *raw;
        viewModel.setStatusFilter(status);
    }
    // The status filter may already be set when this one fails. That has no effect on the output,
    // because the callers leave at once and their session goes with them.
    if (const auto raw = Probe::option(args, QStringLiteral("priority"))) {
        const auto priority = EnumText::value<IssuePriority>(*raw);
        if (!priority)
            return QStringLiteral("unknown priority: ") + *raw;
        viewModel.setPriorityFilter(priority);
    }
    if (const auto text = Probe::option(args, QStringLiteral("search")))
        viewModel.setSearchText(*text);
    // One load after the setters, so that the list read by the caller reflects the whole set of
    // filters. The empty string returned next means success; callers test it with isEmpty().
    viewModel.loadIssues();
    return {};
}

// Keeps a missing text apart from an empty one: nullopt prints as null, an empty string as "".
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(utf8(*text)) : Json(nullptr);
}

// Reads the issues straight from the repository with no filter given, so the project selected on
// the board plays no part. The match is on id, not on the identifier that the listings also print.
// It walks the list until the first hit and returns a copy, or nullopt when no id matches.
std::optional<Issue> findIssue(const QString &id)
{
    for (const Issue &issue : IssueRepository::shared().searchIssues(
             std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString())) {
        if (issue.id == id)
            return issue;
    }
    return std::nullopt;
}

int seed()
{
    // The seeders run in the order the feature's model lists them, and the first that fails ends
    // the verb with an error before anything is counted.
    for (const FeatureModel::DemoSeeder &seeder : RequirementsFeature::model().demoSeeders) {
        if (!seeder.seed())
            return Probe::fail(QStringLiteral("seeding the demonstration requirements failed"));
    }
    // Opened after the seeders, so that its view model is built on a database that already holds
    // the seeded records.
    Session session;
    RequirementsViewModel &viewModel = session.viewModel();
    int categories = 0;
    for (const DevProject &project : viewModel.projects()) {
        // Counts a category and its subcategories alike: one with three subcategories adds 1 + 3 =
        // 4, one with none adds 1. The sum runs over the projects the view model lists, not just
        // the seeded ones.
        for (const IssueCategory &category :
            CategoryRepository::shared().fetchCategories(project.id))
            categories += 1 + int(category.subcategories.size());
    }
    Probe::print(Json { { "projects", viewModel.projects().size() }, { "categories", categories },
        { "issues", viewModel.totalIssuesCount() } });
    return 0;
}

// Lists the projects in the view model's order, along with its selection. That selection is the
// project which issues and rows start from when neither --project nor --all is given.
int projects()
{
    Session session;
    RequirementsViewModel &viewModel = session.viewModel();
    auto list = Json::array();
    for (const DevProject &project : viewModel.projects()) {
        list.push_back({ { "id", utf8(project.id) }, { "key", utf8(project.key) },
            { "name", utf8(project.name) }, { "colorHex", utf8(project.colorHex) },
            { "sortOrder", project.sortOrder } });
    }
    Probe::print(Json { { "selectedProjectId", optionalText(viewModel.selectedProjectId()) },
        { "projects", list } });
    return 0;
}

int issues(const QStringList &args)
{
    Session session;
    RequirementsViewModel &viewModel = session.viewModel();
    // A non-empty text is the error and ends the verb before anything is printed.
    if (const QString error = applyFilters(viewModel, args); !error.isEmpty())
        return Probe::fail(error);
    auto list = Json::array();
    for (const Issue &issue : viewModel.issues()) {
        list.push_back({ { "id", utf8(issue.id) }, { "identifier", utf8(issue.identifier) },
            { "issueNumber", issue.issueNumber }, { "title", utf8(issue.title) },
            { "status", utf8(EnumText::text(issue.status)) },
            { "priority", utf8(EnumText::text(issue.priority)) },
            { "categoryId", optionalText(issue.categoryId) },
            { "subcategoryId", optionalText(issue.subcategoryId) } });
    }
    // The total is the view model's own figure and is not computed from the list printed beside
    // it, so the two need not be equal.
    Probe::print(Json { { "totalIssuesCount", viewModel.totalIssuesCount() }, { "issues", list } });
    return 0;
}

// Prints the board as a flat list of rows, headers and placeholders included. The order of the
// steps matters: filters load the issues, then grouping and collapsing are set, and buildRows
// comes last because it works from that state.
int rows(const QStringList &args)
{
    Session session;
    RequirementsViewModel &viewModel = session.viewModel();
    if (const QString error = applyFilters(viewModel, args); !error.isEmpty())
        return Probe::fail(error);
    if (const auto raw = Probe::option(args, QStringLiteral("grouping"))) {
        const auto mode = EnumText::value<IssueGroupingMode>(*raw);
        if (!mode)
            return Probe::fail(QStringLiteral("unknown grouping: ") + *raw);
        viewModel.setGroupingMode(*mode);
    }
    // Runs before the single ids below, so their toggles act on the state this leaves behind.
    if (has(args, "--collapse-all"))
        viewModel.collapseAll();
    // --collapse may be repeated. An id whose category has a parent is toggled as a subcategory;
    // any other id, also one that findCategory does not know, goes to the category toggle. The
    // lookup result is tested before parentId is read from it.
    for (const QString &id : Probe::options(args, QStringLiteral("collapse"))) {
        if (viewModel.findCategory(id) && viewModel.findCategory(id)->parentId)
            viewModel.toggleSubcategoryCollapsed(id);
        else
            viewModel.toggleCategoryCollapsed(id);
    }
    if (has(args, "--collapse-uncategorized"))
        viewModel.setUncategorizedCollapsed(true);
    using Kind = RequirementsRowItem::Kind;
    auto list = Json::array();
    for (const RequirementsRowItem &row : viewModel.buildRows()) {
        Json item { { "id", utf8(row.id()) }, { "kind", utf8(EnumText::text(row.kind)) } };
        // Every row has an id and a kind; the other fields depend on the kind. There is no default
        // case, so a kind added to the enum without a case here would print just those two fields.
        switch (row.kind) {
        case Kind::issueRow:
            // The inset is worked out from the row's level by the same class that describes the
            // rows, so the printed figure is no constant of this tool.
            item["indent"] = RequirementsRowItem::leadingInset(row.level);
            break;
        case Kind::subcategoryEmpty:
            item["indent"] = RequirementsRowItem::kEmptyPlaceholderInset;
            break;
        case Kind::categoryHeader:
        case Kind::subcategoryHeader:
            // These two headers carry progress, done out of total, while the status, priority and
            // uncategorized headers carry a plain count.
            item["total"] = row.total;
            item["done"] = row.done;
            item["collapsed"] = row.isCollapsed;
            break;
        case Kind::uncategorizedHeader:
            item["count"] = row.count;
            item["collapsed"] = row.isCollapsed;
            break;
        case Kind::statusHeader:
        case Kind::priorityHeader:
            item["count"] = row.count;
            break;
        }
        list.push_back(item);
    }
    Probe::print(Json { { "rows", list } });
    return 0;
}

// Asks the shared repository directly and opens no session, since neither the view model nor a
// toast is needed. Exactly one argument is accepted.
int nextId(const QStringList &args)
{
    if (args.size() != 1)
        return Probe::fail(QStringLiteral("usage: requirements next-id PROJECT_ID"));
    const auto [identifier, number] = IssueRepository::shared().nextIssueIdentifier(args[0]);
    Probe::print(Json { { "identifier", utf8(identifier) }, { "issueNumber", number } });
    return 0;
}

// Shared by the four verbs that work on a stored issue; verb tells them apart, and whatever is not
// matched by name is treated as update-issue. The issue is looked up first, so an unknown id ends
// here before a session is opened.
int changeIssue(const QStringList &args, const QString &verb)
{
    if (args.size() < 1)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    const auto issue = findIssue(args[0]);
    if (!issue)
        return Probe::fail(QStringLiteral("no issue with id ") + args[0]);
    Session session;
    RequirementsViewModel &viewModel = session.viewModel();
    if (verb == QLatin1String("delete-issue"))
        return session.printOutcome(viewModel.deleteIssue(*issue));
    if (verb == QLatin1String("set-status")) {
        // value(1) yields an empty string when the argument was left out, where args[1] would be
        // out of range. The missing word is then handled by the same parse as a wrong one.
        const auto status = EnumText::value<IssueStatus>(args.value(1));
        if (!status)
            return Probe::fail(QStringLiteral("unknown status: ") + args.value(1));
        return session.printOutcome(viewModel.updateIssueStatus(*issue, *status));
    }
    if (verb == QLatin1String("set-priority")) {
        const auto priority = EnumText::value<IssuePriority>(args.value(1));
        if (!priority)
            return Probe::fail(QStringLiteral("unknown priority: ") + args.value(1));
        return session.printOutcome(viewModel.updateIssuePriority(*issue, *priority));
    }
    // update-issue: the drawer's save, a copy of the stored issue with the given fields.
    Issue edited = *issue;
    // Options that are not given leave the stored value in the copy. With just --title T, the
    // description, status, priority and categories are written back as they were.
    if (const auto text = Probe::option(args, QStringLiteral("title")))
        edited.title = *text;
    if (const auto text = Probe::option(args, QStringLiteral("description")))
        edited.descriptionMarkdown = *text;
    // A bad status or priority returns before updateIssue, so the fields already changed in the
    // copy are dropped with it and nothing is stored.
    if (const auto raw = Probe::option(args, QStringLiteral("status"))) {
        const auto status = EnumText::value<IssueStatus>(*raw);
        if (!status)
            return Probe::fail(QStringLiteral("unknown status: ") + *raw);
        edited.status = *status;
    }
    if (const auto raw = Probe::option(args, QStringLiteral("priority"))) {
        const auto priority = EnumText::value<IssuePriority>(*raw);
        if (!priority)
            return Probe::fail(QStringLiteral("unknown priority: ") + *raw);
        edited.priority = *priority;
    }
    // The flag that clears wins over the option that sets. The category and the subcategory are
    // handled apart: changing one does not touch the other in this copy.
    if (has(args, "--no-category"))
        edited.categoryId.reset();
    else if (const auto id = Probe::option(args, QStringLiteral("category")))
        edited.categoryId = *id;
    if (has(args, "--no-subcategory"))
        edited.subcategoryId.reset();
    else if (const auto id = Probe::option(args, QStringLiteral("subcategory")))
        edited.subcategoryId = *id;
    return session.printOutcome(viewModel.updateIssue(edited));
}

int createIssue(const QStringList &args)
{
    const auto project = Probe::option(args, QStringLiteral("project"));
    const auto title = Probe::option(args, QStringLiteral("title"));
    // Only presence is tested here, not whether the project exists.
    if (!project || !title)
        return Probe::fail(QStringLiteral("create-issue needs --project ID --title T"));
    IssueStatus status = IssueStatus::todo;
    IssuePriority priority = IssuePriority::none;
    if (const auto raw = Probe::option(args, QStringLiteral("status"))) {
        const auto parsed = EnumText::value<IssueStatus>(*raw);
        if (!parsed)
            return Probe::fail(QStringLiteral("unknown status: ") + *raw);
        status = *parsed;
    }
    if (const auto raw = Probe::option(args, QStringLiteral("priority"))) {
        const auto parsed = EnumText::value<IssuePriority>(*raw);
        if (!parsed)
            return Probe::fail(QStringLiteral("unknown priority: ") + *raw);
        priority = *parsed;
    }
    Session session;
    RequirementsViewModel &viewModel = session.viewModel();
    // Read before createIssue, because afterwards the repository would already count the new issue
    // and name the one after it.
    const auto [identifier, number] = viewModel.issueRepo().nextIssueIdentifier(*project);
    // A missing category or subcategory is passed on as nullopt, while a missing description
    // becomes an empty string.
    const bool ok = viewModel.createIssue(*project, Probe::option(args, QStringLiteral("category")),
        Probe::option(args, QStringLiteral("subcategory")), *title,
        Probe::option(args, QStringLiteral("description")).value_or(QString()), status, priority);
    Json extra = Json::object();
    // Both fields stay in the output on failure but turn null, so an identifier that no issue
    // received is not reported.
    extra["identifier"] = ok ? Json(utf8(identifier)) : Json(nullptr);
    extra["issueNumber"] = ok ? Json(number) : Json(nullptr);
    return session.printOutcome(ok, extra);
}

int requirements(const QStringList &args)
{
    // Comes before the dispatch, so no verb of this family runs on a database that has a problem.
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    // value(0) and mid(1) also work on an empty list. Without arguments sub is empty, matches no
    // branch and the usage text is printed at the end.
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    // Verbs without arguments insist on an empty rest: "seed now" matches no branch and ends in
    // the usage text instead of seeding.
    if (sub == QLatin1String("seed") && rest.isEmpty())
        return seed();
    if (sub == QLatin1String("projects") && rest.isEmpty())
        return projects();
    if (sub == QLatin1String("issues"))
        return issues(rest);
    if (sub == QLatin1String("rows"))
        return rows(rest);
    if (sub == QLatin1String("next-id"))
        return nextId(rest);
    if (sub == QLatin1String("set-status") || sub == QLatin1String("set-priority")
        || sub == QLatin1String("delete-issue") || sub == QLatin1String("update-issue"))
        return changeIssue(rest, sub);
    if (sub == QLatin1String("create-issue"))
        return createIssue(rest);
    if (sub == QLatin1String("create-project")) {
        const auto key = Probe::option(rest, QStringLiteral("key"));
        const auto name = Probe::option(rest, QStringLiteral("name"));
        if (!key || !name)
            return Probe::fail(QStringLiteral("create-project needs --key K --name N"));
        Session session;
        // Without --color the project gets D97B29, written like the other colours of this verb as
        // bare hex digits.
        return session.printOutcome(session.viewModel().createProject(*key, *name,
            Probe::option(rest, QStringLiteral("description")).value_or(QString()),
            Probe::option(rest, QStringLiteral("color")).value_or(QStringLiteral("D97B29"))));
    }
    if (sub == QLatin1String("delete-project") && rest.size() == 1) {
        Session session;
        return session.printOutcome(session.viewModel().deleteProject(rest[0]));
    }
    if (sub == QLatin1String("move-project") && rest.size() == 2) {
        // toInt returns 0 for text that is no number, and 0 is also a possible index, so the flag
        // is what tells them apart.
        bool isNumber = false;
        const int index = rest[0].toInt(&isNumber);
        if (!isNumber || (rest[1] != QLatin1String("up") && rest[1] != QLatin1String("down")))
            return Probe::fail(QStringLiteral("usage: requirements move-project INDEX up|down"));
        Session session;
        RequirementsViewModel &viewModel = session.viewModel();
        return session.printOutcome(rest[1] == QLatin1String("up")
                ? viewModel.moveProjectUp(index)
                : viewModel.moveProjectDown(index));
    }
    if (sub == QLatin1String("add-category")) {
        const auto project = Probe::option(rest, QStringLiteral("project"));
        const auto name = Probe::option(rest, QStringLiteral("name"));
        if (!project || !name)
            return Probe::fail(QStringLiteral("add-category needs --project ID --name N"));
        Session session;
        // Without --parent the view model receives nullopt as the parent, which adds a category
        // that is nobody's child.
        return session.printOutcome(session.viewModel().addCategory(
            *project, Probe::option(rest, QStringLiteral("parent")), *name, QString()));
    }
    // The size check makes a name with spaces one quoted argument. "rename-category ID New name"
    // leaves three arguments in rest and ends in the usage text.
    if (sub == QLatin1String("rename-category") && rest.size() == 2) {
        Session session;
        return session.printOutcome(session.viewModel().renameCategory(rest[0], rest[1]));
    }
    if (sub == QLatin1String("delete-category") && rest.size() == 1) {
        Session session;
        return session.printOutcome(session.viewModel().deleteCategory(rest[0]));
    }
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Ties the first word of the command line to its usage text and its handler; the same kUsage is
// printed when the handler cannot place the arguments.
const ProbeVerb kRequirements { "requirements", kUsage, requirements };

} // namespace RequirementsVerbs
