#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QString>

#include <optional>

// A whiteboard delete waiting for the user's confirmation, with a copy of what it names taken
// when it was asked for. Its texts show the state of that moment.
struct WhiteboardDeleteTarget
{
    enum class Kind { card, batchCards, dissolveSection, deleteSectionAndMembers, project };

    Kind kind = Kind::card;
    std::optional<WhiteboardCard> card; // card
    qint64 count = 0; // batchCards: the selected cards then
    std::optional<WhiteboardSection> section; // dissolveSection, deleteSectionAndMembers
    qint64 memberCount = 0; // the section's cards then
    std::optional<WhiteboardProjectMeta> project; // project

    static WhiteboardDeleteTarget forCard(const WhiteboardCard &card);
    static WhiteboardDeleteTarget forBatchCards(qint64 count);
    static WhiteboardDeleteTarget forDissolveSection(
        const WhiteboardSection &section, qint64 memberCount);
    static WhiteboardDeleteTarget forDeleteSectionAndMembers(
        const WhiteboardSection &section, qint64 memberCount);
    static WhiteboardDeleteTarget forProject(const WhiteboardProjectMeta &project);

    bool operator==(const WhiteboardDeleteTarget &) const = default;

    // "card_<id>", "batch_<count>", "dissolve_<id>", "del_sec_<id>", "project_<id>".
    QString id() const;
    QString confirmTitle() const;
    QString confirmMessage() const;
};
