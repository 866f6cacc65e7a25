#include "app/PlaceholderPage.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

namespace {

constexpr qreal kIconSize = 40;
constexpr qreal kSpacing = 12;

QFont titleFont()
{
    return Painting::font(16, QFont::Bold);
}
QFont descriptionFont()
{
    return Painting::font(13);
}

} // namespace

PlaceholderPage::PlaceholderPage(NavSection section, QWidget *parent)
    : QWidget(parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("placeholderPage"));
    Painting::repaintOnThemeChange(this);
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::panelBackground());

    const QString titleText = title(m_section);
    const QString descriptionText = description(m_section);
    const QSizeF titleSize = Painting::textSize(titleText, titleFont());
    const QSizeF descriptionSize = Painting::textSize(descriptionText, descriptionFont());
    const qreal total
        = kIconSize + kSpacing + titleSize.height() + kSpacing + descriptionSize.height();
    qreal y = (height() - total) / 2.0;

    Painting::paintSymbol(painter, QRectF((width() - kIconSize) / 2.0, y, kIconSize, kIconSize),
        iconName(m_section), Theme::textTertiary());
    y += kIconSize + kSpacing;

    painter.setFont(titleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(
        QRectF(0, y, width(), titleSize.height()), Qt::AlignHCenter | Qt::AlignVCenter, titleText);
    y += titleSize.height() + kSpacing;

    painter.setFont(descriptionFont());
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(0, y, width(), descriptionSize.height()),
        Qt::AlignHCenter | Qt::AlignVCenter, descriptionText);
}
