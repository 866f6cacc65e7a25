/*
 * Puts the stitching page into fixed, repeatable states made from painted sample pictures. setUp()
 * writes items, options, a finished preview, hover and selection into the view model, and for the
 * list-drag scene also drives the live studio view's state. leave() puts the stitch items, options
 * and marks back to empty or default values.
 */
#include "features/imagetools/views/ImageStitchScenes.h"

#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageStitchSettingsPanel.h"
#include "features/imagetools/views/ImageStitchStudioView.h"

#include "state/KeloState.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace ImageStitchScenes {

namespace {

struct Sample
{
    const char *name;
    int width;
    int height;
    QColor from;
    QColor to;
};

const Sample kSamples[] = {
    { "海边日落.jpg", 1200, 800, QColor(0xf7, 0x97, 0x1e), QColor(0xa8, 0x3c, 0x8f) },
    { "山间晨雾.png", 900, 1200, QColor(0x6a, 0xb0, 0xd8), QColor(0x2c, 0x5d, 0x7c) },
    { "城市夜景.heic", 1600, 900, QColor(0x1d, 0x2b, 0x53), QColor(0x7e, 0x25, 0x53) },
    { "春日花园.webp", 1000, 1000, QColor(0x9b, 0xd7, 0x7e), QColor(0x2e, 0x8b, 0x57) },
};

// The picture is painted in memory at the sample's full size, so no file is read whatever the
// extension in its name. For the 1200 by 800 sample the disc has a radius of 144 around (840,
// 280).
QImage samplePicture(const Sample &sample)
{
    QImage image(sample.width, sample.height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, sample.width, sample.height);
    gradient.setColorAt(0, sample.from);
    gradient.setColorAt(1, sample.to);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.setPen(Qt::NoPen);
    const qreal sun = sample.height * 0.18;
    painter.drawEllipse(QPointF(sample.width * 0.7, sample.height * 0.35), sun, sun);
    return image;
}

} // namespace

QList<SamplePhoto> samplePhotos()
{
    QList<SamplePhoto> photos;
    for (const Sample &sample : kSamples)
        photos.append({ QString::fromUtf8(sample.name), samplePicture(sample) });
    return photos;
}

namespace {

ImageStitchStudioView *studio()
{
    // The first studio view found under any top-level window is used. With none, the result is
    // null and setUp() leaves out the drag state.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *view = top->findChild<ImageStitchStudioView *>())
            return view;
    return nullptr;
}

} // namespace

QStringList names()
{
    // owns() answers from this list, while setUp() compares the names itself, so a new scene needs
    // an entry here and its own branch there. A name without a branch gets the photos with default
    // options.
    return { QStringLiteral("stitch-empty"), QStringLiteral("stitch"),
        QStringLiteral("stitch-collage"), QStringLiteral("stitch-list-drag") };
}

bool owns(const QString &name)
{
    return names().contains(name);
}

void setUp(KeloState &state, const QString &name)
{
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    QList<StitchImageItem> items;
    if (name != QLatin1String("stitch-empty")) {
        for (const SamplePhoto &photo : samplePhotos()) {
            StitchImageItem item;
            item.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/") + photo.name);
            item.image = photo.image;
            item.originalDimensions = photo.image.size();
            item.originalName = photo.name;
            items.append(item);
        }
    }
    StitchOptions options;
    if (name == QLatin1String("stitch")) {
        options.direction = StitchLayoutDirection::grid;
    } else if (name == QLatin1String("stitch-collage")) {
        options.direction = StitchLayoutDirection::smartCollage;
        options.smartPreset = SmartCollagePreset::custom;
        options.customWidth = 2400;
        options.customHeight = 1600;
    }
    vm.setStitchItems(items);
    vm.setStitchOptions(options);
    // The preview made at once, so the picture does not wait for the background rebuild.
    const auto result
        = items.isEmpty() ? std::nullopt : ImageProcessingService::shared().stitch(items, options);
    // Without items or a stitch result, a null image and an empty layout replace whatever an
    // earlier scene left.
    vm.setStitchedPreviewImage(result ? result->image : QImage());
    vm.setStitchLayoutInfo(result ? std::optional(result->layoutInfo) : std::nullopt);
    vm.setIsGeneratingStitchPreview(false);
    vm.setHoveredStitchItemId(std::nullopt);
    vm.setSelectedStitchItemId(std::nullopt);
    // This comes after the two resets above, which would otherwise wipe it. Positions 1 and 2
    // exist because this scene is filled with the four samples.
    if (name == QLatin1String("stitch")) {
        vm.setHoveredStitchItemId(items.at(1).id);
        vm.setSelectedStitchItemId(items.at(2).id);
    }
    vm.setSelectedTab(ImageToolTab::stitch);
    if (name == QLatin1String("stitch-list-drag")) {
        if (ImageStitchStudioView *view = studio()) {
            StitchStudioState &studio = view->studioState();
            // The calls follow the order of a real drag: the first row is picked up, enters the
            // third and moves to 30 points below its body top, in the lower half of the 38. No end
            // is reported here, so the drag look stays on screen.
            studio.listDragStart(items.at(0).id);
            studio.listDropEntered(2);
            studio.listDropUpdated(2, 30);
            view->settingsPanel()->scrollToList();
        }
    }
}

void leave(KeloState &state)
{
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    // The items must be emptied before the preview is regenerated, since the empty list is what
    // makes it clear at once.
    vm.setStitchItems({});
    vm.setStitchOptions(StitchOptions());
    vm.setHoveredStitchItemId(std::nullopt);
    vm.setSelectedStitchItemId(std::nullopt);
    vm.regenerateStitchPreview(); // with no items: the preview is cleared at once
}

} // namespace ImageStitchScenes
