// Opening the whiteboard's card detail: a card with 20 attached 4000 × 3000 JPEG photos against
// a card without attachments, in a 1440 × 900 page. Target: within 2× (the thumbnails decode off
// the main thread and fill in afterwards; the decoded pictures are dropped before every opening
// so no run profits from the previous one).
// Run: build/bench/WhiteboardModalBench
#include "ScratchHome.h"

#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCardDetailModalView.h"

#include "core/Fonts.h"
#include "core/images/ImageLoader.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int kPhotos = 20;
const QSize kPhoto(4000, 3000);
const QSize kPage(1440, 900);

// The members are destroyed from last to first, so the page goes before the view model, the view
// model before the storage it refers to, and the temporary folder last. Keep this order when
// adding members. The modal is a plain pointer because it is created with the page as its parent.
struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<WhiteboardStorageService> storage;
    std::unique_ptr<WhiteboardViewModel> vm;
    std::unique_ptr<QWidget> page;
    WhiteboardCardDetailModalView *modal = nullptr;
    QString plainCard;
    QString photoCard;
};

Fixture *g_fixture = nullptr;

void seed(Fixture &f)
{
    f.storage = std::make_unique<WhiteboardStorageService>(f.folder.path());
    const auto entry = f.storage->createProject(QStringLiteral("详情基准"), QString());
    WhiteboardDocument board = *f.storage->loadProject(entry->id);
    const QString assets = f.storage->assetsURL(entry->folderName).value();
    WhiteboardCard plain;
    plain.id = QStringLiteral("card_plain");
    plain.title = QStringLiteral("没有图片的卡片");
    plain.content = QStringLiteral("## 要点\n\n- 一\n- 二\n- 三");
    plain.width = 260;
    plain.height = 180;
    plain.colorHex = QStringLiteral("#FFFFFF");
    // Copying the plain card gives both cards the same text, size and colour, so beyond id and
    // title they differ only in the attachments being measured.
    WhiteboardCard photos = plain;
    photos.id = QStringLiteral("card_photos");
    photos.title = QStringLiteral("二十张照片");
    for (int i = 0; i < kPhotos; ++i) {
        QImage image(kPhoto, QImage::Format_RGB32);
        // Hues step by 17 degrees, from 0 for the first photo to 323 for the twentieth, so no two
        // photos share a background.
        image.fill(QColor::fromHsv(i * 17 % 360, 120, 220));
        // The temporary painter ends with this statement, so it has let go of the image before the
        // save below. The last rectangle spans x 1350 to 2950, still inside the 4000 pixel width.
        QPainter(&image).fillRect(400 + i * 50, 300, 1600, 1200, Qt::white);
        const QString name = QStringLiteral("PHOTO-%1.jpg").arg(i);
        image.save(assets + QLatin1Char('/') + name, "JPEG", 85);
        photos.attachedResourceFileNames << name;
    }
    board.cards = { plain, photos };
    // The view model gets only the project id, so the board has to be stored before openProject
    // can find these two cards.
    f.storage->saveProject(board);
    f.vm = std::make_unique<WhiteboardViewModel>(*f.storage);
    f.vm->openProject(entry->id);
    f.page = std::make_unique<QWidget>();
    f.page->resize(kPage);
    f.modal = new WhiteboardCardDetailModalView(*f.vm, f.page.get());
    f.modal->setGeometry(f.page->rect());
    f.page->show();
    f.plainCard = plain.id;
    f.photoCard = photos.id;
}

// Opening and closing the card's detail, the pictures of earlier runs forgotten.
void openAndClose(benchmark::State &state, const QString &cardId)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing happens in every iteration, with the clock stopped so that its cost stays out
        // of the result.
        ImageLoader::shared().clear();
        state.ResumeTiming();
        f.vm->openCardDetail(cardId);
        f.modal->finishAnimation();
        // One pass over the events that are ready, with no wait for the image loader to run dry:
        // the time covers opening the detail, not decoding every photo.
        QCoreApplication::processEvents();
        // The clock is still running here, so closing counts towards the time of both benchmarks
        // alike.
        f.vm->closeCardDetail();
        f.modal->finishAnimation();
    }
}

void BM_OpenCardWithoutAttachments(benchmark::State &state)
{
    openAndClose(state, g_fixture->plainCard);
}
BENCHMARK(BM_OpenCardWithoutAttachments)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCardWithTwentyPhotos(benchmark::State &state)
{
    openAndClose(state, g_fixture->photoCard);
}
BENCHMARK(BM_OpenCardWithTwentyPhotos)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Empty at first, because a QWidget can't be made before the application object exists; the
    // first callback fills it.
    std::optional<Fixture> fixture; // its page goes before the application
    return runBenchmarksInScratchHome<QApplication>(
        argc, argv,
        [&] {
            Fonts::install();
            seed(fixture.emplace());
            g_fixture = &*fixture;
        },
        [&] {
            // The pointer refers into the optional, so it is cleared before the reset destroys
            // what it points to.
            g_fixture = nullptr;
            fixture.reset();
        });
}
