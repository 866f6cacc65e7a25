/*
 * Builds a fixed-width column whose layout places the children while paintEvent fills the
 * backgrounds behind them, reading the header's live geometry.
 */
#include "core/ui/SidePanelFrame.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

SidePanelFrame::SidePanelFrame(int width, QWidget *parent)
    : QWidget(parent)
    , m_header(new QWidget(this))
    , m_headerRow(new QHBoxLayout(m_header))
{
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    // The 1-pixel left margin keeps children off the border line painted at x 0.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(new DividerLine(this));
}

void SidePanelFrame::setContent(QWidget *content)
{
    // The cast holds because the constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addWidget(content, 1);
}

void SidePanelFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(m_header->geometry(), Theme::toolbarBackground());
    painter.fillRect(QRectF(0, 0, 1, height()), Theme::border());
}
