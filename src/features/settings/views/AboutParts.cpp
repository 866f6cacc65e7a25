/*
 * Draws three clickable pieces of the about section by hand: footer links, cards for other works
 * and the application icon. Each is a HoverButton that paints itself from the current theme and
 * repaints when the theme changes. The links and cards take their look from the hover state, while
 * the icon follows an animated scale driven by the pressed and released signals. Sizes in the size
 * hints and offsets in the paint code belong together and must be changed together.
 */
#include "features/settings/views/AboutParts.h"

#include "core/ui/SettingsCard.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVariantAnimation>

FooterLinkButton::FooterLinkButton(const QString &title, const QString &icon,
    const QColor &iconColor, std::function<void()> action, QWidget *parent)
    : HoverButton(parent)
    , m_title(title)
    , m_icon(icon)
    , m_iconColor(iconColor)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
    Painting::repaintOnThemeChange(this);
    connect(this, &HoverButton::hoverChanged, this, [this] { updateGeometry(); });
    // An empty function is not connected, since calling it on a click would throw.
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
}

QFont FooterLinkButton::titleFont() const
{
    return Painting::font(11, isHovered() ? QFont::Medium : QFont::Normal);
}

QSize FooterLinkButton::sizeHint() const
{
    // Measured in the medium weight even while the title is drawn in the normal one, so the link
    // keeps its width when the pointer enters and its neighbours do not shift.
    const QSizeF text = Painting::textSize(m_title, Painting::font(11, QFont::Medium));
    // 11 for the symbol and 4 for the gap, the same 15 that paintEvent() moves x by. With a symbol
    // and a title 44 wide the link is 6 + 15 + 44 + 6 = 71 wide.
    const qreal icon = m_icon.isEmpty() ? 0 : 11 + 4;
    return QSize(int(std::ceil(6 + icon + text.width() + 6)), int(std::ceil(text.height() + 8)));
}

void FooterLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = isHovered();
    if (hovered)
        Painting::paintRoundedRect(painter, rect(), 6, Theme::mutedSurface());
    qreal x = 6;
    if (!m_icon.isEmpty()) {
        // The symbol shows its own colour while hovered and a faded text colour otherwise; half
        // its height, 5.5, is taken off the middle to centre it.
        Painting::paintSymbol(painter, QRectF(x, height() / 2.0 - 5.5, 11, 11), m_icon,
            hovered ? m_iconColor : Painting::withOpacity(Theme::textSecondary(), 0.7));
        x += 15;
    }
    painter.setFont(titleFont());
    painter.setPen(hovered ? Theme::textPrimary() : Theme::textSecondary());
    painter.drawText(
        QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

OtherWorkCard::OtherWorkCard(const AboutTexts::OtherWork &work, QWidget *parent)
    : HoverButton(parent)
    , m_work(work)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(work.name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty address means there is no page to open, and the click does nothing.
        const QString target = address();
        if (!target.isEmpty())
            QDesktopServices::openUrl(QUrl(target));
    });
}

QString OtherWorkCard::address() const
{
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it. A work
    // without an appId also gives an empty result, even if the address built from it would parse.
    const QUrl url(AboutTexts::otherWorkAddress(m_work), QUrl::StrictMode);
    return url.isValid() && !m_work.appId.isEmpty() ? url.toString() : QString();
}

QSize OtherWorkCard::sizeHint() const
{
    // The height of 84 is fixed by the size policy, while the width is a wish: the card stretches
    // with its grid column.
    return QSize(280, 10 + 64 + 10);
}

void OtherWorkCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = isHovered();
    // Half a pixel in on each side, so the 1-pixel outline lies wholly inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::paintRoundedRect(painter, card, 12,
        hovered ? Painting::withOpacity(Theme::mutedSurface(), 0.8)
                : Painting::withOpacity(Theme::panelBackground(), 0.5),
        hovered ? Painting::withOpacity(Theme::accent(), 0.3)
                : Painting::withOpacity(Theme::strongBorder(), 0.8),
        1);
    const QRectF icon(10, 10, 42, 42);
    const QIcon asset = QIcon::fromTheme(m_work.iconName);
    // The tile is painted under either kind of icon: it casts the shadow, shows through
    // transparent artwork and backs the placeholder symbol.
    Painting::paintRoundedRect(painter, icon, 10, Theme::accentSoft(), QColor(), 0,
        { QColor(0, 0, 0, 20), 3, QPointF(0, 1.5) });
    if (!m_work.iconName.isEmpty() && !asset.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(icon, 10, 10);
        // The clip rounds the artwork's corners to the tile; without the restore it would also cut
        // off the text drawn below.
        painter.save();
        painter.setClipPath(clip);
        asset.paint(&painter, icon.toRect());
        painter.restore();
    } else {
        // 11 off each side of the 42-point tile leaves a 20-point symbol in its middle.
        Painting::paintSymbol(
            painter, icon.adjusted(11, 11, -11, -11), QStringLiteral("app.fill"), Theme::accent());
    }
    // The faint white edge comes last so that the artwork does not cover it.
    Painting::paintRoundedRect(painter, icon, 10, QColor(), QColor(255, 255, 255, 77), 0.8);

    const qreal x = icon.right() + 10;
    const qreal right = width() - 10;
    Painting::Capsule get;
    get.text = QStringLiteral("获取 ↗");
    get.font = Painting::font(10, QFont::Bold);
    get.padding = QMarginsF(6, 2, 6, 2);
    get.textColor = Theme::accent();
    get.fill = Painting::withOpacity(Theme::accent(), hovered ? 0.2 : 0.1);
    // The capsule is measured before the name is drawn, because the name gets what is left. On a
    // card 280 wide with a capsule 50 wide, x is 62 and right is 270, so the name is elided to 270
    // - 50 - 6 - 62 = 152.
    const QSizeF getSize = Painting::capsuleSize(get);
    Painting::paintCapsule(painter, QRectF(QPointF(right - getSize.width(), 10), getSize), get);
    painter.setFont(Painting::font(12, QFont::Bold));
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, 10, right - getSize.width() - 6 - x, 18),
        Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_work.name, painter.font(), right - getSize.width() - 6 - x));
    painter.setFont(Painting::font(10, QFont::Medium));
    painter.setPen(Painting::withOpacity(Theme::accent(), 0.9));
    painter.drawText(QRectF(x, 30, right - x, 14), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_work.subtitle, painter.font(), right - x));
    // The description, at most two lines.
    const QFont descFont = Painting::font(10);
    // A Chinese character stands for the line height, as the descriptions are limited by lines and
    // not by a fixed number of pixels.
    const qreal lineHeight = Painting::textSize(QStringLiteral("国"), descFont).height();
    painter.save();
    // The clip cuts off whatever would run past the second line, with one spare pixel for
    // rounding.
    painter.setClipRect(QRectF(x, 46, right - x, lineHeight * 2 + 1));
    Painting::paintWrappedText(painter, QRectF(x, 46, right - x, lineHeight * 2), m_work.desc,
        descFont, Theme::textSecondary());
    painter.restore();
}

AboutIconButton::AboutIconButton(QWidget *parent)
    : HoverButton(parent)
{
    setObjectName(QStringLiteral("aboutIconButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Kelo"));
    setFixedSize(sizeHint());
    Painting::repaintOnThemeChange(this);
    connect(this, &QAbstractButton::pressed, this, [this] { animateTo(pressedScale); });
    connect(this, &QAbstractButton::released, this, [this] { animateTo(1.0); });
}

bool AboutIconButton::showsApplicationIcon() const
{
    return !QApplication::windowIcon().isNull();
}

void AboutIconButton::animateTo(qreal scale)
{
    // Created on the first press and then reused; as a child of the button it is deleted with it.
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(120);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_scale = value.toReal();
            update();
        });
    }
    m_animation->stop();
    // Starts from m_scale, so this has to come before m_scale takes the new target at the end.
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(scale);
    m_animation->start();
    // The pressed state is known at once, whatever the frames show.
    m_scale = scale;
}

void AboutIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // While the animation runs its own value is drawn: animateTo() has already stored the target
    // in m_scale, and a repaint before the next frame would jump to it.
    const qreal shown = m_animation && m_animation->state() == QAbstractAnimation::Running
        ? m_animation->currentValue().toReal()
        : m_scale;
    const QRectF icon(width() / 2.0 - 38, 6, 76, 76);
    // Scales about the icon's centre. Without the two translations the icon would shrink towards
    // the widget's top left corner; at 0.94 the 76-point square is drawn about 71.4 wide, drawn in
    // equally on all sides.
    painter.translate(icon.center());
    painter.scale(shown, shown);
    painter.translate(-icon.center());
    Painting::paintShadow(
        painter, icon, 17, { Painting::withOpacity(Theme::accent(), 0.28), 10, QPointF(0, 4) });
    QPainterPath shape;
    shape.addRoundedRect(icon, 17, 17);
    const QIcon appIcon = QApplication::windowIcon();
    if (!appIcon.isNull()) {
        painter.save();
        painter.setClipPath(shape);
        // Asking for the pixmap at the widget's pixel ratio keeps the icon sharp on scaled
        // screens.
        painter.drawPixmap(icon.toRect(), appIcon.pixmap(QSize(76, 76), devicePixelRatioF()));
        painter.restore();
    } else {
        // Without a window icon, a gradient square with a white symbol half its size takes its
        // place.
        QLinearGradient gradient(icon.topLeft(), icon.bottomRight());
        gradient.setColorAt(0, Theme::accent());
        gradient.setColorAt(1, SettingsColors::orange());
        painter.fillPath(shape, gradient);
        Painting::paintSymbol(painter, QRectF(icon.center() - QPointF(19, 19), QSizeF(38, 38)),
            QStringLiteral("wrench.and.screwdriver.fill"), Qt::white);
    }
    // Outlines both variants, after the clip is lifted; inside it the outer half of the stroke
    // would be lost.
    QLinearGradient border(icon.topLeft(), icon.bottomRight());
    border.setColorAt(0, QColor(255, 255, 255, 153));
    border.setColorAt(1, QColor(255, 255, 255, 38));
    painter.setPen(QPen(QBrush(border), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}
