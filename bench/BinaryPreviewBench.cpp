// The binary preview's hex table over a 16 KiB page (1024 rows). Targets: scrolling from top to
// bottom, every frame paints within 2x of drawing the same visible rows as one drawText a row
// (measured in the same run, frame by frame: the counter worstFrameRatio); switching to another
// 16 KiB page reaches its first paint within 16 ms of its bytes arriving (worstFirstPaintMs: from
// the model applying the read to the table painted, with the inspector and the rest of the preview
// refreshed on the way).
// Run: build/bench/BinaryPreviewBench
#include "ScratchHome.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"
#include "features/binary/views/BinaryHexTable.h"
#include "features/binary/views/BinaryPreviewView.h"

#include "core/Fonts.h"
#include "core/Theme.h"

#include "platform/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPage = 16384;
constexpr int kAttempts = 5;
const QSize kViewSize(1100, 800);

QByteArray content(int pages)
{
    QByteArray bytes(pages * kPage, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + i / 7) & 0xFF);
    return bytes;
}

BinaryPreviewModel::Reader memoryReader(QByteArray bytes)
{
    return [bytes](const QString &, qint64 offset, qint64 length) {
        ChunkReadResult result;
        result.totalSize = bytes.size();
        result.data = bytes.mid(offset, length);
        return result;
    };
}

void waitForReads(const BinaryPreviewModel &model)
{
    QCoreApplication::processEvents();
    EventWait::until([&model] { return !model.isReading(); }, 600000);
    QCoreApplication::processEvents();
}

// The baseline: the same rows of the same page, each as one drawText of its whole line.
class RowText final : public QWidget
{
public:
    explicit RowText(const QByteArray &page)
    {
        for (int row = 0; row * 16 < page.size(); ++row) {
            const QByteArray bytes = page.mid(row * 16, 16);
            m_lines.append(BinaryReaderService::hexOffset(row * 16) + QStringLiteral(":  ")
                + BinaryReaderService::hexByteStrings(bytes).join(u' ') + QStringLiteral("  ")
                + QString::fromLatin1(BinaryReaderService::printableBytes(bytes)));
        }
    }
    int scroll = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::panelBackground());
        painter.setFont(Fonts::monospaced(11, QFont::Medium));
        painter.setPen(Theme::textPrimary());
        const int first = std::max(0, (scroll - 4) / 22);
        for (int row = first; row < m_lines.size(); ++row) {
            const int top = 4 + row * 22 - scroll;
            if (top >= height())
                break;
            painter.drawText(QRect(12, top, width() - 12, 22), Qt::AlignVCenter, m_lines[row]);
        }
    }

private:
    QStringList m_lines;
};

void BM_ScrollHexTable(benchmark::State &state)
{
    auto *model
        = new BinaryPreviewModel(BinaryFile { QStringLiteral("x"), QStringLiteral("x"), QString() },
            memoryReader(content(1)));
    model->pageSizeChanged(PageSizeOption::kb16);
    waitForReads(*model);
    BinaryHexTable table(*model);
    model->setParent(&table);
    table.resize(kViewSize);
    table.show();
    RowText baseline(model->pageData());
    baseline.resize(table.viewport()->size());
    baseline.show();
    QCoreApplication::processEvents();
    QScrollBar *bar = table.verticalScrollBar();
    const int step = BinaryHexTable::kRowHeight * 3;

    for (auto _ : state) {
        double worstRatio = 0;
        double tableTotal = 0;
        double baselineTotal = 0;
        int frames = 0;
        for (int value = 0; value <= bar->maximum(); value += step) {
            // Each frame's fastest of a few paints, for both: the machine's other work adds
            // noise, not the painting.
            double base = 1e18;
            double painted = 1e18;
            baseline.scroll = value;
            bar->setValue(value);
            for (int attempt = 0; attempt < kAttempts; ++attempt) {
                QElapsedTimer timer;
                timer.start();
                baseline.repaint();
                base = std::min(base, double(timer.nsecsElapsed()));
                timer.restart();
                table.viewport()->repaint();
                painted = std::min(painted, double(timer.nsecsElapsed()));
            }
            worstRatio = std::max(worstRatio, painted / base);
            tableTotal += painted;
            baselineTotal += base;
            ++frames;
        }
        state.SetIterationTime(tableTotal / 1e9);
        state.counters["frames"] = frames;
        state.counters["worstFrameRatio"] = worstRatio;
        state.counters["totalRatio"] = tableTotal / baselineTotal;
        state.counters["meanFrameMs"] = tableTotal / frames / 1e6;
        bar->setValue(0);
    }
}

void BM_SwitchPageFirstPaint(benchmark::State &state)
{
    auto *model
        = new BinaryPreviewModel(BinaryFile { QStringLiteral("x"), QStringLiteral("x"), QString() },
            memoryReader(content(8)));
    BinaryPreviewView view(model, nullptr);
    view.resize(1200, 800);
    view.show();
    waitForReads(*model);
    model->pageSizeChanged(PageSizeOption::kb16);
    waitForReads(*model);
    // The opening's fade ends first.
    EventWait::until([&view] { return !view.graphicsEffect(); }, 600000);
    QElapsedTimer sinceArrival;
    bool arrived = false;
    std::vector<double> firstPaints;
    QObject::connect(model, &BinaryPreviewModel::changed, &view, [&] {
        if (!arrived && !model->isLoading()) {
            arrived = true;
            sinceArrival.start();
        }
    });
    for (auto _ : state) {
        if (model->canGoForward())
            model->goToNextPage();
        else
            model->goToFirstPage();
        arrived = false;
        waitForReads(*model);
        if (!arrived)
            state.SkipWithError("the page never arrived");
        // The preview's coalesced refresh puts the table back in place of the loading view.
        EventWait::until([&view] { return view.shownContent() == view.hexTable(); }, 600000);
        view.repaint();
        if (view.hexTable()->paintedRowCount() == 0)
            state.SkipWithError("the table painted no row");
        state.SetIterationTime(double(sinceArrival.nsecsElapsed()) / 1e9);
        firstPaints.push_back(double(sinceArrival.nsecsElapsed()) / 1e6);
    }
    std::sort(firstPaints.begin(), firstPaints.end());
    if (!firstPaints.empty()) {
        state.counters["medianFirstPaintMs"] = firstPaints[firstPaints.size() / 2];
        state.counters["worstFirstPaintMs"] = firstPaints.back();
    }
}

} // namespace

BENCHMARK(BM_ScrollHexTable)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchPageFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
