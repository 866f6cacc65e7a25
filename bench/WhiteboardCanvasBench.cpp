// The whiteboard canvas over a busy board: 500 cards (three lines of Markdown and two pictures
// each), 400 connectors of every style and 20 sections, in a 1440 × 900 view.
// Targets: one drag step of a ten-card selection (the offset and the resync it triggers) under
// 1/10 of building the scene from the document; a frame at zoom 0.2 (everything in sight) within
// 3× the same frame with the cards drawn as bare rounded rectangles. Zoomed out, a card draws a
// picture it keeps of itself; measured on their own: the frames of a running zoom (a near
// scale's picture drawn scaled), the frame with every card painted afresh (its strip from the
// tiles it keeps) and the frame where every card makes its picture and tiles anew (a zoom at rest
// at a new scale).
// Run: build/bench/WhiteboardCanvasBench
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasView.h"

#include "core/Fonts.h"
#include "core/images/ImageLoader.h"

#include "platform/EventWait.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCards = 500;
constexpr int kConnectors = 400;
constexpr int kSections = 20;
const QSize kFrame(1440, 900);

struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<WhiteboardStorageService> storage;
    std::unique_ptr<WhiteboardViewModel> vm;
};

Fixture *g_fixture = nullptr;

void writePicture(const QString &path, const QColor &color)
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(color);
    QPainter(&image).fillRect(100, 100, 300, 200, Qt::white);
    image.save(path);
}

void seed(Fixture &f)
{
    f.storage = std::make_unique<WhiteboardStorageService>(f.folder.path());
    const auto entry = f.storage->createProject(QStringLiteral("画布基准"), QString());
    WhiteboardDocument board = *f.storage->loadProject(entry->id);
    board.cards.clear();
    const QString assets = f.storage->assetsURL(entry->folderName).value();
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("PIC-%1.png").arg(i);
        writePicture(assets + QLatin1Char('/') + name, i == 0 ? Qt::darkCyan : Qt::darkMagenta);
        board.resources.append(
            { name, name, name, QStringLiteral("image/png"), 1000, Date::now() });
    }
    for (int i = 0; i < kSections; ++i) {
        board.sections.append({ QStringLiteral("sec_%1").arg(i), QStringLiteral("分组 %1").arg(i),
            (i % 5) * 1400.0, (i / 5) * 1000.0, 1300, 900, QStringLiteral("#EEF2FF") });
    }
    for (int i = 0; i < kCards; ++i) {
        WhiteboardCard c;
        c.id = QStringLiteral("card_%1").arg(i);
        c.title = QStringLiteral("卡片 %1 的标题").arg(i);
        c.content
            = QStringLiteral("**要点 %1**：先验证最小闭环\n- 第二行 `代码`\n- 第三行说明").arg(i);
        const int section = i % kSections;
        c.x = (section % 5) * 1400.0 + 40 + (i / kSections % 5) * 250.0;
        c.y = (section / 5) * 1000.0 + 80 + (i / kSections / 5) * 170.0;
        c.width = 230;
        c.height = 150;
        c.colorHex = QStringLiteral("#FEF3C7");
        c.attachedResourceFileNames = { QStringLiteral("PIC-0.png"), QStringLiteral("PIC-1.png") };
        c.zIndex = i + 1;
        c.sectionId = QStringLiteral("sec_%1").arg(section);
        c.createdAt = Date::now();
        c.updatedAt = c.createdAt;
        board.cards.append(c);
    }
    const WhiteboardLineStyle styles[] = { WhiteboardLineStyle::curved,
        WhiteboardLineStyle::straight, WhiteboardLineStyle::orthogonal };
    for (int i = 0; i < kConnectors; ++i) {
        WhiteboardConnector c;
        c.id = QStringLiteral("conn_%1").arg(i);
        c.fromCardId = board.cards.at(i).id;
        c.fromAnchor = WhiteboardAnchor::right;
        c.toCardId = board.cards.at((i * 7 + 3) % kCards).id;
        c.toAnchor = WhiteboardAnchor::left;
        c.label = i % 3 == 0 ? QStringLiteral("关系 %1").arg(i) : QString();
        c.colorHex = QStringLiteral("#6366F1");
        c.style = styles[i % 3];
        c.arrow = WhiteboardArrowType::both;
        c.createdAt = Date::now();
        board.connectors.append(c);
    }
    f.storage->saveProject(board);
    f.vm = std::make_unique<WhiteboardViewModel>(*f.storage);
    f.vm->openProject(entry->id);
}

void waitForPictures()
{
    EventWait::until([] { return ImageLoader::shared().pendingCount() == 0; }, 120000);
    QCoreApplication::processEvents();
}

std::unique_ptr<WhiteboardCanvasView> canvasAtZoom(double zoom)
{
    WhiteboardViewModel &vm = *g_fixture->vm;
    vm.setZoom(zoom);
    vm.setPanOffset(QSizeF(0, 0));
    auto canvas = std::make_unique<WhiteboardCanvasView>(vm);
    canvas->resize(kFrame);
    canvas->show();
    waitForPictures();
    canvas->syncNow();
    return canvas;
}

void BM_BuildSceneFromDocument(benchmark::State &state)
{
    for (auto _ : state) {
        WhiteboardCanvasView canvas(*g_fixture->vm);
        benchmark::DoNotOptimize(canvas.cardItem(QStringLiteral("card_0")));
    }
}
BENCHMARK(BM_BuildSceneFromDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DragStepOfTenCards(benchmark::State &state)
{
    WhiteboardViewModel &vm = *g_fixture->vm;
    auto canvas = canvasAtZoom(1.0);
    QSet<QString> selection;
    for (int i = 0; i < 10; ++i)
        selection.insert(QStringLiteral("card_%1").arg(i * 37));
    vm.setSelectedCardIds(selection);
    canvas->syncNow();
    double step = 0;
    for (auto _ : state) {
        step += 1;
        vm.beginCardDrag(QStringLiteral("card_0"), QSizeF(step, step / 2));
        canvas->syncNow();
    }
    vm.resetCardDrag();
    canvas->syncNow();
}
BENCHMARK(BM_DragStepOfTenCards)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameAtZoomFifth(benchmark::State &state)
{
    auto canvas = canvasAtZoom(0.2);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_FrameAtZoomFifth)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of a running zoom about 0.2: each at a scale of its own.
void BM_FrameWhileZoomingAboutFifth(benchmark::State &state)
{
    auto canvas = canvasAtZoom(0.2);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        g_fixture->vm->setZoom(0.2 + (++step % 2) * 0.0005);
        canvas->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_FrameWhileZoomingAboutFifth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame at zoom 0.2 with every card painted afresh, as the first frame of a board.
void BM_FrameAtZoomFifthPaintedAfresh(benchmark::State &state)
{
    auto canvas = canvasAtZoom(0.2);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    WhiteboardCardItem::setKeepsPictures(false);
    for (auto _ : state) {
        canvas->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
    WhiteboardCardItem::setKeepsPictures(true);
}
BENCHMARK(BM_FrameAtZoomFifthPaintedAfresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame at zoom 0.2 where every card makes its picture and its strip tiles anew, as when a
// zoom comes to rest at a new scale.
void BM_FrameAtZoomFifthMakingEverything(benchmark::State &state)
{
    auto canvas = canvasAtZoom(0.2);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        WhiteboardCardItem::forgetPictures();
        canvas->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_FrameAtZoomFifthMakingEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with every card a bare rounded rectangle over the same sections and lines.
void BM_FrameAtZoomFifthBareCards(benchmark::State &state)
{
    auto canvas = canvasAtZoom(0.2);
    for (const WhiteboardCard &card : g_fixture->vm->currentDocument()->cards) {
        WhiteboardCardItem *item = canvas->cardItem(card.id);
        auto *bare = new QGraphicsPathItem;
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), item->displaySize()), 12, 12);
        bare->setPath(path);
        bare->setBrush(QColor(0xFE, 0xF3, 0xC7));
        bare->setPen(QPen(QColor(0, 0, 0, 20), 1));
        bare->setPos(item->pos());
        bare->setZValue(item->zValue());
        item->scene()->addItem(bare);
        item->hide();
    }
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas->viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_FrameAtZoomFifthBareCards)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Fonts::install();
    Fixture fixture;
    seed(fixture);
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture = nullptr;
    return 0;
}
