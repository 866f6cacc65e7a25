#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QList>
#include <QString>

// The fixed choices of the whiteboard's canvas: the card and section colours with their names,
// the colours of the selection bar, and the order in which the connector's buttons step through
// the line styles and arrow settings (whose names and symbols are columns of their tables).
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

// curved → orthogonal → straight → curved.
WhiteboardLineStyle nextStyle(WhiteboardLineStyle style);

// none → end → both → none.
WhiteboardArrowType nextArrow(WhiteboardArrowType arrow);

} // namespace WhiteboardPresets
