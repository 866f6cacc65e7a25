/*
 * Builds the two parts a detail drawer is put together from: a painted header strip around a row
 * layout, and a scrolling column for sections. The header's switch and close pointers stay null
 * until addModeSwitchAndClose() has run, so their getters are of use only after it.
 */
#include "core/ui/DetailDrawerParts.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

QColor drawerCardFill()
{
    return Theme::isDark() ? Theme::contentBackground() : QColor(0xFC, 0xFA, 0xF7);
}

DrawerHeader::DrawerHeader(QWidget *parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(24, 12, 24, 12);
    m_row->setSpacing(8);
    Painting::repaintOnThemeChange(this);
}

void DrawerHeader::addModeSwitchAndClose()
{
    m_row->addStretch(1);
    m_modeSwitch = new DetailModeSwitchPicker(
        true, QStringLiteral("Markdown 预览"), QStringLiteral("编辑模式"), this);
    m_row->addWidget(m_modeSwitch);
    m_close = new CloseButton(this);
    m_row->addWidget(m_close);
}

void DrawerHeader::fit(int room, int mostCompact, const std::function<void(int)> &compact)
{
    // The row is measured after compact() has changed its parts, and the level applied last stays
    // in place: with mostCompact 2 and no fit, that is level 2. Starting at 0 each time lets a
    // header grow back once there is room.
    for (int level = 0; level <= mostCompact; ++level) {
        compact(level);
        if (m_row->sizeHint().width() <= room)
            return;
    }
}

void DrawerHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}

DrawerBody::DrawerBody(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 20, 24, 32);
    contentLayout->setSpacing(0);
    column = new QWidget(content);
    sections = new QVBoxLayout(column);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(18);
    // The alignment keeps the column at its own width; without it the layout would stretch it
    // across the scroll area.
    contentLayout->addWidget(column, 0, Qt::AlignLeft | Qt::AlignTop);
    contentLayout->addStretch();
    // The drawer paints behind.
    scroll = transparentScrollArea(content, parent);
}
