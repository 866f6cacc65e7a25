#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QString>

// The parts of a card, a section and a connector that the pointer can reach; the items that
// draw them say where they are.
enum class WhiteboardCardPart {
    none,
    body,
    expandButton,
    editButton,
    imageButton,
    deleteButton,
    colorDot,
    scrollIndicator
};

struct WhiteboardCardHit
{
    WhiteboardCardPart part = WhiteboardCardPart::none;
    int index = -1; // the colour dot
};

enum class WhiteboardSectionPart { none, body, title, dissolveButton, resizeHandle };

enum class WhiteboardConnectorPart { none, band, bubble, styleButton, arrowButton, deleteButton };

// What lies under a point of the canvas: the frontmost of the empty board, a card (and its part),
// a card's resize handle or the anchor on one of its sides, a section (and its part) and a
// connector (and its part).
struct WhiteboardCanvasHit
{
    enum class Kind { background, card, resizeHandle, anchorHandle, section, connector };
    Kind kind = Kind::background;
    QString id;
    WhiteboardAnchor anchor = WhiteboardAnchor::top;
    WhiteboardCardHit cardHit;
    WhiteboardSectionPart sectionPart = WhiteboardSectionPart::none;
    WhiteboardConnectorPart connectorPart = WhiteboardConnectorPart::none;
};
