// The stitching studio's verbs: its list's drags, arrows and removals, its canvas at an area
// size with settings and zoom presses, and its export bar, each through the studio's own rules
// (StitchStudioState) over the page's view model, as the window drives them.
#include "ImageStitchVerbs.h"

#include "ImageToolsWork.h"
#include "ProbeSession.h"

#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/StitchStudioState.h"

#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;
using Probe::utf8;

// Anything but a string gives a null QString. Qt treats that as equal to an empty one, so a lookup
// by it can match only an item with an empty name.
QString text(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

Json pair(qreal a, qreal b)
{
    return Json::array({ a, b });
}

Json stitchRectJson(const QRectF &r)
{
    return Json::array({ r.x(), r.y(), r.width(), r.height() });
}

// Cases refer to items by name while the studio works with ids. The first item of that name wins,
// so cases need distinct names to reach a particular one.
std::optional<QUuid> idNamed(const ImageToolsViewModel &vm, const QString &name)
{
    for (const StitchImageItem &item : vm.stitchItems())
        if (item.originalName == name)
            return item.id;
    return std::nullopt;
}

// The position in the list as it stands now, or -1 when the name is missing. It goes stale once
// the list is reordered, so look it up again for each action.
int indexNamed(const ImageToolsViewModel &vm, const QString &name)
{
    for (int i = 0; i < vm.stitchItems().size(); ++i)
        if (vm.stitchItems().at(i).originalName == name)
            return i;
    return -1;
}

// Wants exactly count numbers separated by commas, with spaces around them allowed. For count 2,
// "800,600" gives 800 and 600, while "800," fails on its empty second part. An empty text splits
// into one part and fails as well, which is how a missing option is caught by its caller.
std::optional<QList<qreal>> stitchNumbers(const QString &value, int count)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    QList<qreal> values;
    for (const QString &part : parts) {
        bool ok = false;
        values.append(part.trimmed().toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return values;
}

// Only these four spellings count; "TRUE" or "yes" gives nullopt, so the caller can report it
// instead of taking it for false.
std::optional<bool> boolean(const QString &value)
{
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Writes one setting as the settings panel does; an error text when FIELD=VALUE is not one.
QString applySetting(StitchStudioState &studio, const QString &assignment)
{
    // Splits at the first equals sign, so a value may contain more of them. With nothing before
    // the sign the field is empty and ends up as an unknown field.
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals < 0)
        return QStringLiteral("--set wants FIELD=VALUE: ") + assignment;
    const QString field = assignment.left(equals);
    const QString value = assignment.mid(equals + 1);
    using Slider = StitchStudioState::Slider;
    using Side = StitchStudioState::CustomSide;
    if (field == QLatin1String("direction")) {
        const auto direction = EnumText::value<StitchLayoutDirection>(value);
        if (!direction)
            return QStringLiteral("unknown direction: ") + value;
        studio.chooseDirection(*direction);
    } else if (field == QLatin1String("gridColumns")) {
        // toInt refuses "3.5" instead of cutting it to 3. The range is not looked at here; the
        // number goes to the studio as given.
        bool ok = false;
        const int columns = value.toInt(&ok);
        if (!ok)
            return QStringLiteral("gridColumns wants a number: ") + value;
        studio.chooseGridColumns(columns);
    } else if (field == QLatin1String("fitMode")) {
        const auto mode = EnumText::value<StitchFitMode>(value);
        if (!mode)
            return QStringLiteral("unknown fitMode: ") + value;
        studio.chooseFitMode(*mode);
    } else if (field == QLatin1String("smartPreset")) {
        const auto preset = EnumText::value<SmartCollagePreset>(value);
        if (!preset)
            return QStringLiteral("unknown smartPreset: ") + value;
        studio.choosePreset(*preset);
    } else if (field == QLatin1String("customWidth") || field == QLatin1String("customHeight")) {
        // The text is handed over as typed, not parsed here, so this branch reports no error of
        // its own. The commit is followed by the return key's handling, in that order.
        studio.commitCustomSide(
            field == QLatin1String("customWidth") ? Side::width : Side::height, value);
        studio.customSideReturn();
    } else if (field == QLatin1String("spacing") || field == QLatin1String("padding")
        || field == QLatin1String("cornerRadius")) {
        bool ok = false;
        const qreal number = value.toDouble(&ok);
        if (!ok)
            return field + QStringLiteral(" wants a number: ") + value;
        // Acts out a whole slider gesture: move to the value, then let go. The last alternative
        // stands for cornerRadius because the branch condition admits just these three fields; a
        // new slider field has to be added in both places.
        studio.slideTo(field == QLatin1String("spacing") ? Slider::spacing
                : field == QLatin1String("padding")      ? Slider::padding
                                                         : Slider::cornerRadius,
            number);
        studio.sliderReleased();
    } else if (field == QLatin1String("isShadowEnabled")
        || field == QLatin1String("isTransparentBackground")) {
        const auto on = boolean(value);
        if (!on)
            return field + QStringLiteral(" wants true or false: ") + value;
        if (field == QLatin1String("isShadowEnabled"))
            studio.setShadowEnabled(*on);
        else
            studio.setTransparentBackground(*on);
    } else if (field == QLatin1String("backgroundColorHex")) {
        studio.chooseBackground(value);
    } else {
        return QStringLiteral("unknown field: ") + field;
    }
    // An empty text means success; callers test isEmpty(), so each error text above must have
    // words in it.
    return QString();
}

// Picks the file arguments out of the command line. A word in flags stands alone, while any other
// word starting with "--" takes the next word as its value. With --save as a flag, "a.png --swap
// 1,2 --save b.png" gives a.png and b.png; if --save were not listed, b.png would be skipped as
// its value.
QList<QUrl> positionalFiles(const QStringList &args, const QStringList &flags)
{
    QList<QUrl> urls;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (flags.contains(args.at(i)))
            continue;
        if (args.at(i).startsWith(QLatin1String("--"))) {
            // Steps over the option's value, so that "1,2" is not taken for a file.
            ++i;
            continue;
        }
        urls.append(QUrl::fromLocalFile(QFileInfo(args.at(i)).absoluteFilePath()));
    }
    return urls;
}

// Makes a list item without a file. Size and colour follow from the index, so runs are repeatable
// and neighbours differ: index 0 is 40 by 30, 1 is 50 by 40, 2 is 60 by 30 and 3 is 40 by 40. The
// hue advances by 47 and wraps at 360, so index 8 gets 16.
StitchImageItem namedItem(const QString &name, int index)
{
    StitchImageItem item;
    item.image = QImage(40 + 10 * (index % 3), 30 + 10 * (index % 2), QImage::Format_ARGB32);
    item.image.fill(QColor::fromHsv((index * 47) % 360, 160, 220));
    item.originalDimensions = item.image.size();
    item.originalName = name;
    return item;
}

} // namespace

namespace ImageStitchVerbs {

// Plays each case's actions on a list of generated items and reports the final order, the answers
// to the drops, the number of preview requests and whether the drag state was cleared. An unusable
// action ends the run before anything is printed.
int stitchList(const QStringList &args)
{
    const auto path = Probe::option(args, QStringLiteral("cases"));
    if (!path)
        return Probe::fail(QStringLiteral("stitch-list --cases FILE"));
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return Probe::fail(QStringLiteral("cannot read ") + *path);
    const nlohmann::json cases
        = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!cases.is_array())
        return Probe::fail(QStringLiteral("the cases are not a JSON array"));
    Json results = Json::array();
    for (const nlohmann::json &c : cases) {
        // Each case gets its own session, view model and studio, so no order, drag or setting
        // passes from one to the next.
        ProbeSession session({ ImageToolsFeature::model() });
        ImageToolsViewModel &vm = session.viewModel<ImageToolsViewModel>();
        StitchStudioState studio(vm);
        QList<StitchImageItem> items;
        for (const nlohmann::json &name : c.value("items", nlohmann::json::array()))
            items.append(namedItem(text(name), int(items.size())));
        vm.setStitchItems(items);
        // The first preview is built and waited for before the counter below is connected, so
        // rebuilds covers the actions alone.
        vm.regenerateStitchPreview();
        ImageToolsWork::wait(vm);
        int rebuilds = 0;
        // Counts requests for a preview, not finished previews. The lambda holds rebuilds by
        // reference, and the view model is the connection's context object.
        QObject::connect(
            &vm, &ImageToolsViewModel::stitchPreviewRequested, &vm, [&] { ++rebuilds; });
        Json accepted = Json::array();
        for (const nlohmann::json &action : c.value("actions", nlohmann::json::array())) {
            if (action.contains("drag")) {
                // The dragged item is known by its id and the target by its position. The position
                // is looked up once, before the drag starts, and the same index serves the calls
                // below.
                const auto dragged = idNamed(vm, text(action["drag"]));
                const int over = indexNamed(vm, text(action.value("over", nlohmann::json())));
                if (!dragged || over < 0)
                    return Probe::fail(QStringLiteral("a drag names an item that is not listed"));
                studio.listDragStart(*dragged);
                studio.listDropEntered(over);
                // The pointer's height over the row; 0 when the case gives none.
                studio.listDropUpdated(over, action.value("y", 0.0));
                // A drag ends in a drop unless the case says "drop": false. Only drops add to
                // accepted, so its entries line up with the drops and not with the actions.
                if (action.value("drop", true)) {
                    accepted.push_back(studio.listPerformDrop(over));
                } else {
                    studio.listDropExited(over);
                }
                studio.listDragEnded(); // the drag's own end, wherever it was dropped
            } else if (action.contains("up")) {
                // Here up and down give a position in the list, whereas drag, remove and swap name
                // their items.
                studio.moveUp(action["up"].get<int>());
            } else if (action.contains("down")) {
                studio.moveDown(action["down"].get<int>());
            } else if (action.contains("remove")) {
                // A name that is not listed leaves the list as it is, while an unknown name in a
                // drag or swap ends the run.
                if (const auto id = idNamed(vm, text(action["remove"])))
                    vm.removeStitchItem(*id);
            } else if (action.contains("swap") && action["swap"].is_array()
                && action["swap"].size() == 2) {
                // A canvas drag from the centre of A to the centre of B on the finished preview.
                ImageToolsWork::wait(vm);
                const auto a = idNamed(vm, text(action["swap"][0]));
                const auto b = idNamed(vm, text(action["swap"][1]));
                // The layout is needed as well as both items, since the centres come from its item
                // rectangles.
                if (!a || !b || !vm.stitchLayoutInfo())
                    return Probe::fail(QStringLiteral("a swap names an item that is not listed"));
                // The area size is fixed, so a case gives the same pointer path each time. The
                // item rectangles are in canvas coordinates; mapped() turns them into the
                // coordinates the presses and moves below use.
                const StitchCanvasGeometry g = studio.canvasGeometry(QSizeF(1000, 800));
                const QPointF from = g.mapped(vm.stitchLayoutInfo()->itemRects.value(*a)).center();
                const QPointF to = g.mapped(vm.stitchLayoutInfo()->itemRects.value(*b)).center();
                studio.canvasPress(*a, from);
                // A first move of exactly dragDistance straight down comes before the jump to the
                // target, so the gesture passes through the drag threshold instead of arriving in
                // one leap.
                studio.canvasMove(g, from + QPointF(0, StitchStudioState::dragDistance));
                studio.canvasMove(g, to);
                // The release carries no position: where the swap lands was settled by the last
                // move.
                studio.canvasRelease();
            } else {
                return Probe::fail(
                    QStringLiteral("unknown action: ") + QString::fromStdString(action.dump()));
            }
        }
        Json order = Json::array();
        for (const StitchImageItem &item : vm.stitchItems())
            order.push_back(utf8(item.originalName));
        // The request count is copied here, ahead of the wait below, so anything requested during
        // that wait is not in it. dragCleared is true only if neither a dragged item nor a drop
        // target is left.
        results.push_back({ { "order", order }, { "accepted", accepted }, { "rebuilds", rebuilds },
            { "dragCleared", !studio.listDraggingItemId() && !studio.listDropTargetIndex() } });
        // Lets running preview work end before the session and its view model are destroyed at the
        // close of this pass.
        ImageToolsWork::wait(vm);
    }
    Probe::print(results);
    return 0;
}

// Reports how the canvas looks for one area size. Files, settings and zoom presses are applied in
// that order wherever they stand on the command line, unlike stitchExport, which follows the order
// given. Without files the list stays empty.
int stitchCanvas(const QStringList &args)
{
    // Empty on purpose: here each "--" word takes a value, so positionalFiles skips the word after
    // it.
    const QStringList flags;
    // A missing option becomes an empty text, which stitchNumbers refuses, so absent and malformed
    // areas share one message.
    const auto area
        = stitchNumbers(Probe::option(args, QStringLiteral("area")).value_or(QString()), 2);
    if (!area)
        return Probe::fail(QStringLiteral("stitch-canvas wants --area W,H"));
    ProbeSession session({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = session.viewModel<ImageToolsViewModel>();
    StitchStudioState studio(vm);
    const QList<QUrl> files = positionalFiles(args, flags);
    if (!files.isEmpty())
        vm.addStitchImages(files);
    ImageToolsWork::wait(vm);
    // Settings are applied one after another, with a single wait after the last; the layout read
    // below is the one for their combined result.
    for (const QString &assignment : Probe::options(args, QStringLiteral("set"))) {
        const QString error = applySetting(studio, assignment);
        if (!error.isEmpty())
            return Probe::fail(error);
    }
    ImageToolsWork::wait(vm);
    Json zoomTexts = Json::array();
    // Records the zoom text after each press, not just at the end: "in,in,reset" gives three
    // texts. Empty parts are dropped, so "in,,out" counts as two presses.
    for (const QString &list : Probe::options(args, QStringLiteral("zoom-presses"))) {
        for (const QString &press : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (press == QLatin1String("in"))
                studio.zoomIn();
            else if (press == QLatin1String("out"))
                studio.zoomOut();
            else if (press == QLatin1String("reset"))
                studio.resetZoom();
            else
                return Probe::fail(QStringLiteral("a zoom press is in, out or reset: ") + press);
            zoomTexts.push_back(utf8(StitchStudioState::zoomText(studio.previewZoomScale())));
        }
    }
    const QSizeF areaSize(area->at(0), area->at(1));
    // Taken after the settings and zoom presses so that it includes both. The screen rectangles
    // and the hit test share this geometry and so agree with each other.
    const StitchCanvasGeometry g = studio.canvasGeometry(areaSize);
    const QImage &preview = vm.stitchedPreviewImage();
    Json items = Json::array();
    if (vm.stitchLayoutInfo()) {
        for (const StitchImageItem &item : vm.stitchItems()) {
            const auto found = vm.stitchLayoutInfo()->itemRects.constFind(item.id);
            // An item can be in the list without a place in the layout; it is then left out
            // instead of being printed with an empty rectangle.
            if (found == vm.stitchLayoutInfo()->itemRects.constEnd())
                continue;
            // Each rectangle is given twice: rect in canvas coordinates as laid out, and screen as
            // mapped into the area.
            items.push_back(
                { { "name", utf8(item.originalName) }, { "rect", stitchRectJson(*found) },
                    { "screen", stitchRectJson(g.mapped(*found)) } });
        }
    }
    const StitchOptions &o = vm.stitchOptions();
    Json dropTarget = nullptr;
    if (const auto hit = Probe::option(args, QStringLiteral("hit"))) {
        const auto point = stitchNumbers(*hit, 2);
        bool ok = false;
        // Without --dragging the text is empty and toInt clears ok, so --hit alone is refused.
        // Positions count from 1: with three items 1 to 3 are valid, and 3 becomes index 2 below.
        // With an empty list no position passes.
        const int dragging
            = Probe::option(args, QStringLiteral("dragging")).value_or(QString()).toInt(&ok);
        if (!point || !ok || dragging < 1 || dragging > vm.stitchItems().size())
            return Probe::fail(QStringLiteral("--hit X,Y wants --dragging I (1-based)"));
        const auto found = studio.hitTest(
            g, QPointF(point->at(0), point->at(1)), vm.stitchItems().at(dragging - 1).id);
        // The hit test answers with an id, so the list is searched for the name to print. The
        // target stays null if nothing was hit.
        for (const StitchImageItem &item : vm.stitchItems())
            if (found && item.id == *found)
                dropTarget = utf8(item.originalName);
    }
    const QSizeF canvas = vm.stitchLayoutInfo() ? vm.stitchLayoutInfo()->canvasSize : QSizeF();
    const QSizeF collage = o.targetCanvasSize();
    // Fields without a meaningful value are printed as null, not as zeros: no preview, no layout,
    // an empty list, or a preset other than custom. The collage size is cut to whole numbers, so a
    // side of 1080.9 would print as 1080.
    Probe::print({ { "zoomTexts", zoomTexts },
        { "preview",
            preview.isNull() ? Json(nullptr)
                             : pair(preview.deviceIndependentSize().width(),
                                 preview.deviceIndependentSize().height()) },
        { "canvas", vm.stitchLayoutInfo() ? pair(canvas.width(), canvas.height()) : Json(nullptr) },
        { "fit", g.fit }, { "displayed", pair(g.displayed.width(), g.displayed.height()) },
        { "items", items },
        { "header",
            { { "count",
                  vm.stitchItems().isEmpty() ? Json(nullptr)
                                             : Json(utf8(studio.countBadgeText())) },
                { "size", preview.isNull() ? Json(nullptr) : Json(utf8(studio.previewSizeText())) },
                { "smartTag", studio.showsSmartTag() },
                { "generating", vm.isGeneratingStitchPreview() } } },
        { "collageSize",
            utf8(QStringLiteral("%1 × %2")
                     .arg(qint64(std::trunc(collage.width())))
                     .arg(qint64(std::trunc(collage.height())))) },
        { "customFields",
            o.smartPreset == SmartCollagePreset::custom ? Json::array(
                { utf8(QString::number(o.customWidth)), utf8(QString::number(o.customHeight)) })
                                                        : Json(nullptr) },
        { "dropTarget", dropTarget } });
    return 0;
}

// Loads the files, then carries out swaps, settings and exports in the order of the arguments, and
// reports the files found, the toasts, the selected tab and the editor's image. An argument that
// cannot be used stops the run where it stands; what came before it has already been carried out.
int stitchExport(const QStringList &args)
{
    // The words that take no value. An export word handled in the loop below has to be listed here
    // too, or positionalFiles would skip the file after it.
    const QStringList flags { QStringLiteral("--save"), QStringLiteral("--copy"),
        QStringLiteral("--send") };
    ProbeSession session({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = session.viewModel<ImageToolsViewModel>();
    StitchStudioState studio(vm);
    Json toasts = Json::array();
    // The callback already in place is kept and still called after the message is recorded, so the
    // list is an addition to it and not a replacement.
    const ToastCallback shown = vm.onShowToast;
    vm.onShowToast = [&toasts, shown](const QString &message, ToastKind kind) {
        toasts.push_back(utf8(message));
        if (shown)
            shown(message, kind);
    };
    vm.revealFile = [](const QString &) {};
    const QList<QUrl> files = positionalFiles(args, flags);
    if (files.isEmpty())
        return Probe::fail(QStringLiteral("stitch-export wants files"));
    vm.addStitchImages(files);
    ImageToolsWork::wait(vm);
    // Drops the toasts that came from loading, so the output holds those from the swaps, settings
    // and exports.
    toasts = Json::array();
    // In the order given: swaps and settings at once, then the exports without waiting for the
    // rebuild they started.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        // A look at the next word, empty at the end of the line. Only --swap and --set use it, and
        // they step past it themselves.
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (word == QLatin1String("--swap")) {
            // Positions count from 1 in the list as it stands at this point, so an earlier swap
            // affects what a later one refers to. With three items "1,3" exchanges the first and
            // last, while "0,2" and "1,4" are refused before the list is indexed.
            const auto pairOf = stitchNumbers(value, 2);
            const qsizetype count = vm.stitchItems().size();
            if (!pairOf || pairOf->at(0) < 1 || pairOf->at(1) < 1 || pairOf->at(0) > count
                || pairOf->at(1) > count)
                return Probe::fail(QStringLiteral("--swap I,J wants two listed positions"));
            vm.swapStitchItems(vm.stitchItems().at(int(pairOf->at(0)) - 1).id,
                vm.stitchItems().at(int(pairOf->at(1)) - 1).id);
            ++i;
        } else if (word == QLatin1String("--set")) {
            const QString error = applySetting(studio, value);
            if (!error.isEmpty())
                return Probe::fail(error);
            ++i;
        } else if (word == QLatin1String("--save")) {
            vm.saveStitchImage();
        } else if (word == QLatin1String("--copy")) {
            vm.copyStitchImage();
        } else if (word == QLatin1String("--send")) {
            vm.sendStitchToEditor();
        }
    }
    // One wait covers the exports started above; the folder, tab and editor image are read after
    // it because the exports may still change them until then.
    ImageToolsWork::wait(vm);
    // Lists by name whatever in the downloads folder matches the pattern, so matching files that
    // were there before the run are included.
    Json saved = Json::array();
    for (const QString &name :
        QDir(UserFolders::downloadsFolder())
            .entryList({ QStringLiteral("Kelo_拼图_*.png") }, QDir::Files, QDir::Name))
        saved.push_back(utf8(name));
    // Holds an image if --send put one in the editor, and is printed as null when empty. Its size
    // is in pixels, while stitchCanvas prints the preview's device-independent size.
    const QImage &editor = vm.currentEditorImage();
    Probe::print({ { "files", saved }, { "toasts", toasts },
        { "selectedTab", utf8(EnumText::text(vm.selectedTab())) },
        { "editorImage",
            editor.isNull() ? Json(nullptr) : pair(editor.width(), editor.height()) } });
    return 0;
}

} // namespace ImageStitchVerbs
