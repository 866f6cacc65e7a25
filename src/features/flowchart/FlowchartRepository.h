#pragma once

#include "features/flowchart/FlowchartDocument.h"

#include "core/ThreeWayMerge.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseManager;

// The store of flowchart documents: one row of flowchart_documents per document, its node and
// edge lists as compact JSON. It keeps nothing between calls: every read goes to the database, and
// every statement binds its values and runs inside DatabaseManager::dbQueue.sync. Without an open
// connection reads are empty and writes return false; a failed write logs a line and returns false.
//
// A row whose node or edge list does not decode is listed with what could be read and marked
// read-only; save() refuses read-only documents and duplicate() refuses to copy them, so the
// stored text is never replaced by what could be read of it.
class FlowchartRepository final
{
public:
    static FlowchartRepository &shared();
    explicit FlowchartRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    // Newest updatedAt first. A search text that is not blank keeps the titles that contain it
    // as typed, taken literally ("%" and "_" are no wildcards; ASCII letters ignore case).
    QList<FlowchartDocument> fetchAll(
        const std::optional<QString> &searchText = std::nullopt) const;
    // What the list shows of the same documents, in the same order, read from the columns that
    // fetchAll reads: the numbers of nodes and edges fetchAll decodes (a list that does not
    // decode counts 0), without keeping them.
    QList<FlowchartSummary> fetchSummaries(
        const std::optional<QString> &searchText = std::nullopt) const;
    // The first of fetchAll(searchText); nothing when it lists none.
    std::optional<FlowchartDocument> fetchNewest(
        const std::optional<QString> &searchText = std::nullopt) const;
    // The number of stored flowcharts.
    qsizetype count() const;
    std::optional<FlowchartDocument> fetch(const QString &id) const;
    // Insert, or update every column but id and created_at. The caller stamps updatedAt. Refuses
    // (false, nothing written) a read-only document or one holding a number that is not finite.
    bool save(const FlowchartDocument &document) const;
    // The same for a document edited since it read as loaded, over what another writer stored
    // meanwhile (DocumentTable::saveMerging): nodes and edges merge by id, the title and theme
    // as values; where both changed the same, that writer's flowchart is kept as a new one.
    std::optional<ThreeWayMerge::Saved<FlowchartDocument>> save(
        const FlowchartDocument &document, const FlowchartDocument &loaded) const;
    static FlowchartDocument merge(const FlowchartDocument &base, const FlowchartDocument &mine,
        const FlowchartDocument &theirs, ThreeWayMerge::Outcome &outcome);
    // A stored copy with new ids for the document, its nodes and the edges whose two nodes are in
    // it (other edges are left out), the title followed by " (副本)" and both dates now. Nothing
    // when the document is not stored, is read-only or the copy could not be saved.
    std::optional<FlowchartDocument> duplicate(const QString &id) const;
    bool deleteDocument(const QString &id) const;
    bool deleteAll() const;
    // Adds the two sample flowcharts (new ids every call); true when both were stored.
    bool seedDemoDocuments() const;

    // The two sample flowcharts, made at the given time.
    static FlowchartDocument personalSample(Date now);
    static FlowchartDocument teamSample(Date now);

private:
    DatabaseManager &m_databaseManager;
};
