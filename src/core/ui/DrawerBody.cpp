/*
 * Builds a scroll area whose content widget holds the column of sections, with margins around it
 * and the spare room left empty.
 */
#include "core/ui/DrawerBody.h"

#include <QScrollArea>
#include <QVBoxLayout>

DrawerBody::DrawerBody(QWidget *parent)
{
    scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 20, 24, 32);
    contentLayout->setSpacing(0);
    column = new QWidget(content);
    sections = new QVBoxLayout(column);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(18);
    // The alignment keeps the column at its own width instead of stretching it, and the stretch
    // below takes the surplus height.
    contentLayout->addWidget(column, 0, Qt::AlignLeft | Qt::AlignTop);
    contentLayout->addStretch();
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget() turns it on; the drawer paints behind
}
