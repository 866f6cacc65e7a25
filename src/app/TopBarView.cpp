/*
 * Builds the bar once and then keeps it in step with three sources: the state, the desktop's
 * button placement and the theme. State changes go through m_refresh to refresh, which fills and
 * shows or hides the timer chip; placement changes go to placeWindowButtons. Clicks run the other
 * way, from the child widgets' signals to the state, the window or the picker. The drag handle
 * lies under everything and is sized by resizeEvent, not by the layout.
 */
#include "app/TopBarView.h"

#include "app/AppIcon.h"
#include "app/ThemeButton.h"
#include "app/TimerChip.h"
#include "app/WindowButtons.h"
#include "app/WindowDragHandle.h"
#include "state/KeloState.h"

#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/ThemePickerPopover.h"
#include "platform/WindowControls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTitleSpacing = 8;
// Between the window's edge, or a group of window buttons, and the title or the actions.
constexpr int kEdgeSpacing = 16;
constexpr int kTopBarIconSize = 22;
constexpr qreal kIconRadius = 5;

// The icon and the name "Kelo". It lets every click through to the drag handle beneath it.
class TopBarTitle final : public QWidget
{
public:
    explicit TopBarTitle(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override
    {
        // The width is 22 + 8 + the text rounded up + 1, so the name is not clipped by a fraction
        // of a unit.
        const QSizeF text = Painting::textSize(name(), font13());
        return QSize(kTopBarIconSize + kTitleSpacing + qCeil(text.width()) + 1,
            qMax(kTopBarIconSize, qCeil(text.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF icon(0, (height() - kTopBarIconSize) / 2.0, kTopBarIconSize, kTopBarIconSize);
        QPainterPath clip;
        clip.addRoundedRect(icon, kIconRadius, kIconRadius);
        // The rounded clip is for the icon alone; without the restore it would also cut away the
        // name drawn to its right.
        painter.save();
        painter.setClipPath(clip);
        painter.drawPixmap(icon.toRect(), AppIcon::pixmap(kTopBarIconSize, devicePixelRatioF()));
        painter.restore();

        painter.setFont(font13());
        painter.setPen(Theme::chromeText());
        painter.drawText(QRectF(kTopBarIconSize + kTitleSpacing, 0, width(), height()),
            Qt::AlignVCenter | Qt::AlignLeft, name());
    }

private:
    static QString name() { return QStringLiteral("Kelo"); }
    static QFont font13() { return Painting::font(13, QFont::Bold); }
};

} // namespace

TopBarView::TopBarView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_dragHandle = new WindowDragHandle(this);
    // Kept at the bottom of the stack so that the buttons, chip and picker button above it get
    // their clicks first.
    m_dragHandle->lower();

    m_leadingButtons = makeWindowButtons(Qt::LeftEdge);
    m_trailingButtons = makeWindowButtons(Qt::RightEdge);

    auto *title = new TopBarTitle(this);

    m_timerChip = new TimerChip(this);
    // Hidden until refresh finds a running entry.
    m_timerChip->hide();
    connect(m_timerChip, &TimerChip::clicked, this, &TopBarView::openTimeTracker);

    m_themeButton = new ThemeButton(this);
    connect(m_themeButton, &ThemeButton::clicked, this,
        [this] { setThemePickerPresented(!isThemePickerPresented()); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_leadingButtons, 0, Qt::AlignVCenter);
    row->addSpacing(kEdgeSpacing);
    row->addWidget(title, 0, Qt::AlignVCenter);
    // The stretch takes all spare width, which holds the title at the left and the actions at the
    // right.
    row->addStretch(1);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    actions->addWidget(m_timerChip, 0, Qt::AlignVCenter);
    actions->addWidget(m_themeButton, 0, Qt::AlignVCenter);
    row->addLayout(actions);
    row->addSpacing(kEdgeSpacing);
    row->addWidget(m_trailingButtons, 0, Qt::AlignVCenter);

    // The signal reports only later changes, so the current placement is applied once by hand.
    placeWindowButtons();
    connect(
        &WindowControls::shared(), &WindowControls::changed, this, &TopBarView::placeWindowButtons);

    Painting::repaintOnThemeChange(this);
    // Several changes in one turn of the event loop redraw once.
    connect(&m_state, &KeloState::changed, this, [this] { m_refresh.request(); });
    // Called directly so that the chip is right from the start, without waiting for the first
    // change of the state.
    refresh();
}

// Both groups get the same connections. window() is looked up when a signal fires, not here, so
// the bar may be put into its window after it is built.
WindowButtons *TopBarView::makeWindowButtons(Qt::Edge edge)
{
    auto *buttons = new WindowButtons(edge, this);
    connect(buttons, &WindowButtons::closeRequested, this, [this] { window()->close(); });
    connect(
        buttons, &WindowButtons::minimizeRequested, this, [this] { window()->showMinimized(); });
    connect(buttons, &WindowButtons::zoomRequested, this,
        [this] { WindowDragHandle::toggleZoom(window()); });
    return buttons;
}

void TopBarView::placeWindowButtons()
{
    const WindowControlPlacement &placement = WindowControls::shared().placement();
    m_leadingButtons->setControls(placement.leading);
    m_trailingButtons->setControls(placement.trailing);
}

bool TopBarView::isThemePickerPresented() const
{
    // The pointer clears itself when the picker is deleted. The visibility check covers the time
    // between closing and deletion, when the pointer is still set.
    return m_themePicker && m_themePicker->isVisible();
}

void TopBarView::setThemePickerPresented(bool presented)
{
    // Past this check, a request to close means the picker exists and is visible, so m_themePicker
    // can be used without a null test.
    if (presented == isThemePickerPresented())
        return;
    if (!presented) {
        m_themePicker->close();
        return;
    }
    auto *picker = new ThemePickerPopover(this);
    // Each opening makes a new picker, and closing it by any route deletes it; nothing else here
    // frees it before the bar goes.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &ThemePickerPopover::settingsRequested, this,
        [this] { m_state.setSelectedNav(NavSection::settings); });
    m_themePicker = picker;
    picker->showFor(m_themeButton);
}

void TopBarView::refresh()
{
    // The chip appears while a time entry runs: its clock and description.
    const auto *timeTracker = m_state.findViewModel<TimeTrackerViewModel>();
    // The view model may not exist, which counts as no running entry. Its entry is read only once
    // this is true.
    const bool running = timeTracker && timeTracker->runningTimeEntry();
    if (running) {
        m_timerChip->setContent(
            TimeTrackerFormat::formatClockDuration(timeTracker->activeTimerDuration()),
            timeTracker->runningTimeEntry()->description);
    }
    // When nothing runs, the chip is hidden but keeps its last texts until the next entry replaces
    // them.
    m_timerChip->setVisible(running);
    update();
}

void TopBarView::openTimeTracker()
{
    // The section is selected even when there is no view model; only the switch to the log needs
    // one.
    m_state.setSelectedNav(NavSection::timeTracker);
    if (auto *timeTracker = m_state.findViewModel<TimeTrackerViewModel>())
        timeTracker->setTimeTrackerMode(TimeTrackerViewMode::log);
}

void TopBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::chromeBackground());
    // A one-unit line along the bottom, at y = 47 of the 48, painted over the background.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::chromeRaised());
}

void TopBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The handle is not in the row layout, so it must be stretched here to cover the whole bar at
    // each new size.
    m_dragHandle->setGeometry(rect());
}
