#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QList>
#include <QString>

// The fixed choices of the whiteboard's canvas: the card and section colours with their names,
// the colours of the selection bar, and the names and symbols of the line styles and arrow
// settings with the order in which their buttons step through them.
namespace WhiteboardPresets {

struct NamedColor
{
    QString hex;
    QString name;
};

// "#FFFFFF" 纯白 ... "#F3F4F6" 浅冷灰, in menu order.
const QList<NamedColor> &cardColors();
// "#EEF2FF" 浅靛紫 ... "#F1F5F9" 浅柔灰, in menu order.
const QList<NamedColor> &sectionColors();
// The dots of the selection bar: the first six card colours.
QStringList selectionBarColors();
// Whether a stored colour is the preset (hex texts compared ignoring case).
bool isSameColor(const QString &stored, const QString &preset);

QString styleName(WhiteboardLineStyle style);
QString styleButtonSymbol(WhiteboardLineStyle style);
QString styleMenuSymbol(WhiteboardLineStyle style);
// curved → orthogonal → straight → curved.
WhiteboardLineStyle nextStyle(WhiteboardLineStyle style);

QString arrowName(WhiteboardArrowType arrow);
QString arrowButtonSymbol(WhiteboardArrowType arrow);
// none → end → both → none.
WhiteboardArrowType nextArrow(WhiteboardArrowType arrow);

} // namespace WhiteboardPresets
