#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include "core/ThreeWayMerge.h"

// A board saved by one writer while another stored it meanwhile: cards, sections, connectors and
// stored files merge by id, the name and description as values; the zoom and pan are the saving
// window's own. The result keeps theirs' creation date.
namespace WhiteboardMerge {

WhiteboardDocument merge(const WhiteboardDocument &base, const WhiteboardDocument &mine,
    const WhiteboardDocument &theirs, ThreeWayMerge::Outcome &outcome);

} // namespace WhiteboardMerge
