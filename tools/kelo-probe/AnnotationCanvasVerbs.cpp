// The annotation canvas without a window: what the floating toolbar and its popovers show for an
// element, and the on-screen picture of the canvas over an image, printed as JSON.
#include "AnnotationCanvasVerbs.h"
#include "Probe.h"

#include "core/images/ImageDecoder.h"
#include "features/imagetools/AnnotationJson.h"
#include "features/imagetools/AnnotationPopoverModels.h"
#include "features/imagetools/AnnotationScreenPainter.h"
#include "features/imagetools/AnnotationToolbarModel.h"
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QPainter>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using Probe::utf8;

// Reads an option of the form W,H, so "800,600" becomes an 800 by 600 size. It is empty when the
// option is absent, when there are not exactly two parts, or when a part is no number. The sign
// and the range are not checked here.
std::optional<QSizeF> sizeOption(const QStringList &args, const char *name)
{
    const auto text = Probe::option(args, QString::fromLatin1(name));
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okW = false;
    bool okH = false;
    const qreal w = parts.at(0).toDouble(&okW);
    const qreal h = parts.at(1).toDouble(&okH);
    if (!okW || !okH)
        return std::nullopt;
    return QSizeF(w, h);
}

// Prints the message as a JSON object with the key "error" and returns 1, so a verb can write
// "return fail(...)" and a script reads JSON on failure as well as on success.
int fail(const QString &message)
{
    Probe::print({ { "error", utf8(message) } });
    return 1;
}

Json chips(const QList<PopoverChip> &list)
{
    // Starting from array() matters for an empty list: it prints as [], where a default Json would
    // stay null.
    Json out = Json::array();
    for (const PopoverChip &chip : list)
        out.push_back({ { "label", utf8(chip.label) }, { "selected", chip.selected } });
    return out;
}

Json swatches(const QList<PopoverSwatch> &list)
{
    Json out = Json::array();
    for (const PopoverSwatch &swatch : list)
        out.push_back({ { "label", utf8(swatch.name) }, { "selected", swatch.selected } });
    return out;
}

// The last argument of parse turns exceptions off, so broken JSON arrives in fromJson as a
// discarded value and does not throw. Callers see bad syntax and a wrong shape alike, as an empty
// result.
std::optional<AnnotationElement> elementFrom(const QString &text)
{
    return AnnotationJson::fromJson(nlohmann::json::parse(text.toStdString(), nullptr, false));
}

// The canvas of a run's view model, and where its pointer went down.
struct RunCanvas
{
    // Owned here and set by the "canvas" step right after the entry is created, so the other steps
    // use it without a null check.
    std::unique_ptr<AnnotationCanvasController> controller;
    // In canvas coordinates, kept between steps because "move" names only where the pointer is
    // now, while the controller wants the start of the drag with each change.
    QPointF pressedAt;
};

// One map for the whole process, made on first use, through which the separate step functions and
// canvasState share a canvas. The key is the address of the view model, so the same object has to
// be passed for each step of a script.
std::map<const ImageToolsViewModel *, RunCanvas> &runCanvases()
{
    static std::map<const ImageToolsViewModel *, RunCanvas> canvases;
    return canvases;
}

AnnotationCanvasController *canvasOf(const ImageToolsViewModel &vm)
{
    // Looked up with find, since operator[] would add an empty entry for a view model that has no
    // canvas.
    const auto found = runCanvases().find(&vm);
    return found == runCanvases().end() ? nullptr : found->second.controller.get();
}

std::optional<QPointF> pointOf(const nlohmann::json &step, const char *key)
{
    // The tests run from left to right and each one needs the one before it: a const json must not
    // be indexed with a key it lacks, and the elements are looked at only once the value is known
    // to be an array of two. [10,5] passes, while [10], [10,5,1] and ["10",5] do not.
    if (!step.contains(key) || !step[key].is_array() || step[key].size() != 2
        || !step[key][0].is_number() || !step[key][1].is_number())
        return std::nullopt;
    return QPointF(step[key][0].get<double>(), step[key][1].get<double>());
}

// Sizes are written like points in a script, so [800,600] goes through the same checks and x and y
// become width and height.
std::optional<QSizeF> sizeOf(const nlohmann::json &step, const char *key)
{
    const auto point = pointOf(step, key);
    return point ? std::optional<QSizeF>(QSizeF(point->x(), point->y())) : std::nullopt;
}

Json pointJson(QPointF p)
{
    return Json::array({ p.x(), p.y() });
}

// A step that needs the canvas made by "canvas".
AnnotationCanvasVerbs::Step onCanvas(
    std::function<QString(RunCanvas &, const nlohmann::json &)> run)
{
    // The step keeps its own copy of run, because it lives on in the table after onCanvas has
    // returned. The canvas is looked up on each call, so a later "canvas" step that replaces the
    // controller takes effect for the steps after it.
    return [run](ImageToolsViewModel &vm, const nlohmann::json &step) {
        const auto found = runCanvases().find(&vm);
        if (found == runCanvases().end())
            return QStringLiteral("no canvas yet: a \"canvas\" step comes first");
        return run(found->second, step);
    };
}

} // namespace

namespace AnnotationCanvasVerbs {

int controls(const QStringList &args)
{
    const auto text = Probe::option(args, QStringLiteral("element"));
    const auto image = sizeOption(args, "image");
    const auto displayed = sizeOption(args, "displayed");
    // All three options are mandatory, and a size that does not read is answered like a missing
    // one, with the usage text.
    if (!text || !image || !displayed)
        return fail(QStringLiteral(
            "usage: imagetools controls --element JSON --image W,H --displayed W,H"));
    const auto element = elementFrom(*text);
    if (!element)
        return fail(QStringLiteral("--element is not an annotation"));
    // The smaller of the two ratios is the scale at which the whole image fits. An image of
    // 1000,500 displayed at 500,400 gives min(0.5, 0.8) = 0.5. The lower bound of 1.0 on the image
    // sides keeps a zero size from being a divisor.
    const qreal scale = std::min(displayed->width() / std::max(image->width(), 1.0),
        displayed->height() / std::max(image->height(), 1.0));
    // Asked of the class itself, without a controller, so this verb needs no view model.
    const QPointF centre
        = AnnotationCanvasController::toolbarPosition(*element, *displayed, *image);
    Json items = Json::array();
    // An item whose click does nothing prints null for "click", which sets it apart from an item
    // with a described action.
    for (const AnnotationToolbarItem &item : AnnotationToolbarModel::items(*element, scale))
        items.push_back({ { "kind", utf8(EnumText::text(item.kind)) }, { "text", utf8(item.text) },
            { "help", utf8(item.help) },
            { "click",
                item.click.op == CanvasAction::Op::none ? Json(nullptr)
                                                        : Json(utf8(item.click.describe())) } });
    // The four popover sections start as null and are filled below only for the tools that have
    // them. A reader therefore finds the same keys for any element.
    Json result { { "toolbar", { { "center", { centre.x(), centre.y() } }, { "items", items } } },
        { "border", nullptr }, { "font", nullptr }, { "censor", nullptr },
        { "background", nullptr } };
    // The corner chips are printed only when the model says it shows them. Null there means that
    // the row is absent, not that it is empty.
    if (isShapeTool(element->tool)) {
        const BorderSettingsModel m = BorderSettingsModel::build(*element);
        result["border"] = { { "borderValue", utf8(m.borderValue) },
            { "fillValue", utf8(m.fillValue) }, { "borderSwatches", swatches(m.borderSwatches) },
            { "widths", chips(m.widthChips) }, { "lineStyles", chips(m.lineStyleChips) },
            { "corners", m.showsCorners ? chips(m.cornerChips) : Json(nullptr) },
            { "fillSwatches", swatches(m.fillSwatches) }, { "opacities", chips(m.opacityChips) } };
    }
    // A text element fills two sections, the font and the background behind the text. The font
    // model also takes the display scale worked out above.
    if (isTextTool(element->tool)) {
        const FontSettingsModel f = FontSettingsModel::build(*element, scale);
        result["font"] = { { "header", utf8(f.header) }, { "slider", f.sliderValue },
            { "sizes", chips(f.sizeChips) }, { "families", chips(f.familyChips) },
            { "weights", chips(f.weightChips) } };
        const TextBackgroundModel b = TextBackgroundModel::build(*element);
        result["background"] = { { "state", utf8(b.state) }, { "slashed", b.slashed },
            { "opacities", chips(b.opacityChips) }, { "slider", b.slider },
            { "swatches", swatches(b.swatches) } };
    }
    if (element->tool == EditorToolType::censorBar) {
        const CensorColorModel c = CensorColorModel::build(*element);
        result["censor"] = { { "rows", swatches(c.rows) }, { "edge", utf8(c.edgeTitle) } };
    }
    Probe::print(result);
    return 0;
}

int canvasPicture(const QStringList &args)
{
    QStringList words;
    // Collects the arguments that belong to no option. Each option but --no-filter-copies is taken
    // to have a value, which is skipped with it: "--displayed 800,600 in.png --out o.png" leaves
    // just "in.png". A new option without a value has to be added to this test, or it would
    // swallow the word after it.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i).startsWith(QLatin1String("--"))) {
            if (args.at(i) != QLatin1String("--no-filter-copies"))
                ++i;
            continue;
        }
        words.append(args.at(i));
    }
    const auto displayed = sizeOption(args, "displayed");
    const auto out = Probe::option(args, QStringLiteral("out"));
    // Only the first free word is used, as the image path; further ones are ignored.
    if (words.isEmpty() || !displayed || !out)
        return fail(
            QStringLiteral("usage: imagetools canvas-picture IMAGE --displayed W,H --out PNG"));
    const QImage image = ImageDecoder::decode(words.first());
    if (image.isNull())
        return fail(QStringLiteral("cannot read ") + words.first());
    AnnotationCanvasPicture picture;
    picture.imageSize = QSizeF(image.size());
    picture.displayedSize = *displayed;
    if (const auto file = Probe::option(args, QStringLiteral("annotations"))) {
        QFile in(*file);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + *file);
        // Parsed without exceptions, so a file that is no JSON ends in the same error as JSON that
        // is no list of elements.
        const auto list = AnnotationJson::listFromJson(
            nlohmann::json::parse(in.readAll().toStdString(), nullptr, false));
        if (!list)
            return fail(QStringLiteral("annotations must be a list of elements"));
        picture.annotations = *list;
    }
    if (const auto index = Probe::option(args, QStringLiteral("select"))) {
        const int at = index->toInt();
        // The index counts from 0 in the list just read, so this has to come after --annotations
        // has been handled. Without annotations the size is 0 and no index passes.
        if (at < 0 || at >= picture.annotations.size())
            return fail(QStringLiteral("--select is not an index of the annotations"));
        picture.selected = picture.annotations.at(at);
    }
    if (const auto preview = Probe::option(args, QStringLiteral("preview"))) {
        // Unlike --annotations, the preview element is given as JSON on the command line and not
        // as a file name. It is kept apart from the list, so --select cannot pick it.
        picture.preview = elementFrom(*preview);
        if (!picture.preview)
            return fail(QStringLiteral("--preview is not an annotation"));
    }
    // With --no-filter-copies both base images stay unset, and the painter is run on a picture
    // that lacks them.
    if (!args.contains(QStringLiteral("--no-filter-copies"))) {
        // The copies as the view model builds them.
        const ImageProcessingService &service = ImageProcessingService::shared();
        picture.mosaicBaseImage = service.makeFilterBaseImages(image, EditorToolType::mosaic, 16);
        picture.blurBaseImage = service.makeFilterBaseImages(image, EditorToolType::blur, 16);
    }
    // Rounded up so that a fractional size is covered to its edge: 799.2 wide gives 800 pixels.
    // The expandedTo below keeps at least one pixel each way, because a QImage with a zero side is
    // null and cannot be painted on.
    const QSize size(int(std::ceil(displayed->width())), int(std::ceil(displayed->height())));
    QImage result(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels. The fill defines those the image does not fully
    // cover, such as the last column of a fractional width.
    result.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter p(&result);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is stretched over the whole displayed size, whatever its proportions, and has
        // to be drawn first since the annotations go on top.
        p.drawImage(QRectF(QPointF(), *displayed), image);
        AnnotationScreenPainter::paint(p, picture);
    }
    // The result of save is the result of the callback, so a failed PNG encoding is reported as a
    // failed write just as a file error is.
    if (!WholeFile::replace(*out, [&result](QIODevice &file) {
            return result.save(&file, "PNG");
        }).ok())
        return fail(QStringLiteral("cannot write ") + *out);
    Probe::print({ { "width", result.width() }, { "height", result.height() } });
    return 0;
}

const std::map<std::string, Step> &runSteps()
{
    // Built once, on the first call, and constant from then on. The keys are the step names as a
    // script writes them.
    static const std::map<std::string, Step> table {
        { "canvas",
            [](ImageToolsViewModel &vm, const nlohmann::json &step) {
                const auto image = sizeOf(step, "image");
                const auto displayed = sizeOf(step, "displayed");
                // Checked before the map is touched, so a faulty "canvas" step leaves an earlier
                // canvas as it was.
                if (!image || !displayed)
                    return QStringLiteral("canvas needs image and displayed as [W,H]");
                // Creates the entry or reuses the one already there. A second "canvas" step
                // replaces the controller, while pressedAt keeps its value until the next press.
                RunCanvas &canvas = runCanvases()[&vm];
                canvas.controller
                    = std::make_unique<AnnotationCanvasController>(vm, *image, *displayed);
                canvas.controller->appear();
                return QString();
            } },
        { "press", onCanvas([](RunCanvas &canvas, const nlohmann::json &step) {
             const auto at = pointOf(step, "at");
             if (!at)
                 return QStringLiteral("press needs at [x,y]");
             canvas.pressedAt = *at;
             // Location and start are the same point, which is how a drag begins: a change that
             // has not moved yet.
             canvas.controller->handleDragChanged(*at, *at);
             return QString();
         }) },
        { "move", onCanvas([](RunCanvas &canvas, const nlohmann::json &step) {
             const auto to = pointOf(step, "to");
             if (!to)
                 return QStringLiteral("move needs to [x,y]");
             // The start stays the point of the last "press" or "drag", so several moves make up
             // one gesture and not a chain of short ones.
             canvas.controller->handleDragChanged(*to, canvas.pressedAt);
             return QString();
         }) },
        { "release", onCanvas([](RunCanvas &canvas, const nlohmann::json &step) {
             const auto at = pointOf(step, "at");
             if (!at)
                 return QStringLiteral("release needs at [x,y]");
             canvas.controller->handleDragEnded(*at);
             return QString();
         }) },
        { "drag", onCanvas([](RunCanvas &canvas, const nlohmann::json &step) {
             if (!step.contains("path") || !step["path"].is_array() || step["path"].empty())
                 return QStringLiteral("drag needs path [[x,y],...]");
             // The whole path is read before the controller hears of it, so a bad point in the
             // middle does not leave a gesture half done.
             QList<QPointF> path;
             for (const auto &p : step["path"]) {
                 // The bare point is wrapped in an object under a made-up key, so that pointOf can
                 // check it like the other points.
                 const auto point = pointOf(nlohmann::json { { "p", p } }, "p");
                 if (!point)
                     return QStringLiteral("drag needs path [[x,y],...]");
                 path.append(*point);
             }
             // The loop begins with the first point as both location and start, just as "press"
             // does. The path [[0,0],[10,5]] gives a change at 0,0, a change at 10,5 with start
             // 0,0, and the end at 10,5. A path of one point is a press and release on the spot.
             canvas.pressedAt = path.first();
             for (const QPointF &p : path)
                 canvas.controller->handleDragChanged(p, canvas.pressedAt);
             canvas.controller->handleDragEnded(path.last());
             return QString();
         }) },
        { "type", onCanvas([](RunCanvas &canvas, const nlohmann::json &step) {
             if (!step.contains("text") || !step["text"].is_string())
                 return QStringLiteral("type needs text");
             // Adds to the text already there, as typing at the end would: "ab" followed by a step
             // with "c" gives "abc".
             canvas.controller->setTempText(canvas.controller->tempText()
                 + QString::fromStdString(step["text"].get<std::string>()));
             return QString();
         }) },
        { "commitText", onCanvas([](RunCanvas &canvas, const nlohmann::json &) {
             canvas.controller->commitTextEditing();
             return QString();
         }) },
        { "cancelText", onCanvas([](RunCanvas &canvas, const nlohmann::json &) {
             canvas.controller->cancelTextEditing();
             return QString();
         }) },
        { "beginTextEditing", onCanvas([](RunCanvas &canvas, const nlohmann::json &) {
             // Goes through perform with an action that has only its op set, so no element is
             // named in the step.
             CanvasAction begin;
             begin.op = CanvasAction::Op::beginTextEditing;
             canvas.controller->perform(begin);
             return QString();
         }) },
        { "focusLost", onCanvas([](RunCanvas &canvas, const nlohmann::json &) {
             // Losing the focus is played as a cancelled gesture. Text being edited is left to
             // "commitText" and "cancelText".
             canvas.controller->cancelGesture();
             return QString();
         }) },
    };
    return table;
}

nlohmann::ordered_json canvasState(const ImageToolsViewModel &vm)
{
    const AnnotationCanvasController *c = canvasOf(vm);
    if (!c)
        return nullptr;
    // The edited annotation is reported by its place in the list rather than by its id. It stays
    // null when nothing is being edited, and also when the id is not among the annotations of the
    // view model.
    Json editingIndex = nullptr;
    if (c->editingAnnotationId()) {
        for (qsizetype i = 0; i < vm.annotations().size(); ++i) {
            if (vm.annotations().at(i).id == *c->editingAnnotationId())
                editingIndex = i;
        }
    }
    Json pending = nullptr;
    if (const auto rect = c->pendingTextBoxRect())
        pending = Json::array({ rect->x(), rect->y(), rect->width(), rect->height() });
    const auto toolbar = c->toolbarCenter();
    const qreal f = c->textEditorFontSize(c->displayScale());
    const bool box = c->editingTextTool() == EditorToolType::textBox;
    // The font size of the input field is held in a readable range that depends on the tool: 12 to
    // 16 for a text box, 13 to 24 otherwise. A size of 30 gives 16 or 24, and a size of 8 gives 12
    // or 13.
    const qreal fieldSize = box ? std::clamp(f, 12.0, 16.0) : std::max(std::min(f, 24.0), 13.0);
    const auto preview = c->currentPreviewElement();
    // Positions of things that are not shown are null, so a stale centre is not mistaken for a
    // visible one. The width, title and size label of the editor panel are printed even while it
    // is hidden.
    return { { "interactionMode", utf8(rawValue(c->interactionMode())) },
        { "isEditingText", c->isEditingText() },
        { "editingTextTool", utf8(EnumText::text(c->editingTextTool())) },
        { "editingAnnotationIndex", editingIndex }, { "pendingTextBoxRect", pending },
        { "textInputPosition", pointJson(c->textInputPosition()) },
        { "tempText", utf8(c->tempText()) },
        { "toolbar",
            { { "visible", toolbar.has_value() },
                { "center", toolbar ? pointJson(*toolbar) : Json(nullptr) } } },
        { "editorPanel",
            { { "visible", c->isEditingText() },
                { "center",
                    c->isEditingText() ? pointJson(c->editorPanelCenter()) : Json(nullptr) },
                { "width", c->editorPanelWidth() }, { "title", utf8(c->editorTitle()) },
                { "sizeLabel", utf8(c->editorSizeLabel()) }, { "fieldFontSize", fieldSize } } },
        { "preview", preview ? Json(AnnotationJson::toJson(*preview)) : Json(nullptr) } };
}

} // namespace AnnotationCanvasVerbs
