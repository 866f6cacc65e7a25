// The memo image gallery over 2,000 attachment images: listing the folder (off the main thread
// in the app), filtering by format and search (on every keystroke), placing the visible cards,
// and the whole memos page opening its gallery of 2,000 photos and scrolling through it with
// thumbnails decoding as they come into view.
// Run: build/bench/MemoGalleryBench  (the page measurements report their figures as counters:
// open_ms, first_thumbnails_ms, frame_max_ms, frame_p95_ms, frames_over_33ms, thumbnails_shown,
// back_600_cached: thumbnails shown at once after scrolling back 600 images)
#include "ScratchHome.h"

#include "app/FeatureList.h"
#include "core/Fonts.h"
#include "core/GalleryLayout.h"
#include "state/KeloState.h"

#include "features/memos/MemoImageListing.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoGalleryGridView.h"
#include "features/memos/views/MemoImageGalleryCard.h"
#include "features/memos/views/MemoImageGalleryView.h"
#include "features/memos/views/MemosMainView.h"
#include "platform/EventWait.h"
#include "platform/Uuid.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kImageCount = 2000;
constexpr int kDistinctPhotos = 40;

QString g_directory;
QList<KeloMemo> g_memos;

// A photo-like JPEG of 1600 x 1200: gradients, shapes and grain, about as costly to decode as a
// camera picture of that size.
QByteArray photo(int seed)
{
    QRandomGenerator random(quint32(seed + 1));
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1200);
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 160, 120));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 120; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(40, 200),
            random.bounded(60, 255), random.bounded(60, 220)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(1600), random.bounded(1200)),
            random.bounded(10, 300), random.bounded(10, 300));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(17)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255),
                std::clamp(qGreen(p) + grain, 0, 255), std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// 2,000 files in 200 memos of ten: kDistinctPhotos real JPEGs, the rest hard links to them
// (each path is decoded on its own, as distinct files would be, without filling the disk).
void seed(const QString &directory)
{
    QStringList sources;
    for (int i = 0; i < kDistinctPhotos; ++i) {
        const QString path = directory + QStringLiteral("/source_%1.jpg").arg(i);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(photo(i));
        sources.append(path);
    }
    KeloMemo memo;
    for (int i = 0; i < kImageCount; ++i) {
        const QString name = QStringLiteral("img_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        const QString path = directory + QLatin1Char('/') + name;
        if (::link(QFile::encodeName(sources.at(i % kDistinctPhotos)).constData(),
                QFile::encodeName(path).constData())
            != 0)
            QFile::copy(sources.at(i % kDistinctPhotos), path);
        memo.images.append(name);
        if (memo.images.size() == 10) {
            memo.id = Uuid::upperCase();
            memo.content = QStringLiteral("第 %1 组截图与照片").arg(i / 10);
            memo.createdAt = Date::now();
            memo.updatedAt = memo.createdAt;
            g_memos.append(memo);
            memo.images.clear();
        }
    }
    for (const QString &source : sources)
        QFile::remove(source);
}

void BM_ListAttachments(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MemosViewModel::buildImageItems(g_memos, g_directory).size());
}
BENCHMARK(BM_ListAttachments)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterBySearch(benchmark::State &state)
{
    const QList<MemoImageItem> items = MemosViewModel::buildImageItems(g_memos, g_directory);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MemosViewModel::filterImageItems(items, QStringLiteral("JPG"), QStringLiteral("第 1"))
                .size());
}
BENCHMARK(BM_FilterBySearch)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_VisibleRange(benchmark::State &state)
{
    const auto grid = GalleryLayout::grid(1000, 140, 200, kImageCount);
    qreal top = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GalleryLayout::visibleRange(grid, top, top + 700));
        top = top > grid.contentHeight ? 0 : top + 97;
    }
}
BENCHMARK(BM_VisibleRange)->Unit(benchmark::kNanosecond);

// One scroll step of the grid widget alone: cards leave, others come in and are given their
// image (decodes start; their results are applied in later steps).
void BM_ScrollGridStep(benchmark::State &state)
{
    GallerySelection selection;
    MemoGalleryGridView grid(selection);
    grid.resize(1000, 700);
    grid.setItems(MemosViewModel::buildImageItems(g_memos, g_directory));
    grid.show();
    QScrollBar *bar = grid.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 120);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ScrollGridStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

bool allVisibleHaveThumbnails(MemoGalleryGridView *grid)
{
    const QRect viewport = grid->viewport()->rect();
    for (MemoImageGalleryCard *card : grid->builtCards()) {
        if (card->geometry().intersects(viewport) && !card->hasThumbnail())
            return false;
    }
    return true;
}

int visibleThumbnails(MemoGalleryGridView *grid)
{
    const QRect viewport = grid->viewport()->rect();
    int count = 0;
    for (MemoImageGalleryCard *card : grid->builtCards())
        count += card->geometry().intersects(viewport) && card->hasThumbnail();
    return count;
}

// The memos page in its window switches to the gallery of 2,000 photos, then scrolls through
// all of it at 60 frames a second, 120 points a frame, as a fast flick would. Each frame is
// timed from the timer's tick to the end of its painting; a frame that takes longer than two
// frame periods is a visible stall.
void BM_GalleryPageOpenAndScroll(benchmark::State &state)
{
    for (auto _ : state) {
        KeloState keloState(FeatureList::models());
        keloState.viewModel<MemosViewModel>().loadMemos();
        QWidget window;
        window.resize(1200, 800);
        auto *page = new MemosMainView(keloState, &window);
        page->setGeometry(window.rect());
        window.show();
        EventWait::until([page] { return page->images().isReady(); }, 20000);

        QElapsedTimer open;
        open.start();
        const double openCpuStart = threadCpuMs();
        keloState.viewModel<MemosViewModel>().setMemoSubViewMode(MemoSubViewMode::gallery);
        EventWait::until([page] { return page->gallery() && page->gallery()->isVisible(); });
        page->gallery()->grid()->viewport()->repaint();
        const double openMs = open.nsecsElapsed() / 1e6;
        const double openCpuMs = threadCpuMs() - openCpuStart;
        MemoGalleryGridView *grid = page->gallery()->grid();
        EventWait::until([grid] { return allVisibleHaveThumbnails(grid); }, 20000);
        const double thumbnailsMs = open.nsecsElapsed() / 1e6;

        QList<double> frames;
        QList<double> layouts;
        QList<double> cpu;
        QScrollBar *bar = grid->verticalScrollBar();
        QEventLoop loop;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(16);
        QElapsedTimer frame;
        QElapsedTimer sinceTick;
        QList<double> gaps;
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
            if (sinceTick.isValid())
                gaps.append(sinceTick.nsecsElapsed() / 1e6);
            sinceTick.start();
            frame.start();
            if (bar->value() >= bar->maximum()) {
                loop.quit();
                return;
            }
            const double cpuStart = threadCpuMs();
            bar->setValue(bar->value() + 120);
            const double layoutEnd = frame.nsecsElapsed() / 1e6;
            // The frame: the pending paint and whatever else waits (thumbnails that arrived).
            QCoreApplication::sendPostedEvents();
            frames.append(frame.nsecsElapsed() / 1e6);
            layouts.append(layoutEnd);
            cpu.append(threadCpuMs() - cpuStart);
        });
        ticker.start();
        loop.exec();
        ticker.stop();
        // Resting at the end: the thumbnails of the last screen arrive.
        QElapsedTimer rest;
        rest.start();
        EventWait::until([grid] { return allVisibleHaveThumbnails(grid); }, 20000);
        const double restMs = rest.nsecsElapsed() / 1e6;
        const int shownAtEnd = visibleThumbnails(grid);
        // Back up 600 images: thumbnails still cached show at once, the others decode again.
        grid->scrollToItem(int(page->gallery()->shownItems().size()) - 600);
        const int shownAtOnce = visibleThumbnails(grid);

        std::sort(frames.begin(), frames.end());
        std::sort(layouts.begin(), layouts.end());
        std::sort(cpu.begin(), cpu.end());
        std::sort(gaps.begin(), gaps.end());
        state.counters["tick_gap_max_ms"] = gaps.isEmpty() ? 0 : gaps.last();
        state.counters["layout_p95_ms"]
            = layouts.isEmpty() ? 0 : layouts.at(qsizetype(layouts.size() * 0.95));
        state.counters["cpu_p95_ms"] = cpu.isEmpty() ? 0 : cpu.at(qsizetype(cpu.size() * 0.95));
        state.counters["cpu_max_ms"] = cpu.isEmpty() ? 0 : cpu.last();
        state.counters["open_ms"] = openMs;
        state.counters["open_cpu_ms"] = openCpuMs;
        state.counters["first_thumbnails_ms"] = thumbnailsMs;
        state.counters["frames"] = double(frames.size());
        state.counters["frame_max_ms"] = frames.isEmpty() ? 0 : frames.last();
        state.counters["frame_p95_ms"]
            = frames.isEmpty() ? 0 : frames.at(qsizetype(frames.size() * 0.95));
        state.counters["frames_over_33ms"] = double(
            std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 33; }));
        state.counters["end_thumbnails_ms"] = restMs;
        state.counters["thumbnails_shown"] = shownAtEnd;
        state.counters["back_600_cached"] = shownAtOnce;
    }
}
BENCHMARK(BM_GalleryPageOpenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, [] {
        Fonts::install();
        g_directory = MemoRepository::shared().attachmentsDirectory();
        QDir().mkpath(g_directory);
        seed(g_directory);
        for (const KeloMemo &memo : std::as_const(g_memos))
            MemoRepository::shared().insertMemo(memo);
    });
}
