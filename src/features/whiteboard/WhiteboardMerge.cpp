/*
 * Starts from a copy of mine and overwrites field after field, so whatever has no line here, such
 * as id, viewport and updatedAt, stays as mine has it. The same outcome passes through each step
 * and collects the result.
 */
#include "features/whiteboard/WhiteboardMerge.h"

namespace WhiteboardMerge {

WhiteboardDocument merge(const WhiteboardDocument &base, const WhiteboardDocument &mine,
    const WhiteboardDocument &theirs, ThreeWayMerge::Outcome &outcome)
{
    const auto idOf = [](const auto &item) { return item.id; };
    WhiteboardDocument merged = mine;
    merged.name = ThreeWayMerge::value(base.name, mine.name, theirs.name, outcome);
    merged.description
        = ThreeWayMerge::value(base.description, mine.description, theirs.description, outcome);
    merged.cards = ThreeWayMerge::byId(base.cards, mine.cards, theirs.cards, idOf, outcome);
    merged.sections
        = ThreeWayMerge::byId(base.sections, mine.sections, theirs.sections, idOf, outcome);
    merged.connectors
        = ThreeWayMerge::byId(base.connectors, mine.connectors, theirs.connectors, idOf, outcome);
    // A connector kept from this side keeps its cards, which they may have deleted.
    for (const WhiteboardConnector &connector : std::as_const(merged.connectors)) {
        // Needs cards and connectors merged already. The lookup searches merged.cards as it grows,
        // so a card shared by two connectors is appended once. The restored card is a copy of
        // mine, and bringing it back counts as a conflict.
        for (const QString &end : { connector.fromCardId, connector.toCardId }) {
            const WhiteboardCard *card = mine.card(end);
            if (card && !merged.card(end)) {
                merged.cards.append(*card);
                outcome.conflicted = true;
            }
        }
    }
    merged.resources
        = ThreeWayMerge::byId(base.resources, mine.resources, theirs.resources, idOf, outcome);
    merged.extraMembers
        = ThreeWayMerge::value(base.extraMembers, mine.extraMembers, theirs.extraMembers, outcome);
    merged.createdAt = theirs.createdAt;
    return merged;
}

} // namespace WhiteboardMerge
