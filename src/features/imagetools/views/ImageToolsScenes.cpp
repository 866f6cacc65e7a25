#include "features/imagetools/views/ImageToolsScenes.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchScenes.h"

#include "state/KeloState.h"

#include <QLinearGradient>
#include <QPainter>

namespace ImageToolsScenes {

namespace {

// A sample photo: a gradient with a sun.
QImage samplePicture(int width, int height, QColor from, QColor to)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.35), height * 0.18, height * 0.18);
    return image;
}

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
};

} // namespace

QStringList names()
{
    return QStringList { QStringLiteral("batch"), QStringLiteral("editor"),
               QStringLiteral("stitch") }
        + ImageBatchScenes::names();
}

void setUp(KeloState &state, const QString &name)
{
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    QList<ImageBatchItem> queue;
    QList<StitchImageItem> stitch;
    for (const Sample &sample : kSamples) {
        const QImage image = samplePicture(sample.width, sample.height, sample.from, sample.to);
        ImageBatchItem item;
        item.fileURL
            = QUrl::fromLocalFile(QStringLiteral("/tmp/") + QString::fromUtf8(sample.name));
        item.originalName = QString::fromUtf8(sample.name);
        item.originalFormat = item.originalName.section(QLatin1Char('.'), -1).toUpper();
        item.originalDimensions = QSizeF(sample.width, sample.height);
        item.originalByteSize = qint64(sample.width) * sample.height / 3;
        item.thumbnail = image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        queue.append(item);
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
    vm.setCurrentEditorImage(stitch.first().image);
    vm.setCurrentImageURL(stitch.first().fileURL);
    if (name == QLatin1String("editor"))
        vm.setSelectedTab(ImageToolTab::editor);
    else if (name == QLatin1String("stitch"))
        vm.setSelectedTab(ImageToolTab::stitch);
    else
        vm.setSelectedTab(ImageToolTab::batch);
    ImageBatchScenes::setUp(vm, name);
}

void leave(KeloState &state)
{
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    vm.setBatchItems({});
    vm.setStitchItems({});
    vm.setCurrentEditorImage(QImage());
    vm.setCurrentImageURL(std::nullopt);
    vm.setSelectedTab(ImageToolTab::batch);
    ImageBatchScenes::leave(vm);
}

} // namespace ImageToolsScenes
