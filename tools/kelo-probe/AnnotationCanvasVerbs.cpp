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

#include <QFile>
#include <QPainter>
#include <QSaveFile>

namespace {

using Json = nlohmann::ordered_json;
using Probe::utf8;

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

int fail(const QString &message)
{
    Probe::print({ { "error", utf8(message) } });
    return 1;
}

Json chips(const QList<PopoverChip> &list)
{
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

std::optional<AnnotationElement> elementFrom(const QString &text)
{
    return AnnotationJson::fromJson(nlohmann::json::parse(text.toStdString(), nullptr, false));
}

} // namespace

namespace AnnotationCanvasVerbs {

int controls(const QStringList &args)
{
    const auto text = Probe::option(args, QStringLiteral("element"));
    const auto image = sizeOption(args, "image");
    const auto displayed = sizeOption(args, "displayed");
    if (!text || !image || !displayed)
        return fail(QStringLiteral("usage: imagetools controls --element JSON --image W,H --displayed W,H"));
    const auto element = elementFrom(*text);
    if (!element)
        return fail(QStringLiteral("--element is not an annotation"));
    const qreal scale = std::min(displayed->width() / std::max(image->width(), 1.0),
        displayed->height() / std::max(image->height(), 1.0));
    const QPointF centre = AnnotationCanvasController::toolbarPosition(*element, *displayed, *image);
    Json items = Json::array();
    for (const AnnotationToolbarItem &item : AnnotationToolbarModel::items(*element, scale))
        items.push_back({ { "kind", utf8(rawValue(item.kind)) }, { "text", utf8(item.text) },
            { "help", utf8(item.help) },
            { "click", item.click.op == CanvasAction::Op::none ? Json(nullptr)
                                                               : Json(utf8(item.click.describe())) } });
    Json result { { "toolbar", { { "center", { centre.x(), centre.y() } }, { "items", items } } },
        { "border", nullptr }, { "font", nullptr }, { "censor", nullptr }, { "background", nullptr } };
    if (isShapeTool(element->tool)) {
        const BorderSettingsModel m = BorderSettingsModel::build(*element);
        result["border"] = { { "borderValue", utf8(m.borderValue) }, { "fillValue", utf8(m.fillValue) },
            { "borderSwatches", swatches(m.borderSwatches) }, { "widths", chips(m.widthChips) },
            { "lineStyles", chips(m.lineStyleChips) },
            { "corners", m.showsCorners ? chips(m.cornerChips) : Json(nullptr) },
            { "fillSwatches", swatches(m.fillSwatches) }, { "opacities", chips(m.opacityChips) } };
    }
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
    if (words.isEmpty() || !displayed || !out)
        return fail(QStringLiteral("usage: imagetools canvas-picture IMAGE --displayed W,H --out PNG"));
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
        const auto list = AnnotationJson::listFromJson(
            nlohmann::json::parse(in.readAll().toStdString(), nullptr, false));
        if (!list)
            return fail(QStringLiteral("annotations must be a list of elements"));
        picture.annotations = *list;
    }
    if (const auto index = Probe::option(args, QStringLiteral("select"))) {
        const int at = index->toInt();
        if (at < 0 || at >= picture.annotations.size())
            return fail(QStringLiteral("--select is not an index of the annotations"));
        picture.selected = picture.annotations.at(at);
    }
    if (const auto preview = Probe::option(args, QStringLiteral("preview"))) {
        picture.preview = elementFrom(*preview);
        if (!picture.preview)
            return fail(QStringLiteral("--preview is not an annotation"));
    }
    if (!args.contains(QStringLiteral("--no-filter-copies"))) {
        // The copies as the view model builds them.
        const ImageProcessingService &service = ImageProcessingService::shared();
        picture.mosaicBaseImage = service.makeFilterBaseImages(image, EditorToolType::mosaic, 16);
        picture.blurBaseImage = service.makeFilterBaseImages(image, EditorToolType::blur, 16);
    }
    const QSize size(int(std::ceil(displayed->width())), int(std::ceil(displayed->height())));
    QImage result(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter p(&result);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(), *displayed), image);
        AnnotationScreenPainter::paint(p, picture);
    }
    QSaveFile file(*out);
    if (!file.open(QIODevice::WriteOnly) || !result.save(&file, "PNG") || !file.commit())
        return fail(QStringLiteral("cannot write ") + *out);
    Probe::print({ { "width", result.width() }, { "height", result.height() } });
    return 0;
}

} // namespace AnnotationCanvasVerbs
