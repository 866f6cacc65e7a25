// Verbs of the image tools: the image service's conversion, render, filters, stitching, collage
// and annotation geometry on files and words given, printed as JSON.
#include "AnnotationCanvasVerbs.h"
#include "ImageEditorVerbs.h"
#include "ImageStitchVerbs.h"
#include "ImageToolsStudioVerbs.h"
#include "Probe.h"

#include "core/images/ImageDecoder.h"
#include "features/imagetools/AnnotationJson.h"
#include "features/imagetools/ImageProcessingService.h"
#include "platform/RegularFile.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ImageToolsVerbs {

// Adjacent literals join into one string, so each piece carries its own trailing space and a bar
// parts one verb from the next. The same text serves usage() and the ProbeVerb at the end. It goes
// through fromLatin1, so a character outside Latin-1 would come out garbled. A verb added to
// imagetools() needs its entry here too, as nothing ties the two together.
const char kUsage[]
    = "imagetools load FILE | "
      "convert FILE --out-dir DIR [--format original|png|jpg|webp|heic|tiff|pdf] "
      "[--resize none|scale|fitBounds|fixed] [--scale P] [--bound N] [--size W,H] [--quality Q] "
      "[--rename keep|addPrefix|addSuffix|sequential] [--text T] [--start N] [--index I] | "
      "target-size W H [resize options] | "
      "render IMAGE --out PNG [--annotations FILE] [--crop X,Y,W,H] [--rotate DEG] [--flip-h] "
      "[--flip-v] [--pixel-ratio R] | "
      "filter IMAGE --kind mosaic|blur --amount A --out PNG | "
      "stitch FILE... --out PNG [--direction D] [--columns N] [--fit fill|fit] [--preset P] "
      "[--custom W,H] [--spacing G] [--padding P] [--radius R] [--transparent] "
      "[--background HEX] [--shadow] | "
      "collage --ratios A,B,... --rect X,Y,W,H [--spacing G] | "
      "geometry --element JSON --image W,H --displayed W,H [--point X,Y] [--tolerance T] "
      "[--resize HANDLE --to X,Y] [--offset DX,DY] | "
      "run SCRIPT.json [--each] | "
      "batch-studio [FILE...] [--drop] [--format CASE] [--resize CASE] [--scale N] [--max TEXT] "
      "[--width TEXT] [--height TEXT] [--quality Q] [--rename CASE] [--rename-text T] "
      "[--keep-metadata] [--run] | "
      "batch-field maxBoundLength|fixedWidth|fixedHeight TEXT... | "
      "crop-drag --cases FILE | "
      "editor-script FILE | "
      "stitch-list --cases FILE | "
      "stitch-canvas [FILE...] --area W,H [--set FIELD=VALUE]... [--zoom-presses in,out,reset...] "
      "[--hit X,Y --dragging I] | "
      "stitch-export FILE... [--set FIELD=VALUE]... [--swap I,J]... [--save]... [--copy] [--send] "
      "| "
      "controls --element JSON --image W,H --displayed W,H | "
      "canvas-picture IMAGE --displayed W,H --out PNG [--annotations FILE] [--select INDEX] "
      "[--no-filter-copies] [--preview JSON]";

using Json = nlohmann::ordered_json;
using Probe::utf8;

// The options that stand alone, with no value after them. positional() takes the word after any
// other "--" word to be its value, so a new valueless option for the verbs that use positional()
// must be listed here, or the file name following it is lost.
const QStringList kFlags { QStringLiteral("--flip-h"), QStringLiteral("--flip-v"),
    QStringLiteral("--transparent"), QStringLiteral("--shadow") };

// The words that are neither an option nor an option's value.
QStringList positional(const QStringList &args)
{
    // For "a.png --flip-h --out b.png" the result is just a.png: --flip-h is a known flag and
    // drops out alone, while --out takes b.png with it.
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (kFlags.contains(args.at(i)))
            continue;
        // The extra step passes over the value unseen, even one that itself begins with "--". An
        // option at the very end moves the index past the list, which simply ends the loop. A
        // negative number such as -5 has a single dash and counts as a plain word.
        if (args.at(i).startsWith(QLatin1String("--"))) {
            ++i;
            continue;
        }
        words.append(args.at(i));
    }
    return words;
}

bool flag(const QStringList &args, const char *name)
{
    // The name is given with its dashes here, while number() and Probe::option are given theirs
    // without.
    return args.contains(QLatin1String(name));
}

// "a,b,c" as numbers; absent when a part is not a number or the count differs.
std::optional<QList<qreal>> numbers(const std::optional<QString> &text, qsizetype count = -1)
{
    // A missing option and a malformed one both come back absent, so a caller that must tell them
    // apart has to test the option's text first, as render() does for the crop.
    if (!text)
        return std::nullopt;
    QList<qreal> values;
    for (const QString &part : text->split(QLatin1Char(','))) {
        bool ok = false;
        // Spaces around a part are allowed: "10, 20" gives 10 and 20. One bad part, an empty one
        // included, rejects the whole text, so "10,,20" gives nothing rather than two numbers.
        const qreal value = part.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        values.append(value);
    }
    // The default of -1 accepts any number of parts, which collage() uses for its ratios. With a
    // count of 2, "800,600" passes and "800" does not; callers index the list without a further
    // check because of this.
    if (count >= 0 && values.size() != count)
        return std::nullopt;
    return values;
}

// Reads one number through numbers() with a count of 1, so "1,2" is refused like "abc". Callers
// mostly follow it with value_or, which means a value that can't be read leaves the default in
// place instead of stopping the verb.
std::optional<qreal> number(const QStringList &args, const char *name)
{
    const auto values = numbers(Probe::option(args, QString::fromLatin1(name)), 1);
    return values ? std::optional<qreal>(values->first()) : std::nullopt;
}

Json rectJson(const QRectF &r)
{
    return Json::array({ r.x(), r.y(), r.width(), r.height() });
}

int fail(const QString &message)
{
    return Probe::fail(message);
}

// A wrong call is reported as a failure with the text of all the verbs, and the code from fail()
// becomes the verb's result.
int usage()
{
    return fail(QString::fromLatin1(kUsage));
}

// The resize and rename options shared by convert and target-size; absent on a bad value.
std::optional<BatchProcessOptions> batchOptions(const QStringList &args)
{
    // Starts from the defaults of BatchProcessOptions and overwrites only what was given. An
    // unknown mode, rule or format word, or a bad size, makes the whole result absent, while an
    // unreadable single number just keeps its default.
    BatchProcessOptions o;
    if (const auto mode = Probe::option(args, QStringLiteral("resize"))) {
        const auto parsed = EnumText::value<ResizeMode>(*mode);
        if (!parsed)
            return std::nullopt;
        o.resizeMode = *parsed;
    }
    if (const auto rule = Probe::option(args, QStringLiteral("rename"))) {
        const auto parsed = EnumText::value<BatchRenameRule>(*rule);
        if (!parsed)
            return std::nullopt;
        o.renameRule = *parsed;
    }
    if (const auto format = Probe::option(args, QStringLiteral("format"))) {
        const auto parsed = EnumText::value<TargetImageFormat>(*format);
        if (!parsed)
            return std::nullopt;
        o.targetFormat = *parsed;
    }
    o.scalePercentage = number(args, "scale").value_or(o.scalePercentage);
    o.maxBoundLength = number(args, "bound").value_or(o.maxBoundLength);
    o.compressionQuality = number(args, "quality").value_or(o.compressionQuality);
    // The conversion to int cuts the fraction, so a start of 3.9 becomes 3.
    o.sequenceStart = int(number(args, "start").value_or(o.sequenceStart));
    o.renameText = Probe::option(args, QStringLiteral("text")).value_or(o.renameText);
    // "800,600" sets a width of 800 and a height of 600 but does not touch the resize mode, which
    // comes from the resize option alone.
    if (const auto size = Probe::option(args, QStringLiteral("size"))) {
        const auto values = numbers(size, 2);
        if (!values)
            return std::nullopt;
        o.fixedWidth = values->at(0);
        o.fixedHeight = values->at(1);
    }
    return o;
}

// The error is an object with domain, code and description, whereas load() puts a plain string
// under the same key. A reader of the output has to expect both shapes.
Json errorJson(const ImageProcessingService::Error &error)
{
    return { { "error",
        { { "domain", utf8(error.domain) }, { "code", error.code },
            { "description", utf8(error.description) } } } };
}

bool writePng(const QImage &image, const QString &path)
{
    // The image is encoded into the device that WholeFile::replace hands over, and the result of
    // the save is passed back to it. The format must be named because a device has no file suffix
    // to take it from; the output is therefore PNG data whatever the path ends in.
    return WholeFile::replace(path, [&image](QIODevice &file) {
        return image.save(&file, "png");
    }).ok();
}

int load(const QStringList &words)
{
    if (words.isEmpty())
        return usage();
    const auto item
        = ImageProcessingService::shared().loadBatchItem(QUrl::fromLocalFile(words.first()));
    if (!item) {
        // A FIFO or device named like a picture says what it is; any other file, nothing.
        if (const QString reason = RegularFile::check(words.first());
            reason == RegularFile::notRegularFileText()) {
            Probe::print({ { "error", utf8(reason) } });
            return 1;
        }
        // A picture that can't be loaded is an answer, not a failure of the verb: null is printed
        // and the code is 0. Only the non-regular file above ends with 1.
        Probe::print(nullptr);
        return 0;
    }
    // The thumbnail stays null in the output when the item has none, so the key is present either
    // way.
    Json thumbnail = nullptr;
    if (!item->thumbnail.isNull())
        thumbnail
            = { { "width", item->thumbnail.width() }, { "height", item->thumbnail.height() } };
    Probe::print({ { "format", utf8(item->format) }, { "width", item->pixelSize.width() },
        { "height", item->pixelSize.height() }, { "bytes", item->byteSize },
        { "thumbnail", thumbnail } });
    return 0;
}

int convert(const QStringList &args, const QStringList &words)
{
    const auto folder = Probe::option(args, QStringLiteral("out-dir"));
    // Options are parsed before any file is touched, so a bad word stops the verb with the usage
    // text and writes nothing.
    const auto options = batchOptions(args);
    if (words.isEmpty() || !folder || !options)
        return usage();
    const auto &service = ImageProcessingService::shared();
    const QUrl file = QUrl::fromLocalFile(words.first());
    // The load serves only to learn the original format. If it fails, the verb goes on with the
    // suffix in capitals, "photo.jpeg" giving "JPEG", and leaves it to processBatchItem to report
    // what is wrong with the file.
    const auto loaded = service.loadBatchItem(file);
    ImageBatchItem item;
    item.fileURL = file;
    item.originalName = QFileInfo(words.first()).fileName();
    item.originalFormat = loaded ? loaded->format : QFileInfo(words.first()).suffix().toUpper();
    // The item has a target format of its own besides the one in the options, so it is set to the
    // same value to keep the two in agreement.
    item.targetFormat = options->targetFormat;
    // Stands for the place of the item in a batch, since this verb converts a single file per
    // call; it is 0 when not given.
    const int index = int(number(args, "index").value_or(0));
    const auto outcome
        = service.processBatchItem(item, *options, QUrl::fromLocalFile(*folder), index);
    // A failed conversion is printed as JSON and ends with 1. The error is read without a test, on
    // the rule that an outcome that is not ok carries one.
    if (!outcome.ok()) {
        Probe::print(errorJson(*outcome.error));
        return 1;
    }
    Probe::print(
        { { "output", utf8(outcome.outputURL.toLocalFile()) }, { "bytes", outcome.outputSize } });
    return 0;
}

int targetSize(const QStringList &args, const QStringList &words)
{
    const auto options = batchOptions(args);
    bool okW = false;
    bool okH = false;
    const qreal w = words.value(0).toDouble(&okW);
    const qreal h = words.value(1).toDouble(&okH);
    if (!options || !okW || !okH)
        return usage();
    // Pure arithmetic on the numbers given; no image is opened. The size is a QSizeF, so the
    // printed width and height may have fractions.
    const QSizeF size = ImageProcessingService::targetPixelSize(w, h, *options);
    Probe::print({ { "width", size.width() }, { "height", size.height() } });
    return 0;
}

int render(const QStringList &args, const QStringList &words)
{
    const auto out = Probe::option(args, QStringLiteral("out"));
    if (words.isEmpty() || !out)
        return usage();
    QList<AnnotationElement> annotations;
    if (const auto file = Probe::option(args, QStringLiteral("annotations"))) {
        QFile in(*file);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + *file);
        // With exceptions turned off, text that isn't JSON comes back as a discarded value instead
        // of throwing. listFromJson receives that value too, and an absent list leads to the one
        // message for both bad JSON and a wrong shape.
        const auto parsed = nlohmann::json::parse(in.readAll().toStdString(), nullptr, false);
        const auto list = AnnotationJson::listFromJson(parsed);
        if (!list)
            return fail(QStringLiteral("annotations must be a list of elements"));
        annotations = *list;
    }
    // Left absent, it tells the renderer that no crop was asked for, which differs from an empty
    // rectangle. Four numbers are required, so "10,20,300,200" is a rectangle 300 wide and 200
    // high at (10, 20).
    std::optional<QRectF> crop;
    if (const auto cropText = Probe::option(args, QStringLiteral("crop"))) {
        const auto values = numbers(cropText, 4);
        if (!values)
            return usage();
        crop = QRectF(values->at(0), values->at(1), values->at(2), values->at(3));
    }
    // Decoding comes after the annotations and the crop have been checked, so a bad option is
    // reported even when the image can't be read. An unreadable image prints null with code 0.
    QImage image = ImageDecoder::decode(words.first());
    if (image.isNull()) {
        Probe::print(nullptr);
        return 0;
    }
    // Must precede the render, which receives the image with this ratio on it. The default of 1
    // replaces whatever ratio the decoded image had.
    image.setDevicePixelRatio(number(args, "pixel-ratio").value_or(1));
    const QImage result = ImageProcessingService::shared().renderEditedImage(image, crop,
        number(args, "rotate").value_or(0), flag(args, "--flip-h"), flag(args, "--flip-v"),
        annotations);
    if (result.isNull()) {
        Probe::print(nullptr);
        return 0;
    }
    if (!writePng(result, *out))
        return fail(QStringLiteral("cannot write ") + *out);
    // QImage gives its width and height in device pixels, so these numbers are not divided by the
    // pixel ratio.
    Probe::print({ { "width", result.width() }, { "height", result.height() } });
    return 0;
}

int filter(const QStringList &args, const QStringList &words)
{
    const auto out = Probe::option(args, QStringLiteral("out"));
    // A missing kind is parsed as an empty word and so takes the same path as an unknown one. The
    // parse accepts any word of EditorToolType, not just the two in the usage text; what to do
    // with another tool is up to makeFilteredImage.
    const auto kind = EnumText::value<EditorToolType>(
        Probe::option(args, QStringLiteral("kind")).value_or(QString()));
    const auto amount = number(args, "amount");
    if (words.isEmpty() || !out || !kind || !amount)
        return usage();
    const QImage image = ImageDecoder::decode(words.first());
    const QImage result = ImageProcessingService::shared().makeFilteredImage(image, *amount, *kind);
    // The decoded image is not tested on its own; this check on the filter's result decides
    // between null and a written file.
    if (result.isNull()) {
        Probe::print(nullptr);
        return 0;
    }
    if (!writePng(result, *out))
        return fail(QStringLiteral("cannot write ") + *out);
    Probe::print({ { "width", result.width() }, { "height", result.height() } });
    return 0;
}

int stitch(const QStringList &args, const QStringList &words)
{
    const auto out = Probe::option(args, QStringLiteral("out"));
    if (words.isEmpty() || !out)
        return usage();
    // Options not given keep the defaults of StitchOptions. Unknown words for direction, fit or
    // preset and a malformed custom size stop the verb before any image is decoded.
    StitchOptions o;
    if (const auto text = Probe::option(args, QStringLiteral("direction"))) {
        const auto value = EnumText::value<StitchLayoutDirection>(*text);
        if (!value)
            return usage();
        o.direction = *value;
    }
    if (const auto text = Probe::option(args, QStringLiteral("fit"))) {
        const auto value = EnumText::value<StitchFitMode>(*text);
        if (!value)
            return usage();
        o.fitMode = *value;
    }
    if (const auto text = Probe::option(args, QStringLiteral("preset"))) {
        const auto value = EnumText::value<SmartCollagePreset>(*text);
        if (!value)
            return usage();
        o.smartPreset = *value;
    }
    if (const auto custom = Probe::option(args, QStringLiteral("custom"))) {
        const auto values = numbers(custom, 2);
        if (!values)
            return usage();
        // Fractions are cut here and in the column count below: "1080.9,720" gives 1080 by 720.
        o.customWidth = int(values->at(0));
        o.customHeight = int(values->at(1));
    }
    o.gridColumns = int(number(args, "columns").value_or(o.gridColumns));
    o.spacing = number(args, "spacing").value_or(o.spacing);
    o.padding = number(args, "padding").value_or(o.padding);
    o.cornerRadius = number(args, "radius").value_or(o.cornerRadius);
    // This flag and the shadow flag are assigned whether given or not, so the defaults in
    // StitchOptions have no effect on them, unlike the values around them.
    o.isTransparentBackground = flag(args, "--transparent");
    o.backgroundColorHex
        = Probe::option(args, QStringLiteral("background")).value_or(o.backgroundColorHex);
    o.isShadowEnabled = flag(args, "--shadow");

    QList<StitchImageItem> items;
    for (const QString &path : words) {
        // The id is not set here, yet the rectangles are looked up by it later, so each new
        // StitchImageItem has to come with an id of its own. A picture that fails to decode stays
        // in the list, which keeps the positions equal to those of the file names.
        StitchImageItem item;
        item.fileURL = QUrl::fromLocalFile(path);
        item.image = ImageDecoder::decode(path);
        item.originalDimensions = QSizeF(item.image.size());
        item.originalName = QFileInfo(path).fileName();
        items.append(item);
    }
    const auto result = ImageProcessingService::shared().stitch(items, o);
    if (!result) {
        Probe::print(nullptr);
        return 0;
    }
    if (!writePng(result->image, *out))
        return fail(QStringLiteral("cannot write ") + *out);
    Json rects = Json::array();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The layout keys its rectangles by item id, so walking the items restores the order of
        // the command line. An item without a rectangle is left out, and the printed index shows
        // which one: with three files and none for the second, the indices are 0 and 2.
        const auto found = result->layoutInfo.itemRects.constFind(items.at(i).id);
        if (found == result->layoutInfo.itemRects.constEnd())
            continue;
        rects.push_back({ { "index", i }, { "x", found->x() }, { "y", found->y() },
            { "width", found->width() }, { "height", found->height() } });
    }
    Probe::print({ { "width", result->image.width() }, { "height", result->image.height() },
        { "rects", rects } });
    return 0;
}

int collage(const QStringList &args)
{
    // Any count of ratios is accepted, one for each picture to lay out, so "1.5,1,0.75" describes
    // three without needing image files.
    const auto ratios = numbers(Probe::option(args, QStringLiteral("ratios")));
    const auto rect = numbers(Probe::option(args, QStringLiteral("rect")), 4);
    if (!ratios || !rect)
        return usage();
    // The spacing is 0 when absent. The cells are printed in the order the layout returns them,
    // each as x, y, width, height.
    const QList<QRectF> cells = ImageProcessingService::shared().smartCollageLayout(*ratios,
        QRectF(rect->at(0), rect->at(1), rect->at(2), rect->at(3)),
        number(args, "spacing").value_or(0));
    Json list = Json::array();
    for (const QRectF &cell : cells)
        list.push_back(rectJson(cell));
    Probe::print({ { "cells", list } });
    return 0;
}

int geometry(const QStringList &args)
{
    const auto elementText = Probe::option(args, QStringLiteral("element"));
    const auto image = numbers(Probe::option(args, QStringLiteral("image")), 2);
    const auto displayed = numbers(Probe::option(args, QStringLiteral("displayed")), 2);
    if (!elementText || !image || !displayed)
        return usage();
    // Broken JSON becomes a discarded value instead of an exception, and fromJson is handed it
    // like any other, so both faults end in the same message.
    const auto element = AnnotationJson::fromJson(
        nlohmann::json::parse(elementText->toStdString(), nullptr, false));
    if (!element)
        return fail(QStringLiteral("--element is not an annotation"));
    const QSizeF imageSize(image->at(0), image->at(1));
    const QSizeF displayedSize(displayed->at(0), displayed->at(1));
    const qreal tolerance = number(args, "tolerance").value_or(0);
    // All six keys are set up front, and the ordered JSON type keeps their order when a value is
    // replaced below. A question that was not asked thus shows as null, not as a missing key.
    Json result { { "boundingRect", rectJson(element->boundingRect()) },
        { "displayRect", rectJson(element->displayRect(displayedSize, imageSize)) },
        { "hit", nullptr }, { "handle", nullptr }, { "resized", nullptr }, { "moved", nullptr } };
    // A point that can't be read counts as not given, leaving hit and handle null.
    if (const auto point = numbers(Probe::option(args, QStringLiteral("point")), 2)) {
        const QPointF at(point->at(0), point->at(1));
        result["hit"] = element->hitTest(at, displayedSize, imageSize, tolerance);
        const auto handle = element->handle(at, displayedSize, imageSize, tolerance);
        // A null handle beside a filled-in hit means the point was tested but lies on no handle.
        result["handle"] = handle ? Json(utf8(EnumText::text(*handle))) : Json(nullptr);
    }
    if (const auto handleText = Probe::option(args, QStringLiteral("resize"))) {
        const auto handle = EnumText::value<AnnotationHandle>(*handleText);
        // Resizing needs both the handle and the place it is dragged to; one without the other, or
        // a malformed one, gives the usage text instead of a null result.
        const auto to = numbers(Probe::option(args, QStringLiteral("to")), 2);
        if (!handle || !to)
            return usage();
        result["resized"]
            = AnnotationJson::toJson(element->resized(*handle, { to->at(0), to->at(1) }));
    }
    // The offset applies to the element as given, not to the resized one above. When both are
    // asked for, the output holds two separate results from the same start.
    if (const auto offset = numbers(Probe::option(args, QStringLiteral("offset")), 2))
        result["moved"] = AnnotationJson::toJson(element->offsetBy(offset->at(0), offset->at(1)));
    Probe::print(result);
    return 0;
}

// The first word picks the verb and the rest are its arguments. The code returned by the chosen
// function is passed on unchanged, and no verb or an unknown one ends in usage().
int imagetools(const QStringList &allArgs)
{
    if (allArgs.isEmpty())
        return usage();
    const QString verb = allArgs.first();
    const QStringList args = allArgs.mid(1);
    if (verb == QLatin1String("run"))
        return ImageToolsStudioVerbs::run(args);
    if (verb == QLatin1String("batch-studio"))
        return ImageToolsStudioVerbs::batchStudio(args);
    if (verb == QLatin1String("batch-field"))
        return ImageToolsStudioVerbs::batchField(args);
    if (verb == QLatin1String("controls"))
        return AnnotationCanvasVerbs::controls(args);
    if (verb == QLatin1String("canvas-picture"))
        return AnnotationCanvasVerbs::canvasPicture(args);
    if (verb == QLatin1String("crop-drag"))
        return ImageEditorVerbs::cropDrag(args);
    if (verb == QLatin1String("editor-script"))
        return ImageEditorVerbs::editorScript(args);
    if (verb == QLatin1String("stitch-list"))
        return ImageStitchVerbs::stitchList(args);
    if (verb == QLatin1String("stitch-canvas"))
        return ImageStitchVerbs::stitchCanvas(args);
    if (verb == QLatin1String("stitch-export"))
        return ImageStitchVerbs::stitchExport(args);
    // Only the verbs below have their plain words picked out here. Those above get their arguments
    // untouched, because they have valueless options that kFlags does not list: in "batch-studio
    // --drop a.png", positional() would take a.png for the value of --drop and lose it.
    const QStringList words = positional(args);
    if (verb == QLatin1String("load"))
        return load(words);
    if (verb == QLatin1String("convert"))
        return convert(args, words);
    if (verb == QLatin1String("target-size"))
        return targetSize(args, words);
    if (verb == QLatin1String("render"))
        return render(args, words);
    if (verb == QLatin1String("filter"))
        return filter(args, words);
    if (verb == QLatin1String("stitch"))
        return stitch(args, words);
    // These last two take everything from options, so they are not given the plain words, and
    // stray ones are ignored.
    if (verb == QLatin1String("collage"))
        return collage(args);
    if (verb == QLatin1String("geometry"))
        return geometry(args);
    return usage();
}

// Ties the name typed by the user to the usage text and the dispatcher. It stands at the end
// because it needs both to be declared before it.
const ProbeVerb kImageTools { "imagetools", kUsage, imagetools };

} // namespace ImageToolsVerbs
