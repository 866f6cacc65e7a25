// The text viewer with big texts, against QPlainTextEdit::setPlainText of the same text in the same
// process. Targets: for a 20 MiB log (about 200,000 lines) the main-thread time of setText plus the
// first paint at most 1/20 of the baseline and under 100 ms; for a 14 MB one-line JSON under 100 ms
// with wrap on and off, peak memory at most 64 MB above the string itself; once indexed, a jump to
// the bottom, one wheel step and a wrap toggle each paint within 16 ms; the index at most 16 bytes
// a line.
// Run: build/bench/SublimeTextViewerBench
#include "PeakMemory.h"
#include "ScratchHome.h"

#include "core/text/TextLineIndex.h"
#include "core/ui/SublimeInnerTextView.h"
#include "core/ui/SublimeLineNumberGutterView.h"
#include "core/ui/SublimeScrollView.h"
#include "core/ui/SublimeTextViewer.h"
#include "platform/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QUuid>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

QString makeLog()
{
    QString text;
    text.reserve(21 * 1024 * 1024 / 2 * 2);
    for (int i = 0; text.size() < 10 * 1024 * 1024; ++i) // 10 Mi UTF-16 units = 20 MiB
        text += QStringLiteral("2026-12-17 12:%1:%2.%3 INFO  [worker-%4] request "
                               "/api/v1/items?page=%5 done in %6 ms status=200\n")
                    .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 1000, 3, 10, QLatin1Char('0'))
                    .arg(i % 8)
                    .arg(i)
                    .arg(i * 7 % 900);
    return text;
}

QString makeJson()
{
    QString text;
    text.reserve(14 * 1000 * 1000 / 2 + 64);
    text += u'[';
    for (int i = 0; text.size() < 7 * 1000 * 1000; ++i) // 7 M units = 14 MB
        text += QStringLiteral(
            "{\"id\":%1,\"name\":\"项目 %1\",\"tags\":[\"a\",\"b\"],\"ok\":true},")
                    .arg(i);
    text += u']';
    return text;
}

const QString &logText()
{
    static const QString text = makeLog();
    return text;
}

const QString &jsonText()
{
    static const QString text = makeJson();
    return text;
}

struct Viewer
{
    std::unique_ptr<SublimeTextViewer> viewer = std::make_unique<SublimeTextViewer>();
    Viewer(bool wrap)
    {
        viewer->resize(1100, 800);
        viewer->setShowLineNumbers(true);
        viewer->setSoftWrap(wrap);
        viewer->show();
        QCoreApplication::processEvents();
    }
    void waitIndexed() const
    {
        EventWait::until([this] { return viewer->isIndexed(); }, 600000);
    }
    void paint() const
    {
        viewer->textView()->repaint();
        viewer->gutterView()->repaint();
    }
};

// The main-thread time of setText plus the first paint.
void setTextAndPaint(benchmark::State &state, const QString &text, bool wrap)
{
    for (auto _ : state) {
        Viewer viewer(wrap);
        const qint64 before = PeakMemory::startPeak();
        if (before < 0)
            qFatal("cannot reset the peak resident size through /proc/self/clear_refs");
        QElapsedTimer timer;
        timer.start();
        viewer.viewer->setText(text);
        viewer.paint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        viewer.waitIndexed();
        state.counters["peakAboveStartMB"] = double(PeakMemory::peakAboveKb(before)) / 1024.0;
        const auto &index = viewer.viewer->textView()->index();
        state.counters["indexBytesPerLine"]
            = double(index.segmentStarts.capacity() * 8 + index.segmentCells.capacity() * 4
                  + (wrap ? index.segmentCount() * 4 : 0))
            / double(index.segmentCount());
    }
}

// Calibration of the peak measurement: a copy of the JSON text (7 M UTF-16 units, 14 MB) made and
// dropped shows as about 13.4 MB.
void BM_PeakCalibration(benchmark::State &state)
{
    const QString &text = jsonText();
    for (auto _ : state) {
        const qint64 before = PeakMemory::startPeak();
        if (before < 0)
            qFatal("cannot reset the peak resident size through /proc/self/clear_refs");
        {
            QString copy(text.constData(), text.size());
            benchmark::DoNotOptimize(copy.data());
        }
        state.counters["peakAboveStartMB"] = double(PeakMemory::peakAboveKb(before)) / 1024.0;
    }
}

void BM_Log_PlainTextEdit(benchmark::State &state)
{
    const QString &text = logText();
    for (auto _ : state) {
        QPlainTextEdit edit;
        edit.resize(1100, 800);
        edit.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        edit.setPlainText(text);
        edit.viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_Log_Viewer(benchmark::State &state)
{
    setTextAndPaint(state, logText(), state.range(0) != 0);
}
void BM_Json_Viewer(benchmark::State &state)
{
    setTextAndPaint(state, jsonText(), state.range(0) != 0);
}

// Once indexed: a jump to the bottom, one wheel step, a wrap toggle, each with its paint.
void BM_Log_IndexedActions(benchmark::State &state)
{
    Viewer viewer(false);
    viewer.viewer->setText(logText());
    viewer.waitIndexed();
    viewer.paint();
    const int action = int(state.range(0));
    state.SetLabel(action == 0 ? "jump to bottom + paint"
            : action == 1      ? "one wheel step + paint"
                               : "wrap toggle + paint");
    bool wrap = false;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (action == 0) {
            viewer.viewer->setScrollToBottomTrigger(QUuid::createUuid());
        } else if (action == 1) {
            SublimeScrollView *scroll = viewer.viewer->scrollView();
            QWheelEvent wheel(QPointF(100, 100), scroll->viewport()->mapToGlobal(QPointF(100, 100)),
                QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        } else {
            wrap = !wrap;
            viewer.viewer->setSoftWrap(wrap);
        }
        viewer.paint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (action == 0)
            viewer.viewer->setScrollToTopTrigger(QUuid::createUuid());
    }
}

} // namespace

BENCHMARK(BM_PeakCalibration)->Iterations(1);
BENCHMARK(BM_Log_PlainTextEdit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Log_Viewer)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Json_Viewer)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Log_IndexedActions)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(
        argc, argv, [] { mallopt(M_MMAP_THRESHOLD, 256 * 1024); });
}
