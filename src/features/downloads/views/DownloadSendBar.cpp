/*
 * Builds a capsule-shaped bar over an area and drives its position, opacity and visibility from
 * one number, m_progress, where 0 is hidden and 1 is resting. setShown changes that number, either
 * through the animation or at once, and place turns it into geometry and opacity. The area's
 * resize events and new count texts also end in place, so the bar stays centred. Clicks leave as
 * signals; the bar does not act on them itself.
 */
#include "features/downloads/views/DownloadSendBar.h"

#include "features/downloads/views/DownloadsLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <iterator>

namespace {

// Room kept inside the widget around the capsule, as a widget cannot paint outside its own
// rectangle. The shadow sits 4 lower than the capsule, so the room is 10 - 4 = 6 above and 10 + 4
// = 14 below. The layout margins, place and paintEvent all use this split and must change
// together.
constexpr int kShadow = 10;

QWidget *barDivider(QWidget *parent)
{
    auto *line = new PaintedButton(
        QSize(1, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(rect, Painting::withOpacity(Qt::white, 0.3));
        },
        parent);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

} // namespace

DownloadSendBar::DownloadSendBar(const QStringList &tooltips, QWidget *area)
    : QWidget(area)
    , m_area(area)
{
    setObjectName(QStringLiteral("downloadsSendBar"));
    // The bar keeps its place when its area changes size.
    area->installEventFilter(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14 + kShadow, 8 + kShadow - 4, 14 + kShadow, 8 + kShadow + 4);
    row->setSpacing(12);
    m_count = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule look
                = Painting::textCapsule(m_countText, Painting::font(12, QFont::Bold), Qt::white);
            look.symbol = QStringLiteral("checkmark.circle.fill");
            look.symbolSize = 14;
            look.symbolColor = Theme::accent();
            look.spacing = 6;
            look.padding = QMarginsF(4, 0, 0, 0);
            return look;
        },
        this);
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_count);
    row->addWidget(barDivider(this));
    struct Send
    {
        DownloadItemAction action;
        const char *symbol;
        const char *title;
        // A function rather than a colour, so the theme's accent is read when the look is built
        // and not once at construction.
        std::function<QColor()> fill;
    };
    const Send sends[] = {
        { DownloadItemAction::sendToBatch, "square.grid.3x3.fill.square", "发往批量处理",
            [] { return Painting::withOpacity(Qt::white, 0.18); } },
        { DownloadItemAction::sendToStitch, "rectangle.split.2x2", "发往图片拼接",
            [] { return Theme::accent(); } },
        { DownloadItemAction::sendToImageToPdf, "doc.richtext", "发往图片转PDF",
            [] { return Painting::withOpacity(DownloadsLook::systemPurple(), 0.85); } },
    };
    for (int i = 0; i < int(std::size(sends)); ++i) {
        const Send &send = sends[i];
        PaintedButton *button = PaintedButton::forCapsule(
            [symbol = QString::fromLatin1(send.symbol), title = QString::fromUtf8(send.title),
                fill = send.fill] {
                Painting::Capsule look
                    = Painting::symbolTextCapsule(symbol, title, 12, QFont::DemiBold, Qt::white);
                look.spacing = 5;
                look.padding = QMarginsF(10, 6, 10, 6);
                look.radius = 6;
                look.fill = fill();
                return look;
            },
            this);
        // Tooltips match the sends by position; value gives an empty string when the list is too
        // short.
        button->setToolTip(tooltips.value(i));
        // The action is copied into the lambda because the sends array is gone once the
        // constructor returns.
        connect(button, &QAbstractButton::clicked, this,
            [this, action = send.action] { emit sendRequested(action); });
        row->addWidget(button);
        m_sends.append(button);
        m_actions.append(send.action);
    }
    row->addWidget(barDivider(this));
    m_clear = new PaintedButton(
        QSize(22, 22),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Painting::withOpacity(Qt::white, 0.15));
            painter.drawEllipse(rect);
            Painting::paintSymbol(painter, rect.adjusted(6, 6, -6, -6), QStringLiteral("xmark"),
                Painting::withOpacity(Qt::white, 0.8), QFont::Bold);
        },
        this);
    m_clear->setToolTip(QStringLiteral("取消所有选中"));
    connect(m_clear, &QAbstractButton::clicked, this, &DownloadSendBar::clearRequested);
    row->addWidget(m_clear);

    hide();
    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(0);
    setGraphicsEffect(m_fade);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
    });
    // A slide-out hides the widget only here, at its end, so the movement stays visible. A
    // finished slide-in has progress 1 and is left alone.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_progress <= 0)
            hide();
    });
}

void DownloadSendBar::setCountText(const QString &text)
{
    if (text == m_countText)
        return;
    m_countText = text;
    m_count->refresh();
    // The new text can change the bar's width, so it is resized and then centred again.
    adjustSize();
    place();
}

bool DownloadSendBar::isShown() const
{
    // False until a slide-in has made its first progress, and still true during a slide-out.
    return isVisible() && m_progress > 0;
}

void DownloadSendBar::setShown(bool shown, bool animated)
{
    const qreal target = shown ? 1.0 : 0.0;
    const bool moving = m_animation->state() == QAbstractAnimation::Running;
    // Already at the target with nothing running: only the position is brought up to date.
    if (!moving && m_progress == target) {
        place();
        return;
    }
    // A slide to the same target keeps running, so repeated calls do not restart it.
    if (moving && m_animation->endValue().toReal() == target)
        return;
    // The widget must be visible before the slide starts, or its frames would not be seen.
    if (shown)
        show();
    raise();
    m_animation->stop();
    if (animated) {
        // Starting from the current progress avoids a jump when the direction turns midway: hiding
        // at 0.4 runs from 0.4 to 0.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(target);
        m_animation->start();
        return;
    }
    m_progress = target;
    if (!shown)
        hide();
    place();
}

void DownloadSendBar::place()
{
    const QSize size = sizeHint();
    // The added 14 is the shadow room below the capsule, so the 20 points are measured from the
    // capsule's edge. With an area 600 high and a bar 56 high, top is 600 - 20 - 56 + 14 = 538 and
    // the capsule ends at 538 + 56 - 14 = 580. Halfway through the slide, top is 569.
    const int resting = m_area->height() - 20 - size.height() + kShadow + 4;
    const int hidden = m_area->height();
    const int top = int(std::lround(hidden + (resting - hidden) * m_progress));
    setGeometry((m_area->width() - size.width()) / 2, top, size.width(), size.height());
    m_fade->setOpacity(m_progress);
}

PaintedButton *DownloadSendBar::button(DownloadItemAction send) const
{
    // m_actions and m_sends are filled in the same loop pass, so one index serves both.
    const qsizetype index = m_actions.indexOf(send);
    return index < 0 ? nullptr : m_sends.at(index);
}

bool DownloadSendBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void DownloadSendBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For a widget 56 high the capsule runs from y = 6 to 42, and half its height, 18, rounds the
    // ends fully.
    const QRectF capsule = QRectF(rect()).adjusted(kShadow, kShadow - 4, -kShadow, -kShadow - 4);
    Painting::paintRoundedRect(painter, capsule, capsule.height() / 2,
        Painting::withOpacity(Qt::black, 0.85), QColor(), 0,
        { Painting::withOpacity(Qt::black, 0.35), 10, QPointF(0, 4) });
}
