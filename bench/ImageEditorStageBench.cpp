// One frame of a crop drag on the editor's stage: the frame's new rectangle and the repaint of
// the stage (the image from its scaled copy, the canvas) and of the crop overlay where they
// changed, as the window paints them, for a 6000 × 4000 photo shown at 900 × 600, against
// drawing the stage's scaled copy once. Target: the frame within 2× the copy. Both report
// processor time; at the end the two are measured once more in turns and the ratio of the
// fastest of each is printed. (The photo is opaque, so the drag draws the dimming from its
// dimmed copy of the stage.)
//
// Then where a frame's time goes: its step (the new rectangle, the regions to update) apart from
// its repaint; a repaint of one pixel (what any repaint of the layers costs); the rectangles and
// pixels each layer repaints; and those rectangles copied bare from the scaled copy, without the
// window's painting around them. A frame's pixels are a fraction of a copy's, in a few hundred
// rectangles (the old and the new frame's edges, thirds and handles cut the region into strips,
// in each of the layers); each strip must be a plain copy: drawn with smoothing, a tall strip
// goes through the painter's span path in several threads, and the frame cost 2.3-3x the copy.
// Run: build/bench/ImageEditorStageBench
#include "core/Fonts.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/CropOverlay.h"
#include "features/imagetools/views/ImageEditorStage.h"

#include "platform/EventWait.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

// A 6000 × 4000 gradient photo in crop mode on a stage whose image shows at 900 × 600.
struct Studio
{
    ImageToolsViewModel vm;
    std::unique_ptr<EditorStudioState> state;
    std::unique_ptr<ImageEditorStage> stage;
    QImage target { 964, 664, QImage::Format_ARGB32_Premultiplied };

    Studio()
    {
        QImage photo(6000, 4000, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, QColor(0xf7, 0x97, 0x1e));
        gradient.setColorAt(1, QColor(0xa8, 0x3c, 0x8f));
        painter.fillRect(photo.rect(), gradient);
        painter.end();
        vm.setCurrentEditorImage(photo);
        vm.setIsCropModeActive(true);
        state = std::make_unique<EditorStudioState>(vm);
        stage = std::make_unique<ImageEditorStage>(*state, nullptr);
        stage->resize(964, 664);
        stage->show();
        // The scaled copy is made on a worker for a photo this large.
        // The canvas has the mosaic and blur copies made on its first showing: they are done
        // before any frame is timed.
        EventWait::until(
            [&] { return !stage->scaledImage().isNull() && !vm.hasWorkInFlight(); }, 120000);
        QCoreApplication::processEvents();
    }

    // A step of the drag as the window paints it: the new rectangle, then the repaint of what
    // the stage and the overlay asked to update, into the window's backing store.
    void dragFrame(int step)
    {
        moveTo(step);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }

    // The drag's step without its repaint: the new rectangle and the regions asked to update.
    void moveTo(int step)
    {
        QWidget *handles = static_cast<QWidget *>(stage->cropHandles());
        const QPointF start = QPointF(handles->width() / 2.0, handles->height() / 2.0);
        if (!pressed) {
            QMouseEvent press(QEvent::MouseButtonPress, start, handles->mapToGlobal(start),
                Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(handles, &press);
            pressed = true;
        }
        const QPointF to = start + QPointF(step % 40, (step % 40) / 2.0 + 2);
        QMouseEvent move(
            QEvent::MouseMove, to, handles->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handles, &move);
    }

    void release()
    {
        QWidget *handles = static_cast<QWidget *>(stage->cropHandles());
        QMouseEvent up(
            QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(handles, &up);
        pressed = false;
    }

    bool pressed = false;

    void drawCopy()
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(stage->displayedRect()), stage->scaledImage());
    }
};

// Made after the application object and gone before it.
std::unique_ptr<Studio> theStudio;

Studio &studio()
{
    if (!theStudio)
        theStudio = std::make_unique<Studio>();
    return *theStudio;
}

void BM_CropDragFrame(benchmark::State &state)
{
    Studio &s = studio();
    int step = 0;
    for (auto _ : state)
        s.dragFrame(step++);
    s.release();
}
BENCHMARK(BM_CropDragFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ScaledCopyOnce(benchmark::State &state)
{
    Studio &s = studio();
    for (auto _ : state)
        s.drawCopy();
}
BENCHMARK(BM_ScaledCopyOnce)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// What the widgets of the stage repaint in one frame: their rectangles and pixels.
class PaintedArea final : public QObject
{
public:
    struct Painted
    {
        int rectangles = 0;
        qint64 pixels = 0;
    };
    std::map<QString, Painted> painted;
    std::vector<QRect> rectangles; // every widget's, in its own coordinates

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            Painted &p = painted[QString::fromLatin1(object->metaObject()->className())];
            for (const QRect &r : region) {
                ++p.rectangles;
                p.pixels += qint64(r.width()) * r.height();
                rectangles.push_back(r);
            }
        }
        return false;
    }
};

double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void printRatio()
{
    Studio &s = studio();
    const auto time = [](const auto &work) {
        const double start = processorSeconds();
        work();
        return processorSeconds() - start;
    };
    double frame = std::numeric_limits<double>::max();
    double copy = std::numeric_limits<double>::max();
    for (int i = 0; i < 21; ++i) {
        copy = std::min(copy, time([&] { s.drawCopy(); }));
        frame = std::min(frame, time([&] { s.dragFrame(i); }));
    }
    // The frame's two halves: the step itself (the new rectangle, the regions to update) and
    // the repaint.
    double step = std::numeric_limits<double>::max();
    double repaint = std::numeric_limits<double>::max();
    for (int i = 0; i < 21; ++i) {
        step = std::min(step, time([&] { s.moveTo(i); }));
        repaint = std::min(repaint,
            time([&] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }));
    }
    // A repaint of one pixel of the picture: what the window spends on any repaint of its
    // layers (the content, the canvas, the overlay, the handle area) before a pixel is drawn.
    double pixel = std::numeric_limits<double>::max();
    QWidget *overlay = reinterpret_cast<QWidget *>(s.stage->cropOverlay());
    for (int i = 0; i < 21; ++i) {
        pixel = std::min(pixel, time([&] {
            overlay->update(QRect(overlay->rect().center(), QSize(1, 1)));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }));
    }
    // What one frame repaints, widget by widget.
    PaintedArea area;
    const QList<QWidget *> widgets = s.stage->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        widget->installEventFilter(&area);
    s.dragFrame(7);
    for (QWidget *widget : widgets)
        widget->removeEventFilter(&area);
    s.release();
    // The same pieces copied bare: each rectangle that a layer of the frame repaints, copied
    // from the scaled copy into an image, without the window's painting around it.
    double pieces = std::numeric_limits<double>::max();
    for (int i = 0; i < 21; ++i) {
        pieces = std::min(pieces, time([&] {
            QPainter painter(&s.target);
            for (const QRect &r : area.rectangles) {
                painter.setClipRect(r);
                painter.drawImage(QPointF(0, 0), s.stage->scaledImage());
            }
        }));
    }
    std::printf("\nFastest of twenty-one, processor time:\n");
    std::printf("  crop-drag frame / scaled copy drawn once (held to 2x): %7.3f ms / %7.3f ms = "
                "%5.2fx\n",
        frame * 1000, copy * 1000, frame / copy);
    std::printf(
        "  of a frame: the step %7.3f ms, the repaint %7.3f ms\n", step * 1000, repaint * 1000);
    std::printf("  a repaint of one pixel: %7.3f ms\n", pixel * 1000);
    std::printf(
        "  crop-drag frame / its %zu rectangles copied bare: %7.3f ms / %7.3f ms = %5.2fx\n",
        area.rectangles.size(), frame * 1000, pieces * 1000, frame / pieces);
    const qint64 shown
        = qint64(s.stage->displayedRect().width()) * s.stage->displayedRect().height();
    std::printf("  one frame repaints (the copy draws %lld pixels once):\n", shown);
    for (const auto &[name, p] : area.painted)
        std::printf("    %-28s %5d rectangles %8lld pixels (%4.2f of the copy's)\n",
            name.toUtf8().constData(), p.rectangles, p.pixels, double(p.pixels) / shown);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio();
    theStudio.reset();
    return 0;
}
