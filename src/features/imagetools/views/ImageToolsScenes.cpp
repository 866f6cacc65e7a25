/*
 * Loads sample photos into the image tools' view model and describes every picture as a
 * ScreenshotScene: steps to run, the widget to picture and a clean-up. For the page's scenes,
 * setUp() fills the model and picks the tab, present() then opens a popover or the crop frame on
 * the live editor studio, and subject() chooses between popover and window. That order matters,
 * because present() searches the window for a studio widget that exists only while its tab is
 * shown. The scenes share one view model, so leave() has to undo what setUp() put there before the
 * next scene starts.
 */
#include "features/imagetools/views/ImageToolsScenes.h"

#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/AnnotationCanvasScenes.h"
#include "features/imagetools/views/ImageBatchScenes.h"
#include "features/imagetools/views/ImageEditorPopovers.h"
#include "features/imagetools/views/ImageEditorStudioView.h"
#include "features/imagetools/views/ImageEditorToolbar.h"
#include "features/imagetools/views/ImageStitchScenes.h"

#include "state/KeloState.h"

namespace ImageToolsScenes {

namespace {

// Both points are in the image's own pixels as the callers below give them; the stroke width of 5
// is common to all four sample annotations, and everything else is set by the caller.
AnnotationElement annotation(EditorToolType tool, QPointF start, QPointF end, QColor color)
{
    AnnotationElement element;
    element.tool = tool;
    element.startPoint = start;
    element.endPoint = end;
    element.strokeColor = color;
    element.strokeWidth = 5;
    return element;
}

// An arrow, a framed area with a light fill, a step badge and a text callout (selected last).
void annotate(ImageToolsViewModel &vm)
{
    const QColor red(0xD3, 0x2F, 0x2F);
    vm.addAnnotation(annotation(EditorToolType::arrow, QPointF(180, 620), QPointF(520, 380), red));
    AnnotationElement frame
        = annotation(EditorToolType::rectangle, QPointF(640, 120), QPointF(1040, 420), red);
    frame.borderCornerRadius = 12;
    frame.fillOpacity = 0.15;
    frame.fillColor = red;
    vm.addAnnotation(frame);
    // Start and end are the same point: the badge is given by a position alone, with no extent.
    AnnotationElement badge
        = annotation(EditorToolType::stepBadge, QPointF(600, 90), QPointF(600, 90), red);
    badge.stepNumber = 1;
    vm.addAnnotation(badge);
    AnnotationElement text
        = annotation(EditorToolType::text, QPointF(120, 660), QPointF(520, 720), QColor(Qt::white));
    text.text = QStringLiteral("日落时分的海面");
    text.fontSize = 36;
    vm.addAnnotation(text);
}

// Matches by prefix, so "editor", "editor-empty" and any further "editor-..." name select the
// editor tab without being listed here.
bool isEditorScene(const QString &name)
{
    return name.startsWith(QLatin1String("editor"));
}

} // namespace

// These strings are keys: setUp(), present() and subject() compare against them literally, so
// renaming one here alone leaves its scene without its special steps. Their order is also the
// order of the page's scenes in scenes().
QStringList names()
{
    return QStringList { QStringLiteral("batch"), QStringLiteral("editor-empty"),
        QStringLiteral("editor"), QStringLiteral("editor-crop"),
        QStringLiteral("editor-border-popover"), QStringLiteral("editor-font-popover") }
    + ImageStitchScenes::names() + ImageBatchScenes::names();
}

void setUp(KeloState &state, const QString &name)
{
    // Names the stitch scenes own are prepared entirely there; the early return keeps the sample
    // queue and the tab choice below from overwriting that state.
    if (ImageStitchScenes::owns(name)) {
        ImageStitchScenes::setUp(state, name);
        return;
    }
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    QList<ImageBatchItem> queue;
    QList<StitchImageItem> stitch;
    // The first three photos.
    for (const ImageStitchScenes::SamplePhoto &photo :
        ImageStitchScenes::samplePhotos().mid(0, 3)) {
        const QImage &image = photo.image;
        ImageBatchItem item;
        item.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/") + photo.name);
        item.originalName = photo.name;
        // Takes the text after the last dot, so "a.b.jpg" gives "JPG"; a name without a dot would
        // give the whole name in capitals.
        item.originalFormat = item.originalName.section(QLatin1Char('.'), -1).toUpper();
        item.originalDimensions = image.size();
        // An invented but plausible file size, a third of a byte per pixel: 3000 x 2000 gives
        // 2,000,000. Widening the first factor makes the whole product 64-bit.
        item.originalByteSize = qint64(image.width()) * image.height() / 3;
        item.thumbnail = image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        queue.append(item);
        // The first two photos go into the stitch list as well. The editor takes its image from
        // that list's first item further down, so at least one sample photo must exist.
        if (stitch.size() < 2) {
            StitchImageItem stitched;
            stitched.fileURL = item.fileURL;
            stitched.image = image;
            stitched.originalDimensions = item.originalDimensions;
            stitched.originalName = item.originalName;
            stitch.append(stitched);
        }
    }
    vm.setBatchItems(queue);
    vm.setStitchItems(stitch);
    // The batch scenes get an editor image too, though their tab does not show it; "editor-empty"
    // is the one name here that goes without.
    if (name != QLatin1String("editor-empty")) {
        vm.setCurrentEditorImage(stitch.first().image);
        vm.setCurrentImageURL(stitch.first().fileURL);
    }
    if (name == QLatin1String("editor") || name.endsWith(QLatin1String("popover")))
        annotate(vm);
    // Index 1 is the framed rectangle, the second element annotate() adds, so this has to run
    // after it and changes if the order there does. The font popover's scene keeps the text
    // callout selected instead, as it was added last.
    if (name == QLatin1String("editor-border-popover"))
        vm.selectAnnotation(vm.annotations().at(1).id);
    if (isEditorScene(name))
        vm.setSelectedTab(ImageToolTab::editor);
    else if (name == QLatin1String("stitch"))
        vm.setSelectedTab(ImageToolTab::stitch);
    else
        vm.setSelectedTab(ImageToolTab::batch);
    ImageBatchScenes::setUp(vm, name);
}

namespace {

// Opens what the scene shows over the page (the crop frame, a popover) once its page is up.
void present(QWidget *window, const QString &name)
{
    // Null on the batch and stitch tabs, where there is nothing to open.
    auto *studio = window->findChild<ImageEditorStudioView *>();
    if (!studio)
        return;
    EditorStudioState &state = studio->state();
    if (name == QLatin1String("editor-crop")) {
        state.viewModel().setCropRatio(CropAspectRatio::ratio16x9);
        state.toggleCropMode();
        state.setUnitCropRect(state.unitCropRect()); // the frame in place at once
    } else if (name == QLatin1String("editor-border-popover")) {
        state.setShowingToolbarBorderPopover(true);
    } else if (name == QLatin1String("editor-font-popover")) {
        state.setShowingToolbarFontPopover(true);
    }
}

// What the scene pictures: a popover when it shows one, else the window.
QWidget *subject(QWidget *window, const QString &name)
{
    // A popover that is not open falls back to the window, so the scene still yields a picture.
    auto *studio = window->findChild<ImageEditorStudioView *>();
    if (studio && name == QLatin1String("editor-border-popover")
        && studio->toolbar()->borderPopover())
        return studio->toolbar()->borderPopover();
    if (studio && name == QLatin1String("editor-font-popover") && studio->toolbar()->fontPopover())
        return studio->toolbar()->fontPopover();
    return window;
}

} // namespace

// Runs after each page scene whatever its tab, so it clears the queue, the stitch list and the
// editor together instead of asking which of them the scene used.
void leave(KeloState &state)
{
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    vm.resetEditorState();
    vm.setCropRatio(CropAspectRatio::free);
    vm.setBatchItems({});
    ImageStitchScenes::leave(state);
    vm.setCurrentEditorImage(QImage());
    vm.setCurrentImageURL(std::nullopt);
    vm.setSelectedTab(ImageToolTab::batch);
    ImageBatchScenes::leave(vm);
}

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    QList<ScreenshotScene> scenes;
    // Each tab with three images queued and two in the stitch list.
    for (const QString &name : names()) {
        // The steps run later than this loop, so each lambda holds its own copy of the name. The
        // stage is held by reference and must outlive the returned list.
        scenes.append({ QStringLiteral("imagetools-") + name,
            { stage.showSection(NavSection::imageTools),
                [&stage, name] { setUp(stage.state(), name); },
                [&stage, name] { present(stage.window(), name); } },
            [&stage, name] { return subject(stage.window(), name); },
            [&stage] { leave(stage.state()); } });
    }
    // The editor's annotation canvas on a sample photo: every kind, the toolbar, the popovers
    // and the text editors.
    for (const QString &name : AnnotationCanvasScenes::names()) {
        // The canvas scenes bring their own subject and need neither the page nor the stage, hence
        // a single step.
        scenes.append({ QStringLiteral("imagetools-canvas-") + name,
            { [name] { AnnotationCanvasScenes::setUp(name); } },
            [] { return AnnotationCanvasScenes::subject(); },
            [] { AnnotationCanvasScenes::leave(); } });
    }
    return scenes;
}

} // namespace ImageToolsScenes
