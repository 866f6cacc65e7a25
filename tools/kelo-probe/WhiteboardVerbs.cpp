// Verbs of the whiteboard feature, through the window's state made with the whiteboard's model:
// list, create, copy, rename and delete boards, open and export one, and run the view model's
// operations on a board step by step from a JSON file.
#include "DiagramProbe.h"

#include "core/RelativeTime.h"
#include "core/text/Graphemes.h"
#include "features/whiteboard/WhiteboardCanvasInput.h"
#include "features/whiteboard/WhiteboardConnectorGeometry.h"
#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/WhiteboardJson.h"
#include "features/whiteboard/WhiteboardPanelRules.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "state/KeloState.h"

#include "platform/EventWait.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>

namespace WhiteboardVerbs {

using Json = nlohmann::ordered_json;

// One text for the whole group; apply, route, wheel, rename and export also have shorter ones of
// their own, which have to be changed along with it.
const char kUsage[]
    = "whiteboard list [--search TEXT] | whiteboard create --name N [--description D] | whiteboard "
      "demo | "
      "whiteboard rename ID NAME | whiteboard duplicate ID | whiteboard delete ID | "
      "whiteboard reset | whiteboard open [ID] | whiteboard export ID [--out FILE] | "
      "whiteboard apply ID STEPS.json [--no-save] | "
      "whiteboard route --from X,Y,W,H --from-anchor A --to X,Y,W,H --to-anchor B [--style S] "
      "[--arrow T] | "
      "whiteboard wheel --zoom Z --pan X,Y --at X,Y (--precise DX,DY | --line DY | --magnify M) "
      "[--ctrl] | whiteboard count FILE | "
      "whiteboard format --button N (--content TEXT | --content-file FILE) | "
      "whiteboard modal-size W H";

// The window's state with the whiteboard feature; the toasts the page would show are kept.
struct Session
{
    // The members are already built when this body runs, so toasts are kept from here on. The
    // callback stores this object's address, so a Session has to stay where it was made and cannot
    // be passed about by value.
    Session()
    {
        viewModel.onShowToast = [this](const QString &text, ToastKind) { toasts << text; };
    }
    // In the order in which they were raised, repeats included.
    Json toastsJson() const
    {
        Json list = Json::array();
        for (const QString &toast : toasts)
            list.push_back(Probe::utf8(toast));
        return list;
    }

    // Members are set up in the order they are declared, and viewModel is a reference taken from
    // state, so state has to come first. The model's whole feature list is this one entry.
    KeloState state { QList<FeatureModel> { WhiteboardFeature::model() } };
    WhiteboardViewModel &viewModel = state.viewModel<WhiteboardViewModel>();
    QStringList toasts;
};

// Throws on text that is not JSON, so it is meant for the output of the encoder and not for a
// user's file; apply() reads its steps with a parse that does not throw. The ordered type keeps
// the keys as the encoder wrote them.
Json parsed(const std::string &text)
{
    return Json::parse(text);
}

// Puts the boards into a manifest, has the feature's encoder write that, and takes the "projects"
// part out again. That way an entry printed here has the very form the encoder gives it, with no
// second list of its fields to keep up.
Json entriesJson(const QList<WhiteboardProjectMeta> &projects)
{
    WhiteboardManifest manifest;
    manifest.projects = projects;
    return parsed(*WhiteboardJson::encode(manifest))["projects"];
}

// Goes through a list of one, so that a single entry and a listed one cannot differ in form.
Json entryJson(const WhiteboardProjectMeta &entry)
{
    return entriesJson({ entry }).at(0);
}

// Null both when no board is open and when the open one could not be encoded. Callers print it as
// it is and need no test of their own.
Json documentJson(const WhiteboardViewModel &viewModel)
{
    if (!viewModel.currentDocument())
        return nullptr;
    const std::optional<std::string> text = WhiteboardJson::encode(*viewModel.currentDocument());
    return text ? parsed(*text) : Json(nullptr);
}

// Writes an explicit null for a missing text, so a reader can tell it from an empty one and finds
// the key there in either case.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(Probe::utf8(*text)) : Json(nullptr);
}

// The pointer leads into the view model's own list, so use it before that list changes: after a
// reload, a rename or a deletion look the entry up again. Null when no board has the ID.
const WhiteboardProjectMeta *findEntry(const WhiteboardViewModel &viewModel, const QString &id)
{
    for (const WhiteboardProjectMeta &entry : viewModel.projects()) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// The boards the sidebar lists for the search (all without one), each with its age as shown.
int list(const QStringList &args)
{
    Session session;
    // Reported as "recovered", and null when there is nothing to tell.
    const std::optional<QString> recovered = session.viewModel.storage().takeRecoveredIndexBackup();
    // A missing --search becomes an empty text, so the same rule is run with and without a search.
    const QList<WhiteboardProjectMeta> projects
        = WhiteboardPanelRules::filteredProjects(session.viewModel.projects(),
            Probe::option(args, QStringLiteral("search")).value_or(QString()));
    // The encoded entries follow the filtered boards one for one, which is what lets the loop
    // below pair entry i with board i when it adds the age.
    Json entries = entriesJson(projects);
    for (int i = 0; i < projects.size(); ++i)
        entries[size_t(i)]["relativeTimeText"]
            = Probe::utf8(relativeTimeText(projects[i].updatedAt));
    Probe::print(Json { { "count", projects.size() }, { "projects", entries },
        { "recovered", optionalText(recovered) } });
    return 0;
}

using DiagramProbe::readText;

// The card detail's counter over a file's text.
int count(const QStringList &args)
{
    // args.first() needs at least one argument, so this test comes before its first use.
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    // Empty means that the file could not be read. An empty file is a different case and is
    // counted as any other text.
    const std::optional<QString> text = readText(args.first());
    if (!text)
        return Probe::fail(QStringLiteral("cannot read ") + args.first());
    // Characters are counted through Graphemes and not with QString::size(), which counts UTF-16
    // units and would give 2 for an emoji outside the basic plane.
    Probe::print(Json { { "characters", Graphemes::count(*text) },
        { "lines", WhiteboardPanelRules::lineCount(*text) },
        { "text", Probe::utf8(WhiteboardPanelRules::counterText(*text)) } });
    return 0;
}

// The content after pressing one of the Markdown buttons (1-13, in row order).
int format(const QStringList &args)
{
    bool ok = false;
    // A missing --button reads as an empty text, which toInt() refuses, so it gets the same
    // message as a number out of range.
    const int button = Probe::option(args, QStringLiteral("button")).value_or(QString()).toInt(&ok);
    // Taken from the button table itself, so the accepted range and the message follow when a
    // button is added.
    const int buttons = int(WhiteboardPanelRules::formatButtons().size());
    if (!ok || button < 1 || button > buttons)
        return Probe::fail(QStringLiteral("--button must be 1-") + QString::number(buttons));
    // --content is read first and --content-file then takes its place, so the file wins when both
    // are given. A file that cannot be read is an error even then; the other text is not used
    // instead.
    std::optional<QString> content = Probe::option(args, QStringLiteral("content"));
    if (const std::optional<QString> file = Probe::option(args, QStringLiteral("content-file"))) {
        content = readText(*file);
        if (!content)
            return Probe::fail(QStringLiteral("cannot read ") + *file);
    }
    if (!content)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    // Buttons are numbered from 1 for the user and from 0 in the rules: button 1 is passed on as
    // 0, and 13 as 12.
    Probe::print(Json { { "content",
        Probe::utf8(WhiteboardPanelRules::applyFormatButton(*content, button - 1)) } });
    return 0;
}

// The card detail's panel size in a page of W × H.
int modalSize(const QStringList &args)
{
    bool widthOk = false;
    bool heightOk = false;
    // value() gives an empty text for an argument that is not there, which fails to convert, so
    // one test covers both missing and malformed numbers.
    const double width = args.value(0).toDouble(&widthOk);
    const double height = args.value(1).toDouble(&heightOk);
    if (!widthOk || !heightOk)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    const QSizeF size = WhiteboardPanelRules::modalPanelSize(QSizeF(width, height));
    Probe::print(Json { { "width", size.width() }, { "height", size.height() } });
    return 0;
}

// Makes the board by the same call as the creation sheet, then looks in the view model for what
// came of it.
int create(const QStringList &args)
{
    const std::optional<QString> name = Probe::option(args, QStringLiteral("name"));
    if (!name)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    Session session;
    session.viewModel.createProjectFromSheet(
        *name, Probe::option(args, QStringLiteral("description")).value_or(QString()));
    // A new board is recognised by being the open document. It must also be found in the list of
    // boards: one that is open but not listed prints a null entry and exits with 1.
    const auto &document = session.viewModel.currentDocument();
    const WhiteboardProjectMeta *entry
        = document ? findEntry(session.viewModel, document->id) : nullptr;
    // Printed on failure as well, since the toasts are what explains it; the exit code tells the
    // two apart.
    Probe::print(Json { { "entry", entry ? entryJson(*entry) : Json(nullptr) },
        { "toasts", session.toastsJson() } });
    return entry ? 0 : 1;
}

// The board is made by the storage service, behind the view model's back, and not by a view model
// operation as in create().
int demo()
{
    Session session;
    const std::optional<WhiteboardProjectMeta> entry
        = session.viewModel.storage().createDemoProject();
    // Brings the view model's list up to date with what the storage has just written. The entry is
    // held by value, so the reload does not disturb it.
    session.viewModel.reloadProjects();
    Probe::print(Json { { "entry", entry ? entryJson(*entry) : Json(nullptr) },
        { "toasts", session.toastsJson() } });
    return entry ? 0 : 1;
}

// Four verbs share this as they answer alike: whether it worked, the toasts, and the boards left
// afterwards. The view model's operations return nothing here, so success is worked out from the
// list each time.
int changeBoards(const QString &verb, const QStringList &args)
{
    Session session;
    WhiteboardViewModel &vm = session.viewModel;
    bool ok = false;
    // reset is the one verb here without an ID, so it has to be handled before the test for
    // missing arguments. It works on the storage, which is why the list is reloaded after it.
    if (verb == QLatin1String("reset")) {
        ok = vm.storage().resetAll();
        vm.reloadProjects();
    } else if (args.isEmpty()) {
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    } else if (verb == QLatin1String("rename")) {
        if (args.size() < 2)
            return Probe::fail(QStringLiteral("usage: whiteboard rename ID NAME"));
        vm.renameProject(args.at(0), args.at(1));
        const WhiteboardProjectMeta *entry = findEntry(vm, args.at(0));
        // The new name is compared in trimmed form: for " Plan " the entry has to read "Plan". An
        // unknown ID finds no entry and so counts as failed.
        ok = entry && entry->name == args.at(1).trimmed();
    } else if (verb == QLatin1String("duplicate")) {
        // Success is one board more than before, for example 3 and then 4; the copy itself is not
        // looked up.
        const qsizetype before = vm.projects().size();
        vm.duplicateProject(args.at(0));
        ok = vm.projects().size() == before + 1;
    } else {
        // The last branch is delete, done in the window's two steps: the request sets a target and
        // the confirmation carries it out.
        vm.requestDeleteProject(args.at(0));
        // Noted before confirming. Without it an unknown ID would pass as deleted, since it is not
        // in the list afterwards either.
        ok = vm.deleteTarget().has_value();
        vm.confirmDelete();
        ok = ok && !findEntry(vm, args.at(0));
    }
    Probe::print(Json { { "ok", ok }, { "toasts", session.toastsJson() },
        { "projects", entriesJson(vm.projects()) } });
    return ok ? 0 : 1;
}

// Opens the given board, or without an ID the one the window would open by itself, and tells
// whether it is now the current document.
bool openBoard(Session &session, const std::optional<QString> &id)
{
    if (id)
        session.viewModel.openProject(*id);
    else {
        session.viewModel.ensureProjectOpen(); // read on a worker
        // Handles events until the opening has ended. Without the wait the test below would look
        // before the worker's result had arrived.
        EventWait::until([&] { return !session.viewModel.isOpeningFirstProject(); });
    }
    // With an ID, the open document must be that very board; another one being open is not enough.
    return session.viewModel.currentDocument()
        && (!id || session.viewModel.currentDocument()->id == *id);
}

// Maps each file name the board mentions to its path, or to null when the view model has none for
// it. It dereferences the current document untested, so call it only with a board open.
Json resourcePathsJson(const WhiteboardViewModel &vm)
{
    Json paths = Json::object();
    const WhiteboardDocument &document = *vm.currentDocument();
    QStringList names;
    for (const WhiteboardResource &resource : document.resources)
        names << resource.fileName;
    // Names come from the board's resources and from the cards' attachments, because a card can
    // name a file that is missing among the resources. Those found in both are reduced to one
    // below.
    for (const WhiteboardCard &card : document.cards)
        names << card.attachedResourceFileNames;
    names.removeDuplicates();
    for (const QString &name : names)
        paths[Probe::utf8(name)] = optionalText(vm.resourcePath(name));
    return paths;
}

// Prints the same keys whether or not the board opened, with null or empty values in the second
// case, so a reader of the output needs only one form. The exit code is 1 when it did not open.
int openVerb(const QStringList &args)
{
    Session session;
    const std::optional<QString> id = args.isEmpty() ? std::nullopt : std::optional(args.at(0));
    const bool opened = openBoard(session, id);
    const WhiteboardViewModel &vm = session.viewModel;
    // A brace list of two numbers becomes an array, so panOffset is written as [x, y]. A list of
    // pairs that each start with a text becomes an object, as the outer one here does.
    Probe::print(Json {
        { "opened", opened ? Json(Probe::utf8(vm.currentDocument()->id)) : Json(nullptr) },
        { "zoom", vm.zoom() },
        { "panOffset", { vm.panOffset().width(), vm.panOffset().height() } },
        { "lastSavedText", Probe::utf8(vm.lastSavedText()) },
        { "resourcePaths", opened ? resourcePathsJson(vm) : Json::object() },
        { "toasts", session.toastsJson() },
        { "document", opened ? documentJson(vm) : Json(nullptr) },
    });
    return opened ? 0 : 1;
}

// Without --out the board's JSON is itself the whole output; with it the file is written and a
// short report printed.
int exportBoard(const QStringList &args)
{
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: whiteboard export ID [--out FILE]"));
    Session session;
    if (!openBoard(session, args.at(0)))
        return Probe::fail(QStringLiteral("cannot open board ") + args.at(0));
    const std::optional<QString> out = Probe::option(args, QStringLiteral("out"));
    if (!out) {
        // Written to the stream directly and not through Probe::print, as this is already finished
        // JSON text and not a value to be wrapped.
        std::cout << Probe::utf8(session.viewModel.exportJSONString()) << std::endl;
        return 0;
    }
    // Preparing and writing are separate calls, as the suggested file name is known before a place
    // is chosen. The second runs only if the first gave something, and the report is printed in
    // either case.
    const auto exported = session.viewModel.prepareJSONFileExport();
    const bool written = exported && session.viewModel.exportJSONFile(*exported, *out);
    Probe::print(Json { { "written", written },
        { "suggestedFileName", exported ? Probe::utf8(exported->suggestedFileName) : "" },
        { "toasts", session.toastsJson() } });
    return written ? 0 : 1;
}

// apply

struct StepError
{
    // Thrown while a step is read or looked up and caught in apply(), which puts the step's index
    // in front. It therefore says only what is wrong, not where.
    std::string message;
};

// Typed reading of one step's fields. Each getter either returns a value of the right kind or
// throws StepError, so the actions in run() need no checks of their own. It holds a reference, so
// the parsed file has to outlive it.
struct Step
{
    const nlohmann::json &json;

    // The base of the other getters: a missing key always gives the same message, naming the key.
    const nlohmann::json &need(const char *key) const
    {
        const auto found = json.find(key);
        if (found == json.end())
            throw StepError { std::string("missing \"") + key + "\"" };
        return *found;
    }
    QString text(const char *key) const
    {
        // The kind is tested before get(), which would otherwise throw the JSON library's own
        // exception, and apply() catches only StepError.
        const auto &value = need(key);
        if (!value.is_string())
            throw StepError { std::string("\"") + key + "\" is not text" };
        return QString::fromStdString(value.get<std::string>());
    }
    std::optional<QString> optionalText(const char *key) const
    {
        // Only a missing key gives nothing. A key that is there with another kind of value still
        // throws, so a slip in the file is reported and not read as "not given".
        return json.contains(key) ? std::optional(text(key)) : std::nullopt;
    }
    QString id() const { return text("id"); }
    double number(const char *key) const
    {
        const auto &value = need(key);
        if (!value.is_number())
            throw StepError { std::string("\"") + key + "\" is not a number" };
        return value.get<double>();
    }
    bool flag(const char *key) const
    {
        // The lenient one: a missing key and a value that is not a boolean both count as false, so
        // "additive": 1 is false and only true itself is true.
        return json.contains(key) && json.at(key).is_boolean() && json.at(key).get<bool>();
    }
    // Takes exactly two numbers, so [10, 20] is read as x 10 and y 20, while [10] or [10, 20, 30]
    // is refused.
    QPointF pair(const char *key) const
    {
        const auto &value = need(key);
        if (!value.is_array() || value.size() != 2 || !value[0].is_number()
            || !value[1].is_number())
            throw StepError { std::string("\"") + key + "\" is not [x, y]" };
        return { value[0].get<double>(), value[1].get<double>() };
    }
    QPointF point() const { return pair("point"); }
    std::optional<QPointF> optionalPoint() const
    {
        // As with optionalText(), a point that is present but malformed still throws.
        return json.contains("point") ? std::optional(point()) : std::nullopt;
    }
    // The view model takes movements as a QSizeF, so x travels as the width and y as the height.
    // They are offsets and may be negative.
    QSizeF delta() const
    {
        const QPointF d = pair("delta");
        return { d.x(), d.y() };
    }
    WhiteboardAnchor anchor() const
    {
        // A missing "anchor" has already been reported by text(); the message below is for a text
        // that names no anchor.
        const auto anchor = EnumText::value<WhiteboardAnchor>(text("anchor"));
        if (!anchor)
            throw StepError { "unknown anchor" };
        return *anchor;
    }
};

// Runs one step on the view model; it has finished when this returns.
void run(WhiteboardViewModel &vm, const Step &s)
{
    // An "op" that is not text becomes an empty name, which is in no entry, so it ends as an
    // unknown op. A missing one throws from need().
    const std::string op = s.need("op").is_string() ? s.need("op").get<std::string>() : "";
    using Action = std::function<void()>;
    // Each name of an operation leads to the call it makes. The table is built anew for each step,
    // and its actions refer to vm and s, so they must not be kept beyond this call. An action
    // reads its step's fields as the arguments of the call, so a bad field throws before the view
    // model is touched. Only the action that is run reads its fields, so a step needs no others.
    const std::map<std::string, Action> actions = {
        { "addCard", [&] { vm.addCard(s.optionalPoint()); } },
        { "beginCardDrag", [&] { vm.beginCardDrag(s.id(), s.delta()); } },
        { "endCardDrag", [&] { vm.endCardDrag(s.id(), s.delta()); } },
        { "resetCardDrag", [&] { vm.resetCardDrag(); } },
        { "resizeCard", [&] { vm.resizeCard(s.id(), s.delta()); } },
        { "toggleCardExpanded", [&] { vm.toggleCardExpanded(s.id()); } },
        { "duplicateCard", [&] { vm.duplicateCard(s.id()); } },
        { "duplicateSelectedCards", [&] { vm.duplicateSelectedCards(); } },
        { "bringCardToFront", [&] { vm.bringCardToFront(s.id()); } },
        { "sendCardToBack", [&] { vm.sendCardToBack(s.id()); } },
        { "removeCardFromSection", [&] { vm.removeCardFromSection(s.id()); } },
        { "setColorOfSelectedCards", [&] { vm.setColorOfSelectedCards(s.text("color")); } },
        { "deleteCard", [&] { vm.deleteCard(s.id()); } },
        { "deleteSelectedCards", [&] { vm.deleteSelectedCards(); } },
        { "selectCard", [&] { vm.selectCard(s.id(), s.flag("additive")); } },
        { "clearSelection", [&] { vm.clearSelection(); } },
        { "selectConnector", [&] { vm.selectConnector(s.id()); } },
        { "beginMarquee", [&] { vm.beginMarquee(s.flag("additive")); } },
        { "updateMarquee",
            [&] { vm.updateMarquee(s.pair("start"), s.pair("current"), s.flag("additive")); } },
        { "openCardDetail", [&] { vm.openCardDetail(s.id()); } },
        { "saveCardDetail",
            [&] {
                // The colour alone may be left out; title and content have to be given, even when
                // only one of them is to change.
                vm.saveCardDetail(
                    s.id(), s.text("title"), s.text("content"), s.optionalText("color"));
            } },
        { "removeCardAttachment", [&] { vm.removeCardAttachment(s.id(), s.text("file")); } },
        { "setCardColor", [&] { vm.setCardColor(s.id(), s.text("color")); } },
        { "groupCardsIntoSection", [&] { vm.groupCardsIntoSection(s.text("title")); } },
        { "addSection", [&] { vm.addSection(s.optionalPoint()); } },
        { "resizeSection",
            [&] { vm.resizeSection(s.id(), s.delta().width(), s.delta().height()); } },
        { "fitSectionToCards", [&] { vm.fitSectionToCards(s.id()); } },
        { "beginSectionDrag", [&] { vm.beginSectionDrag(s.id(), s.delta()); } },
        { "endSectionDrag", [&] { vm.endSectionDrag(s.id(), s.delta()); } },
        { "renameSection", [&] { vm.renameSection(s.id(), s.text("title")); } },
        { "setSectionColor", [&] { vm.setSectionColor(s.id(), s.text("color")); } },
        { "selectSection", [&] { vm.selectSection(s.id()); } },
        { "dissolveSection", [&] { vm.dissolveSection(s.id()); } },
        { "deleteSectionAndMembers", [&] { vm.deleteSectionAndMembers(s.id()); } },
        { "beginConnecting", [&] { vm.beginConnecting(s.id(), s.anchor(), s.point()); } },
        { "updateConnecting", [&] { vm.updateConnecting(s.point()); } },
        { "endConnecting", [&] { vm.endConnecting(); } },
        { "cancelConnecting", [&] { vm.cancelConnecting(); } },
        { "updateConnectorLabel", [&] { vm.updateConnectorLabel(s.id(), s.text("label")); } },
        { "deleteConnector", [&] { vm.deleteConnector(s.id()); } },
        { "attachImage",
            [&] {
                // The picture is copied after this call has returned. The wait below holds the
                // step open until no copy is pending, so that the next step, or the final output,
                // finds the image attached.
                vm.attachImage(s.id(), s.text("file"));
                EventWait::until([&vm] { return vm.pendingImageCopies() == 0; });
            } },
        { "setZoom", [&] { vm.setZoom(s.number("zoom")); } },
        { "setZoomAround", [&] { vm.setZoomAround(s.number("zoom"), s.point()); } },
        { "resetZoom", [&] { vm.resetZoom(); } },
        // The zoom panel's buttons.
        { "zoomIn", [&] { vm.setZoom(vm.zoom() + WhiteboardCanvasInput::kZoomStep); } },
        { "zoomOut", [&] { vm.setZoom(vm.zoom() - WhiteboardCanvasInput::kZoomStep); } },
        {
            "resetView",
            [&] {
                vm.resetZoom();
                vm.pan(QSizeF(0, 0));
            },
        },
        { "pan", [&] { vm.pan(s.delta()); } },
        { "undo", [&] { vm.undo(); } },
        { "redo", [&] { vm.redo(); } },
        { "saveNow", [&] { vm.saveNow(); } },
        { "renameCurrentProject", [&] { vm.renameCurrentProject(s.text("title")); } },
        { "requestDeleteCard", [&] { vm.requestDeleteCard(s.id()); } },
        { "requestDeleteSelectedCards", [&] { vm.requestDeleteSelectedCards(); } },
        { "requestDissolveSection", [&] { vm.requestDissolveSection(s.id()); } },
        { "requestDeleteSectionAndMembers", [&] { vm.requestDeleteSectionAndMembers(s.id()); } },
        { "requestDeleteProject", [&] { vm.requestDeleteProject(s.id()); } },
        { "confirmDelete", [&] { vm.confirmDelete(); } },
        { "wait", [&] { EventWait::during(int(s.number("ms"))); } },
    };
    const auto found = actions.find(op);
    // Checked before the call, as end() holds no action that could be run.
    if (found == actions.end())
        throw StepError { "unknown op \"" + op + "\"" };
    found->second();
}

// Opens the board, runs the steps in order on one view model, saves unless told not to, and prints
// the state they led to. Undo, selection and drags carry over from step to step, so a file can
// play through a whole gesture.
int apply(const QStringList &args)
{
    if (args.size() < 2)
        return Probe::fail(QStringLiteral("usage: whiteboard apply ID STEPS.json [--no-save]"));
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return Probe::fail(QStringLiteral("cannot read ") + args.at(1));
    // The last argument turns exceptions off: text that is not JSON then gives a discarded value,
    // which is no array either, so both cases end in the message below.
    const nlohmann::json steps
        = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!steps.is_array())
        return Probe::fail(QStringLiteral("the steps are not a JSON array"));

    Session session;
    if (!openBoard(session, args.at(0)))
        return Probe::fail(QStringLiteral("cannot open board ") + args.at(0));
    WhiteboardViewModel &vm = session.viewModel;
    // Stops at the first step that fails. The steps before it have already acted on the view model
    // and are not undone.
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            if (!steps[i].is_object())
                throw StepError { "not an object" };
            run(vm, Step { steps[i] });
        } catch (const StepError &e) {
            // The index counts from 0, so the first step is "step 0". The message is put in last,
            // so a percent sign in it is not taken for a place to fill.
            return Probe::fail(
                QStringLiteral("step %1: %2").arg(i).arg(QString::fromStdString(e.message)));
        }
    }
    // Read before the save below, so that the number tells of the writes that had already happened
    // and leaves out the one made here.
    const int saves = vm.writeCount();
    // Has three outcomes: null when --no-save was given, otherwise true or false as the save went.
    Json saved = nullptr;
    if (!args.contains(QStringLiteral("--no-save")))
        saved = vm.saveNow();

    // The selection is a set without a fixed order, so it is sorted to make equal results print
    // equally.
    QStringList selected(vm.selectedCardIds().cbegin(), vm.selectedCardIds().cend());
    selected.sort();
    Json selectedJson = Json::array();
    for (const QString &id : selected)
        selectedJson.push_back(Probe::utf8(id));
    // Filled when a requestDelete or requestDissolve step was not followed by a confirmDelete:
    // what would be asked of the user is then printed instead of being carried out.
    Json target = nullptr;
    if (const auto &pending = vm.deleteTarget()) {
        target = Json { { "id", Probe::utf8(pending->id()) },
            { "confirmTitle", Probe::utf8(pending->confirmTitle()) },
            { "confirmMessage", Probe::utf8(pending->confirmMessage()) } };
    }
    // The document is encoded here, after the save, so it shows the view model's present board,
    // also when --no-save kept it from being stored.
    Probe::print(Json {
        { "saves", saves },
        { "saved", saved },
        { "hasUnsavedChanges", vm.hasUnsavedChanges() },
        { "zoom", vm.zoom() },
        { "zoomPercentText", Probe::utf8(WhiteboardCanvasInput::zoomPercentText(vm.zoom())) },
        { "panOffset", { vm.panOffset().width(), vm.panOffset().height() } },
        { "selectedCardIds", selectedJson },
        { "selectedConnectorId", optionalText(vm.selectedConnectorId()) },
        { "selectedSectionId", optionalText(vm.selectedSectionId()) },
        { "undoDepth", vm.undoDepth() },
        { "redoDepth", vm.redoDepth() },
        { "deleteTarget", target },
        { "toasts", session.toastsJson() },
        { "document", documentJson(vm) },
    });
    return 0; // the window's state goes down here, writing a pending save as on quitting
}

// route and wheel

// "x,y" or "x,y,w,h" as numbers; nothing when the text is not that.
std::optional<QList<double>> numbers(const std::optional<QString> &text, int count)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(','));
    // The number of parts has to match exactly: "0,0,200" is refused where four are asked for.
    // Empty parts are kept by the split, so a doubled comma does not pass either.
    if (parts.size() != count)
        return std::nullopt;
    QList<double> values;
    for (const QString &part : parts) {
        bool ok = false;
        // Trimmed, so "10, 20" in quotes is accepted just like "10,20".
        const double value = part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        values << value;
    }
    return values;
}

// Calls array() by name, so that the result is a list whatever it is given.
Json pointJson(QPointF p)
{
    return Json::array({ p.x(), p.y() });
}

// Each path command's letter, as an SVG path names it.
constexpr EnumTextRow<WhiteboardPathCommand::Kind> kPathLetters[] = {
    { WhiteboardPathCommand::Kind::move, u"M" },
    { WhiteboardPathCommand::Kind::line, u"L" },
    { WhiteboardPathCommand::Kind::quad, u"Q" },
    { WhiteboardPathCommand::Kind::cubic, u"C" },
};

// One flat list for each command, the letter first and then the coordinates in pairs: a move to
// 10, 20 becomes ["M", 10, 20], and a command with three points has seven items. An empty path
// gives an empty list.
Json pathJson(const WhiteboardPath &path)
{
    Json commands = Json::array();
    for (const WhiteboardPathCommand &c : path) {
        // Json::array is needed here, as the list starts with a single text and has to be an array
        // for the numbers to be added to it.
        Json command = Json::array({ Probe::utf8(EnumText::text(kPathLetters, c.kind)) });
        for (const QPointF &p : c.points) {
            command.push_back(p.x());
            command.push_back(p.y());
        }
        commands.push_back(command);
    }
    return commands;
}

// Works out one connector between two rectangles from the options alone. No Session is made, so no
// board is read or changed.
int route(const QStringList &args)
{
    const auto from = numbers(Probe::option(args, QStringLiteral("from")), 4);
    const auto to = numbers(Probe::option(args, QStringLiteral("to")), 4);
    // A missing anchor becomes an empty text, which names no anchor, so the one test below covers
    // both a missing and a misspelt one.
    const auto fromAnchor = EnumText::value<WhiteboardAnchor>(
        Probe::option(args, QStringLiteral("from-anchor")).value_or(QString()));
    const auto toAnchor = EnumText::value<WhiteboardAnchor>(
        Probe::option(args, QStringLiteral("to-anchor")).value_or(QString()));
    // The default stands in only for a missing option. A style that is given but unknown stays
    // empty and leads to the usage text; the same goes for the arrow.
    const auto style = EnumText::value<WhiteboardLineStyle>(
        Probe::option(args, QStringLiteral("style")).value_or(QStringLiteral("curved")));
    const auto arrow = EnumText::value<WhiteboardArrowType>(
        Probe::option(args, QStringLiteral("arrow")).value_or(QStringLiteral("end")));
    if (!from || !to || !fromAnchor || !toAnchor || !style || !arrow)
        return Probe::fail(QStringLiteral("usage: whiteboard route --from X,Y,W,H --from-anchor "
                                          "top|bottom|left|right --to X,Y,W,H --to-anchor A "
                                          "[--style curved|straight|orthogonal] "
                                          "[--arrow none|end|both]"));
    // Both rectangles are given as corner and size, not as two corners: "100,50,200,80" reaches to
    // x 300 and y 130.
    const QRectF source(from->at(0), from->at(1), from->at(2), from->at(3));
    const QRectF target(to->at(0), to->at(1), to->at(2), to->at(3));
    const WhiteboardConnectorGeometry::Geometry g = WhiteboardConnectorGeometry::geometry(
        *fromAnchor, *toAnchor, source, target, *style, *arrow);
    Json routeJson = Json::array();
    for (const QPointF &p : g.route)
        routeJson.push_back(pointJson(p));
    // Each arrow head is written as its three points. The list is as long as the geometry's, so it
    // is empty when there are no heads.
    Json heads = Json::array();
    for (const auto &head : g.arrowHeads)
        heads.push_back(
            Json::array({ pointJson(head[0]), pointJson(head[1]), pointJson(head[2]) }));
    Probe::print(Json {
        { "sourcePoint", pointJson(g.sourcePoint) },
        { "targetPoint", pointJson(g.targetPoint) },
        { "route", routeJson },
        { "path", pathJson(g.path) },
        { "labelPosition", pointJson(g.labelPosition) },
        { "arrowHeads", heads },
    });
    return 0;
}

// Sets up a view, puts one wheel or magnify input through the canvas's own rules, and prints the
// action chosen with the zoom and pan that came of it.
int wheel(const QStringList &args)
{
    const auto zoom = numbers(Probe::option(args, QStringLiteral("zoom")), 1);
    const auto pan = numbers(Probe::option(args, QStringLiteral("pan")), 2);
    const auto at = numbers(Probe::option(args, QStringLiteral("at")), 2);
    const auto precise = numbers(Probe::option(args, QStringLiteral("precise")), 2);
    const auto line = numbers(Probe::option(args, QStringLiteral("line")), 1);
    const auto magnify = numbers(Probe::option(args, QStringLiteral("magnify")), 1);
    // Exactly one kind of input must be given: --line together with --magnify counts 2 and is
    // refused. One that cannot be read counts as missing, so alone it gives 0 and is refused too.
    const int kinds = int(precise.has_value()) + int(line.has_value()) + int(magnify.has_value());
    if (!zoom || !pan || !at || kinds != 1)
        return Probe::fail(QStringLiteral("usage: whiteboard wheel --zoom Z --pan X,Y --at X,Y "
                                          "(--precise DX,DY | --line DY | --magnify M) [--ctrl]"));
    WhiteboardCanvasInput::Wheel input;
    // Control is a modifier and not a kind, so it can be combined with each of the three.
    input.ctrl = args.contains(QStringLiteral("--ctrl"));
    if (precise) {
        input.kind = WhiteboardCanvasInput::Wheel::Kind::precise;
        input.delta = QPointF(precise->at(0), precise->at(1));
    } else if (line) {
        input.kind = WhiteboardCanvasInput::Wheel::Kind::line;
        // A wheel step is vertical only, so its number goes into y. The magnify amount below goes
        // into x instead, with y left at 0, and the reader of the delta has to know the kind to
        // find it.
        input.delta = QPointF(0, line->at(0));
    } else {
        input.kind = WhiteboardCanvasInput::Wheel::Kind::magnify;
        input.delta = QPointF(magnify->at(0), 0);
    }
    // A view model of its own over a store in a temporary folder: nothing is read or written.
    QTemporaryDir folder;
    // Made in this order so that the view model goes first, then the service it refers to, and the
    // folder is removed last.
    WhiteboardStorageService storage(folder.path());
    WhiteboardViewModel vm(storage);
    // The starting view has to be in place before the input is applied, since the result printed
    // is the view after it.
    vm.setZoom(zoom->at(0));
    vm.setPanOffset(QSizeF(pan->at(0), pan->at(1)));
    // The point is where the pointer stands on the canvas, which the rules need besides the input
    // itself.
    const auto action = WhiteboardCanvasInput::apply(vm, input, QPointF(at->at(0), at->at(1)));
    Probe::print(Json {
        { "action", Probe::utf8(EnumText::text(action)) },
        { "zoom", vm.zoom() },
        { "panOffset", { vm.panOffset().width(), vm.panOffset().height() } },
    });
    return 0;
}

// Hands the arguments after the verb to its function, and each function checks its own. Verbs such
// as count, route and wheel are dispatched in the same way although they make no Session.
int whiteboard(const QStringList &args)
{
    // Has to come before first(), which may not be called on an empty list.
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    const QString verb = args.first();
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("list"))
        return list(rest);
    if (verb == QLatin1String("count"))
        return count(rest);
    if (verb == QLatin1String("format"))
        return format(rest);
    if (verb == QLatin1String("modal-size"))
        return modalSize(rest);
    if (verb == QLatin1String("create"))
        return create(rest);
    if (verb == QLatin1String("demo"))
        return demo();
    // The verb's name goes along, as changeBoards() chooses by it. Its last branch deletes, so a
    // name added to this condition needs a branch of its own there first.
    if (verb == QLatin1String("rename") || verb == QLatin1String("duplicate")
        || verb == QLatin1String("delete") || verb == QLatin1String("reset"))
        return changeBoards(verb, rest);
    if (verb == QLatin1String("open"))
        return openVerb(rest);
    if (verb == QLatin1String("export"))
        return exportBoard(rest);
    if (verb == QLatin1String("apply"))
        return apply(rest);
    if (verb == QLatin1String("route"))
        return route(rest);
    if (verb == QLatin1String("wheel"))
        return wheel(rest);
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Joins the group's name, its usage text and its dispatcher, which therefore have to be declared
// above it.
const ProbeVerb kWhiteboard { "whiteboard", kUsage, whiteboard };

} // namespace WhiteboardVerbs
