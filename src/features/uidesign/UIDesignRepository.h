#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include "core/ThreeWayMerge.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseManager;

// The store of UI designs: one row of ui_design_documents per design, its element list and canvas
// settings as pretty JSON. It keeps nothing between calls; every statement binds its values and
// runs inside DatabaseManager::dbQueue.sync. Without an open connection reads are empty and writes
// return false; a failed write logs a line and returns false.
//
// A row whose element list does not decode is listed without elements and marked damaged; save()
// refuses damaged designs, so the stored text is never replaced. A canvas text is read field by
// field (an unreadable field takes its default, with a warning line) and kept: save() writes it
// back unchanged while the settings still read from it, and keeps its unknown keys otherwise.
class UIDesignRepository final
{
public:
    static UIDesignRepository &shared();
    explicit UIDesignRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    // Newest updatedAt first. A search text that is not blank keeps the titles that contain it
    // as typed, taken literally ("%" and "_" are no wildcards).
    QList<UIDesignDocument> fetchAll(const std::optional<QString> &searchText = std::nullopt) const;
    // What the list shows of the same designs, in the same order, read from the columns that
    // fetchAll reads: the number of elements fetchAll decodes (a list that does not decode
    // counts 0), without keeping them.
    QList<UIDesignSummary> fetchSummaries(
        const std::optional<QString> &searchText = std::nullopt) const;
    // The first of fetchAll(searchText); nothing when it lists none.
    std::optional<UIDesignDocument> fetchNewest(
        const std::optional<QString> &searchText = std::nullopt) const;
    // The number of stored designs.
    qsizetype count() const;
    // The stored design with the id, read like a listed one; nothing when there is none.
    std::optional<UIDesignDocument> fetch(const QString &id) const;
    // Insert, or update every column but id and created_at; true when the statement completed.
    // The caller stamps updatedAt. Refuses a damaged design or one holding a number that is not
    // finite.
    bool save(const UIDesignDocument &document) const;
    // The same for a design edited since it read as loaded, over what another writer stored
    // meanwhile (DocumentTable::saveMerging): elements merge by id, the title as a value, the
    // canvas settings are this side's; where both changed the same, that writer's design is kept
    // as a new one.
    std::optional<ThreeWayMerge::Saved<UIDesignDocument>> save(
        const UIDesignDocument &document, const UIDesignDocument &loaded) const;
    static UIDesignDocument merge(const UIDesignDocument &base, const UIDesignDocument &mine,
        const UIDesignDocument &theirs, ThreeWayMerge::Outcome &outcome);
    // True when the statement completed (also when no row had the id).
    bool deleteDocument(const QString &id) const;
    bool deleteAll() const;

private:
    DatabaseManager &m_databaseManager;
};
