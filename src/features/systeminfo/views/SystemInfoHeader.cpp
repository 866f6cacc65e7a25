#include "features/systeminfo/views/SystemInfoHeader.h"

#include "features/systeminfo/views/SystemInfoLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// The refresh symbol turns in steps of this many degrees.
constexpr qreal kTurnStep = 30;

constexpr qreal kPaddingX = 16;
constexpr qreal kPaddingY = 10;
constexpr int kSquare = 26;

const QList<SystemMonitorInterval> &offeredIntervals()
{
    static const QList<SystemMonitorInterval> list = { SystemMonitorInterval::fast,
        SystemMonitorInterval::normal, SystemMonitorInterval::slow };
    return list;
}

QString labelOf(SystemMonitorInterval interval)
{
    switch (interval) {
    case SystemMonitorInterval::fast:
        return QStringLiteral("1s");
    case SystemMonitorInterval::normal:
        return QStringLiteral("3s");
    case SystemMonitorInterval::slow:
        return QStringLiteral("5s");
    case SystemMonitorInterval::paused:
        break;
    }
    return QStringLiteral("暂停");
}

QFont titleFont()
{
    return SystemInfoLook::font(16, QFont::Bold);
}

Painting::Capsule overviewTag()
{
    Painting::Capsule tag;
    tag.text = QStringLiteral("Overview");
    tag.font = SystemInfoLook::monospaced(12, QFont::DemiBold);
    tag.padding = QMarginsF(6, 1.5, 6, 1.5);
    tag.radius = 4;
    tag.textColor = Theme::textTertiary();
    tag.fill = Theme::mutedSurface();
    return tag;
}

Painting::Capsule reportLook()
{
    Painting::Capsule capsule;
    capsule.symbol = QStringLiteral("list.bullet.rectangle.portrait");
    capsule.symbolSize = 11.5;
    capsule.symbolWeight = QFont::DemiBold;
    capsule.text = QStringLiteral("系统报告");
    capsule.font = SystemInfoLook::font(11.5, QFont::DemiBold);
    capsule.spacing = 5;
    capsule.padding = QMarginsF(10, 5, 10, 5);
    capsule.radius = 6;
    capsule.textColor = Theme::textPrimary();
    capsule.fill = Theme::cardBackground();
    capsule.border = Theme::border();
    capsule.borderWidth = 1;
    return capsule;
}

Painting::Capsule intervalLook(SystemMonitorInterval interval, bool selected)
{
    Painting::Capsule capsule;
    capsule.text = labelOf(interval);
    capsule.font = SystemInfoLook::font(11, selected ? QFont::Bold : QFont::Medium);
    capsule.padding = QMarginsF(9, 4, 9, 4);
    capsule.radius = 6;
    capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
    capsule.fill = selected ? Theme::mutedSurface() : QColor(Qt::transparent);
    return capsule;
}

// A 26-point square on the card background with the border, or on a fill of its own.
void paintSquare(QPainter &painter, const QRectF &rect, const QColor &fill)
{
    Painting::paintRoundedRect(
        painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, fill, Theme::border(), 1);
}

// The selector's faint rounded ground.
class IntervalGround final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 8, Painting::withOpacity(Qt::black, 0.04));
    }
};

} // namespace

SystemInfoHeader::SystemInfoHeader(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(kPaddingX), int(kPaddingY), int(kPaddingX), int(kPaddingY));
    row->setSpacing(8);
    row->addStretch(1);

    m_report = PaintedButton::forCapsule(reportLook, this);
    m_report->setToolTip(QStringLiteral("查看系统硬件详细规格、芯片架构与系统完整报告"));
    row->addWidget(m_report);

    auto *selector = new IntervalGround(this);
    auto *options = new QHBoxLayout(selector);
    options->setContentsMargins(2, 2, 2, 2);
    options->setSpacing(2);
    for (SystemMonitorInterval interval : offeredIntervals()) {
        auto *button = PaintedButton::forCapsule(
            [this, interval] { return intervalLook(interval, selectedInterval() == interval); },
            selector);
        connect(button, &PaintedButton::clicked, this,
            [this, interval] { emit intervalChosen(interval); });
        options->addWidget(button);
        m_intervals.append(button);
    }
    row->addWidget(selector);

    m_pause = new PaintedButton(
        QSize(kSquare, kSquare),
        [this](QPainter &painter, const QRectF &rect, bool) {
            const bool paused = m_content.isPaused;
            paintSquare(painter, rect, paused ? Theme::accentSoft() : Theme::cardBackground());
            const QPointF centre = rect.center();
            Painting::paintSymbol(painter, QRectF(centre.x() - 5.5, centre.y() - 5.5, 11, 11),
                paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"),
                paused ? Theme::accent() : Theme::textSecondary());
        },
        this);
    row->addWidget(m_pause);

    m_refresh = new PaintedButton(
        QSize(kSquare, kSquare),
        [this](QPainter &painter, const QRectF &rect, bool) {
            paintSquare(painter, rect, Theme::cardBackground());
            const QPointF centre = rect.center();
            painter.save();
            painter.translate(centre);
            painter.rotate(m_turn);
            Painting::paintSymbol(painter, QRectF(-5.5, -5.5, 11, 11),
                QStringLiteral("arrow.clockwise"), Theme::textSecondary(), QFont::DemiBold);
            painter.restore();
        },
        this);
    m_refresh->setToolTip(QStringLiteral("立即刷新全部系统参数"));
    row->addWidget(m_refresh);

    // A turn in steps of 30°, twenty frames a second, from a timer of that rate alone: each
    // frame is a repaint of the window's backing store, and the monitor turns the symbol at every
    // pass.
    m_turnTimer.setInterval(int(turnMs * kTurnStep / 360));
    connect(&m_turnTimer, &QTimer::timeout, this, [this] {
        m_turn += kTurnStep;
        if (m_turn >= 360) {
            m_turn = 0;
            m_turnTimer.stop();
        }
        m_refresh->update();
    });

    connect(m_report, &PaintedButton::clicked, this, &SystemInfoHeader::reportRequested);
    connect(m_pause, &PaintedButton::clicked, this, &SystemInfoHeader::pauseToggled);
    connect(m_refresh, &PaintedButton::clicked, this, &SystemInfoHeader::refreshRequested);
    Painting::repaintOnThemeChange(this);
    refreshControls();
}

void SystemInfoHeader::setContent(const Content &content)
{
    if (content == m_content)
        return;
    // A pass that starts turns the symbol once; the turn runs its course.
    const bool started = content.isRefreshing && !m_content.isRefreshing;
    m_content = content;
    if (started && isVisible() && !m_turnTimer.isActive())
        m_turnTimer.start();
    refreshControls();
    update();
}

std::optional<SystemMonitorInterval> SystemInfoHeader::selectedInterval() const
{
    if (m_content.isPaused)
        return std::nullopt;
    return m_content.interval;
}

PaintedButton *SystemInfoHeader::intervalButton(SystemMonitorInterval interval) const
{
    const qsizetype index = offeredIntervals().indexOf(interval);
    return index < 0 ? nullptr : m_intervals.value(index);
}

void SystemInfoHeader::refreshControls()
{
    for (PaintedButton *button : std::as_const(m_intervals)) {
        button->refresh();
        button->update();
    }
    m_pause->setToolTip(
        m_content.isPaused ? QStringLiteral("恢复实时刷新") : QStringLiteral("暂停刷新"));
    m_pause->update();
}

QSize SystemInfoHeader::sizeHint() const
{
    const qreal first = std::max(
        QFontMetricsF(titleFont()).height(), Painting::capsuleSize(overviewTag()).height());
    const qreal second = QFontMetricsF(SystemInfoLook::font(11.5, QFont::Medium)).height();
    return QSize(800, int(std::ceil(first + 2 + second + 2 * kPaddingY)));
}

void SystemInfoHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::cardBackground());
    // A repaint of the controls alone (the refresh symbol turns at every pass) leaves the texts
    // at the leading side as they are: laying them out again each frame is most of its cost.
    if (!event->region().intersects(QRect(0, 0, m_report->x(), height())))
        return;

    const QFont title = titleFont();
    const Painting::Capsule tag = overviewTag();
    const QSizeF tagSize = Painting::capsuleSize(tag);
    const qreal firstHeight = std::max(QFontMetricsF(title).height(), tagSize.height());
    const QFont nameFont = SystemInfoLook::font(11.5, QFont::Medium);
    const qreal secondHeight = QFontMetricsF(nameFont).height();
    const qreal top = (height() - firstHeight - 2 - secondHeight) / 2;

    qreal x = kPaddingX;
    const QString heading = QStringLiteral("设备参数");
    const qreal headingWidth = Painting::textSize(heading, title).width();
    painter.setFont(title);
    painter.setPen(Theme::textPrimary());
    painter.drawText(
        QRectF(x, top, headingWidth + 1, firstHeight), Qt::AlignLeft | Qt::AlignVCenter, heading);
    x += headingWidth + 8;
    Painting::paintCapsule(
        painter, QRectF(QPointF(x, top + (firstHeight - tagSize.height()) / 2), tagSize), tag);

    // The machine line: model · chip · 已运行 uptime, cut short before the controls.
    const qreal secondTop = top + firstHeight + 2;
    const QRectF line(
        kPaddingX, secondTop, std::max<qreal>(0, m_report->x() - 12 - kPaddingX), secondHeight);
    painter.save();
    painter.setClipRect(line);
    const QFont dotFont = SystemInfoLook::font(11.5);
    const QFont uptimeFont = SystemInfoLook::monospaced(11);
    x = line.left();
    const auto part = [&](const QString &text, const QFont &font, const QColor &color) {
        const qreal width = Painting::textSize(text, font).width();
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(
            QRectF(x, secondTop, width + 1, secondHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width + 6;
    };
    part(m_content.modelName, nameFont, Theme::textSecondary());
    part(QStringLiteral("·"), dotFont, Theme::textTertiary());
    part(m_content.chipName, nameFont, Theme::textSecondary());
    part(QStringLiteral("·"), dotFont, Theme::textTertiary());
    part(QStringLiteral("已运行 ") + m_content.uptimeText, uptimeFont, Theme::textTertiary());
    painter.restore();
}
