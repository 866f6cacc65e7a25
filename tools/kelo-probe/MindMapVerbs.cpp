// Verbs of the mind-map feature, through the same store, view model, layout and picture export
// as the window: list, show, seed and outline stored mind maps, read or import an outline file,
// add a node, read a layout, and export a map's picture, outline and JSON to files; paint what
// the page's canvas shows, and ask the page's keyboard what a key does.
#include "DiagramProbe.h"

#include "core/Theme.h"
#include "features/mindmap/MindMapCanvasScene.h"
#include "features/mindmap/MindMapKeys.h"
#include "features/mindmap/MindMapLayout.h"
#include "features/mindmap/MindMapPainter.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <iostream>
#include <string>

#include <cmath>

namespace MindMapVerbs {

using Json = nlohmann::ordered_json;

// Each verb opens a stored map by id into a view model of its own, acts on it through that view
// model and prints one JSON value; a failure goes through a helper that yields the exit code. The
// dispatcher at the end picks the handler by the first word and passes on the rest, so a handler
// finds its id or file at position 0. Reading an outline and asking about keys need no stored map,
// so both are dispatched ahead of the database check. View model actions give no direct error
// here, so handlers judge them by toasts, node counts or a returned flag.
const char kUsage[] = "mindmap list [--search TEXT] | mindmap show ID | mindmap seed | "
                      "mindmap outline ID | mindmap parse-outline FILE | "
                      "mindmap import FILE [--title T] | "
                      "mindmap add-child ID [--parent NODE] --title T | "
                      "mindmap layout ID [--origin X,Y] | "
                      "mindmap export ID [--png F] [--md F] [--json F] | "
                      "mindmap paint ID --size WxH [--scale S] [--offset DX,DY] [--select NODE] "
                      "[--dark] OUT | "
                      "mindmap key (JSON lines on stdin: key, modifiers, editing, selected, "
                      "dialog, focus)";

using DiagramProbe::number;
using DiagramProbe::readText;
using OpenMap = DiagramProbe::OpenDocument<MindMapViewModel, MindMapRepository>;

// The order is x, y, width, height, not two corners, so a reader of the output finds the right
// edge at the first number plus the third.
Json rect(const QRectF &r)
{
    return Json::array({ number(r.x()), number(r.y()), number(r.width()), number(r.height()) });
}

// Passed to the shared list helper as the function that turns one stored map into one row. The
// JSON type keeps keys in the order written here, and both times are printed as seconds since
// 1970.
Json entry(const MindMapDocument &document)
{
    return Json {
        { "id", Probe::utf8(document.id) },
        { "title", Probe::utf8(document.title) },
        { "themeId", Probe::utf8(document.themeId) },
        { "nodeCount", document.nodeCount },
        { "createdAt", document.createdAt.secondsSince1970 },
        { "updatedAt", document.updatedAt.secondsSince1970 },
        { "readOnly", document.isReadOnly },
    };
}

int noMap(const QString &id)
{
    return Probe::fail(QStringLiteral("no mind map with id ") + id);
}

int list(const QStringList &args)
{
    return DiagramProbe::list<MindMapRepository>(args, entry);
}

int show(const QString &id)
{
    OpenMap map;
    // A map that cannot be opened ends the verb here, before the view model's selected document is
    // used; the other verbs that take an id follow the same pattern.
    if (!map.open(id))
        return noMap(id);
    // The view model hands back JSON as text. Parsing it again makes the output a nested object
    // instead of one quoted string, and the ordered type keeps the keys as the text had them.
    Probe::print(Json::parse(map.viewModel.documentJSON().toStdString()));
    return 0;
}

int seed()
{
    if (!MindMapRepository::shared().seedDemoDocuments())
        return Probe::fail(QStringLiteral("seeding the sample mind maps failed"));
    // Answers with the list as it stands after seeding, by calling the list verb with no options,
    // so both verbs give output of the same shape.
    return list({});
}

int outline(const QString &id)
{
    OpenMap map;
    if (!map.open(id))
        return noMap(id);
    // The outline travels as one string inside an object, so its line breaks are escaped and the
    // output remains valid JSON.
    Probe::print(Json { { "markdown", Probe::utf8(map.viewModel.markdownOutline()) } });
    return 0;
}

// Only parses: nothing is stored and no view model is built, which lets the dispatcher run it
// without looking at the database.
int parseOutline(const QString &path)
{
    const std::optional<QString> text = readText(path);
    if (!text)
        return Probe::fail(QStringLiteral("cannot read ") + path);
    // A file that was read but holds only white space gets its own message, apart from the one for
    // a file that could not be read.
    if (text->trimmed().isEmpty())
        return Probe::fail(QStringLiteral("the outline is blank"));
    Probe::print(MindMapNode::fromMarkdown(text->trimmed()).toJson());
    return 0;
}

int import(const QStringList &args)
{
    const QString path = args.value(0);
    const std::optional<QString> text = readText(path);
    if (!text)
        return Probe::fail(QStringLiteral("cannot read ") + path);
    if (text->trimmed().isEmpty())
        return Probe::fail(QStringLiteral("the outline is blank"));
    OpenMap map;
    // The title option is passed on as an optional, so the view model can tell a title that was
    // not given from one that was.
    map.viewModel.importMarkdown(*text, Probe::option(args, QStringLiteral("title")));
    // The success toast is the only sign of success this verb looks at. Its text must stay equal,
    // character for character, to the one the view model shows; if that wording changes, a good
    // import would be reported as failed. The empty check has to come first because last() needs
    // an element.
    if (map.toasts.isEmpty() || map.toasts.last() != QStringLiteral("已成功导入思维导图"))
        return map.failWithToast(QStringLiteral("import failed"));
    // Reached only after the success toast, and relies on the import leaving the new map selected.
    const MindMapDocument &document = *map.viewModel.selectedDocument();
    Probe::print(Json { { "id", Probe::utf8(document.id) },
        { "title", Probe::utf8(document.title) }, { "nodeCount", document.nodeCount } });
    return 0;
}

int addChild(const QStringList &args)
{
    const QString id = args.value(0);
    const std::optional<QString> title = Probe::option(args, QStringLiteral("title"));
    // The title is required and is checked before the map is opened, so a call without it changes
    // nothing.
    if (!title)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    OpenMap map;
    if (!map.open(id))
        return noMap(id);
    const std::optional<QString> parent = Probe::option(args, QStringLiteral("parent"));
    // The count is kept as a plain number because the add changes the tree it was taken from.
    // Comparing it afterwards shows whether a node was really added: 5 before and 5 after is a
    // failure, 5 before and 6 after is a success.
    const int before = map.viewModel.selectedDocument()->rootNode.nodeCount();
    // Clears what opening the map may have shown, so a failure below reports a toast of the add
    // and not an older one.
    map.toasts.clear();
    // Without --parent the view model gets an empty optional and settles the parent itself.
    map.viewModel.addChildNode(parent);
    if (map.viewModel.selectedDocument()->rootNode.nodeCount() == before)
        return map.failWithToast(QStringLiteral("no node with id ") + parent.value_or(QString()));
    // The new node is taken to be the selected one. The id is copied now, because the node is
    // looked up again after the edit and the save.
    const QString nodeId = *map.viewModel.selectedNodeId();
    // The title goes in the way a user types it: the edit text is set first, then committed.
    // Setting the text alone would leave the edit open when the map is saved.
    map.viewModel.setEditingNodeText(*title);
    map.viewModel.commitEditing();
    if (!map.viewModel.saveCurrentDocument(true))
        return map.failWithToast(QStringLiteral("saving failed"));
    // Reads the node back from the document by id instead of keeping a pointer across the edit and
    // the save, so the output shows the title as the document now holds it.
    Probe::print(map.viewModel.selectedDocument()->rootNode.findNode(nodeId)->toJson());
    return 0;
}

int layout(const QStringList &args)
{
    const QString id = args.value(0);
    OpenMap map;
    if (!map.open(id))
        return noMap(id);
    // Starts from the origin the painter names for exports, so a layout asked for without --origin
    // uses the same starting point as those constants.
    QPointF origin(MindMapPainter::exportOriginX, MindMapPainter::exportCenterY);
    if (const auto text = Probe::option(args, QStringLiteral("origin"))) {
        const QStringList parts = text->split(QLatin1Char(','));
        // Both flags start false and are set only when there are exactly two parts, so one check
        // below covers a wrong number of parts and a part that is not a number. "10,20" gives the
        // point (10, 20); "10" and "10,a" both end in the error.
        bool okX = false;
        bool okY = false;
        if (parts.size() == 2) {
            origin = QPointF(parts.at(0).toDouble(&okX), parts.at(1).toDouble(&okY));
        }
        if (!okX || !okY)
            return Probe::fail(QStringLiteral("--origin takes X,Y"));
    }
    const MindMapDocument &document = *map.viewModel.selectedDocument();
    const MindMapLayoutResult result = MindMapLayoutEngine::layout(
        document.rootNode, map.viewModel.currentTheme(), origin.x(), origin.y());
    Json nodes = Json::array();
    for (const MindMapLayoutNode &node : result.nodes) {
        // Branch colours are printed without alpha as #RRGGBB, upper case, so red reads #FF0000.
        nodes.push_back(Json { { "id", Probe::utf8(node.id) }, { "depth", node.depth },
            { "branchIndex", node.branchIndex }, { "frame", rect(node.frame) },
            { "color", Probe::utf8(node.branchColor.name(QColor::HexRgb).toUpper()) },
            { "childrenCount", node.childrenCount } });
    }
    Json lines = Json::array();
    for (const MindMapConnectionLine &line : result.lines) {
        // Line colours keep their alpha, which Qt writes first as #AARRGGBB: opaque red reads
        // #FFFF0000. The two colour forms in this output therefore differ in length.
        lines.push_back(Json { { "id", Probe::utf8(line.id) },
            { "from", Json::array({ number(line.fromPoint.x()), number(line.fromPoint.y()) }) },
            { "to", Json::array({ number(line.toPoint.x()), number(line.toPoint.y()) }) },
            { "color", Probe::utf8(line.color.name(QColor::HexArgb).toUpper()) },
            { "width", line.lineWidth } });
    }
    Probe::print(
        Json { { "nodes", nodes }, { "lines", lines }, { "bounds", rect(result.bounds) } });
    return 0;
}

int exportMap(const QStringList &args)
{
    const QString id = args.value(0);
    OpenMap map;
    if (!map.open(id))
        return noMap(id);
    // Starts as an object, so a call with no file option prints {} and not null. A key appears
    // only for an option that was given.
    Json result = Json::object();
    if (const auto path = Probe::option(args, QStringLiteral("png"))) {
        // The helper gives back an exit code only on failure. Files are written in the order png,
        // md, json, and the first failure stops the verb, so files written before it stay on disk
        // while the collected result is not printed.
        if (const auto failed = DiagramProbe::writePicture(
                MindMapPainter::exportPicture(
                    *map.viewModel.selectedDocument(), map.viewModel.currentTheme()),
                MindMapViewModel::exportScale, *path,
                QStringLiteral("导出图片失败: 思维导图为空或渲染失败"), result["png"]))
            return *failed;
    }
    if (const auto path = Probe::option(args, QStringLiteral("md"))) {
        if (const auto failed
            = DiagramProbe::writeText(map.viewModel.markdownOutline(), *path, result["md"]))
            return *failed;
    }
    if (const auto path = Probe::option(args, QStringLiteral("json"))) {
        if (const auto failed
            = DiagramProbe::writeText(map.viewModel.documentJSON(), *path, result["json"]))
            return *failed;
    }
    Probe::print(result);
    return 0;
}

// Two numbers written "AxB" or "A,B" with the given separator.
std::optional<QPointF> pair(const QString &text, QChar separator)
{
    const QStringList parts = text.split(separator);
    // Exactly two parts are needed, so "800x600" gives (800, 600) while "800" and "800x600x2" give
    // nothing. The separator is matched by case, so "800X600" counts as one part.
    if (parts.size() != 2)
        return std::nullopt;
    bool okA = false;
    bool okB = false;
    const double a = parts.at(0).toDouble(&okA);
    const double b = parts.at(1).toDouble(&okB);
    if (!okA || !okB || !std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return QPointF(a, b);
}

int paint(const QStringList &args)
{
    const QString id = args.value(0);
    // The output path is the last word. If the last word is an option such as --dark, the path
    // stays empty and the usage text is the answer.
    const QString out = args.size() >= 2 && !args.last().startsWith(QLatin1String("--"))
        ? args.last()
        : QString();
    const std::optional<QString> sizeText = Probe::option(args, QStringLiteral("size"));
    const std::optional<QPointF> size = sizeText ? pair(*sizeText, QLatin1Char('x')) : std::nullopt;
    // Each side must lie between 1 and 8192. At four bytes a pixel the largest picture takes 8192
    // x 8192 x 4 bytes, which is 256 MiB. The size is tested for presence before it is read.
    if (out.isEmpty() || !size || size->x() < 1 || size->y() < 1 || size->x() > 8192
        || size->y() > 8192)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    OpenMap map;
    if (!map.open(id))
        return noMap(id);
    MindMapCanvasInput input;
    // Rounds to whole pixels so that the scene's canvas and the image made from it have the same
    // size: "800.6x600" becomes 801 x 600 in both.
    input.canvasSize = QSizeF(std::round(size->x()), std::round(size->y()));
    // Points into the document held by the view model, without a copy. The map object must outlive
    // the painting, and the document must not be changed in between.
    input.root = &map.viewModel.selectedDocument()->rootNode;
    input.theme = map.viewModel.currentTheme();
    if (const auto scale = Probe::option(args, QStringLiteral("scale"))) {
        bool ok = false;
        input.scale = scale->toDouble(&ok);
        // Written as "not greater than 0" so that NaN is refused too, since each comparison with
        // NaN is false.
        if (!ok || !(input.scale > 0))
            return Probe::fail(QStringLiteral("--scale takes a positive number"));
    }
    if (const auto offset = Probe::option(args, QStringLiteral("offset"))) {
        const std::optional<QPointF> value = pair(*offset, QLatin1Char(','));
        if (!value)
            return Probe::fail(QStringLiteral("--offset takes DX,DY"));
        input.offset = QSizeF(value->x(), value->y());
    }
    if (const auto node = Probe::option(args, QStringLiteral("select"))) {
        // An unknown node is an error here, so a mistyped id cannot pass for a picture with
        // nothing selected.
        if (!input.root->findNode(*node))
            return Probe::fail(QStringLiteral("no node with id ") + *node);
        input.selectedNodeId = *node;
    }
    // Held in a named variable because the scope lasts only as long as the object; an unnamed
    // temporary would end before the painting starts.
    const Theme::AppearanceScope appearance(args.contains(QStringLiteral("--dark")));
    QImage image(input.canvasSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the painter before the image is written, so the drawing is finished
        // by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        MindMapCanvasScene(input).paint(painter);
    }
    // The format is given outright, so the picture is a PNG whatever the file name ends in.
    QImageWriter writer(out, "png");
    if (!writer.write(image))
        return Probe::fail(
            QStringLiteral("cannot write ") + out + QStringLiteral(": ") + writer.errorString());
    Probe::print(Json { { "file", Probe::utf8(QFileInfo(out).absoluteFilePath()) },
        { "width", image.width() }, { "height", image.height() } });
    return 0;
}

// Gives one answer for each line that is not blank, until the input ends. A bad line is answered
// with an error object and the loop goes on, so one wrong request does not cost the later ones
// their answers.
int key()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (QString::fromStdString(line).trimmed().isEmpty())
            continue;
        // With exceptions turned off, text that is not JSON gives a discarded value. That value is
        // not an object, so the next check catches it.
        const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        // The order of the tests matters: a key may only be read from this const object once it is
        // known to be there, and its text only once it is known to be a string.
        if (!request.is_object() || !request.contains("key") || !request["key"].is_string()) {
            Probe::print(Json { { "error", "a line is an object with a key name" } });
            continue;
        }
        const std::optional<int> code
            = MindMapKeys::keyFromName(QString::fromStdString(request["key"].get<std::string>()));
        if (!code) {
            Probe::print(Json { { "error", "unknown key " + request["key"].get<std::string>() } });
            continue;
        }
        // Built anew for each line, so modifiers or flags of one request do not carry over to the
        // next.
        MindMapKeyInput input;
        input.key = *code;
        // Names add up, so ["ctrl", "shift"] sets both bits. Entries that are not strings and
        // names not matched here, "Ctrl" among them, are passed over without an error.
        if (request.contains("modifiers") && request["modifiers"].is_array()) {
            for (const auto &modifier : request["modifiers"]) {
                if (!modifier.is_string())
                    continue;
                const std::string name = modifier.get<std::string>();
                if (name == "ctrl")
                    input.modifiers |= Qt::ControlModifier;
                else if (name == "alt")
                    input.modifiers |= Qt::AltModifier;
                else if (name == "shift")
                    input.modifiers |= Qt::ShiftModifier;
            }
        }
        // A flag that is missing or not a boolean counts as false, so "editing": 1 reads as not
        // editing.
        const auto flag = [&](const char *name) {
            return request.contains(name) && request[name].is_boolean()
                && request[name].get<bool>();
        };
        input.editing = flag("editing");
        input.hasSelection = flag("selected");
        input.dialogOpen = flag("dialog");
        const std::string focus = request.contains("focus") && request["focus"].is_string()
            ? request["focus"].get<std::string>()
            : std::string("none");
        // Any other word, like a missing focus, means that neither kind of text input has the
        // focus.
        input.focus = focus == "inline" ? MindMapKeyFocus::inlineEditor
            : focus == "field"          ? MindMapKeyFocus::field
                                        : MindMapKeyFocus::none;
        const MindMapKeyDecision decision = MindMapKeys::decide(input);
        Probe::print(Json { { "action", Probe::utf8(EnumText::text(decision.action)) },
            { "consumed", decision.consumed } });
    }
    return 0;
}

int mindmap(const QStringList &args)
{
    const QString sub = args.value(0);
    // This verb and the key verb must stay above the database check, so that they still work when
    // the database has a problem.
    if (sub == QLatin1String("parse-outline") && args.size() == 2)
        return parseOutline(args.at(1));
    if (sub == QLatin1String("key") && args.size() == 1)
        return key();
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    if (sub == QLatin1String("list"))
        return list(args.mid(1));
    // Verbs with fixed words test the exact count. A missing or extra word matches no branch and
    // falls through to the usage text at the end.
    if (sub == QLatin1String("show") && args.size() == 2)
        return show(args.at(1));
    if (sub == QLatin1String("seed") && args.size() == 1)
        return seed();
    if (sub == QLatin1String("outline") && args.size() == 2)
        return outline(args.at(1));
    // mid(1) drops the verb's own name, so the file becomes argument 0 and the options follow it.
    if (sub == QLatin1String("import") && args.size() >= 2)
        return import(args.mid(1));
    if (sub == QLatin1String("add-child") && args.size() >= 2)
        return addChild(args.mid(1));
    if (sub == QLatin1String("layout") && args.size() >= 2)
        return layout(args.mid(1));
    if (sub == QLatin1String("export") && args.size() >= 2)
        return exportMap(args.mid(1));
    if (sub == QLatin1String("paint") && args.size() >= 2)
        return paint(args.mid(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

const ProbeVerb kMindMap { "mindmap", kUsage, mindmap };

} // namespace MindMapVerbs
