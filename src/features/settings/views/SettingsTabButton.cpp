/*
 * Draws one tab of the settings tab bar and works out its size from the same constants. Selection
 * is set from outside through setSelected, hover comes from HoverButton, and both decide the
 * colours at paint time.
 */
#include "features/settings/views/SettingsTabButton.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

namespace {

constexpr qreal kSymbolSize = 12;
constexpr qreal kSpacing = 5;
constexpr qreal kPaddingX = 10;
constexpr qreal kHeight = 26;

} // namespace

SettingsTabButton::SettingsTabButton(SettingsTab tab, bool isSelected, QWidget *parent)
    : HoverButton(parent)
    , m_tab(tab)
    , m_isSelected(isSelected)
{
    setObjectName(QStringLiteral("settingsTab_") + EnumText::text(tab));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(EnumText::label(tab));
    Painting::repaintOnThemeChange(this);
}

void SettingsTabButton::setSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    // The selected title is heavier and so may be wider: the layout has to ask for sizeHint again,
    // besides the repaint.
    updateGeometry();
    update();
}

QColor SettingsTabButton::fillColor() const
{
    // Selection is tested before hover, so the selected tab keeps its accent under the pointer.
    if (m_isSelected)
        return Theme::accent();
    if (isHovered())
        return Theme::hoverBackground();
    return QColor(0, 0, 0, 0);
}

QColor SettingsTabButton::foregroundColor() const
{
    if (m_isSelected)
        return Painting::textColorOn(Theme::accent());
    return isHovered() ? Theme::textPrimary() : Theme::textSecondary();
}

QFont SettingsTabButton::titleFont() const
{
    return Painting::font(12, m_isSelected ? QFont::DemiBold : QFont::Medium);
}

QSize SettingsTabButton::sizeHint() const
{
    const QSizeF text = Painting::textSize(EnumText::label(m_tab), titleFont());
    // For a title 48 wide: 20 + 12 + 5 + 48 = 85, by 26 high.
    return QSize(
        int(std::ceil(kPaddingX * 2 + kSymbolSize + kSpacing + text.width())), int(kHeight));
}

void SettingsTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    Painting::paintRoundedRect(painter, area, 6, fillColor());
    const QColor foreground = foregroundColor();
    const QFont font = titleFont();
    const QSizeF text = Painting::textSize(EnumText::label(m_tab), font);
    const qreal contentWidth = kSymbolSize + kSpacing + text.width();
    // Symbol and title are centred as one block: at 85 wide with a title of 48 the block is 65, so
    // x is 42.5 - 32.5 = 10, just the padding.
    qreal x = area.center().x() - contentWidth / 2;
    Painting::paintSymbol(painter,
        QRectF(x, area.center().y() - kSymbolSize / 2, kSymbolSize, kSymbolSize),
        EnumText::icon(m_tab), foreground);
    x += kSymbolSize + kSpacing;
    painter.setFont(font);
    painter.setPen(foreground);
    // One extra pixel of width keeps rounding from cutting the last glyph.
    painter.drawText(QRectF(x, area.top(), text.width() + 1, area.height()),
        Qt::AlignLeft | Qt::AlignVCenter, EnumText::label(m_tab));
}
