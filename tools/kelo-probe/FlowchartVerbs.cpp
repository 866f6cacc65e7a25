// Verbs of the flowchart feature, through the same store, view model and line geometry as the
// window: list, show, seed and copy stored flowcharts, add and connect nodes, and route or
// simplify lines given as JSON lines on standard input.
#include "Probe.h"

#include "core/diagrams/DiagramExportService.h"
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartPainter.h"
#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

const char kUsage[]
    = "flowchart list [--search TEXT] | flowchart show ID | flowchart seed | "
      "flowchart duplicate ID | "
      "flowchart add-node ID --shape TYPE [--at X,Y] [--scale S --offset DX,DY] | "
      "flowchart connect ID FROM TO [--from-anchor A --to-anchor B] | "
      "flowchart markdown ID | flowchart export ID [--png F] [--json F] | "
      "flowchart route < {\"from\":[x,y,w,h],\"fromAnchor\",\"to\":[x,y,w,h],\"toAnchor\","
      "\"style\"} lines | flowchart simplify < {\"points\":[[x,y],...]} lines";

Json number(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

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

// A view model over the stored flowcharts whose toasts are kept, with the document open.
struct OpenChart
{
    QStringList toasts;
    FlowchartViewModel viewModel { FlowchartRepository::shared(),
        [this](const QString &text) { toasts << text; } };

    bool open(const QString &id)
    {
        for (const FlowchartDocument &document : viewModel.documents()) {
            if (document.id == id)
                return viewModel.selectDocument(document);
        }
        return false;
    }
    int failWithToast(const QString &fallback) const
    {
        return Probe::fail(toasts.isEmpty() ? fallback : toasts.last());
    }
};

int list(const QStringList &args)
{
    FlowchartViewModel viewModel;
    viewModel.setDocumentSearchText(
        Probe::option(args, QStringLiteral("search")).value_or(QString()));
    viewModel.loadDocuments();
    Json documents = Json::array();
    for (const FlowchartDocument &document : viewModel.documents())
        documents.push_back(entry(document));
    Probe::print(Json { { "count", documents.size() }, { "documents", documents } });
    return 0;
}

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
    Probe::print(Json { { "added", 2 } });
    return 0;
}

int duplicate(const QString &id)
{
    OpenChart chart;
    QSet<QString> before;
    for (const FlowchartDocument &document : chart.viewModel.documents())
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
    const auto shape = shapeName ? flowchartShapeTypeFromRaw(*shapeName) : std::nullopt;
    if (id.isEmpty() || !shapeName)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    if (!shape) {
        QStringList names;
        for (FlowchartShapeType type : allFlowchartShapeTypes())
            names << rawValue(type);
        return Probe::fail(QStringLiteral("unknown shape %1 (one of %2)")
                               .arg(*shapeName, names.join(QStringLiteral(", "))));
    }
    std::optional<QPointF> at;
    if (const auto text = Probe::option(args, QStringLiteral("at"))) {
        at = pair(*text);
        if (!at)
            return Probe::fail(QStringLiteral("--at takes X,Y"));
    }
    OpenChart chart;
    if (!chart.open(id))
        return chart.failWithToast(QStringLiteral("no flowchart with id ") + id);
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
    const qsizetype nodes = chart.viewModel.selectedDocument()->nodes.size();
    chart.viewModel.addNode(*shape, at);
    if (chart.viewModel.selectedDocument()->nodes.size() == nodes)
        return chart.failWithToast(QStringLiteral("the node was not added"));
    if (!chart.viewModel.saveDocument(false))
        return chart.failWithToast(QStringLiteral("saving failed"));
    Probe::print(chart.viewModel.selectedDocument()->nodes.last().toJson());
    return 0;
}

int connect(const QStringList &args)
{
    const QString id = args.value(0);
    const QString from = args.value(1);
    const QString to = args.value(2);
    if (id.isEmpty() || from.isEmpty() || to.isEmpty() || from.startsWith(QLatin1String("--"))
        || to.startsWith(QLatin1String("--")))
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    std::optional<FlowchartAnchor> fromAnchor;
    std::optional<FlowchartAnchor> toAnchor;
    for (const auto &[name, anchor] :
        { std::pair { "from-anchor", &fromAnchor }, std::pair { "to-anchor", &toAnchor } }) {
        if (const auto text = Probe::option(args, QLatin1String(name))) {
            *anchor = flowchartAnchorFromRaw(*text);
            if (!*anchor)
                return Probe::fail(QStringLiteral("an anchor is top, bottom, left or right"));
        }
    }
    OpenChart chart;
    if (!chart.open(id))
        return chart.failWithToast(QStringLiteral("no flowchart with id ") + id);
    const FlowchartDocument &document = *chart.viewModel.selectedDocument();
    for (const QString &nodeId : { from, to }) {
        if (!document.isReadOnly && !document.node(nodeId))
            return Probe::fail(QStringLiteral("no node with id ") + nodeId);
    }
    const qsizetype edges = document.edges.size();
    chart.viewModel.createEdge(from, to, fromAnchor, toAnchor);
    if (chart.viewModel.selectedDocument()->edges.size() == edges)
        return chart.failWithToast(QStringLiteral("the nodes were not connected"));
    if (!chart.viewModel.saveDocument(false))
        return chart.failWithToast(QStringLiteral("saving failed"));
    Probe::print(chart.viewModel.selectedDocument()->edges.last().toJson());
    return 0;
}

// MARK: Geometry on JSON lines

std::optional<QRectF> frame(const nlohmann::json &value)
{
    if (!value.is_array() || value.size() != 4)
        return std::nullopt;
    for (const auto &element : value) {
        if (!element.is_number())
            return std::nullopt;
    }
    return QRectF(value[0].get<double>(), value[1].get<double>(), value[2].get<double>(),
        value[3].get<double>());
}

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

// An optional enumeration key: absent or null gives nothing; another value must be a raw value.
template<typename Enum>
bool optionalEnum(const nlohmann::json &line, const char *key,
    std::optional<Enum> (*fromRaw)(const QString &), std::optional<Enum> &out)
{
    const auto found = line.find(key);
    if (found == line.end() || found->is_null())
        return true;
    if (!found->is_string())
        return false;
    out = fromRaw(QString::fromStdString(found->get<std::string>()));
    return out.has_value();
}

Json routeLine(const nlohmann::json &line)
{
    const auto fromFrame
        = line.is_object() && line.contains("from") ? frame(line["from"]) : std::nullopt;
    const auto toFrame = line.is_object() && line.contains("to") ? frame(line["to"]) : std::nullopt;
    if (!fromFrame || !toFrame)
        return Json { { "error", "\"from\" and \"to\" are [x, y, width, height]" } };
    std::optional<FlowchartAnchor> fromAnchor;
    std::optional<FlowchartAnchor> toAnchor;
    std::optional<FlowchartLineStyle> style;
    if (!optionalEnum(line, "fromAnchor", &flowchartAnchorFromRaw, fromAnchor)
        || !optionalEnum(line, "toAnchor", &flowchartAnchorFromRaw, toAnchor)
        || !optionalEnum(line, "style", &flowchartLineStyleFromRaw, style))
        return Json { { "error",
            "an anchor is top, bottom, left or right; a style orthogonal, "
            "straight or curved" } };

    FlowchartNode from;
    from.x = fromFrame->x();
    from.y = fromFrame->y();
    from.width = fromFrame->width();
    from.height = fromFrame->height();
    FlowchartNode to = from;
    to.x = toFrame->x();
    to.y = toFrame->y();
    to.width = toFrame->width();
    to.height = toFrame->height();
    const auto [preferredFrom, preferredTo] = FlowchartNode::preferredAnchors(from, to);
    FlowchartEdge edge;
    edge.fromAnchor = fromAnchor.value_or(preferredFrom);
    edge.toAnchor = toAnchor.value_or(preferredTo);
    edge.lineStyle = style.value_or(FlowchartLineStyle::orthogonal);

    const FlowchartGeometry::EdgeGeometry geometry
        = FlowchartGeometry::edgeGeometry(edge, from, to);
    const QList<QPointF> raw = FlowchartGeometry::routeOrthogonalEdge(
        geometry.start, edge.fromAnchor, *fromFrame, geometry.end, edge.toAnchor, *toFrame);
    QList<QPointF> arrow;
    for (int i = 0; i < 3 && i < geometry.arrowhead.elementCount(); ++i)
        arrow.append(geometry.arrowhead.elementAt(i));
    return Json {
        { "fromAnchor", Probe::utf8(rawValue(edge.fromAnchor)) },
        { "toAnchor", Probe::utf8(rawValue(edge.toAnchor)) },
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
    if (!list)
        return Json { { "error", "\"points\" is [[x, y], ...]" } };
    return Json { { "points", points(FlowchartGeometry::simplifyOrthogonalPolyline(*list)) } };
}

// One JSON line in, one JSON line out; a line that is not understood gets an error line.
int eachLine(Json (*answer)(const nlohmann::json &))
{
    int status = 0;
    std::string text;
    while (std::getline(std::cin, text)) {
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        const Json result = line.is_discarded() ? Json { { "error", "not JSON" } } : answer(line);
        if (result.contains("error"))
            status = 1;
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
    Json result = Json::object();
    QString error;
    if (const auto path = Probe::option(args, QStringLiteral("png"))) {
        const FlowchartDocument &document = *chart.viewModel.selectedDocument();
        if (document.nodes.isEmpty())
            return Probe::fail(QStringLiteral("当前流程图为空，无法导出图片"));
        const std::optional<DiagramPicture> picture
            = FlowchartPainter::exportPicture(document, chart.viewModel.currentTheme());
        if (!picture)
            return Probe::fail(QStringLiteral("导出图片失败: 流程图为空或渲染失败"));
        const DiagramRender render = DiagramExportService::renderPNG(*picture, 2.0);
        if (!render.ok())
            return Probe::fail(QStringLiteral("导出图片失败: ") + render.error);
        if (!DiagramExportService::writeFile(render.png, *path, &error))
            return Probe::fail(QStringLiteral("导出图片失败: ") + error);
        result["png"] = Json { { "file", Probe::utf8(QFileInfo(*path).absoluteFilePath()) },
            { "width", render.pixelSize.width() }, { "height", render.pixelSize.height() },
            { "scale", number(render.scale) } };
    }
    if (const auto path = Probe::option(args, QStringLiteral("json"))) {
        if (!DiagramExportService::writeFile(
                chart.viewModel.exportJSONString().toUtf8(), *path, &error))
            return Probe::fail(error);
        result["json"] = Json { { "file", Probe::utf8(QFileInfo(*path).absoluteFilePath()) } };
    }
    Probe::print(result);
    return 0;
}

int flowchart(const QStringList &args)
{
    const QString sub = args.value(0);
    // Routing and simplifying read lines of JSON; every other command reads stored charts.
    if (sub != QLatin1String("route") && sub != QLatin1String("simplify")) {
        if (const auto failed = Probe::failOnDatabaseProblem())
            return *failed;
    }
    if (sub == QLatin1String("list"))
        return list(args.mid(1));
    if (sub == QLatin1String("show") && args.size() == 2)
        return show(args.at(1));
    if (sub == QLatin1String("seed") && args.size() == 1)
        return seed();
    if (sub == QLatin1String("duplicate") && args.size() == 2)
        return duplicate(args.at(1));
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
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

const ProbeVerb kFlowchart { "flowchart", kUsage, flowchart };

} // namespace
