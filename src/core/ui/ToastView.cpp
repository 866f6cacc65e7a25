/*
 * Keeps a toast card in step with a message, a visibility flag and a kind, and animates its
 * arrival and departure. The setters store their inputs and end in applyState(), which compares
 * them with m_cardShown and starts the entering or leaving run of one shared animation. That
 * animation writes m_opacity and m_slide, and paintEvent() turns them into the painter's opacity
 * and vertical offset. The painted text comes from m_shownMessage, a copy taken while a card is
 * due, so a card can still fade out after its message has been cleared.
 */
#include "core/ui/ToastView.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kFontSize = 13;
constexpr qreal kSymbolSide = 16;
constexpr qreal kSpacing = 8;
constexpr qreal kPaddingH = 16;
constexpr qreal kPaddingV = 10;
constexpr qreal kRadius = 10;
constexpr qreal kBorderWidth = 1;
constexpr int kSideMargin = 16; // keeps a full-width card off the window's edges
constexpr int kInsertMs = 350;
constexpr int kRemoveMs = 250;

QFont messageFont()
{
    return Painting::font(kFontSize, QFont::Medium);
}

Painting::Shadow cardShadow()
{
    return { Painting::withOpacity(QColor(Qt::black), 0.12), 10, QPointF(0, 4) };
}

} // namespace

ToastView::ToastView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_animation = new QVariantAnimation(this);
    // The same 0 to 1 progress means different things by direction. Entering, the overshooting
    // curve can exceed 1: at 1.05 the opacity is clamped to 1 while m_slide becomes -0.05, which
    // puts the card briefly below its resting place. Leaving, the value is the opacity itself and
    // the card stays put.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal progress = value.toReal();
        if (m_cardShown) {
            m_opacity = std::clamp(progress, 0.0, 1.0);
            m_slide = 1.0 - progress;
        } else {
            m_opacity = progress;
        }
        update();
    });
    // Hides the widget only after a fade-out; the end of an entering run must leave the card on
    // screen.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_cardShown)
            hide();
    });
    Painting::repaintOnThemeChange(this);
    followParent();
    hide();
}

bool ToastView::showsCard(const QString &message, bool visible)
{
    return visible && !message.isEmpty();
}

void ToastView::setMessage(const QString &message)
{
    m_message = message;
    applyState();
}

void ToastView::setToastVisible(bool visible)
{
    m_isVisible = visible;
    applyState();
}

// Stores the three inputs before one applyState(), so no mixed state, such as the new message with
// the old kind, is shown in between.
void ToastView::setState(const QString &message, bool visible, ToastKind kind)
{
    m_message = message;
    m_isVisible = visible;
    m_kind = kind;
    applyState();
}

QString ToastView::symbolName(ToastKind kind)
{
    return kind == ToastKind::warning ? QStringLiteral("exclamationmark.triangle.fill")
                                      : QStringLiteral("checkmark.circle.fill");
}

QColor ToastView::symbolColor(ToastKind kind)
{
    return kind == ToastKind::warning ? Theme::warning() : Theme::accent();
}

void ToastView::setTopInset(int inset)
{
    m_topInset = inset;
    update();
}

// Acts on changes only: a card that becomes due slides in, a card already up takes the new message
// and kind without restarting its animation, and a card no longer due fades out. With nothing due
// and nothing up it does nothing.
void ToastView::applyState()
{
    const bool shows = isShowingCard();
    if (shows) {
        m_shownMessage = m_message;
        m_shownKind = m_kind;
        if (!m_cardShown) {
            m_cardShown = true;
            followParent();
            show();
            raise();
            // Slides down from above the top edge while fading in; the slight overshoot stands
            // in for a lightly damped spring.
            m_animation->stop();
            m_animation->setDuration(kInsertMs);
            QEasingCurve curve(QEasingCurve::OutBack);
            curve.setOvershoot(0.8);
            m_animation->setEasingCurve(curve);
            m_animation->setStartValue(0.0);
            m_animation->setEndValue(1.0);
            m_opacity = 0;
            m_slide = 1;
            m_animation->start();
        }
        update();
    } else if (m_cardShown) {
        m_cardShown = false;
        m_animation->stop();
        m_slide = 0;
        m_animation->setDuration(kRemoveMs);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        // Fades from the opacity reached so far, so a card dismissed halfway in, at 0.5 say, does
        // not flash to full strength first.
        m_animation->setStartValue(m_opacity);
        m_animation->setEndValue(0.0);
        m_animation->start();
    }
}

// Moving the clock to the end emits the final value and finished(), so a fade-out has also hidden
// the widget by the time this returns.
void ToastView::finishTransition()
{
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->setCurrentTime(m_animation->duration());
}

// With maxWidth 368 the text may use 368 - 32 - 16 - 8 = 312. A text measuring 100.2 x 15.3 gives
// a card of 157 x 36. The floor of 1 keeps the wrapping width positive in a very narrow parent.
QSize ToastView::cardSize(const QString &message, int maxWidth)
{
    const qreal textMax = std::max<qreal>(1, maxWidth - 2 * kPaddingH - kSymbolSide - kSpacing);
    const QSizeF text = Painting::wrappedTextSize(message, messageFont(), textMax);
    const qreal width = 2 * kPaddingH + kSymbolSide + kSpacing + std::ceil(text.width());
    const qreal height = 2 * kPaddingV + std::max(kSymbolSide, std::ceil(text.height()));
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QRect ToastView::cardRect() const
{
    const QSize size = cardSize(m_shownMessage, width() - 2 * kSideMargin);
    return QRect(QPoint((width() - size.width()) / 2, m_topInset), size);
}

void ToastView::paintEvent(QPaintEvent *)
{
    if (m_shownMessage.isEmpty() || m_opacity <= 0)
        return;
    const QRect card = cardRect();
    const QMarginsF shadowRoom = Painting::shadowMargins(cardShadow());
    // QRect::bottom() is one less than the true lower edge, hence the + 1. An inset of 56 and a
    // height of 36 give 92 plus the shadow's margin, which lifts card and shadow just out of view
    // at m_slide 1.
    const qreal hiddenOffset = card.bottom() + 1 + shadowRoom.bottom();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    painter.translate(0, -m_slide * hiddenOffset);

    // The card is white in both appearances; the symbol, text and border follow the theme, except
    // that a colour too light to read on white (the dark appearance's text) gives way to a dark
    // one.
    const QColor cardFill(Qt::white);
    Painting::paintRoundedRect(
        painter, card, kRadius, cardFill, Theme::border(), kBorderWidth, cardShadow());
    const QRectF content = QRectF(card).adjusted(kPaddingH, kPaddingV, -kPaddingH, -kPaddingV);
    const QRectF symbol(
        content.left(), content.center().y() - kSymbolSide / 2, kSymbolSide, kSymbolSide);
    Painting::paintSymbol(painter, symbol, symbolName(m_shownKind),
        Painting::legibleOn(symbolColor(m_shownKind), cardFill), QFont::DemiBold);
    const qreal textLeft = symbol.right() + kSpacing;
    const QSizeF text
        = Painting::wrappedTextSize(m_shownMessage, messageFont(), content.right() - textLeft);
    const QRectF textRect(textLeft, content.center().y() - text.height() / 2,
        content.right() - textLeft, text.height());
    Painting::paintWrappedText(painter, textRect, m_shownMessage, messageFont(),
        Painting::legibleOn(Theme::textPrimary(), cardFill));
}

bool ToastView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void ToastView::followParent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // Runs again on each resize and each appearance; removing the filter first leaves a single
    // registration.
    parent->removeEventFilter(this);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}
