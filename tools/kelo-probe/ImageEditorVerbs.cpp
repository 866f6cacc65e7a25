// The image editor studio's verbs over its view state (EditorStudioState) and the page's view
// model, driven as the studio drives them: crop drags, and scripts of opens, stage sizes,
// annotations, drags and button presses with what the toolbar, popovers, menu, crop panel and
// bottom bar show.
#include "ImageEditorVerbs.h"

#include "ImageToolsWork.h"
#include "Probe.h"
#include "ProbeSession.h"

#include "features/imagetools/AnnotationJson.h"
#include "features/imagetools/CropGeometry.h"
#include "features/imagetools/EditorReadouts.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

using Json = nlohmann::ordered_json;
using Probe::utf8;
namespace R = EditorReadouts;

// Anything but a string comes back as a null QString instead of an exception, so callers pass the
// result straight to a lookup and report the failure there.
QString imageEditorText(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Accepts an array of exactly count numbers, integers and decimals alike. With count 2, [964, 564]
// gives 964.0 and 564.0, while [964] and [964, "564"] give nullopt. Ranges are not judged here, so
// negative and zero values pass through to the caller.
std::optional<QList<double>> numbers(const nlohmann::json &value, int count)
{
    if (!value.is_array() || int(value.size()) != count)
        return std::nullopt;
    QList<double> result;
    for (const auto &n : value) {
        if (!n.is_number())
            return std::nullopt;
        result.append(n.get<double>());
    }
    return result;
}

// The order is x, y, width, height, the same that rectJson writes, so a printed rectangle can be
// pasted back as a start or frame.
std::optional<QRectF> rectFrom(const nlohmann::json &value)
{
    const auto n = numbers(value, 4);
    if (!n)
        return std::nullopt;
    return QRectF(n->at(0), n->at(1), n->at(2), n->at(3));
}

std::optional<QSizeF> sizeFrom(const nlohmann::json &value)
{
    const auto n = numbers(value, 2);
    if (!n)
        return std::nullopt;
    return QSizeF(n->at(0), n->at(1));
}

std::optional<QPointF> pointFrom(const nlohmann::json &value)
{
    const auto n = numbers(value, 2);
    if (!n)
        return std::nullopt;
    return QPointF(n->at(0), n->at(1));
}

Json rectJson(const QRectF &r)
{
    return Json::array({ r.x(), r.y(), r.width(), r.height() });
}

Json sizeJson(QSizeF size)
{
    return Json::array({ size.width(), size.height() });
}

// Fills error only on failure, and then returns nullopt. Callers test the result, not the text.
std::optional<nlohmann::json> readJson(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取文件: ") + path;
        return std::nullopt;
    }
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // the check below reports with the same message as valid JSON whose top level is not an array.
    const nlohmann::json value
        = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (value.is_discarded() || !value.is_array()) {
        error = QStringLiteral("不是 JSON 数组: ") + path;
        return std::nullopt;
    }
    return value;
}

// Exact, case-sensitive match against the palette handed in; the first entry of that name wins.
// Each caller passes its own list, so a name known to the toolbar need not be known to the fill
// swatches.
std::optional<QColor> namedColor(const QList<R::NamedColor> &colors, const QString &name)
{
    for (const R::NamedColor &named : colors)
        if (named.name == name)
            return named.color;
    return std::nullopt;
}

// The studio being scripted: the view model, the page's view state and the stage's size.
struct Studio
{
    // Borrowed, not owned: the view model has to outlive this struct. It is declared before state,
    // which is constructed from the same object.
    ImageToolsViewModel &vm;
    EditorStudioState state;
    // The area the image is laid out in, until a stage step replaces it.
    QSizeF container { 964, 564 };
    // Toasts gathered since the last show step; shown() empties it once they are reported.
    Json toasts = Json::array();
    // One entry for each show step, in script order; editorScript prints this array at the end.
    Json shows = Json::array();
    // The last path the view model asked to reveal. Unlike toasts it is not reset by a show, so it
    // keeps appearing in later ones.
    std::optional<QString> file;

    // The callbacks set here capture this, so a Studio must stay at one address while the view
    // model can still call them; copying or moving it would leave them writing to the old object.
    explicit Studio(ImageToolsViewModel &viewModel)
        : vm(viewModel)
        , state(viewModel)
    {
        // Replaces whatever toast display the view model had. Any kind other than warning is
        // recorded as "success".
        vm.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.push_back({ { "text", utf8(message) },
                { "kind", kind == ToastKind::warning ? "warning" : "success" } });
        };
        vm.revealFile = [this](const QString &path) { file = path; };
        // An empty callback, so a request to open a folder does nothing during a script.
        vm.openFolder = [](const QString &) {};
    }

    // Worked out afresh on each call, so it follows the container, image and zoom of the moment;
    // nothing needs refreshing after a stage, open or zoom step.
    CropGeometry::StageLayout stage() const
    {
        return CropGeometry::stageLayout(
            container, vm.currentEditorImage().deviceIndependentSize(), vm.zoomScale());
    }

    QSizeF imageSize() const { return vm.currentEditorImage().deviceIndependentSize(); }
};

// Presses a control by its name; an error text when there is no such control.
std::optional<QString> press(Studio &studio, const QString &name, const nlohmann::json &value)
{
    ImageToolsViewModel &vm = studio.vm;
    EditorStudioState &state = studio.state;
    // Splits at the first colon: "ratio:free" gives head "ratio" and arg "free", while "crop"
    // gives head "crop" and an empty arg. Controls that take an argument are matched by head, the
    // rest by the whole name, so "crop:x" ends up as an unknown control.
    const QString head = name.section(QLatin1Char(':'), 0, 0);
    const QString arg = name.section(QLatin1Char(':'), 1);
    const bool hasNumber = value.is_number();
    // Zero here is only a filler for a missing number. Branches that use number test hasNumber
    // first, so that an absent value is an error and not a width or size of 0.
    const double number = hasNumber ? value.get<double>() : 0;
    const auto unknown
        = [&] { return std::optional<QString>(QStringLiteral("未知的控件: ") + name); };

    if (head == QLatin1String("tool")) {
        const auto tool = EnumText::value<EditorToolType>(arg);
        if (!tool)
            return unknown();
        state.selectTool(*tool);
    } else if (head == QLatin1String("palette")) {
        const auto color = namedColor(R::toolbarPalette(), arg);
        if (!color)
            return unknown();
        state.choosePaletteColor(*color);
    } else if (name == QLatin1String("crop")) {
        state.toggleCropMode();
    } else if (head == QLatin1String("ratio")) {
        const auto ratio = EnumText::value<CropAspectRatio>(arg);
        if (!ratio)
            return unknown();
        state.chooseCropRatio(*ratio);
    } else if (name == QLatin1String("turnLeft")) {
        state.turnLeft();
    } else if (name == QLatin1String("turnRight")) {
        state.turnRight();
    } else if (name == QLatin1String("mirror")) {
        state.toggleMirror();
    } else if (name == QLatin1String("apply")) {
        // With no image open done starts out true, so the wait's condition already holds and does
        // not depend on applyCrop calling back.
        bool done = vm.currentEditorImage().isNull();
        // The callback's result is ignored: a crop that fails ends the wait just like one that
        // succeeds, and the difference has to be read from the next show step.
        state.applyCrop([&done](bool) { done = true; });
        EventWait::until([&done] { return done; });
        ImageToolsWork::wait(vm);
    } else if (name == QLatin1String("cancel")) {
        state.cancelCrop();
    } else if (name == QLatin1String("zoomIn")) {
        state.zoomIn();
    } else if (name == QLatin1String("zoomOut")) {
        state.zoomOut();
    } else if (name == QLatin1String("zoomReset")) {
        state.zoomReset();
    } else if (name == QLatin1String("change")) {
        state.changeImage();
    } else if (name == QLatin1String("save")) {
        // Waiting before the press returns lets the next show step include the toast and file that
        // the save produced.
        vm.saveEditedImage();
        ImageToolsWork::wait(vm);
    } else if (name == QLatin1String("copy")) {
        vm.copyEditedImage();
        ImageToolsWork::wait(vm);
    } else if (name == QLatin1String("undo")) {
        vm.undo();
    } else if (name == QLatin1String("redo")) {
        vm.redo();
    } else if (name == QLatin1String("clear")) {
        vm.clearAnnotations();
    } else if (name == QLatin1String("delete")) {
        vm.deleteSelectedAnnotation();
    } else if (name == QLatin1String("border.switch")) {
        // A true or false value sets the border outright. Anything else, including no value, flips
        // what the effective style reports: a border that is on goes off.
        vm.setShapeHasBorder(
            value.is_boolean() ? value.get<bool>() : !R::effectiveStyle(vm).hasBorder);
    } else if (name == QLatin1String("border.width")) {
        if (!hasNumber)
            return QStringLiteral("border.width 需要数值");
        vm.setStrokeWidth(number);
    } else if (head == QLatin1String("border.line")) {
        const auto style = EnumText::value<BorderLineStyle>(arg);
        if (!style)
            return unknown();
        vm.setBorderLineStyle(*style);
    } else if (head == QLatin1String("border.corner")) {
        const auto corner = EnumText::value<BorderCornerStyle>(arg);
        if (!corner)
            return unknown();
        // The view model stores a radius, not a named corner, so the chip is converted first;
        // shown() goes the other way with cornerChipFor.
        vm.setBorderCornerRadius(radius(*corner));
    } else if (head == QLatin1String("fill.swatch")) {
        const auto color = namedColor(R::fillSwatches(), arg);
        if (!color)
            return unknown();
        vm.setShapeFillColor(*color);
    } else if (name == QLatin1String("fill.opacity")) {
        // The value is the slider's 0 to 100 and the view model wants a fraction, so 35 becomes
        // 0.35. The textBg.opacity control below differs: it takes the fraction itself.
        if (!hasNumber)
            return QStringLiteral("fill.opacity 需要滑块数值 (0–100)");
        vm.setShapeFillOpacity(number / 100);
    } else if (head == QLatin1String("fill.chip")) {
        const auto chip = EnumText::value<BorderFillPreset>(arg);
        if (!chip)
            return unknown();
        // A chip has no state of its own. It writes its opacity through the same setter as the
        // slider, and shown() finds the chip again from that opacity.
        vm.setShapeFillOpacity(fillPresetOpacity(*chip));
    } else if (head == QLatin1String("borderPreset")) {
        const auto preset = EnumText::value<BorderPresetStyle>(arg);
        if (!preset)
            return unknown();
        vm.applyBorderPreset(*preset);
    } else if (name == QLatin1String("font.size")) {
        if (!hasNumber)
            return QStringLiteral("font.size 需要数值");
        state.changeFontSize(number);
    } else if (head == QLatin1String("font.family")) {
        const auto family = EnumText::value<AnnotationFontFamily>(arg);
        if (!family)
            return unknown();
        state.chooseFontFamily(*family);
    } else if (head == QLatin1String("font.weight")) {
        const auto weight = EnumText::value<AnnotationFontWeight>(arg);
        if (!weight)
            return unknown();
        state.chooseFontWeight(*weight);
    } else if (head == QLatin1String("textPreset")) {
        const auto preset = EnumText::value<TextPresetStyle>(arg);
        if (!preset)
            return unknown();
        vm.applyTextPreset(*preset);
    } else if (name == QLatin1String("textBg.opacity")) {
        if (!hasNumber)
            return QStringLiteral("textBg.opacity 需要数值 (0–1)");
        state.changeTextBackgroundOpacity(number);
    } else if (head == QLatin1String("textBg.color")) {
        const auto color = namedColor(R::textBackgroundColorPresets(), arg);
        if (!color)
            return unknown();
        state.changeTextBackgroundColor(*color);
    } else if (name == QLatin1String("textBg.none")) {
        // There is no separate off switch: no background is opacity 0, sent through the same call
        // as textBg.opacity.
        state.changeTextBackgroundOpacity(0);
    } else if (name == QLatin1String("textBg.reset")) {
        state.resetTextBackground();
    } else {
        return unknown();
    }
    // No text means the press went through; step() hands this result on unchanged.
    return std::nullopt;
}

// Keeps a missing value (null) apart from an empty text ("") in the output.
Json imageEditorOptionalText(const std::optional<QString> &value)
{
    return value ? Json(utf8(*value)) : Json(nullptr);
}

// Builds the report for one show step. Style readouts come from a single effectiveStyle taken at
// the start, so border, fill and font describe the same moment. Besides reading, it clears the
// collected toasts, so calling it twice in a row reports them once.
Json shown(Studio &studio)
{
    ImageToolsViewModel &vm = studio.vm;
    const R::EffectiveStyle style = R::effectiveStyle(vm);
    const CropGeometry::StageLayout stage = studio.stage();
    const R::BorderLauncher border = R::borderLauncher(vm);
    // Stays empty when the stroke width matches no chip, and is then printed as null. The loop
    // does not stop at a match, so if several chips counted as highlighted the last one would be
    // reported.
    std::optional<QString> widthChip;
    for (const R::WidthChip &chip : R::widthChips())
        if (R::isWidthChipHighlighted(chip.value, style.strokeWidth))
            widthChip = chip.label;
    const std::optional<BorderFillPreset> fillChip = R::fillChipFor(style.fillOpacity);
    const int fontSize = R::displayedFontSize(vm);
    Json annotations = Json::array();
    for (const AnnotationElement &element : vm.annotations())
        annotations.push_back(AnnotationJson::toJson(element));
    // Null while the launcher is hidden, so a reader can tell a hidden launcher from one that
    // shows an absent background.
    Json textBackground = nullptr;
    if (R::showsTextBackgroundLauncher(vm))
        textBackground = { { "text", utf8(R::textBackgroundLabel(style.textBgOpacity)) },
            { "crossed", R::isTextBackgroundAbsent(style.textBgOpacity) },
            { "title",
                utf8(QStringLiteral("底衬透明度 ")
                    + R::textBackgroundTitleValue(style.textBgOpacity)) } };
    const QString count = R::annotationCountText(vm.annotations().size());
    // Lists of pairs that begin with a string become JSON objects, and ordered_json keeps the keys
    // in the order written here. Reordering these entries therefore changes the printed output.
    Json result {
        { "zoom", utf8(R::zoomText(vm.zoomScale())) },
        { "stage",
            { { "displayed", sizeJson(stage.displayed) },
                { "content", sizeJson(stage.content) } } },
        { "size",
            vm.currentEditorImage().isNull() ? Json(nullptr)
                                             : Json(utf8(R::imageSizeText(studio.imageSize()))) },
        { "count", count.isEmpty() ? Json(nullptr) : Json(utf8(count)) },
        { "cropMode", vm.isCropModeActive() },
        { "unitCropRect", rectJson(studio.state.unitCropRect()) },
        { "appliedCrop",
            studio.state.lastAppliedCrop().isNull() ? Json(nullptr)
                                                    : rectJson(studio.state.lastAppliedCrop()) },
        { "rotation", vm.rotationAngle() },
        { "flippedH", vm.isFlippedH() },
        { "ratio", utf8(EnumText::text(vm.cropRatio())) },
        { "activeTool", utf8(EnumText::text(vm.activeTool())) },
        { "selectedColor", utf8(vm.selectedColor().name(QColor::HexRgb).toUpper()) },
        { "borderLauncher",
            { { "symbol", border.showsSwatch ? std::string("swatch") : utf8(border.symbol) },
                { "text", utf8(border.text) } } },
        { "fontLauncher", utf8(R::fontLauncherText(style.fontFamily, fontSize)) },
        { "textBackground", textBackground },
        { "border",
            { { "value", utf8(R::borderValueText(style.hasBorder, style.strokeWidth)) },
                { "widthChip", imageEditorOptionalText(widthChip) },
                { "lineStyle", utf8(EnumText::label(style.lineStyle)) },
                { "cornerChip", utf8(EnumText::label(R::cornerChipFor(style.cornerRadius))) } } },
        { "fill",
            { { "value", utf8(R::fillValueText(style.fillOpacity)) },
                { "chip", fillChip ? Json(utf8(EnumText::label(*fillChip))) : Json(nullptr) },
                { "swatch",
                    imageEditorOptionalText(
                        R::fillSwatchNameFor(style.fillColor, style.fillOpacity)) } } },
        { "font",
            { { "size", utf8(R::fontHeaderText(fontSize)) },
                { "sizeChip",
                    R::fontSizePresets().contains(fontSize) ? Json(fontSize) : Json(nullptr) },
                { "family", utf8(AnnotationTexts::shortName(style.fontFamily)) },
                { "weight", utf8(EnumText::label(style.fontWeight)) } } },
        { "deleteShown", R::showsDeleteButton(vm) },
        { "annotations", annotations },
        { "undo", vm.undoStack().size() },
        { "toasts", studio.toasts },
        { "file", imageEditorOptionalText(studio.file) },
    };
    // The toasts were copied into result above, so they can be dropped now; clearing them earlier
    // would lose them.
    studio.toasts = Json::array();
    return result;
}

// Runs one script step and returns an error text, or nothing on success. The keys are tested in
// the order below and the first one found decides: an object with both "open" and "show" only
// opens. Give each action its own step.
std::optional<QString> step(Studio &studio, const nlohmann::json &s)
{
    ImageToolsViewModel &vm = studio.vm;
    if (!s.is_object())
        return QStringLiteral("每一步都应是对象");
    if (s.contains("open")) {
        const nlohmann::json &open = s["open"];
        if (open.is_string()) {
            // A relative path is resolved against the current directory before it becomes a URL.
            vm.loadImage(QUrl::fromLocalFile(QFileInfo(imageEditorText(open)).absoluteFilePath()));
            ImageToolsWork::wait(vm);
        } else if (const auto size = sizeFrom(open)) {
            // A size opens a plain white image in place of a file. Fractions are cut off, so
            // [100.9, 50] gives 100 by 50 pixels.
            QImage image(int(size->width()), int(size->height()), QImage::Format_ARGB32);
            image.fill(Qt::white);
            // The image goes in first so that the calls after it work on the new one. The URL is
            // cleared because no file backs this image, then the editor state is reset and the
            // filter base images are regenerated, with a wait before the next step runs.
            vm.setCurrentEditorImage(image);
            vm.setCurrentImageURL(std::nullopt);
            vm.resetEditorState();
            vm.regenerateFilterBaseImages();
            ImageToolsWork::wait(vm);
        } else {
            return QStringLiteral("open 需要路径或 [W,H]");
        }
    } else if (s.contains("stage")) {
        const auto size = sizeFrom(s["stage"]);
        if (!size)
            return QStringLiteral("stage 需要 [W,H]");
        studio.container = *size;
    } else if (s.contains("scale")) {
        if (!s["scale"].is_number())
            return QStringLiteral("scale 需要数值");
        vm.setCurrentDisplayScale(s["scale"].get<double>());
    } else if (s.contains("add")) {
        const auto element = AnnotationJson::fromJson(s["add"]);
        if (!element)
            return QStringLiteral("无法读取标注");
        vm.addAnnotation(*element);
    } else if (s.contains("deselect")) {
        // The key alone counts; its value is not read, so "deselect": false clears the selection
        // too.
        vm.selectAnnotation(std::nullopt);
    } else if (s.contains("drag")) {
        const nlohmann::json &drag = s["drag"];
        const auto handle = EnumText::value<DragCropHandle>(
            imageEditorText(drag.value("handle", nlohmann::json())));
        const auto translation = pointFrom(drag.value("translation", nlohmann::json()));
        if (!handle || !translation)
            return QStringLiteral("drag 需要 handle 与 translation");
        // Without a display size the drag uses the displayed size of the current stage, so earlier
        // stage, open and zoom steps matter. An explicit [W,H] makes the step independent of them.
        const QSizeF display
            = sizeFrom(drag.value("display", nlohmann::json())).value_or(studio.stage().displayed);
        // The inside handle moves the frame. The other handles resize it, and that call also takes
        // the image size and the handle.
        if (*handle == DragCropHandle::inside)
            studio.state.handleCropMove(*translation, display);
        else
            studio.state.handleCropResize(*translation, *handle, display, studio.imageSize());
        // A drag step is a complete gesture: one movement by the full translation, then its end.
        // Further drags start from the frame this one leaves.
        studio.state.endCropDrag();
    } else if (s.contains("frame")) {
        const auto rect = rectFrom(s["frame"]);
        if (!rect)
            return QStringLiteral("frame 需要 [x,y,w,h]");
        // Places the frame directly, without a handle, and then ends it the way a drag ends.
        studio.state.setUnitCropRect(*rect);
        studio.state.endCropDrag();
    } else if (s.contains("press")) {
        // A missing value arrives as null, which press() treats as neither number nor boolean.
        return press(studio, imageEditorText(s["press"]), s.value("value", nlohmann::json()));
    } else if (s.contains("show")) {
        studio.shows.push_back(shown(studio));
    } else {
        return QStringLiteral("未知的步骤");
    }
    return std::nullopt;
}

} // namespace

namespace ImageEditorVerbs {

// Replays each case as one drag and prints the resulting unit frames in case order. Nothing is
// opened: the display and image sizes come from the case itself. Results are printed after the
// loop, so one bad case means an error and no partial output.
int cropDrag(const QStringList &args)
{
    const auto path = Probe::option(args, QStringLiteral("cases"));
    if (!path)
        return Probe::fail(QStringLiteral("用法: imagetools crop-drag --cases FILE"));
    QString error;
    const auto cases = readJson(*path, error);
    if (!cases)
        return Probe::fail(error);
    ImageToolsViewModel vm;
    Json results = Json::array();
    for (const auto &c : *cases) {
        const auto handle
            = EnumText::value<DragCropHandle>(imageEditorText(c.value("handle", nlohmann::json())));
        // The ratio is the one optional field and falls back to "free"; the others must be given.
        const auto ratio = EnumText::value<CropAspectRatio>(
            imageEditorText(c.value("ratio", nlohmann::json("free"))));
        const auto start = rectFrom(c.value("start", nlohmann::json()));
        const auto translation = pointFrom(c.value("translation", nlohmann::json()));
        const auto display = sizeFrom(c.value("display", nlohmann::json()));
        const auto image = sizeFrom(c.value("image", nlohmann::json()));
        if (!handle || !ratio || !start || !translation || !display || !image)
            return Probe::fail(QStringLiteral("每个用例需要 handle, ratio, start, translation, "
                                              "display, image"));
        // The view model is shared by the cases, so the ratio is written each time; otherwise one
        // case's ratio would carry into the next. It has to be set before the drag, which runs
        // under it.
        vm.setCropRatio(*ratio);
        // A fresh state for each case, so no frame or unfinished drag is left from the one before.
        EditorStudioState state(vm);
        state.setUnitCropRect(*start);
        if (*handle == DragCropHandle::inside)
            state.handleCropMove(*translation, *display);
        else
            state.handleCropResize(*translation, *handle, *display, *image);
        state.endCropDrag();
        results.push_back(rectJson(state.unitCropRect()));
    }
    Probe::print(results);
    return 0;
}

// Runs the steps of one file against a single studio, so each step builds on what the earlier ones
// left. The first failing step ends the run, and the shows gathered so far are then not printed.
int editorScript(const QStringList &args)
{
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("用法: imagetools editor-script FILE"));
    QString error;
    const auto steps = readJson(args.first(), error);
    if (!steps)
        return Probe::fail(error);
    // Declared before studio, which refers to the session's view model: locals are destroyed in
    // reverse order, so the studio goes first.
    ProbeSession session({ ImageToolsFeature::model() });
    Studio studio(session.viewModel<ImageToolsViewModel>());
    int index = 0;
    for (const auto &s : *steps) {
        // Steps are counted from 1 in messages: a problem at index 0 is reported as step 1.
        if (const auto problem = step(studio, s))
            return Probe::fail(QStringLiteral("第 %1 步: ").arg(index + 1) + *problem);
        ++index;
    }
    // Lets work started by the last steps finish before the studio goes away. The shows already
    // hold their own values, so this wait does not change them.
    ImageToolsWork::wait(studio.vm);
    Probe::print(studio.shows);
    return 0;
}

} // namespace ImageEditorVerbs
