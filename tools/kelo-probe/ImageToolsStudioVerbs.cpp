// The image tools verbs over the page's view model, driven as the window drives it (a KeloState
// made with the image tools feature): a script of operations and setters with what each step
// showed, and the batch studio as it shows its queue, options and run.
#include "ImageToolsStudioVerbs.h"
#include "AnnotationCanvasVerbs.h"

#include "ImageToolsWork.h"
#include "ProbeSession.h"

#include "features/imagetools/AnnotationJson.h"
#include "features/imagetools/ImageBatchStudio.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/ByteCountText.h"
#include "core/images/ImageDecoder.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <functional>
#include <map>

namespace {

using Json = nlohmann::ordered_json;
using Probe::utf8;

// Gives an empty string for a value that is not a JSON string, because get<std::string>() would
// throw on it. A caller that must tell "absent or wrong type" from an empty text has to test
// is_string() itself, as studioSetSelectedAnnotationText does.
QString studioText(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Writes RRGGBB in capitals for an opaque colour and AARRGGBB for the rest. Red 255, green 0, blue
// 10 gives "FF000A"; with alpha 128 it gives "80FF000A". colorFrom reads both forms back.
QString colorText(const QColor &color)
{
    // Each part is padded to two digits: a blue of 10 becomes "0a" and not "a". Without the
    // padding the digits would run together and the length would no longer tell whether alpha is
    // present.
    const QString rgb = QStringLiteral("%1%2%3")
                            .arg(color.red(), 2, 16, QLatin1Char('0'))
                            .arg(color.green(), 2, 16, QLatin1Char('0'))
                            .arg(color.blue(), 2, 16, QLatin1Char('0'))
                            .toUpper();
    if (color.alpha() == 255)
        return rgb;
    // Alpha goes in front because QColor reads "#AARRGGBB", which is how colorFrom hands the text
    // back to it.
    return QStringLiteral("%1").arg(color.alpha(), 2, 16, QLatin1Char('0')).toUpper() + rgb;
}

// Reads six or eight hex digits, with or without a leading "#" and with blanks around them.
// Nothing comes back for other input, including a value that is not a string, which the setter
// steps report as a missing "value".
std::optional<QColor> colorFrom(const nlohmann::json &value)
{
    QString hex = studioText(value).trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // QColor also takes shorter and longer hex forms, such as "#RGB". The length test keeps
    // scripts to the two forms colorText prints.
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // With eight digits QColor takes the first pair as alpha, so "80FF000A" is red 255, green 0,
    // blue 10 at alpha 128. Letters that are not hex digits leave the colour invalid, which the
    // next test catches.
    const QColor color(QLatin1Char('#') + hex);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

Json studioSizeJson(QSizeF size)
{
    return { { "width", size.width() }, { "height", size.height() } };
}

// The order is x, y, width, height, the same one studioSetCropRect reads, so a printed crop
// rectangle can be put into a script as it is.
Json studioRectJson(const QRectF &r)
{
    return Json::array({ r.x(), r.y(), r.width(), r.height() });
}

// The keys match those batchOptionsFrom accepts, so a printed options object can serve as the
// "value" of a setBatchOptions step. A field added here needs a branch there too, or such a script
// would be refused for an unknown key.
Json batchOptionsJson(const BatchProcessOptions &o)
{
    return { { "targetFormat", utf8(EnumText::text(o.targetFormat)) },
        { "resizeMode", utf8(EnumText::text(o.resizeMode)) },
        { "scalePercentage", o.scalePercentage }, { "maxBoundLength", o.maxBoundLength },
        { "fixedWidth", o.fixedWidth }, { "fixedHeight", o.fixedHeight },
        { "compressionQuality", o.compressionQuality },
        { "stripExifMetadata", o.stripExifMetadata },
        { "renameRule", utf8(EnumText::text(o.renameRule)) }, { "renameText", utf8(o.renameText) },
        { "sequenceStart", o.sequenceStart },
        { "customOutputDirectory",
            o.customOutputDirectory ? Json(utf8(o.customOutputDirectory->toLocalFile()))
                                    : Json(nullptr) } };
}

// Uses the same keys as stitchOptionsFrom, so the two have to change together for printed options
// to be usable in a setStitchOptions step.
Json stitchOptionsJson(const StitchOptions &o)
{
    return { { "direction", utf8(EnumText::text(o.direction)) }, { "gridColumns", o.gridColumns },
        { "fitMode", utf8(EnumText::text(o.fitMode)) },
        { "smartPreset", utf8(EnumText::text(o.smartPreset)) }, { "customWidth", o.customWidth },
        { "customHeight", o.customHeight }, { "spacing", o.spacing }, { "padding", o.padding },
        { "cornerRadius", o.cornerRadius },
        { "isTransparentBackground", o.isTransparentBackground },
        { "backgroundColorHex", utf8(o.backgroundColorHex) },
        { "isShadowEnabled", o.isShadowEnabled } };
}

// The reverse of idAt: turns an id held by the view model into a position in its list, since
// scripts name items by index. The result is null both when no id is set and when the id is set
// but no item in the list has it.
template<typename List, typename Id> Json indexOf(const List &items, const std::optional<Id> &id)
{
    if (!id)
        return nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == *id)
            return i;
    }
    return nullptr;
}

// Takes a snapshot of the batch, editor, stitch and canvas state through a const view model, so
// printing it with --each between steps goes through the view model's const interface only. Work
// still running shows as it stands at that moment, which is why run waits before calling this
// unless the step says "nowait".
Json stateJson(const ImageToolsViewModel &vm)
{
    Json batchItems = Json::array();
    for (const ImageBatchItem &item : vm.batchItems()) {
        const BatchItemStatus &s = item.status;
        // The output path and size are read only for a succeeded item and the error only for a
        // failed one. In other states the keys stay with null, so each item prints the same set of
        // keys.
        batchItems.push_back({ { "name", utf8(item.originalName) },
            { "format", utf8(item.originalFormat) }, { "width", item.originalDimensions.width() },
            { "height", item.originalDimensions.height() }, { "bytes", item.originalByteSize },
            { "targetFormat", utf8(EnumText::text(item.targetFormat)) },
            { "status", utf8(EnumText::text(s.kind)) },
            { "output",
                s.kind == BatchItemStatus::Kind::success ? Json(utf8(s.outputURL.toLocalFile()))
                                                         : Json(nullptr) },
            { "outputSize",
                s.kind == BatchItemStatus::Kind::success ? Json(s.outputSize) : Json(nullptr) },
            { "error",
                s.kind == BatchItemStatus::Kind::failed ? Json(utf8(s.error)) : Json(nullptr) } });
    }
    Json annotations = Json::array();
    for (const AnnotationElement &element : vm.annotations())
        annotations.push_back(AnnotationJson::toJson(element));
    Json stitchItems = Json::array();
    // Runs parallel to stitchItems: one entry is pushed per item, null included, so entry i is the
    // place of item i. Skipping items without a rectangle would shift the later ones.
    Json rects = Json::array();
    for (const StitchImageItem &item : vm.stitchItems()) {
        stitchItems.push_back({ { "name", utf8(item.originalName) },
            { "width", item.originalDimensions.width() },
            { "height", item.originalDimensions.height() },
            { "file", item.fileURL ? Json(utf8(item.fileURL->toLocalFile())) : Json(nullptr) } });
        // The id is looked up with contains() first, because value() on a missing key gives a
        // default rectangle, and that would read as an item really laid out at 0,0 with no size.
        if (vm.stitchLayoutInfo() && vm.stitchLayoutInfo()->itemRects.contains(item.id))
            rects.push_back(studioRectJson(vm.stitchLayoutInfo()->itemRects.value(item.id)));
        else
            rects.push_back(nullptr);
    }
    // The editor image is printed by its device independent size, so an image 800 pixels wide with
    // a pixel ratio of 2 shows as 400. The stitched preview is printed in plain pixels.
    const QImage &image = vm.currentEditorImage();
    const QImage &preview = vm.stitchedPreviewImage();
    return {
        { "selectedTab", utf8(EnumText::text(vm.selectedTab())) },
        { "batch",
            { { "items", batchItems }, { "options", batchOptionsJson(vm.batchOptions()) },
                { "isProcessing", vm.isProcessingBatch() },
                { "progress", vm.batchOverallProgress() },
                { "lastExportFolder",
                    vm.lastExportFolderURL() ? Json(utf8(vm.lastExportFolderURL()->toLocalFile()))
                                             : Json(nullptr) } } },
        { "editor",
            { { "image",
                  image.isNull() ? Json(nullptr) : studioSizeJson(image.deviceIndependentSize()) },
                { "url",
                    vm.currentImageURL() ? Json(utf8(vm.currentImageURL()->toLocalFile()))
                                         : Json(nullptr) },
                { "activeTool", utf8(EnumText::text(vm.activeTool())) },
                { "style",
                    { { "selectedColor", utf8(colorText(vm.selectedColor())) },
                        { "strokeWidth", vm.strokeWidth() }, { "fontSize", vm.fontSize() },
                        { "mosaicIntensity", vm.mosaicIntensity() },
                        { "borderLineStyle", utf8(EnumText::text(vm.borderLineStyle())) },
                        { "borderCornerRadius", vm.borderCornerRadius() },
                        { "borderFillOpacity", vm.borderFillOpacity() },
                        { "shapeHasBorder", vm.shapeHasBorder() },
                        { "shapeFillColor", utf8(colorText(vm.shapeFillColor())) },
                        { "shapeFillOpacity", vm.shapeFillOpacity() },
                        { "fontFamily", utf8(EnumText::text(vm.fontFamily())) },
                        { "fontWeight", utf8(EnumText::text(vm.fontWeight())) },
                        { "textBgColor", utf8(colorText(vm.textBgColor())) },
                        { "textBgOpacity", vm.textBgOpacity() } } },
                { "annotations", annotations },
                { "selectedIndex", indexOf(vm.annotations(), vm.selectedAnnotationId()) },
                { "undoCount", vm.undoStack().size() }, { "redoCount", vm.redoStack().size() },
                { "nextStepNumber", vm.nextStepNumber() },
                { "hasMosaicBase", !vm.mosaicBaseImage().isNull() },
                { "hasBlurBase", !vm.blurBaseImage().isNull() },
                { "isCropModeActive", vm.isCropModeActive() },
                { "cropRatio", utf8(EnumText::text(vm.cropRatio())) },
                { "cropRect", vm.cropRect() ? studioRectJson(*vm.cropRect()) : Json(nullptr) },
                { "rotationAngle", vm.rotationAngle() }, { "isFlippedH", vm.isFlippedH() },
                { "isFlippedV", vm.isFlippedV() }, { "zoomScale", vm.zoomScale() },
                { "currentDisplayScale", vm.currentDisplayScale() } } },
        { "stitch",
            { { "items", stitchItems }, { "options", stitchOptionsJson(vm.stitchOptions()) },
                { "preview",
                    preview.isNull() ? Json(nullptr) : studioSizeJson(QSizeF(preview.size())) },
                { "layout",
                    vm.stitchLayoutInfo()
                        ? Json { { "canvas",
                                     Json::array({ vm.stitchLayoutInfo()->canvasSize.width(),
                                         vm.stitchLayoutInfo()->canvasSize.height() }) },
                            { "rects", rects } }
                        : Json(nullptr) },
                { "isGenerating", vm.isGeneratingStitchPreview() },
                { "hovered", indexOf(vm.stitchItems(), vm.hoveredStitchItemId()) },
                { "selected", indexOf(vm.stitchItems(), vm.selectedStitchItemId()) } } },
        { "canvas", AnnotationCanvasVerbs::canvasState(vm) },
    };
}

// What the view model reports while a step runs: its toasts, the files it shows and the folders
// it opens (recorded instead of reaching the file manager).
struct Recorder
{
    // The three lists begin as arrays, since a default Json is null and a step that reports
    // nothing would then print null in place of [].
    Json toasts = Json::array();
    Json revealed = Json::array();
    Json opened = Json::array();

    // The callbacks set here capture this recorder's address, so the recorder must not be copied
    // or moved and has to stay alive while the view model can still report.
    explicit Recorder(ImageToolsViewModel &vm)
    {
        // The callback already in place is kept and called after recording, so whatever listened
        // to toasts before goes on getting them. The view model has to be fully set up before the
        // recorder is made, or a callback set later would replace this one.
        ToastCallback shown = vm.onShowToast;
        vm.onShowToast = [this, shown](const QString &message, ToastKind kind) {
            // Only two kinds are told apart in the output: anything but a warning is printed as
            // "success".
            toasts.push_back({ { "text", utf8(message) },
                { "kind", kind == ToastKind::warning ? "warning" : "success" } });
            if (shown)
                shown(message, kind);
        };
        // Here the earlier handlers are replaced outright and not called, unlike the toast
        // callback above.
        vm.revealFile = [this](const QString &path) { revealed.push_back(utf8(path)); };
        vm.openFolder = [this](const QString &folder) { opened.push_back(utf8(folder)); };
    }

    // Run before each step, so a step's entry holds just what was reported since it began. Entries
    // already printed hold copies of the arrays and do not change.
    void clear()
    {
        toasts = Json::array();
        revealed = Json::array();
        opened = Json::array();
    }
};

// Takes "path" first and then the entries of "paths", so a step may carry either or both and the
// order is kept. Relative paths are resolved against the working directory of the process, not the
// script's folder. Whether the files exist is not checked here.
QList<QUrl> filesOf(const nlohmann::json &step)
{
    QList<QUrl> urls;
    if (step.contains("path"))
        urls.append(QUrl::fromLocalFile(QFileInfo(studioText(step["path"])).absoluteFilePath()));
    if (step.contains("paths") && step["paths"].is_array()) {
        for (const auto &path : step["paths"])
            urls.append(QUrl::fromLocalFile(QFileInfo(studioText(path)).absoluteFilePath()));
    }
    return urls;
}

// The script's steps, by op. Each returns an error text, empty when the step was understood.
using Step = std::function<QString(ImageToolsViewModel &, const nlohmann::json &)>;

// The parameter's name is read as Latin-1, so callers should pass plain ASCII names.
QString missing(const char *what)
{
    return QStringLiteral("缺少或无法识别的参数: ") + QString::fromLatin1(what);
}

// Turns a script's index into the id the view model works with. The index counts from 0 in the
// list as it stands when the step runs: with three items 2 is accepted, while 3 and -1 give
// nothing. A removal in an earlier step can therefore change which item an index names.
template<typename List>
std::optional<QUuid> idAt(const List &items, const nlohmann::json &step, const char *key)
{
    // Only a JSON integer passes; 1.0 and "1" are refused in the same way as a missing key.
    if (!step.contains(key) || !step[key].is_number_integer())
        return std::nullopt;
    const qsizetype index = step[key].get<qsizetype>();
    if (index < 0 || index >= items.size())
        return std::nullopt;
    return items.at(index).id;
}

// Takes whole and fractional numbers alike, but not a number written as a string: "value": "3"
// counts as missing.
std::optional<double> studioNumber(const nlohmann::json &step)
{
    if (!step.contains("value") || !step["value"].is_number())
        return std::nullopt;
    return step["value"].get<double>();
}

// Takes true or false only, so 0, 1 and "true" are refused and do not pass for a flag.
std::optional<bool> flagValue(const nlohmann::json &step)
{
    if (!step.contains("value") || !step["value"].is_boolean())
        return std::nullopt;
    return step["value"].get<bool>();
}

// The fields of an options record: "value" when it is an object, else the step's own fields.
const nlohmann::json &fieldsOf(const nlohmann::json &step)
{
    // Gives a reference into the step and no copy, so the step has to outlive its use. When the
    // step's own fields are used, "op" and "nowait" come along with them, which is why both option
    // readers let those keys pass.
    return step.contains("value") && step["value"].is_object() ? step["value"] : step;
}

// Works on a copy of the options passed in: fields the script does not name keep their value, and
// the first bad field gives up the whole copy. A step is thus applied in full or not at all, even
// when the bad field comes after several good ones.
std::optional<BatchProcessOptions> batchOptionsFrom(
    BatchProcessOptions o, const nlohmann::json &fields)
{
    for (const auto &[key, value] : fields.items()) {
        // Read once for each key, as studioText is harmless on numbers, flags and null. The
        // branches for enumerations need no type test of their own because of it.
        const QString raw = studioText(value);
        if (key == "targetFormat") {
            const auto parsed = EnumText::value<TargetImageFormat>(raw);
            if (!parsed)
                return std::nullopt;
            o.targetFormat = *parsed;
        } else if (key == "resizeMode") {
            const auto parsed = EnumText::value<ResizeMode>(raw);
            if (!parsed)
                return std::nullopt;
            o.resizeMode = *parsed;
        } else if (key == "renameRule") {
            const auto parsed = EnumText::value<BatchRenameRule>(raw);
            if (!parsed)
                return std::nullopt;
            o.renameRule = *parsed;
        } else if (key == "scalePercentage" && value.is_number()) {
            // Numbers are stored as the script gives them, without the rounding to slider steps
            // that setStudioOptions applies, so a script can reach values the panel's sliders do
            // not stop at.
            o.scalePercentage = value.get<double>();
        } else if (key == "maxBoundLength" && value.is_number()) {
            o.maxBoundLength = value.get<double>();
        } else if (key == "fixedWidth" && value.is_number()) {
            o.fixedWidth = value.get<double>();
        } else if (key == "fixedHeight" && value.is_number()) {
            o.fixedHeight = value.get<double>();
        } else if (key == "compressionQuality" && value.is_number()) {
            o.compressionQuality = value.get<double>();
        } else if (key == "stripExifMetadata" && value.is_boolean()) {
            o.stripExifMetadata = value.get<bool>();
        } else if (key == "renameText" && value.is_string()) {
            o.renameText = raw;
        } else if (key == "sequenceStart" && value.is_number_integer()) {
            // Must be a JSON integer. With 1.5 the type test of this branch fails, the key falls
            // through to the last branch and the whole step is refused.
            o.sequenceStart = value.get<int>();
        } else if (key == "customOutputDirectory") {
            // Null clears the chosen folder, a string sets it, resolved against the working
            // directory, and any other type refuses the step. Leaving the key out keeps the folder
            // as it was.
            if (value.is_null())
                o.customOutputDirectory.reset();
            else if (value.is_string())
                o.customOutputDirectory = QUrl::fromLocalFile(QFileInfo(raw).absoluteFilePath());
            else
                return std::nullopt;
        } else if (key != "op" && key != "nowait" && key != "value") {
            // Reached by unknown keys and also by known ones whose value has the wrong type, since
            // the type is part of each branch's condition. A misspelt field therefore stops the
            // script and is not silently passed over.
            return std::nullopt;
        }
    }
    return o;
}

// Follows the same rules as batchOptionsFrom: it starts from a copy, changes only the fields named
// and gives nothing at the first key or type it does not know.
std::optional<StitchOptions> stitchOptionsFrom(StitchOptions o, const nlohmann::json &fields)
{
    for (const auto &[key, value] : fields.items()) {
        const QString raw = studioText(value);
        if (key == "direction") {
            const auto parsed = EnumText::value<StitchLayoutDirection>(raw);
            if (!parsed)
                return std::nullopt;
            o.direction = *parsed;
        } else if (key == "fitMode") {
            const auto parsed = EnumText::value<StitchFitMode>(raw);
            if (!parsed)
                return std::nullopt;
            o.fitMode = *parsed;
        } else if (key == "smartPreset") {
            const auto parsed = EnumText::value<SmartCollagePreset>(raw);
            if (!parsed)
                return std::nullopt;
            o.smartPreset = *parsed;
        } else if (key == "gridColumns" && value.is_number_integer()) {
            // The column count and the custom size have to be integers, while spacing, padding and
            // corner radius below also take fractions: "spacing": 7.5 is accepted, "gridColumns":
            // 2.5 refuses the step.
            o.gridColumns = value.get<int>();
        } else if (key == "customWidth" && value.is_number_integer()) {
            o.customWidth = value.get<int>();
        } else if (key == "customHeight" && value.is_number_integer()) {
            o.customHeight = value.get<int>();
        } else if (key == "spacing" && value.is_number()) {
            o.spacing = value.get<double>();
        } else if (key == "padding" && value.is_number()) {
            o.padding = value.get<double>();
        } else if (key == "cornerRadius" && value.is_number()) {
            o.cornerRadius = value.get<double>();
        } else if (key == "isTransparentBackground" && value.is_boolean()) {
            o.isTransparentBackground = value.get<bool>();
        } else if (key == "backgroundColorHex" && value.is_string()) {
            o.backgroundColorHex = raw;
        } else if (key == "isShadowEnabled" && value.is_boolean()) {
            o.isShadowEnabled = value.get<bool>();
        } else if (key != "op" && key != "nowait" && key != "value") {
            // As in the batch reader, a known key with a value of the wrong type ends here too,
            // because its own branch did not match.
            return std::nullopt;
        }
    }
    return o;
}

// A step taking nothing.
Step plain(void (ImageToolsViewModel::*operation)())
{
    // The member pointer is captured by value, so the returned step stays usable in the static
    // table long after this helper has ended. The same holds for the helpers below.
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &) {
        (vm.*operation)();
        // An empty text tells run that the step was understood. It says nothing about whether the
        // operation did anything; that shows in the toasts and the state.
        return QString();
    };
}

// A step taking a number as "value".
template<typename Number> Step numeric(void (ImageToolsViewModel::*operation)(Number))
{
    // Number is deduced from the operation's parameter, so one helper serves setters of different
    // number types. The script's value arrives as a double and is cast: for an int parameter 2.9
    // becomes 2.
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        const auto value = studioNumber(step);
        if (!value)
            return missing("value");
        (vm.*operation)(Number(*value));
        return QString();
    };
}

// An operation given to this helper gets an explicit true or false; a missing "value" is an error
// and not a false.
Step studioBoolean(void (ImageToolsViewModel::*operation)(bool))
{
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        const auto value = flagValue(step);
        if (!value)
            return missing("value");
        (vm.*operation)(*value);
        return QString();
    };
}

Step colour(void (ImageToolsViewModel::*operation)(const QColor &))
{
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        // contains() has to come first, because indexing a const JSON object with a key it lacks
        // is undefined in nlohmann. The other steps keep to the same order of tests.
        const auto value = step.contains("value") ? colorFrom(step["value"]) : std::nullopt;
        if (!value)
            return missing("value");
        (vm.*operation)(*value);
        return QString();
    };
}

// A step taking an enumeration by its stored text.
template<EnumText::Described Enum> Step raw(void (ImageToolsViewModel::*operation)(Enum))
{
    // Enum is deduced from the operation, so the text is looked up among the values of that one
    // enumeration. Text that names none of them is reported like a missing "value", and the
    // operation is not called.
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        const auto value = step.contains("value") ? EnumText::value<Enum>(studioText(step["value"]))
                                                  : std::nullopt;
        if (!value)
            return missing("value");
        (vm.*operation)(*value);
        return QString();
    };
}

Step batchItem(void (ImageToolsViewModel::*operation)(const QUuid &))
{
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        // idAt hands back a copy of the id. This matters for operations that remove the item: a
        // reference to the id inside the list would dangle once the item is gone.
        const auto id = idAt(vm.batchItems(), step, "index");
        if (!id)
            return missing("index");
        (vm.*operation)(*id);
        return QString();
    };
}

// The same as batchItem, but the index counts in the stitch list.
Step stitchItem(void (ImageToolsViewModel::*operation)(const QUuid &))
{
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        const auto id = idAt(vm.stitchItems(), step, "index");
        if (!id)
            return missing("index");
        (vm.*operation)(*id);
        return QString();
    };
}

// A setter of an optional id: "index" names the item, null or no index clears it.
template<typename List>
Step optionalId(void (ImageToolsViewModel::*operation)(const std::optional<QUuid> &),
    const List &(ImageToolsViewModel::*list)() const)
{
    // Three outcomes are kept apart: no index or null clears the id, a valid index sets it, and an
    // index outside the list is an error. With three items, "index": 5 therefore fails and does
    // not quietly clear the selection.
    return [operation, list](ImageToolsViewModel &vm, const nlohmann::json &step) {
        if (!step.contains("index") || step["index"].is_null()) {
            (vm.*operation)(std::nullopt);
            return QString();
        }
        // The list is fetched through the getter at each run, so the index is matched against the
        // current items and not against those present when the table was built.
        const auto id = idAt((vm.*list)(), step, "index");
        if (!id)
            return missing("index");
        (vm.*operation)(*id);
        return QString();
    };
}

Step files(
    void (ImageToolsViewModel::*operation)(const QList<QUrl> &, ImageToolsViewModel::Completion))
{
    // The operation gets an empty completion callback, since run waits for the work through
    // ImageToolsWork::wait. With "nowait" the next step may start while the files are still being
    // taken in.
    return [operation](ImageToolsViewModel &vm, const nlohmann::json &step) {
        const QList<QUrl> urls = filesOf(step);
        if (urls.isEmpty())
            return missing("path/paths");
        (vm.*operation)(urls, {});
        return QString();
    };
}

// The steps that are more than one call of the view model.
QString studioSetBatchOptions(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // Starting from the current options lets a step name a single field, for example {"op":
    // "setBatchOptions", "scalePercentage": 50}, and leave the others alone.
    const auto options = batchOptionsFrom(vm.batchOptions(), fieldsOf(step));
    if (!options)
        return missing("options");
    // The record is set in one call however many fields the step names, so the view model never
    // sees a half-changed set.
    vm.setBatchOptions(*options);
    return QString();
}

QString studioSetBatchItems(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // Only an empty array is taken. Items are queued with addBatchFiles, which goes through the
    // view model's own intake of files.
    if (!step.contains("value") || !step["value"].is_array() || !step["value"].empty())
        return missing("value (only [] empties the queue)");
    vm.setBatchItems({});
    return QString();
}

QString studioSwapStitchItems(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // Both ids are looked up before the swap, so "index" and "target" count in the same order of
    // the list.
    const auto a = idAt(vm.stitchItems(), step, "index");
    const auto b = idAt(vm.stitchItems(), step, "target");
    if (!a || !b)
        return missing("index/target");
    vm.swapStitchItems(*a, *b);
    return QString();
}

// Moves the item at "index" next to the one at "target". Both are positions before the move, and
// "after" chooses the side of the target.
QString studioMoveStitchItem(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    const auto dragged = idAt(vm.stitchItems(), step, "index");
    const auto target = idAt(vm.stitchItems(), step, "target");
    if (!dragged || !target)
        return missing("index/target");
    // "after" is optional: when it is missing or not a boolean it counts as false and the step
    // still runs, unlike the required parameters.
    const bool after
        = step.contains("after") && step["after"].is_boolean() && step["after"].get<bool>();
    vm.moveStitchItem(*dragged, *target, after);
    return QString();
}

// Works like studioSetBatchOptions: the fields are laid over the current stitch options and set in
// one call.
QString studioSetStitchOptions(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    const auto options = stitchOptionsFrom(vm.stitchOptions(), fieldsOf(step));
    if (!options)
        return missing("options");
    vm.setStitchOptions(*options);
    return QString();
}

QString studioLoadImage(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    const QList<QUrl> urls = filesOf(step);
    // Takes one image at a time. "path" and a "paths" with a single entry both work, but two files
    // in all are refused and the first is not picked.
    if (urls.size() != 1)
        return missing("path");
    vm.loadImage(urls.first());
    return QString();
}

QString studioSetCropRect(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // No value or null takes the crop rectangle away, so a script can clear it without a separate
    // operation.
    if (!step.contains("value") || step["value"].is_null()) {
        vm.setCropRect(std::nullopt);
        return QString();
    }
    const auto &v = step["value"];
    if (!v.is_array() || v.size() != 4)
        return missing("value [x, y, width, height]");
    // Each part is tested before get<double>(), which would throw on a string or null and end the
    // program without naming the step.
    for (const auto &part : v) {
        if (!part.is_number())
            return missing("value [x, y, width, height]");
    }
    // The last two numbers are a width and a height, not the far corner: [10, 20, 300, 200] covers
    // x from 10 to 310 and y from 20 to 220.
    vm.setCropRect(
        QRectF(v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()));
    return QString();
}

QString studioAddAnnotation(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // An element that cannot be read and one that is missing give the same error, and the list of
    // annotations is not touched in either case.
    const auto element
        = step.contains("element") ? AnnotationJson::fromJson(step["element"]) : std::nullopt;
    if (!element)
        return missing("element");
    vm.addAnnotation(*element);
    return QString();
}

QString studioUpdateAnnotation(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    const auto id = idAt(vm.annotations(), step, "index");
    auto element
        = step.contains("element") ? AnnotationJson::fromJson(step["element"]) : std::nullopt;
    if (!id || !element)
        return missing("index/element");
    // The element read from the script takes over the id of the annotation at "index". The script
    // can thus describe an annotation without knowing its id, and the update is aimed at the one
    // the index names.
    element->id = *id;
    vm.updateAnnotation(*element);
    return QString();
}

QString studioSetAnnotations(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // The list is read in full before anything is set, so a value that cannot be read leaves the
    // present annotations as they are.
    const auto list
        = step.contains("value") ? AnnotationJson::listFromJson(step["value"]) : std::nullopt;
    if (!list)
        return missing("value");
    vm.setAnnotations(*list);
    return QString();
}

QString studioSetSelectedAnnotationText(ImageToolsViewModel &vm, const nlohmann::json &step)
{
    // The type is tested here because studioText would turn a number or null into an empty text,
    // and the selected annotation would lose its words without an error. An empty string given on
    // purpose passes.
    if (!step.contains("value") || !step["value"].is_string())
        return missing("value");
    vm.setSelectedAnnotationText(studioText(step["value"]));
    return QString();
}

// Leaves the view model alone and only fills the clipboard, so that a later paste step has a
// picture to work on. The image is decoded here, which means the file is no longer needed once the
// step has ended.
QString studioSetClipboardImage(ImageToolsViewModel &, const nlohmann::json &step)
{
    const QList<QUrl> urls = filesOf(step);
    if (urls.size() != 1)
        return missing("path");
    const QImage image = ImageDecoder::decode(urls.first().toLocalFile());
    // A file that cannot be decoded gets an error of its own, apart from a missing path, and the
    // clipboard keeps what it had.
    if (image.isNull())
        return QStringLiteral("无法读取图片: ") + urls.first().toLocalFile();
    QGuiApplication::clipboard()->setImage(image);
    return QString();
}

QString studioClearClipboard(ImageToolsViewModel &, const nlohmann::json &)
{
    QGuiApplication::clipboard()->clear();
    return QString();
}

// Maps an operation's name in the script to the code that runs it. Adding a row is enough to make
// an operation known, as run checks names and calls steps through this table. Names not found here
// are looked up in AnnotationCanvasVerbs::runSteps(), so a name present in both would run the one
// from this table.
const std::map<std::string, Step> &steps()
{
    using VM = ImageToolsViewModel;
    // Built once, at the first call, and shared from then on. The map sorts by name, so the order
    // of the rows has no effect, and a name written twice would keep only one of its rows.
    static const std::map<std::string, Step> table {
        // Shared.
        { "setSelectedTab", raw(&VM::setSelectedTab) },
        // Batch.
        { "addBatchFiles", files(&VM::addBatchFiles) },
        { "removeBatchItem", batchItem(&VM::removeBatchItem) },
        { "startBatchProcessing", plain(&VM::startBatchProcessing) },
        { "openBatchOutputFolder", plain(&VM::openBatchOutputFolder) },
        { "sendBatchItemToEditor", batchItem(&VM::sendBatchItemToEditor) },
        { "sendBatchToStitch", plain(&VM::sendBatchToStitch) },
        { "setBatchOptions", studioSetBatchOptions },
        { "setBatchItems", studioSetBatchItems },
        { "setIsProcessingBatch", studioBoolean(&VM::setIsProcessingBatch) },
        { "setBatchOverallProgress", numeric(&VM::setBatchOverallProgress) },
        // Stitch.
        { "addStitchImages", files(&VM::addStitchImages) },
        { "regenerateStitchPreview", plain(&VM::regenerateStitchPreview) },
        { "pasteStitchImageFromClipboard", plain(&VM::pasteStitchImageFromClipboard) },
        { "removeStitchItem", stitchItem(&VM::removeStitchItem) },
        { "swapStitchItems", studioSwapStitchItems },
        { "moveStitchItem", studioMoveStitchItem },
        { "clearStitchItems", plain(&VM::clearStitchItems) },
        { "copyStitchImage", plain(&VM::copyStitchImage) },
        { "saveStitchImage", plain(&VM::saveStitchImage) },
        { "sendStitchToEditor", plain(&VM::sendStitchToEditor) },
        { "setStitchOptions", studioSetStitchOptions },
        { "setHoveredStitchItemId", optionalId(&VM::setHoveredStitchItemId, &VM::stitchItems) },
        { "setSelectedStitchItemId", optionalId(&VM::setSelectedStitchItemId, &VM::stitchItems) },
        // Editor image.
        { "loadImage", studioLoadImage },
        { "pasteEditorImageFromClipboard", plain(&VM::pasteEditorImageFromClipboard) },
        { "resetEditorState", plain(&VM::resetEditorState) },
        { "regenerateFilterBaseImages", plain(&VM::regenerateFilterBaseImages) },
        { "ensureFilterBaseImages", plain(&VM::ensureFilterBaseImages) },
        { "copyEditedImage", plain(&VM::copyEditedImage) },
        { "saveEditedImage", plain(&VM::saveEditedImage) },
        { "setActiveTool", raw(&VM::setActiveTool) },
        { "setMosaicIntensity", numeric(&VM::setMosaicIntensity) },
        { "setNextStepNumber", numeric(&VM::setNextStepNumber) },
        { "setIsCropModeActive", studioBoolean(&VM::setIsCropModeActive) },
        { "setCropRatio", raw(&VM::setCropRatio) },
        { "setCropRect", studioSetCropRect },
        { "setRotationAngle", numeric(&VM::setRotationAngle) },
        { "setIsFlippedH", studioBoolean(&VM::setIsFlippedH) },
        { "setIsFlippedV", studioBoolean(&VM::setIsFlippedV) },
        { "setZoomScale", numeric(&VM::setZoomScale) },
        { "setCurrentDisplayScale", numeric(&VM::setCurrentDisplayScale) },
        // Annotations and history.
        { "addAnnotation", studioAddAnnotation },
        { "updateAnnotation", studioUpdateAnnotation },
        { "setAnnotations", studioSetAnnotations },
        { "selectAnnotation", optionalId(&VM::selectAnnotation, &VM::annotations) },
        { "setSelectedAnnotationId", optionalId(&VM::setSelectedAnnotationId, &VM::annotations) },
        { "pushUndoSnapshot", plain(&VM::pushUndoSnapshot) },
        { "deleteSelectedAnnotation", plain(&VM::deleteSelectedAnnotation) },
        { "undo", plain(&VM::undo) },
        { "redo", plain(&VM::redo) },
        { "clearAnnotations", plain(&VM::clearAnnotations) },
        // Style.
        { "setSelectedColor", colour(&VM::setSelectedColor) },
        { "setStrokeWidth", numeric(&VM::setStrokeWidth) },
        { "setBorderLineStyle", raw(&VM::setBorderLineStyle) },
        { "setBorderCornerRadius", numeric(&VM::setBorderCornerRadius) },
        { "setShapeHasBorder", studioBoolean(&VM::setShapeHasBorder) },
        { "setShapeFillColor", colour(&VM::setShapeFillColor) },
        { "setShapeFillOpacity", numeric(&VM::setShapeFillOpacity) },
        { "setBorderFillOpacity", numeric(&VM::setBorderFillOpacity) },
        { "applyBorderPreset", raw(&VM::applyBorderPreset) },
        { "setFontFamily", raw(&VM::setFontFamily) },
        { "setFontWeight", raw(&VM::setFontWeight) },
        { "applyTextPreset", raw(&VM::applyTextPreset) },
        { "adjustFontSize", numeric(&VM::adjustFontSize) },
        { "setFontSize", numeric(&VM::setFontSize) },
        { "setSelectedAnnotationText", studioSetSelectedAnnotationText },
        { "setTextBackgroundColor", colour(&VM::setTextBackgroundColor) },
        { "setTextBackgroundOpacity", numeric(&VM::setTextBackgroundOpacity) },
        { "setTextBgColor", colour(&VM::setTextBgColor) },
        { "setTextBgOpacity", numeric(&VM::setTextBgOpacity) },
        { "assignSelectedColor", colour(&VM::assignSelectedColor) },
        { "assignStrokeWidth", numeric(&VM::assignStrokeWidth) },
        { "assignBorderLineStyle", raw(&VM::assignBorderLineStyle) },
        { "assignBorderCornerRadius", numeric(&VM::assignBorderCornerRadius) },
        { "assignShapeHasBorder", studioBoolean(&VM::assignShapeHasBorder) },
        { "assignShapeFillColor", colour(&VM::assignShapeFillColor) },
        { "assignShapeFillOpacity", numeric(&VM::assignShapeFillOpacity) },
        { "assignFontFamily", raw(&VM::assignFontFamily) },
        { "assignFontWeight", raw(&VM::assignFontWeight) },
        { "assignFontSize", numeric(&VM::assignFontSize) },
        // The clipboard of this process.
        { "setClipboardImage", studioSetClipboardImage },
        { "clearClipboard", studioClearClipboard },
    };
    return table;
}

} // namespace

namespace ImageToolsStudioVerbs {

// Checks the script, makes the view model and then runs the steps one after another in a single
// session, so each step acts on what the earlier ones left. The result is printed once at the end;
// when a step fails, the error naming it is reported and the entries gathered so far are not
// printed.
int run(const QStringList &args)
{
    QStringList words;
    bool each = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--each"))
            each = true;
        else
            words.append(arg);
    }
    // Any word other than --each counts as a script name, so a mistyped flag next to the name
    // makes two words and ends in the usage text.
    if (words.size() != 1)
        return Probe::fail(QStringLiteral("用法: imagetools run SCRIPT.json [--each]"));
    QFile file(words.first());
    if (!file.open(QIODevice::ReadOnly))
        return Probe::fail(QStringLiteral("无法读取脚本: ") + words.first());
    // Parsing is asked not to throw. Broken JSON then gives a discarded value, which is neither an
    // object nor an array, and is turned away by the array test below.
    const nlohmann::json script
        = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    // Points into script and copies nothing. The steps may be the top level array or sit under
    // "steps" in an object, and the code below treats both alike.
    const nlohmann::json *stepList = &script;
    if (script.is_object() && script.contains("steps"))
        stepList = &script["steps"];
    if (!stepList->is_array())
        return Probe::fail(QStringLiteral("脚本应是步骤的数组"));

    // Gives an empty name for a step that is not an object or has no text under "op". No special
    // case is needed later: the name is looked up like the others and reported as unknown.
    const auto opOf = [](const nlohmann::json &step) {
        return step.is_object() && step.contains("op") && step["op"].is_string()
            ? step["op"].get<std::string>()
            : std::string();
    };
    // A script with an unknown step does nothing at all.
    int index = 0;
    // Only the names are checked in this pass. Parameters are read when a step runs, so a bad one
    // stops the script after the steps before it have already taken effect, including files they
    // may have written.
    for (const auto &step : *stepList) {
        if (!steps().contains(opOf(step))
            && !AnnotationCanvasVerbs::runSteps().contains(opOf(step)))
            return Probe::fail(QStringLiteral("第 %1 步: 未知的操作 %2")
                                   .arg(index)
                                   .arg(QString::fromStdString(opOf(step))));
        ++index;
    }

    ProbeSession session({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = session.viewModel<ImageToolsViewModel>();
    // Made after the session, so that a toast callback set while the view model was being made is
    // found and kept.
    Recorder recorder(vm);
    Json printed = Json::array();
    // Steps are counted from 0 again, so an error in the first step names step 0, matching the
    // position in the JSON array.
    index = 0;
    for (const auto &step : *stepList) {
        const std::string op = opOf(step);
        const auto found = steps().find(op);
        // Cleared before the step and not after it, so reports made during the call and during the
        // wait both land in this step's entry. Work left running by an earlier "nowait" step can
        // report here as well.
        recorder.clear();
        // The lookup with at() cannot fail, because the first pass has already found each name in
        // one of the two tables.
        const QString error = found != steps().end()
            ? found->second(vm, step)
            : AnnotationCanvasVerbs::runSteps().at(op)(vm, step);
        if (!error.isEmpty())
            return Probe::fail(QStringLiteral("第 %1 步 (%2): %3")
                                   .arg(index)
                                   .arg(QString::fromStdString(op), error));
        // Only a literal true counts; a missing or differently typed "nowait" means the step is
        // waited for.
        const bool nowait
            = step.contains("nowait") && step["nowait"].is_boolean() && step["nowait"].get<bool>();
        // Waiting lets started work finish, so the toasts and the state belong to a completed
        // step. A script sets "nowait" to act while work is still under way, for instance to
        // remove an item during a batch run.
        if (!nowait)
            ImageToolsWork::wait(vm);
        Json shown { { "op", op }, { "toasts", recorder.toasts }, { "revealed", recorder.revealed },
            { "opened", recorder.opened } };
        // Taken after the wait, so the state shows the step's outcome. Without --each only the
        // final state is printed.
        if (each)
            shown["state"] = stateJson(vm);
        printed.push_back(shown);
        ++index;
    }
    // The last steps may have been "nowait", so the work is brought to an end before the final
    // state is read.
    ImageToolsWork::wait(vm);
    Probe::print({ { "steps", printed }, { "state", stateJson(vm) } });
    return 0;
}

} // namespace ImageToolsStudioVerbs

namespace {

// The batch studio's options as its panel writes them: the sliders on their steps, the number
// fields through their reading rule.
std::optional<QString> setStudioOptions(ImageToolsViewModel &vm, const QStringList &args)
{
    using namespace ImageBatchStudio;
    // The choices are gathered in a copy that reaches the view model only at the end. An unknown
    // word or number returns its error text early and leaves the options unchanged; no value means
    // success.
    BatchProcessOptions o = vm.batchOptions();
    if (const auto format = Probe::option(args, QStringLiteral("format"))) {
        const auto parsed = EnumText::value<TargetImageFormat>(*format);
        if (!parsed)
            return QStringLiteral("未知的输出格式: ") + *format;
        o.targetFormat = *parsed;
    }
    if (const auto mode = Probe::option(args, QStringLiteral("resize"))) {
        const auto parsed = EnumText::value<ResizeMode>(*mode);
        if (!parsed)
            return QStringLiteral("未知的尺寸调整: ") + *mode;
        o.resizeMode = *parsed;
    }
    if (const auto rule = Probe::option(args, QStringLiteral("rename"))) {
        const auto parsed = EnumText::value<BatchRenameRule>(*rule);
        if (!parsed)
            return QStringLiteral("未知的重命名规则: ") + *rule;
        o.renameRule = *parsed;
    }
    if (const auto scale = Probe::option(args, QStringLiteral("scale"))) {
        bool ok = false;
        // The whole text has to be a number: "80" is accepted, while "80%" clears ok and is
        // reported. The number is then turned into a slider step and back, so the stored value is
        // one the slider can stand on.
        const double value = scale->toDouble(&ok);
        if (!ok)
            return QStringLiteral("无法识别的缩放百分比: ") + *scale;
        o.scalePercentage = scaleFromSliderStep(scaleSliderStep(value));
    }
    if (const auto quality = Probe::option(args, QStringLiteral("quality"))) {
        bool ok = false;
        const double value = quality->toDouble(&ok);
        if (!ok)
            return QStringLiteral("无法识别的压缩质量: ") + *quality;
        o.compressionQuality = qualityFromSliderStep(qualitySliderStep(value));
    }
    const std::pair<const char *, NumberField> fields[] = {
        { "max", NumberField::maxBoundLength },
        { "width", NumberField::fixedWidth },
        { "height", NumberField::fixedHeight },
    };
    for (const auto &[name, field] : fields) {
        // No error is raised for these three fields: the text goes through writeNumberField, which
        // decides what the options take from it, as with typing in the panel.
        if (const auto typed = Probe::option(args, QString::fromLatin1(name)))
            writeNumberField(o, field, *typed);
    }
    if (const auto renameText = Probe::option(args, QStringLiteral("rename-text")))
        o.renameText = *renameText;
    // The flag can only switch the stripping off. Without it the option stays as the view model
    // had it.
    if (args.contains(QStringLiteral("--keep-metadata")))
        o.stripExifMetadata = false;
    // The setter is called only on a real difference, so running without option flags does not
    // cause a change of options.
    if (!(o == vm.batchOptions()))
        vm.setBatchOptions(o);
    return std::nullopt;
}

// Describes the page and not the raw data: titles, readouts and enabled states come from the
// ImageBatchStudio functions, fed with the view model's present values. Item count and processing
// state are read once, so the header, the rows and the run button all describe the same moment.
Json studioJson(const ImageToolsViewModel &vm, const QStringList &progressTexts, const Json &toasts)
{
    using namespace ImageBatchStudio;
    const qsizetype count = vm.batchItems().size();
    const bool processing = vm.isProcessingBatch();
    // The qualified name is needed: within its own initialiser, plain "header" would already mean
    // the variable being declared and not the function.
    const Header header = ImageBatchStudio::header(count, processing);
    Json buttons = Json::array();
    // Stays false when the header has no clear button at all, so false covers both a missing and a
    // disabled button.
    bool clearEnabled = false;
    for (const HeaderButton &button : header.buttons) {
        buttons.push_back(utf8(button.title));
        if (button.action == HeaderAction::clear)
            clearEnabled = button.enabled;
    }
    Json rows = Json::array();
    for (const ImageBatchItem &item : vm.batchItems()) {
        const BatchItemStatus &s = item.status;
        // Remains null unless the item succeeded and sizeChange has something to say about its two
        // sizes.
        Json change = nullptr;
        if (s.kind == BatchItemStatus::Kind::success) {
            if (const auto size = sizeChange(s.originalSize, s.outputSize))
                change = { { "text", utf8(size->text) },
                    { "color", utf8(EnumText::text(size->color)) } };
        }
        rows.push_back({ { "name", utf8(item.originalName) },
            { "format", utf8(item.originalFormat) }, { "dimensions", utf8(item.dimensionText()) },
            { "bytes", utf8(byteCountText(item.originalByteSize)) },
            { "status", utf8(statusText(s)) }, { "sizeChange", change },
            { "error",
                s.kind == BatchItemStatus::Kind::failed ? Json(utf8(s.error)) : Json(nullptr) },
            { "output",
                s.kind == BatchItemStatus::Kind::success ? Json(utf8(s.outputURL.toLocalFile()))
                                                         : Json(nullptr) },
            { "removeEnabled", !processing } });
    }
    const BatchProcessOptions &o = vm.batchOptions();
    Json sectionTitles = Json::array();
    for (OptionSection section : sections(o))
        sectionTitles.push_back(utf8(EnumText::label(section)));
    Json fields = Json::object();
    // Goes through the enumeration's own values, so a number field added there appears in the
    // output without a change here.
    for (NumberField field : EnumText::values<NumberField>())
        fields[utf8(EnumText::text(field))] = utf8(numberFieldText(fieldValue(o, field)));
    Json texts = Json::array();
    for (const QString &studioText : progressTexts)
        texts.push_back(utf8(studioText));
    const RunButton run = runButton(count, processing);
    return {
        { "header",
            { { "badge", header.badge.isEmpty() ? Json(nullptr) : Json(utf8(header.badge)) },
                { "buttons", buttons }, { "clearEnabled", clearEnabled } } },
        { "rows", rows },
        { "options",
            { { "sections", sectionTitles },
                { "quality",
                    showsQualitySection(o.targetFormat) ? Json(utf8(qualityReadout(o)))
                                                        : Json(nullptr) },
                { "scale", utf8(scaleReadout(o)) }, { "fields", fields },
                { "renameField",
                    o.renameRule == BatchRenameRule::keep ? Json(nullptr)
                                                          : Json(utf8(o.renameText)) },
                { "exportLine", utf8(exportFolderLine(count)) } } },
        { "run",
            { { "text", utf8(run.text) }, { "enabled", run.enabled }, { "progressTexts", texts },
                { "openFolder", vm.lastExportFolderURL().has_value() } } },
        { "toasts", toasts },
    };
}

} // namespace

namespace ImageToolsStudioVerbs {

// Follows a person's path through the batch page: set the options, queue the files, optionally
// run, and print what the page would then show. The recorder is not cleared on the way, so the
// toasts cover the whole visit.
int batchStudio(const QStringList &args)
{
    // These flags stand alone. Any other word starting with "--" is taken to have a value after
    // it, so a new flag without a value must be listed here or it would swallow the next file
    // name.
    static const QStringList flags { QStringLiteral("--drop"), QStringLiteral("--run"),
        QStringLiteral("--keep-metadata") };
    QList<QUrl> files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (flags.contains(args.at(i)))
            continue;
        // Skips the option and its value. For "a.png --format png --run b.png" the files are a.png
        // and b.png: "png" goes with --format, and --run is passed over by itself.
        if (args.at(i).startsWith(QLatin1String("--"))) {
            ++i;
            continue;
        }
        files.append(QUrl::fromLocalFile(QFileInfo(args.at(i)).absoluteFilePath()));
    }
    ProbeSession session({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = session.viewModel<ImageToolsViewModel>();
    Recorder recorder(vm);
    // The options first, as a person sets them before queuing: the queued files take the
    // chosen output format.
    if (const auto error = setStudioOptions(vm, args))
        return Probe::fail(*error);
    if (!files.isEmpty()) {
        // A drop queues each file in a call of its own; the picker all of them in one.
        if (args.contains(QStringLiteral("--drop"))) {
            // The calls follow each other without a wait between them, so a later file is handed
            // over while earlier ones may still be in work. The single wait comes after the last.
            for (const QUrl &file : std::as_const(files))
                vm.addBatchFiles({ file });
        } else {
            vm.addBatchFiles(files);
        }
        ImageToolsWork::wait(vm);
    }
    QStringList progressTexts;
    if (args.contains(QStringLiteral("--run"))) {
        // The percentage the run area shows at each turn of the event loop.
        QObject sampler;
        // The sampler is the context of both the connection and the timers, so they end with it
        // when this block is left. The lambdas refer to vm and progressTexts, which live longer.
        QObject::connect(&vm, &ImageToolsViewModel::batchChanged, &sampler, [&] {
            // Reading is put off to the next turn of the event loop, as a repaint would be. If the
            // progress moves twice within one turn, both timers read the later value and the text
            // in between is not recorded, because nobody would have seen it.
            QTimer::singleShot(0, &sampler, [&] {
                // A timer can fire after the run has ended, when the percentage is no longer on
                // show, so nothing is recorded then.
                if (!vm.isProcessingBatch())
                    return;
                const QString studioText
                    = ImageBatchStudio::progressText(vm.batchOverallProgress());
                // Only a text equal to the one just before it is dropped, so the list keeps the
                // order in which the texts changed.
                if (progressTexts.isEmpty() || progressTexts.last() != studioText)
                    progressTexts.append(studioText);
            });
        });
        // Started only once the connection is in place, or changes reported during the call itself
        // would be missed.
        vm.startBatchProcessing();
        ImageToolsWork::wait(vm);
    }
    Probe::print(studioJson(vm, progressTexts, recorder.toasts));
    return 0;
}

// Types each text into one number field, one after another, and prints what the field holds and
// shows after each. The texts share one view model, so the result of one is the starting point of
// the next.
int batchField(const QStringList &args)
{
    if (args.size() < 2)
        return Probe::fail(QStringLiteral("用法: imagetools batch-field FIELD TEXT..."));
    const auto field = EnumText::value<ImageBatchStudio::NumberField>(args.first());
    if (!field)
        return Probe::fail(QStringLiteral("未知的数字输入框: ") + args.first());
    ProbeSession session({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = session.viewModel<ImageToolsViewModel>();
    Json typed = Json::array();
    for (const QString &studioText : args.mid(1)) {
        BatchProcessOptions options = vm.batchOptions();
        // The options are set only if writeNumberField accepts the text. Otherwise the earlier
        // value stays: were the second text after "800" refused, its row would show the value that
        // "800" left.
        if (ImageBatchStudio::writeNumberField(options, *field, studioText))
            vm.setBatchOptions(options);
        // Read back from the view model and not from the local copy, so the row shows what was
        // really kept after the setter had its say.
        const double value = ImageBatchStudio::fieldValue(vm.batchOptions(), *field);
        typed.push_back({ { "text", utf8(studioText) }, { "value", value },
            { "shown", utf8(ImageBatchStudio::numberFieldText(value)) } });
    }
    Probe::print(typed);
    return 0;
}

} // namespace ImageToolsStudioVerbs
