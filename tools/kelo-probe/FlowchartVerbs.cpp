// Verbs of the flowchart feature, through the same store, view model and line geometry as the
// window: list, show, seed and copy stored flowcharts, add and connect nodes, and route or
// simplify lines given as JSON lines on standard input.
#include "DiagramProbe.h"

#include "core/Theme.h"
#include "features/flowchart/FlowchartCanvasLayout.h"
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartKeys.h"
#include "features/flowchart/FlowchartPainter.h"
#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"

#include <QFileInfo>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <iostream>
#include <string>

namespace FlowchartVerbs {

using Json = nlohmann::ordered_json;

// Serves as the usage text of the verb and as the message for wrong arguments, so a new command or
// option has to be added here as well as in flowchart().
const char kUsage[]
    = "flowchart list [--search TEXT] | flowchart show ID | flowchart seed | "
      "flowchart duplicate ID | "
      "flowchart add-node ID --shape TYPE [--at X,Y] [--scale S --offset DX,DY] | "
      "flowchart connect ID FROM TO [--from-anchor A --to-anchor B] | "
      "flowchart markdown ID | flowchart export ID [--png F] [--json F] | "
      "flowchart route < {\"from\":[x,y,w,h],\"fromAnchor\",\"to\":[x,y,w,h],\"toAnchor\","
      "\"style\"} lines | flowchart simplify < {\"points\":[[x,y],...]} lines | "
      "flowchart paint ID --size WxH [--scale S] [--offset DX,DY] [--select ID] "
      "[--connect-mode] [--drag NODE,ANCHOR --pointer X,Y] [--dark] OUT | "
      "flowchart hit ID X,Y [--select ID] [--from NODE] | "
      "flowchart key < {\"key\",\"modifiers\",\"editing\",\"selected\",\"connectMode\","
      "\"anchorDrag\",\"focus\":\"none|inline|field\"} lines";

using DiagramProbe::number;
using OpenChart = DiagramProbe::OpenDocument<FlowchartViewModel, FlowchartRepository>;

// The [x, y] form is the one pointList reads, so the raw list of a route answer has the shape that
// simplify takes as its points.
Json point(QPointF p)
{
    return Json::array({ number(p.x()), number(p.y()) });
}

Json points(const QList<QPointF> &list)
{
    Json array = Json::array();
    for (const QPointF &p : list)
        array.push_back(point(p));
    return array;
}

// The short form used by list and duplicate: nodes and edges are counts here, while show prints
// the document's own JSON.
Json entry(const FlowchartDocument &document)
{
    return Json {
        { "id", Probe::utf8(document.id) },
        { "title", Probe::utf8(document.title) },
        { "themeId", Probe::utf8(document.themeId) },
        { "nodes", document.nodes.size() },
        { "edges", document.edges.size() },
        { "createdAt", document.createdAt.secondsSince1970 },
        { "updatedAt", document.updatedAt.secondsSince1970 },
        { "readOnly", document.isReadOnly },
    };
}

// "X,Y" as two finite or infinite numbers; nothing when the text is not two numbers.
std::optional<QPointF> pair(const QString &text)
{
    // Splitting keeps empty parts: "3," gives two parts and fails because the second is no number,
    // and "1,2,3" gives three and fails on the count. Spaces around either number are trimmed
    // away.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const double x = parts.at(0).trimmed().toDouble(&okX);
    const double y = parts.at(1).trimmed().toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

// Reads straight from the repository and needs no view model, as nothing is selected or changed.
int show(const QString &id)
{
    const std::optional<FlowchartDocument> document = FlowchartRepository::shared().fetch(id);
    if (!document)
        return Probe::fail(QStringLiteral("no flowchart with id ") + id);
    Probe::print(document->toJson());
    return 0;
}

int seed()
{
    if (!FlowchartRepository::shared().seedDemoDocuments())
        return Probe::fail(QStringLiteral("seeding the sample flowcharts failed"));
    // The count is written here by hand; seedDemoDocuments is asked just whether it worked. If the
    // number of samples changes, this has to change with it.
    Probe::print(Json { { "added", 2 } });
    return 0;
}

int duplicate(const QString &id)
{
    // The ids from before the call are kept because duplicateDocument's outcome is read from the
    // selection. A selected chart with an id that was already there is not the copy, so that case
    // counts as a failure too, as does having no selection.
    OpenChart chart;
    QSet<QString> before;
    for (const FlowchartSummary &document : chart.viewModel.documents())
        before.insert(document.id);
    chart.viewModel.duplicateDocument(id);
    const auto &copy = chart.viewModel.selectedDocument();
    if (!copy || before.contains(copy->id))
        return chart.failWithToast(QStringLiteral("no flowchart with id ") + id);
    Probe::print(entry(*copy));
    return 0;
}

int addNode(const QStringList &args)
{
    const QString id = args.value(0);
    const auto shapeName = Probe::option(args, QStringLiteral("shape"));
    // shape is empty both when the option is missing and when its text is unknown. shapeName tells
    // the two apart below: the first gets the usage text, the second the list of names that are
    // accepted.
    const auto shape = shapeName ? EnumText::value<FlowchartShapeType>(*shapeName) : std::nullopt;
    if (id.isEmpty() || !shapeName)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    if (!shape) {
        QStringList names;
        for (FlowchartShapeType type : EnumText::values<FlowchartShapeType>())
            names << EnumText::text(type);
        return Probe::fail(QStringLiteral("unknown shape %1 (one of %2)")
                               .arg(*shapeName, names.join(QStringLiteral(", "))));
    }
    // Stays empty without --at, and addNode is then left to choose the place. A value that does
    // not read is refused, so a typing error does not quietly turn into the default place.
    std::optional<QPointF> at;
    if (const auto text = Probe::option(args, QStringLiteral("at"))) {
        at = pair(*text);
        if (!at)
            return Probe::fail(QStringLiteral("--at takes X,Y"));
    }
    OpenChart chart;
    if (!chart.open(id))
        return chart.failWithToast(QStringLiteral("no flowchart with id ") + id);
    // The scale and the offset are set before addNode is called, so the view model already has
    // this viewport when it places the node.
    if (const auto text = Probe::option(args, QStringLiteral("scale"))) {
        bool ok = false;
        const double scale = text->toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("--scale takes a number"));
        chart.viewModel.setScale(scale);
    }
    if (const auto text = Probe::option(args, QStringLiteral("offset"))) {
        const auto offset = pair(*text);
        if (!offset)
            return Probe::fail(QStringLiteral("--offset takes DX,DY"));
        chart.viewModel.setOffset(QSizeF(offset->x(), offset->y()));
    }
    // The outcome of addNode is read from the node count: an unchanged count means that nothing
    // was added, and the view model's toast then goes into the failure.
    const qsizetype nodes = chart.viewModel.selectedDocument()->nodes.size();
    chart.viewModel.addNode(*shape, at);
    if (chart.viewModel.selectedDocument()->nodes.size() == nodes)
        return chart.failWithToast(QStringLiteral("the node was not added"));
    // By its id: a save that merges in nodes stored meanwhile puts those after it.
    const QString added = chart.viewModel.selectedDocument()->nodes.last().id;
    // The node exists just in the open chart until this succeeds; nothing is printed for a node
    // that was not stored.
    if (!chart.viewModel.saveDocument(false))
        return chart.failWithToast(QStringLiteral("saving failed"));
    Probe::print(chart.viewModel.selectedDocument()->node(added)->toJson());
    return 0;
}

int connect(const QStringList &args)
{
    const QString id = args.value(0);
    const QString from = args.value(1);
    const QString to = args.value(2);
    // An option where a node id belongs means that an id was left out. In "connect ID A
    // --to-anchor left" the third argument is "--to-anchor", which gets the usage text instead of
    // a search for a node of that name.
    if (id.isEmpty() || from.isEmpty() || to.isEmpty() || from.startsWith(QLatin1String("--"))
        || to.startsWith(QLatin1String("--")))
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    std::optional<FlowchartAnchor> fromAnchor;
    std::optional<FlowchartAnchor> toAnchor;
    // Each option name is paired with a pointer to its variable, so that one loop body fills both.
    // An anchor that is not given stays empty and is passed on to createEdge like that.
    for (const auto &[name, anchor] :
        { std::pair { "from-anchor", &fromAnchor }, std::pair { "to-anchor", &toAnchor } }) {
        if (const auto text = Probe::option(args, QLatin1String(name))) {
            *anchor = EnumText::value<FlowchartAnchor>(*text);
            // A text was given but names no anchor. Without this test it would look the same as an
            // option left out.
            if (!*anchor)
                return Probe::fail(QStringLiteral("an anchor is top, bottom, left or right"));
        }
    }
    OpenChart chart;
    if (!chart.open(id))
        return chart.failWithToast(QStringLiteral("no flowchart with id ") + id);
    const FlowchartDocument &document = *chart.viewModel.selectedDocument();
    // Checked here to name the id that is missing. For a read-only chart the check is skipped, and
    // the attempt goes on to createEdge, so that a missing node is not given as the reason there.
    for (const QString &nodeId : { from, to }) {
        if (!document.isReadOnly && !document.node(nodeId))
            return Probe::fail(QStringLiteral("no node with id ") + nodeId);
    }
    // As with adding a node, the outcome is read from the count: the same number of edges after
    // createEdge means that no connection was made.
    const qsizetype edges = document.edges.size();
    chart.viewModel.createEdge(from, to, fromAnchor, toAnchor);
    if (chart.viewModel.selectedDocument()->edges.size() == edges)
        return chart.failWithToast(QStringLiteral("the nodes were not connected"));
    if (!chart.viewModel.saveDocument(false))
        return chart.failWithToast(QStringLiteral("saving failed"));
    Probe::print(chart.viewModel.selectedDocument()->edges.last().toJson());
    return 0;
}

// Geometry on JSON lines

std::optional<QRectF> frame(const nlohmann::json &value)
{
    // The four numbers are x, y, width and height: [10, 20, 100, 50] covers x from 10 to 110 and y
    // from 20 to 70. The signs of the width and height are not checked.
    if (!value.is_array() || value.size() != 4)
        return std::nullopt;
    // The types are tested before anything is read, because get<double> throws on a string or null
    // and one bad line would then end the whole run.
    for (const auto &element : value) {
        if (!element.is_number())
            return std::nullopt;
    }
    return QRectF(value[0].get<double>(), value[1].get<double>(), value[2].get<double>(),
        value[3].get<double>());
}

// All or nothing: one element that is not a pair of numbers refuses the whole list. An empty array
// is valid and gives an empty list, which is different from no list.
std::optional<QList<QPointF>> pointList(const nlohmann::json &value)
{
    if (!value.is_array())
        return std::nullopt;
    QList<QPointF> list;
    for (const auto &element : value) {
        if (!element.is_array() || element.size() != 2 || !element[0].is_number()
            || !element[1].is_number())
            return std::nullopt;
        list.append(QPointF(element[0].get<double>(), element[1].get<double>()));
    }
    return list;
}

// An optional enumeration key: absent or null gives nothing; another value must be a stored text.
template<typename Enum>
bool optionalEnum(const nlohmann::json &line, const char *key, std::optional<Enum> &out)
{
    // For an absent key out is left as it was, so the caller's empty value stands and a default
    // can be put in later.
    const auto found = line.find(key);
    if (found == line.end() || found->is_null())
        return true;
    if (!found->is_string())
        return false;
    // An unknown text leaves out empty but returns false, so a caller has to look at the return
    // value to tell it from a key that was left out.
    out = EnumText::value<Enum>(QString::fromStdString(found->get<std::string>()));
    return out.has_value();
}

// Answers one route line: reads both frames and the optional settings, fills in what is missing,
// and prints the geometry. A problem comes back as an object with an error key, which eachLine
// looks for.
Json routeLine(const nlohmann::json &line)
{
    // The tests run in this order because the line is const: operator[] throws on a value that is
    // not an object, and on a missing key its behaviour is undefined.
    const auto fromFrame
        = line.is_object() && line.contains("from") ? frame(line["from"]) : std::nullopt;
    const auto toFrame = line.is_object() && line.contains("to") ? frame(line["to"]) : std::nullopt;
    if (!fromFrame || !toFrame)
        return Json { { "error", "\"from\" and \"to\" are [x, y, width, height]" } };
    std::optional<FlowchartAnchor> fromAnchor;
    std::optional<FlowchartAnchor> toAnchor;
    std::optional<FlowchartLineStyle> style;
    if (!optionalEnum(line, "fromAnchor", fromAnchor) || !optionalEnum(line, "toAnchor", toAnchor)
        || !optionalEnum(line, "style", style))
        return Json { { "error",
            "an anchor is top, bottom, left or right; a style orthogonal, "
            "straight or curved" } };

    FlowchartNode from;
    from.x = fromFrame->x();
    from.y = fromFrame->y();
    from.width = fromFrame->width();
    from.height = fromFrame->height();
    // Copied from the first node so that the two differ in nothing but their frames; all four
    // frame values are then overwritten.
    FlowchartNode to = from;
    to.x = toFrame->x();
    to.y = toFrame->y();
    to.width = toFrame->width();
    to.height = toFrame->height();
    // Worked out from the two frames even if anchors were given, since each is replaced on its
    // own: with just fromAnchor in the line, toAnchor still comes from here.
    const auto [preferredFrom, preferredTo] = FlowchartNode::preferredAnchors(from, to);
    FlowchartEdge edge;
    edge.fromAnchor = fromAnchor.value_or(preferredFrom);
    edge.toAnchor = toAnchor.value_or(preferredTo);
    edge.lineStyle = style.value_or(FlowchartLineStyle::orthogonal);

    const FlowchartGeometry::EdgeGeometry geometry
        = FlowchartGeometry::edgeGeometry(edge, from, to);
    // The raw route is asked for directly and does not depend on the style, so a straight or
    // curved line also shows an orthogonal raw list beside the route that edgeGeometry chose.
    const QList<QPointF> raw = FlowchartGeometry::routeOrthogonalEdge(
        geometry.start, edge.fromAnchor, *fromFrame, geometry.end, edge.toAnchor, *toFrame);
    QList<QPointF> arrow;
    // Takes at most the first three elements of the arrowhead path. The second bound keeps
    // elementAt within a shorter path, and an empty path prints as [].
    for (int i = 0; i < 3 && i < geometry.arrowhead.elementCount(); ++i)
        arrow.append(geometry.arrowhead.elementAt(i));
    return Json {
        { "fromAnchor", Probe::utf8(EnumText::text(edge.fromAnchor)) },
        { "toAnchor", Probe::utf8(EnumText::text(edge.toAnchor)) },
        { "start", point(geometry.start) },
        { "end", point(geometry.end) },
        { "raw", points(raw) },
        { "route", points(geometry.route) },
        { "label", point(geometry.labelPosition) },
        { "arrow", points(arrow) },
    };
}

Json simplifyLine(const nlohmann::json &line)
{
    const auto list
        = line.is_object() && line.contains("points") ? pointList(line["points"]) : std::nullopt;
    // Tests whether there is a list, not whether it has points: "points": [] passes and goes on to
    // be simplified.
    if (!list)
        return Json { { "error", "\"points\" is [[x, y], ...]" } };
    return Json { { "points", points(FlowchartGeometry::simplifyOrthogonalPolyline(*list)) } };
}

// One JSON line in, one JSON line out; a line that is not understood gets an error line.
int eachLine(Json (*answer)(const nlohmann::json &))
{
    // Turns to 1 at the first error line and stays there. Later lines are still answered, so a
    // caller gets all answers and finds the bad ones by their error key.
    int status = 0;
    std::string text;
    while (std::getline(std::cin, text)) {
        // Blank lines get no answer, so the answers match the non-blank input lines one to one.
        // The carriage return is in the set for input with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // The last argument turns off exceptions: text that is not JSON gives a discarded value,
        // which is tested on the next line.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        const Json result = line.is_discarded() ? Json { { "error", "not JSON" } } : answer(line);
        // The key error is the mark of a failed line, so an answer function must not use it in a
        // successful result.
        if (result.contains("error"))
            status = 1;
        // An indent of -1 keeps the answer on one line, and invalid UTF-8 is replaced where the
        // default handler would throw. The flush by endl lets a program that feeds lines through a
        // pipe read each answer before it sends the next line.
        std::cout << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                  << std::endl;
    }
    return status;
}

int markdown(const QString &id)
{
    OpenChart chart;
    if (!chart.open(id))
        return Probe::fail(QStringLiteral("no flowchart with id ") + id);
    Probe::print(Json { { "markdown", Probe::utf8(chart.viewModel.markdownDescription()) } });
    return 0;
}

// The picture and the JSON text of a stored chart, rendered and written as the window does.
int exportChart(const QStringList &args)
{
    const QString id = args.value(0);
    OpenChart chart;
    if (!chart.open(id))
        return Probe::fail(QStringLiteral("no flowchart with id ") + id);
    // Both outputs may be asked for in one call, and with neither this prints {}. The picture
    // comes first, so if it fails the JSON file is not written.
    Json result = Json::object();
    if (const auto path = Probe::option(args, QStringLiteral("png"))) {
        const FlowchartDocument &document = *chart.viewModel.selectedDocument();
        // Applies to the picture alone: an empty chart can still be exported as JSON.
        if (document.nodes.isEmpty())
            return Probe::fail(QStringLiteral("当前流程图为空，无法导出图片"));
        if (const auto failed = DiagramProbe::writePicture(
                FlowchartPainter::exportPicture(document, chart.viewModel.currentTheme()), 2.0,
                *path, QStringLiteral("导出图片失败: 流程图为空或渲染失败"), result["png"]))
            return *failed;
    }
    if (const auto path = Probe::option(args, QStringLiteral("json"))) {
        if (const auto failed
            = DiagramProbe::writeText(chart.viewModel.exportJSONString(), *path, result["json"]))
            return *failed;
    }
    Probe::print(result);
    return 0;
}

// The open chart with the canvas's viewport and selection as the options give them; nothing
// (and the failure printed) when an option does not read.
std::optional<int> applyCanvasOptions(OpenChart &chart, const QStringList &args)
{
    if (const auto text = Probe::option(args, QStringLiteral("scale"))) {
        bool ok = false;
        const double scale = text->toDouble(&ok);
        if (!ok || !(scale > 0))
            return Probe::fail(QStringLiteral("--scale takes a positive number"));
        chart.viewModel.setScale(scale);
    }
    if (const auto text = Probe::option(args, QStringLiteral("offset"))) {
        const auto offset = pair(*text);
        if (!offset)
            return Probe::fail(QStringLiteral("--offset takes DX,DY"));
        chart.viewModel.setOffset(QSizeF(offset->x(), offset->y()));
    }
    // Nodes are searched before edges, so an id found in both selects the node. An id found in
    // neither is a failure, not an empty selection.
    if (const auto id = Probe::option(args, QStringLiteral("select"))) {
        const FlowchartDocument &document = *chart.viewModel.selectedDocument();
        if (document.node(*id))
            chart.viewModel.setSelectedNodeId(*id);
        else if (document.edge(*id))
            chart.viewModel.setSelectedEdgeId(*id);
        else
            return Probe::fail(QStringLiteral("no node or edge with id ") + *id);
    }
    // Empty is the good case here: the callers go on. A value that is present is the exit status
    // they return at once.
    return std::nullopt;
}

// What the canvas shows of a stored chart, child widgets aside, at one pixel per point.
int paint(const QStringList &args)
{
    const QString id = args.value(0);
    // OUT is the last argument unless that is an option or the value of one.
    const QStringList valued { QStringLiteral("--size"), QStringLiteral("--scale"),
        QStringLiteral("--offset"), QStringLiteral("--select"), QStringLiteral("--drag"),
        QStringLiteral("--pointer") };
    // In "paint ID --size 800x600 --scale 2" the last argument follows --scale, so it is that
    // option's value and OUT counts as missing. An option that takes a value has to be in the list
    // above for this to work; --dark and --connect-mode take none and may stand right before OUT.
    const QString out = args.size() > 1 && !args.last().startsWith(QLatin1String("--"))
            && !valued.contains(args.value(args.size() - 2))
        ? args.last()
        : QString();
    const auto sizeText = Probe::option(args, QStringLiteral("size"));
    const QStringList sizeParts = sizeText ? sizeText->split(QLatin1Char('x')) : QStringList();
    // toInt gives 0 for text that is no number, and value() gives an empty string past the end, so
    // the test for <= 0 below catches both.
    const int width = sizeParts.value(0).toInt();
    const int height = sizeParts.value(1).toInt();
    // The upper bound limits the memory for the image: at four bytes per pixel, 8192 by 8192
    // already takes 256 MiB.
    if (out.isEmpty() || sizeParts.size() != 2 || width <= 0 || height <= 0 || width > 8192
        || height > 8192)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    OpenChart chart;
    if (!chart.open(id))
        return Probe::fail(QStringLiteral("no flowchart with id ") + id);
    if (const auto failed = applyCanvasOptions(chart, args))
        return *failed;
    if (args.contains(QStringLiteral("--connect-mode")))
        chart.viewModel.toggleConnectMode();
    // An anchor drag in progress: from a node's side to the pointer (canvas units).
    if (const auto drag = Probe::option(args, QStringLiteral("drag"))) {
        const QStringList parts = drag->split(QLatin1Char(','));
        const auto anchor = EnumText::value<FlowchartAnchor>(parts.value(1));
        // Without --pointer the empty text splits into one part and pair gives nothing, so the
        // test below covers a missing pointer as well as an unreadable one.
        const auto pointer
            = pair(Probe::option(args, QStringLiteral("pointer")).value_or(QString()));
        if (parts.size() != 2 || !anchor || !pointer)
            return Probe::fail(QStringLiteral("--drag takes NODE,ANCHOR with --pointer X,Y"));
        chart.viewModel.beginAnchorDrag(parts.at(0), *anchor);
        chart.viewModel.setConnectingCurrentPoint(*pointer);
    }
    // A named local, so it lives until the function returns and the painting below happens within
    // it; an unnamed temporary would be gone at the end of this statement.
    const Theme::AppearanceScope appearance(args.contains(QStringLiteral("--dark")));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized memory, so it has to be filled before a painter draws over
    // parts of it.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so that its drawing is
        // finished by then.
        QPainter painter(&image);
        FlowchartPainter::paintCanvas(
            painter, FlowchartCanvas::sceneOf(chart.viewModel), QSizeF(width, height));
    }
    // The format is named, so the file is a PNG whatever its extension.
    if (!image.save(out, "PNG"))
        return Probe::fail(QStringLiteral("could not write ") + out);
    Probe::print(Json { { "file", Probe::utf8(QFileInfo(out).absoluteFilePath()) },
        { "width", width }, { "height", height } });
    return 0;
}

// What the canvas's hit test finds at a canvas point, and where an anchor drag from a node
// dropped there would connect.
int hit(const QStringList &args)
{
    const QString id = args.value(0);
    const auto at = pair(args.value(1));
    if (id.isEmpty() || !at)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    OpenChart chart;
    if (!chart.open(id))
        return Probe::fail(QStringLiteral("no flowchart with id ") + id);
    // Has to come before the scene is taken from the view model, since the scale, offset and
    // selection belong to what is tested.
    if (const auto failed = applyCanvasOptions(chart, args))
        return *failed;
    const FlowchartCanvas::Scene scene = FlowchartCanvas::sceneOf(chart.viewModel);
    const FlowchartCanvas::Hit found = FlowchartCanvas::hitTest(scene, *at);
    Json hitJson { { "kind", Probe::utf8(EnumText::text(found.kind)) },
        { "id", found.id.isEmpty() ? Json(nullptr) : Json(Probe::utf8(found.id)) },
        { "anchor",
            found.anchor ? Json(Probe::utf8(EnumText::text(*found.anchor))) : Json(nullptr) } };
    // Stays null both when --from is not given and when a drag dropped at the point would connect
    // to nothing.
    Json drop = nullptr;
    // The drop is tested with the same point and the same scene nodes as the hit, so the two
    // answers can be compared.
    if (const auto from = Probe::option(args, QStringLiteral("from"))) {
        if (const auto target = FlowchartCanvas::dropTarget(scene.nodes, *from, *at))
            drop = Json { { "id", Probe::utf8(target->nodeId) },
                { "anchor", Probe::utf8(EnumText::text(target->anchor)) } };
    }
    Probe::print(Json { { "hit", hitJson }, { "dropTarget", drop } });
    return 0;
}

// One key press of the page's decision table per JSON line.
Json keyLine(const nlohmann::json &line)
{
    if (!line.is_object() || !line.contains("key") || !line["key"].is_string())
        return Json { { "error", "\"key\" is a Qt key name without Key_ (\"Escape\", \"S\")" } };
    // "S" becomes "Key_S", which is looked up among the names of Qt::Key. The match is by exact
    // case: "Escape" is found, "escape" is an unknown key.
    const std::string name = "Key_" + line["key"].get<std::string>();
    bool ok = false;
    const int key = QMetaEnum::fromType<Qt::Key>().keyToValue(name.c_str(), &ok);
    if (!ok)
        return Json { { "error", "unknown key " + line["key"].get<std::string>() } };
    Qt::KeyboardModifiers modifiers;
    if (line.contains("modifiers")) {
        // Takes a single text or an array of texts; "ctrl" and ["ctrl"] mean the same. An empty
        // array is accepted and means no modifier.
        const nlohmann::json &list = line["modifiers"];
        const auto add = [&](const std::string &modifier) {
            if (modifier == "ctrl")
                modifiers |= Qt::ControlModifier;
            else if (modifier == "alt")
                modifiers |= Qt::AltModifier;
            else if (modifier == "shift")
                modifiers |= Qt::ShiftModifier;
            else
                return false;
            return true;
        };
        // Once an item is not known, the && keeps the later ones from being added; the line is
        // refused anyway, so the half-filled modifiers are never used.
        bool known = true;
        if (list.is_string())
            known = add(list.get<std::string>());
        else if (list.is_array())
            for (const auto &item : list)
                known = known && item.is_string() && add(item.get<std::string>());
        else
            known = false;
        if (!known)
            return Json { { "error", "modifiers are \"ctrl\", \"alt\" and \"shift\"" } };
    }
    // A missing field or one that is not a boolean counts as false without an error, so "editing":
    // 1 reads as not editing.
    const auto flag = [&](const char *field) {
        return line.contains(field) && line[field].is_boolean() && line[field].get<bool>();
    };
    FlowchartKeys::State state;
    state.editing = flag("editing");
    state.nodeSelected = flag("selected");
    state.connectMode = flag("connectMode");
    state.anchorDrag = flag("anchorDrag");
    // A focus that is not a string is treated like a missing one and means none, while a string
    // other than the three names gets an error line.
    const std::string focus = line.contains("focus") && line["focus"].is_string()
        ? line["focus"].get<std::string>()
        : std::string("none");
    if (focus == "inline")
        state.focus = FlowchartKeys::Focus::inlineEditor;
    else if (focus == "field")
        state.focus = FlowchartKeys::Focus::field;
    else if (focus != "none")
        return Json { { "error", "focus is none, inline or field" } };
    const FlowchartKeys::Decision decision = FlowchartKeys::decide(state, key, modifiers);
    return Json { { "action", Probe::utf8(decision.name()) }, { "consumed", decision.consumed() } };
}

// Matches the command name together with its argument count. A known command with the wrong count
// matches no branch and ends in the usage message at the bottom.
int flowchart(const QStringList &args)
{
    const QString sub = args.value(0);
    // Routing and simplifying read lines of JSON; every other command reads stored charts.
    if (sub != QLatin1String("route") && sub != QLatin1String("simplify")
        && sub != QLatin1String("key")) {
        // Done before the command is matched, so with a database problem a mistyped command
        // reports that problem and not the usage.
        if (const auto failed = Probe::failOnDatabaseProblem())
            return *failed;
    }
    // entry is passed as the function that turns a chart into its row, which gives list the same
    // form as the result of duplicate.
    if (sub == QLatin1String("list"))
        return DiagramProbe::list<FlowchartRepository>(args.mid(1), entry);
    if (sub == QLatin1String("show") && args.size() == 2)
        return show(args.at(1));
    if (sub == QLatin1String("seed") && args.size() == 1)
        return seed();
    if (sub == QLatin1String("duplicate") && args.size() == 2)
        return duplicate(args.at(1));
    // No count is tested for this command or for connect, as both check their own arguments and
    // print the usage themselves.
    if (sub == QLatin1String("add-node"))
        return addNode(args.mid(1));
    if (sub == QLatin1String("connect"))
        return connect(args.mid(1));
    if (sub == QLatin1String("markdown") && args.size() == 2)
        return markdown(args.at(1));
    if (sub == QLatin1String("export") && args.size() >= 2)
        return exportChart(args.mid(1));
    if (sub == QLatin1String("route") && args.size() == 1)
        return eachLine(&routeLine);
    if (sub == QLatin1String("simplify") && args.size() == 1)
        return eachLine(&simplifyLine);
    if (sub == QLatin1String("key") && args.size() == 1)
        return eachLine(&keyLine);
    // The count here just ensures that an id is there; paint itself checks for the size and OUT.
    if (sub == QLatin1String("paint") && args.size() >= 2)
        return paint(args.mid(1));
    if (sub == QLatin1String("hit") && args.size() >= 3)
        return hit(args.mid(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

const ProbeVerb kFlowchart { "flowchart", kUsage, flowchart };

} // namespace FlowchartVerbs
