/*
 * Wraps given content in a configured QScrollArea and returns it; setWidget() makes the area the
 * content's owner, and the content's background is cleared only after that call, which would
 * otherwise undo it.
 */
#include "core/ui/TransparentScrollArea.h"

#include <QScrollArea>

QScrollArea *transparentScrollArea(QWidget *content, QWidget *parent, ScrollBars bars)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (bars == ScrollBars::hidden)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // setWidget() turns the content's background on.
    content->setAutoFillBackground(false);
    return scroll;
}
