// Verbs of the UI design feature, through the same view model and export service as the window:
// list, create, seed and show designs, add elements, arrange them and export them.
#include "Probe.h"

#include "features/uidesign/UIDesignCanvasGeometry.h"
#include "features/uidesign/UIDesignCanvasMarks.h"
#include "features/uidesign/UIDesignCanvasPainter.h"
#include "features/uidesign/UIDesignComponents.h"
#include "features/uidesign/UIDesignExportService.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignLayerTree.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include <QFileInfo>

#include <cmath>

namespace UIDesignVerbs {

using Json = nlohmann::ordered_json;

// Shown after every usage mistake in this group and carried by kUIDesign. It is turned into a
// QString with fromLatin1, so it has to stay within Latin-1.
const char kUsage[]
    = "uidesign list | uidesign create --title T | uidesign seed-demo | uidesign show ID | "
      "uidesign add ID --type T --x X --y Y [--width W --height H] | "
      "uidesign arrange ID --op front|back|forward|backward|group|ungroup|duplicate|delete|fit|"
      "alignLeft|alignCenterHorizontal|alignRight|alignTop|alignCenterVertical|alignBottom|"
      "distributeHorizontal|distributeVertical [--ids A,B] | "
      "uidesign export ID --format png|jpg|pdf|svg --out FILE [--scale S] [--ids A,B] | "
      "uidesign hit ID X Y [--double] | uidesign ticks --zoom Z --pan X,Y --size W,H | "
      "uidesign canvas ID --out FILE.png --size W,H [--zoom Z --pan X,Y] [--select A,B] | "
      "uidesign component ID --kind button|input|card|avatar | uidesign layers ID";

// Reads the settings from the view model rather than from the document, so after an operation such
// as "fit" the output holds the zoom and pan that the view model has then. show and arrange share
// it, which keeps their canvasConfig alike.
Json canvasJson(const UIDesignViewModel &viewModel)
{
    return Json {
        { "backgroundColorHex", Probe::utf8(viewModel.canvasBackgroundHex()) },
        { "showGrid", viewModel.showGrid() },
        { "gridSize", viewModel.gridSize() },
        { "showRulers", viewModel.showRulers() },
        { "zoom", viewModel.zoom() },
        { "panX", viewModel.panOffset().x() },
        { "panY", viewModel.panOffset().y() },
    };
}

// A view model over the stored designs, listed, whose toasts are kept; it saves what is pending
// when it goes.
struct Board
{
    // Declared before viewModel on purpose: members are destroyed in reverse order, so the list is
    // still there when the view model saves on its way out and raises a toast.
    QStringList toasts;
    // The callback holds this Board's address, so a Board must stay where it was made; a copied or
    // moved one would go on writing to the old object's list.
    UIDesignViewModel viewModel { UIDesignRepository::shared(),
        [this](const QString &text) { toasts << text; } };

    // The designs are listed up front, so that open() can select one by its ID straight away.
    Board() { viewModel.loadDocuments(); }

    // Selects the design, then judges success by what is selected afterwards. A selection alone
    // proves nothing, since it could be another design, so the IDs are compared too. The verbs
    // dereference selectedDocument() without a further test, which holds only after this returned
    // true.
    bool open(const QString &id)
    {
        viewModel.selectDocument(id);
        return viewModel.selectedDocument() && viewModel.selectedDocument()->id == id;
    }
    int failNoDesign(const QString &id) const
    {
        return Probe::fail(QStringLiteral("no design with id ") + id);
    }
    // Stores the open design now; fails with the last toast when that did not work.
    std::optional<int> failUnsaved()
    {
        // An empty result means stored, and a value is the exit code to return. Callers therefore
        // test whether there is a value, not what the value is.
        if (viewModel.saveCurrentDocument())
            return std::nullopt;
        return Probe::fail(toasts.isEmpty() ? QStringLiteral("saving failed") : toasts.last());
    }
};

// Empty in three cases: the option is absent, its text is not a number, or the number is not
// finite. A caller that must tell a bad value from a missing one asks Probe::option first, as
// exportDesign() does for --scale.
std::optional<double> number(const QStringList &args, const char *name)
{
    const auto text = Probe::option(args, QLatin1String(name));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Splits --ids at the commas, drops empty parts and trims the rest; the set removes repeats. "A,
// B,,A" gives A and B. Without the option the set is empty, and what that means is left to the
// caller.
QSet<QString> idsOption(const QStringList &args)
{
    QSet<QString> ids;
    if (const auto text = Probe::option(args, QStringLiteral("ids"))) {
        for (const QString &id : text->split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.insert(id.trimmed());
    }
    return ids;
}

// A QSet has no fixed order, and it can differ from run to run. Sorting first makes the same
// selection print the same way each time.
Json idList(const QSet<QString> &ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    sorted.sort();
    Json list = Json::array();
    for (const QString &id : sorted)
        list.push_back(Probe::utf8(id));
    return list;
}

// Works on the repository alone, without a Board, so no design gets selected and no view model has
// anything to save.
int list()
{
    // Each design read whole, in the list's order: the damaged ones too.
    Json documents = Json::array();
    for (const UIDesignDocument &d : UIDesignRepository::shared().fetchAll()) {
        // The "damaged" key is the document's isReadOnly flag, the same one that show prints.
        documents.push_back(Json {
            { "id", Probe::utf8(d.id) },
            { "title", Probe::utf8(d.title) },
            { "elementCount", d.elements.size() },
            { "damaged", d.isReadOnly },
            { "updatedAt", d.updatedAt.secondsSince1970 },
        });
    }
    Probe::print(Json { { "documents", documents } });
    return 0;
}

// createDocument() hands nothing back here, so the outcome is read from the view model's state and
// from its toasts.
int create(const QStringList &args)
{
    const auto title = Probe::option(args, QStringLiteral("title"));
    if (!title)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    Board board;
    board.viewModel.createDocument(*title);
    const auto &created = board.viewModel.selectedDocument();
    // Three things must hold: a design is selected, it bears exactly the title asked for, and the
    // last toast opens with the creation message. The title alone would not do, since a design
    // already stored can have the same one. The prefix has to follow the view model's wording: if
    // that text changes, a successful creation is reported as a failure.
    if (!created || created->title != *title || board.toasts.isEmpty()
        || !board.toasts.last().startsWith(QStringLiteral("已创建设计稿")))
        return Probe::fail(
            board.toasts.isEmpty() ? QStringLiteral("creating failed") : board.toasts.last());
    Probe::print(Json { { "id", Probe::utf8(created->id) }, { "title", Probe::utf8(*title) } });
    return 0;
}

// Builds the demonstration design and stores it directly through the repository; no view model or
// toast takes part, so the result of save() is the only sign of failure.
int seedDemo()
{
    UIDesignDocument demo = makeDemoUIDesignDocument();
    // The title is replaced before saving, so the stored design carries the feature's own
    // demonstration title, whatever the builder had set.
    demo.title = UIDesignFeature::demoTitle();
    if (!UIDesignRepository::shared().save(demo))
        return Probe::fail(QStringLiteral("storing the demonstration design failed"));
    Probe::print(Json { { "id", Probe::utf8(demo.id) }, { "title", Probe::utf8(demo.title) },
        { "elementCount", demo.elements.size() } });
    return 0;
}

// Prints the design whole: each element goes out through its own toJson(), in the document's
// order.
int show(const QString &id)
{
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    // A reference into the board's view model, so it is good only while the board lives and keeps
    // this design selected.
    const UIDesignDocument &d = *board.viewModel.selectedDocument();
    Json elements = Json::array();
    for (const UIDesignElement &e : d.elements)
        elements.push_back(e.toJson());
    Probe::print(Json { { "id", Probe::utf8(d.id) }, { "title", Probe::utf8(d.title) },
        { "damaged", d.isReadOnly }, { "canvasConfig", canvasJson(board.viewModel) },
        { "elements", elements } });
    return 0;
}

// Checks the arguments before a board is opened, then adds one element, confirms that the document
// grew, saves, and prints the element as it stands after the save.
int add(const QStringList &args)
{
    const QString id = args.value(0);
    const auto typeName = Probe::option(args, QStringLiteral("type"));
    // A missing --type and an unknown one both leave this empty. typeName tells them apart below:
    // the first gives the usage text, the second names the type that was not found.
    const auto type = typeName ? EnumText::value<UIElementType>(*typeName) : std::nullopt;
    const auto x = number(args, "x");
    const auto y = number(args, "y");
    // When the ID is left out, the first argument is the first option: "uidesign add --type T" has
    // "--type" in the ID's place. The test for leading dashes turns that into a usage message
    // instead of a search for a design of that name.
    if (id.isEmpty() || id.startsWith(QLatin1String("--")) || !typeName || !x || !y)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    if (!type)
        return Probe::fail(QStringLiteral("unknown type ") + *typeName);
    const UIElementType kind = type.value_or(UIElementType::rectangle);
    const auto width = number(args, "width");
    const auto height = number(args, "height");
    // One size without the other is refused, as the branch below replaces both or neither.
    if (width.has_value() != height.has_value())
        return Probe::fail(QStringLiteral("--width and --height go together"));
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    // Neither way of adding returns a result here, so the number of elements is compared before
    // and after. An addition that was turned down leaves it the same, say 5 and 5.
    const qsizetype before = board.viewModel.selectedDocument()->elements.size();
    // With a size, the default element supplies everything else, and its width and height are
    // overwritten before it goes to the view model. Without one, only the kind and the point are
    // passed on, and the view model makes the element.
    if (width) {
        UIDesignElement element = UIDesignElement::defaultElement(kind, *x, *y);
        element.width = *width;
        element.height = *height;
        board.viewModel.addElementInRect(element);
    } else {
        board.viewModel.addElement(kind, QPointF(*x, *y));
    }
    // Tested before saving, so that the last toast is still the one about the addition and can
    // serve as the message.
    if (board.viewModel.selectedDocument()->elements.size() == before)
        return Probe::fail(
            board.toasts.isEmpty() ? QStringLiteral("nothing was added") : board.toasts.last());
    // By its id: a save that merges in elements stored meanwhile puts those after it.
    const QString added = board.viewModel.selectedDocument()->elements.last().id;
    if (const auto failed = board.failUnsaved())
        return *failed;
    // Looked up again by its ID after the save, since the position noted before it may no longer
    // be the element's.
    Probe::print(
        Json { { "element", board.viewModel.selectedDocument()->element(added)->toJson() } });
    return 0;
}

// Selects the elements named by --ids, runs one operation on the view model, saves, and prints the
// whole element list. The output shows the elements after the operation, so a change of order,
// parent or position can be read from it.
int arrange(const QStringList &args)
{
    const QString id = args.value(0);
    const auto op = Probe::option(args, QStringLiteral("op"));
    if (id.isEmpty() || id.startsWith(QLatin1String("--")) || !op)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    UIDesignViewModel &vm = board.viewModel;
    // The operations take no element arguments, so the selection has to be in place before one of
    // them runs. Without --ids it is empty.
    vm.setSelectedElementIds(idsOption(args));
    // Maps an operation's name to a view model method. Each entry has the same signature, no
    // arguments and no result; an operation that needs an argument does not fit here and gets a
    // branch of its own, as the alignments do.
    const QHash<QString, void (UIDesignViewModel::*)()> operations {
        { "front", &UIDesignViewModel::bringSelectionToFront },
        { "back", &UIDesignViewModel::sendSelectionToBack },
        { "forward", &UIDesignViewModel::moveElementForward },
        { "backward", &UIDesignViewModel::moveElementBackward },
        { "group", &UIDesignViewModel::groupSelection },
        { "ungroup", &UIDesignViewModel::ungroupSelection },
        { "duplicate", &UIDesignViewModel::duplicateSelection },
        { "delete", &UIDesignViewModel::deleteSelection },
        { "fit", &UIDesignViewModel::zoomToFit },
    };
    // value() gives a null method pointer for a name that is not in the table, and that counts as
    // false. "alignLeft" is not in it, so it goes on to the next branch.
    if (const auto operation = operations.value(*op)) {
        (vm.*operation)();
    } else if (const auto mode = EnumText::value<UIDesignAlignment>(*op)) {
        vm.alignSelection(*mode);
    } else {
        return Probe::fail(QStringLiteral("unknown operation ") + *op);
    }
    // Saved before the elements are gathered, so a failed save prints its error and no result.
    if (const auto failed = board.failUnsaved())
        return *failed;
    Json elements = Json::array();
    for (const UIDesignElement &e : vm.selectedDocument()->elements) {
        // Only place, size, name, type and parent are printed here, not the full element as show
        // does. An element without a parent gets an explicit null, so the key is present either
        // way.
        elements.push_back(Json { { "id", Probe::utf8(e.id) }, { "name", Probe::utf8(e.name) },
            { "type", Probe::utf8(EnumText::text(e.type)) }, { "x", e.x }, { "y", e.y },
            { "width", e.width }, { "height", e.height },
            { "parentId", e.parentId ? Json(Probe::utf8(*e.parentId)) : Json() } });
    }
    // The selection is read again from the view model, as an operation may have left a different
    // one from that given by --ids.
    Probe::print(Json {
        { "toast", board.toasts.isEmpty() ? Json() : Json(Probe::utf8(board.toasts.last())) },
        { "selection", idList(vm.selectedElementIds()) },
        { "canvasConfig", canvasJson(vm) },
        { "elements", elements },
    });
    return 0;
}

// Settles format, scale and target first, opens the design, and leaves drawing and writing to the
// export service. Only the reply is put together here.
int exportDesign(const QStringList &args)
{
    const QString id = args.value(0);
    const auto formatName = Probe::option(args, QStringLiteral("format"));
    const auto out = Probe::option(args, QStringLiteral("out"));
    if (id.isEmpty() || id.startsWith(QLatin1String("--")) || !formatName || !out)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    // The enum's texts are in capitals, so the typed name is raised first: "png" and "Png" both
    // become "PNG".
    const auto format = EnumText::value<UIDesignExportFormat>(formatName->toUpper());
    if (!format)
        return Probe::fail(QStringLiteral("a format is png, jpg, pdf or svg"));
    const auto scaleText = Probe::option(args, QStringLiteral("scale"));
    // A scale that was not given counts as 2. One that was given but cannot be read stays empty
    // and is refused on the next line, rather than being replaced by the default.
    const auto scale = scaleText ? number(args, "scale") : std::optional<double>(2);
    if (!scale)
        return Probe::fail(QStringLiteral("--scale takes a number"));
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    // idsOption() gives an empty set without --ids, and it is passed on just like that.
    const auto outcome = UIDesignExportService::exportToFile(
        *board.viewModel.selectedDocument(), idsOption(args), *format, *scale, *out);
    // There are two ways not to be written: an error text says what went wrong, and an empty one
    // means that there was nothing visible to draw.
    if (!outcome.written) {
        return Probe::fail(
            outcome.error.isEmpty() ? QStringLiteral("nothing visible to export") : outcome.error);
    }
    // The path is made absolute, so the reply can be used from another working directory than the
    // one the verb ran in.
    Probe::print(Json {
        { "path", Probe::utf8(QFileInfo(*out).absoluteFilePath()) },
        { "format", Probe::utf8(fileExtension(*format)) },
        { "widthPt", outcome.pointSize.width() },
        { "heightPt", outcome.pointSize.height() },
        { "widthPx", outcome.pixelSize.width() },
        { "heightPx", outcome.pixelSize.height() },
        { "bytes", outcome.bytes },
    });
    return 0;
}

// Two numbers written "A,B".
std::optional<QPointF> pair(const QStringList &args, const char *name)
{
    const auto text = Probe::option(args, QLatin1String(name));
    if (!text)
        return std::nullopt;
    // Empty parts are kept here, unlike in idsOption(), so that "3,,4" counts three parts and is
    // refused instead of passing as 3 and 4.
    const QStringList parts = text->split(QLatin1Char(','));
    bool okA = false;
    bool okB = false;
    // value() gives an empty text for a part that is not there, so "3" leaves okB false and the
    // parts can be read before their number is checked.
    const double a = parts.value(0).toDouble(&okA);
    const double b = parts.value(1).toDouble(&okB);
    if (parts.size() != 2 || !okA || !okB || !std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return QPointF(a, b);
}

// The canvas's hit test at a canvas point: a click, or the second press of a double click.
int hit(const QStringList &args)
{
    // ID, X and Y are found by position, so they have to come before --double. A missing
    // coordinate reads as an empty text, fails to convert, and ends in the usage text.
    const QString id = args.value(0);
    bool okX = false;
    bool okY = false;
    const double x = args.value(1).toDouble(&okX);
    const double y = args.value(2).toDouble(&okY);
    if (id.isEmpty() || !okX || !okY)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    // The last argument is true for a plain click and turns false with --double. The result points
    // into the document's own elements, so the design has to stay open and unchanged until it has
    // been printed.
    const UIDesignElement *found
        = UIDesignCanvasGeometry::hitTest(board.viewModel.selectedDocument()->elements,
            QPointF(x, y), !args.contains(QStringLiteral("--double")));
    // Starts as null and stays so when nothing lies under the point: a miss prints "hit": null and
    // still exits with 0, since it is an answer and not a failure.
    Json result = Json();
    if (found) {
        result = Json { { "id", Probe::utf8(found->id) }, { "name", Probe::utf8(found->name) },
            { "type", Probe::utf8(EnumText::text(found->type)) } };
    }
    Probe::print(Json { { "hit", result } });
    return 0;
}

// Pure arithmetic on the three options; no design is opened, and uidesign() calls it before the
// database check for that reason.
int ticks(const QStringList &args)
{
    const auto zoom = number(args, "zoom");
    const auto pan = pair(args, "pan");
    const auto size = pair(args, "size");
    // A zoom of zero or below is refused before any step or tick is worked out from it.
    if (!zoom || *zoom <= 0 || !pan || !size)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    // One conversion for both rulers, so the two lists have the same shape.
    const auto ruler = [](const QList<UIDesignCanvasMarks::RulerTick> &list) {
        Json out = Json::array();
        for (const UIDesignCanvasMarks::RulerTick &tick : list)
            out.push_back(Json {
                { "value", tick.value }, { "position", tick.position }, { "major", tick.major } });
        return out;
    };
    const UIDesignCanvasMarks::RulerSteps steps = UIDesignCanvasMarks::rulerSteps(*zoom);
    // The top ruler runs along x and the left one along y, so the first takes the x parts of pan
    // and size and the second the y parts. Both share the same steps, which depend on the zoom
    // alone.
    Probe::print(Json {
        { "major", steps.major },
        { "minor", steps.minor },
        { "top", ruler(UIDesignCanvasMarks::rulerTicks(*zoom, pan->x(), size->x())) },
        { "left", ruler(UIDesignCanvasMarks::rulerTicks(*zoom, pan->y(), size->y())) },
    });
    return 0;
}

// The canvas picture (background, grid, elements, selection, rulers) as a PNG.
int canvas(const QStringList &args)
{
    // Opens the design, replaces zoom, pan and selection where an option asks for it, then has the
    // painter draw the view model's scene. What is not given stays as opening the design left it.
    const QString id = args.value(0);
    const auto out = Probe::option(args, QStringLiteral("out"));
    const auto size = pair(args, "size");
    // The size limits are checked on the fractional values, before int() drops their fraction
    // further down: 800.9 becomes 800, and a side of 0.5, which would become 0, is turned away
    // here. The upper limit of 16384 a side bounds the image to be allocated.
    if (id.isEmpty() || id.startsWith(QLatin1String("--")) || !out || !size || size->x() < 1
        || size->y() < 1 || size->x() > 16384 || size->y() > 16384)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    UIDesignViewModel &vm = board.viewModel;
    // Presence is asked first, so that a zoom that cannot be read is an error and not silently the
    // same as none. The pan below is handled in the same way.
    if (Probe::option(args, QStringLiteral("zoom"))) {
        const auto zoom = number(args, "zoom");
        if (!zoom)
            return Probe::fail(QStringLiteral("--zoom takes a number"));
        // Brought into the canvas's range before it is set, so a number outside that range still
        // draws, at the nearest zoom allowed.
        vm.setZoom(UIDesignCanvasMarks::clampedZoom(*zoom));
    }
    if (Probe::option(args, QStringLiteral("pan"))) {
        const auto pan = pair(args, "pan");
        if (!pan)
            return Probe::fail(QStringLiteral("--pan takes X,Y"));
        vm.setPanOffset(*pan);
    }
    if (Probe::option(args, QStringLiteral("select"))) {
        // The same splitting and trimming as in idsOption(), but for --select.
        QSet<QString> ids;
        for (const QString &part : Probe::option(args, QStringLiteral("select"))
                                       ->split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.insert(part.trimmed());
        vm.setSelectedElementIds(ids);
    }
    const QSize pixels(int(size->x()), int(size->y()));
    // The scene is taken only now, after the view has been set up, since it is built from what the
    // view model holds at this moment.
    const QImage image = UIDesignCanvasPainter::render(UIDesignCanvasPainter::sceneOf(vm), pixels);
    // The format is named outright, so the file is a PNG whatever ending the given path has.
    if (!image.save(*out, "PNG"))
        return Probe::fail(QStringLiteral("could not write ") + *out);
    Probe::print(Json { { "path", Probe::utf8(QFileInfo(*out).absoluteFilePath()) },
        { "width", image.width() }, { "height", image.height() } });
    return 0;
}

// A quick component inserted through the layers panel's recipe at the design's stored pan.
int component(const QStringList &args)
{
    const QString id = args.value(0);
    const auto kindName = Probe::option(args, QStringLiteral("kind"));
    if (id.isEmpty() || id.startsWith(QLatin1String("--")) || !kindName)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    const auto kind = EnumText::value<UIDesignComponents::Kind>(*kindName);
    // Checked before a board is opened, so a mistyped kind does not touch the designs.
    if (!kind)
        return Probe::fail(QStringLiteral("a kind is button, input, card or avatar"));
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    UIDesignViewModel &vm = board.viewModel;
    // The recipe only builds the elements; insertElements() puts them into the design. The list is
    // kept, as its first ID is needed to check the result and its elements are printed.
    const QList<UIDesignElement> inserted = UIDesignComponents::recipe(*kind, vm.panOffset());
    vm.insertElements(inserted, UIDesignComponents::toast(*kind));
    if (const auto failed = board.failUnsaved())
        return *failed;
    // The first element stands for the whole recipe: if its ID is not in the saved design, nothing
    // went in. A recipe has to hold at least one element, since first() may not be called on an
    // empty list.
    if (!vm.selectedDocument()->element(inserted.first().id))
        return Probe::fail(
            board.toasts.isEmpty() ? QStringLiteral("nothing was inserted") : board.toasts.last());
    Json elements = Json::array();
    // Printed from the recipe's own list, so these are the elements as they were handed to the
    // view model.
    for (const UIDesignElement &e : inserted)
        elements.push_back(e.toJson());
    Probe::print(Json {
        { "toast", board.toasts.isEmpty() ? Json() : Json(Probe::utf8(board.toasts.last())) },
        { "elements", elements },
    });
    return 0;
}

// The layer tree as the layers panel lists it, every container expanded.
int layers(const QString &id)
{
    Board board;
    if (!board.open(id))
        return board.failNoDesign(id);
    // Rows refer to elements by index, so this list must not change between building the rows and
    // reading them below.
    const QList<UIDesignElement> &elements = board.viewModel.selectedDocument()->elements;
    const QList<UIDesignLayerTree::Row> rows = UIDesignLayerTree::visibleRows(elements, {});
    // Rows come depth first: the path holds the children array of each open level (a pointer
    // stays valid, since only the deepest array grows while deeper ones are open).
    Json roots = Json::array();
    // path[0] is the top level, and path[n] is the children array of the row last added at level n
    // - 1.
    std::vector<Json *> path { &roots };
    for (const UIDesignLayerTree::Row &row : rows) {
        // Cuts the path back to the row's parent. For levels 0, 1, 1, 0 it is cut to 1, 2, 2 and 1
        // entries, and each row then adds one for its own children. This counts on a row being at
        // most one level deeper than the row before it; a larger jump would fill the gap with null
        // pointers.
        path.resize(size_t(row.level) + 1);
        const UIDesignElement &e = elements.at(row.index);
        Json &added = path.back()->emplace_back(
            Json { { "id", Probe::utf8(e.id) }, { "name", Probe::utf8(e.name) },
                { "type", Probe::utf8(EnumText::text(e.type)) }, { "children", Json::array() } });
        // Children are added through this pointer, inside the object already placed in its parent,
        // so nothing has to be joined up after the loop.
        path.push_back(&added["children"]);
    }
    Probe::print(Json { { "layers", roots } });
    return 0;
}

// Picks the verb and passes on the arguments after its name. The verbs without options are matched
// together with their exact number of arguments, so a surplus word ends in the usage text; the
// others check their own.
int uidesign(const QStringList &args)
{
    // Ruler ticks need no database.
    if (args.value(0) == QLatin1String("ticks"))
        return ticks(args.mid(1));
    if (const auto problem = Probe::failOnDatabaseProblem())
        return *problem;
    const QString sub = args.value(0);
    if (sub == QLatin1String("list") && args.size() == 1)
        return list();
    if (sub == QLatin1String("create"))
        return create(args.mid(1));
    if (sub == QLatin1String("seed-demo") && args.size() == 1)
        return seedDemo();
    // show and layers take just an ID, so they get it directly instead of a list.
    if (sub == QLatin1String("show") && args.size() == 2)
        return show(args.at(1));
    if (sub == QLatin1String("add"))
        return add(args.mid(1));
    if (sub == QLatin1String("arrange"))
        return arrange(args.mid(1));
    if (sub == QLatin1String("export"))
        return exportDesign(args.mid(1));
    if (sub == QLatin1String("hit"))
        return hit(args.mid(1));
    if (sub == QLatin1String("canvas"))
        return canvas(args.mid(1));
    if (sub == QLatin1String("component"))
        return component(args.mid(1));
    if (sub == QLatin1String("layers") && args.size() == 2)
        return layers(args.at(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Joins the name, the usage text and the dispatcher. It stands last because it needs both of the
// others declared.
const ProbeVerb kUIDesign { "uidesign", kUsage, uidesign };

} // namespace UIDesignVerbs
