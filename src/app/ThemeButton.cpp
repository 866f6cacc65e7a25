#include "app/ThemeButton.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>

ThemeButton::ThemeButton(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(24, 24);
    setToolTip(QStringLiteral("外观模式与主题色谱切换"));
    setCursor(Qt::PointingHandCursor);
    // A change of the appearance mode swaps the symbol; this repaints on it too.
    Painting::repaintOnThemeChange(this);
}

QString ThemeButton::symbolName() const
{
    return EnumText::icon(ThemeManager::shared().appearanceMode());
}

void ThemeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::paintRoundedRect(
        painter, bounds, bounds.height() / 2, Theme::chromeControl(), Theme::chromeRaised(), 1);
    const QRectF symbol(QPointF(0, 0), QSizeF(12, 12));
    Painting::paintSymbol(painter, symbol.translated(QRectF(rect()).center() - symbol.center()),
        symbolName(), Theme::chromeText());
}

void ThemeButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void ThemeButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a press that reached this button counts: the press that closed the open picker was
    // swallowed by it, and its release alone must not open the picker again.
    const bool pressed = m_pressed;
    m_pressed = false;
    if (pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint()))
        emit clicked();
}
