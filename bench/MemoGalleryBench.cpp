// The memo image gallery over 2,000 attachment images: listing the folder (off the main thread
// in the app), filtering by format and search (on every keystroke), placing the visible cards,
// and scrolling the grid widget through the whole list. Run: build/bench/MemoGalleryBench
#include "features/memos/MemoGalleryLayout.h"
#include "features/memos/MemoGallerySelection.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoGalleryGridView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kImageCount = 2000;

QString g_directory;
QList<KeloMemo> g_memos;

void seed(const QString &directory)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(directory + QStringLiteral("/img_0000.png"));
    QFile source(directory + QStringLiteral("/img_0000.png"));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    KeloMemo memo;
    for (int i = 0; i < kImageCount; ++i) {
        const QString name = QStringLiteral("img_%1.%2")
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(i % 5 == 0 ? QStringLiteral("jpg") : QStringLiteral("png"));
        QFile file(directory + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        memo.images.append(name);
        if (memo.images.size() == 10) {
            memo.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            memo.content = QStringLiteral("第 %1 组截图与照片").arg(i / 10);
            g_memos.append(memo);
            memo.images.clear();
        }
    }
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
    const auto grid = MemoGalleryLayout::grid(1000, 140, 200, kImageCount);
    qreal top = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MemoGalleryLayout::visibleRange(grid, top, top + 700));
        top = top > grid.contentHeight ? 0 : top + 97;
    }
}
BENCHMARK(BM_VisibleRange)->Unit(benchmark::kNanosecond);

// One scroll step of the grid widget: cards leave, others come in and are given their image.
void BM_ScrollGrid(benchmark::State &state)
{
    MemoGallerySelection selection;
    MemoGalleryGridView grid(selection);
    grid.resize(1000, 700);
    grid.setItems(MemosViewModel::buildImageItems(g_memos, g_directory));
    grid.show();
    QScrollBar *bar = grid.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 120);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ScrollGrid)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ScrollGridLayoutOnly(benchmark::State &state)
{
    MemoGallerySelection selection;
    MemoGalleryGridView grid(selection);
    grid.resize(1000, 700);
    grid.setItems(MemosViewModel::buildImageItems(g_memos, g_directory));
    grid.show();
    QScrollBar *bar = grid.verticalScrollBar();
    for (auto _ : state)
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 120);
}
BENCHMARK(BM_ScrollGridLayoutOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // A scratch home, so the user's own data is never touched.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelo-bench-home-XXXXXX"));
    setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    setenv("XDG_CONFIG_HOME",
        QFile::encodeName(home.path() + QStringLiteral("/.config")).constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    g_directory = home.path() + QStringLiteral("/attachments");
    QDir().mkpath(g_directory);
    seed(g_directory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
