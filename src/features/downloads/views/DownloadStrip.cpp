/*
 * Builds a scroll area around a row layout and puts an event filter on its viewport, so wheel
 * events move the hidden horizontal bar.
 */
#include "features/downloads/views/DownloadStrip.h"

#include "core/ui/TransparentScrollArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Turns the wheel's vertical turns into sideways scrolling of the strip.
class SidewaysWheel final : public QObject
{
public:
    explicit SidewaysWheel(QScrollArea *area)
        : QObject(area)
        , m_area(area)
    { }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Without pixel deltas the angle is used: a common notch of 120 becomes 30 pixels.
        const QPoint delta
            = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 4 : wheel->pixelDelta();
        // A sideways turn wins over a vertical one. Turning down gives a negative step, which
        // raises the bar's value.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = m_area->horizontalScrollBar();
        bar->setValue(bar->value() - step);
        return true;
    }

private:
    QScrollArea *m_area;
};

} // namespace

DownloadStrip DownloadStrip::make(QWidget *parent)
{
    auto *content = new QWidget;
    DownloadStrip strip;
    strip.row = new QHBoxLayout(content);
    // Keeps the content at least as wide as its items need, so they overflow and scroll instead of
    // shrinking.
    strip.row->setSizeConstraint(QLayout::SetMinimumSize);
    strip.area = transparentScrollArea(content, parent, ScrollBars::hidden);
    strip.area->viewport()->installEventFilter(new SidewaysWheel(strip.area));
    return strip;
}
