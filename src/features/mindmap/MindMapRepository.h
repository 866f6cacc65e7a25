#pragma once

#include "features/mindmap/MindMapDocument.h"

#include "core/ThreeWayMerge.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseManager;

// The store of mind maps: one row of mindmap_documents per document, its tree as pretty-printed
// JSON. It keeps nothing between calls; every statement binds its values and runs inside
// DatabaseManager::dbQueue.sync. Without an open connection reads are empty and writes false;
// a failed statement logs a line and returns false.
//
// A row whose tree does not decode is listed with a one-node tree titled like the document and
// marked read-only: upsert() refuses it and duplicate() will not copy it, so the stored text is
// never replaced by the stand-in.
class MindMapRepository final
{
public:
    static MindMapRepository &shared();
    explicit MindMapRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    // Newest updatedAt first; a search that is not blank keeps the titles that contain it
    // (untrimmed, taken literally). A stored node count below 1 reads as the tree's.
    QList<MindMapDocument> fetchAll(const std::optional<QString> &searchText = std::nullopt) const;
    // What the list shows of the same documents, in the same order, read from the columns that
    // fetchAll reads, without decoding the trees (but of a row whose node count is below 1).
    QList<MindMapSummary> fetchSummaries(
        const std::optional<QString> &searchText = std::nullopt) const;
    // The first of fetchAll(searchText), as fetchAll reads it; nothing when it lists none.
    std::optional<MindMapDocument> fetchNewest(
        const std::optional<QString> &searchText = std::nullopt) const;
    // The number of stored mind maps.
    qsizetype count() const;
    // The stored count as it stands.
    std::optional<MindMapDocument> fetch(const QString &id) const;
    // Inserts, or updates every column but id and created_at; the node count stored is the
    // tree's, whatever the record says.
    bool upsert(const MindMapDocument &document) const;
    // The same for a mind map edited since it read as loaded, over what another writer stored
    // meanwhile (DocumentTable::saveMerging); where both changed the same, that writer's mind map
    // is kept as a new one.
    std::optional<ThreeWayMerge::Saved<MindMapDocument>> upsert(
        const MindMapDocument &document, const MindMapDocument &loaded) const;
    // Nodes merge by id, each with its parent: this side's order of children, then the children
    // only they added. A node whose parent is gone, or that two moves made its own ancestor, is
    // kept under the root, as a conflict. The title, theme and other keys merge as values.
    static MindMapDocument merge(const MindMapDocument &base, const MindMapDocument &mine,
        const MindMapDocument &theirs, ThreeWayMerge::Outcome &outcome);
    // A stored copy: new ids for the document and every node, the title followed by " (副本)",
    // both dates now. Nothing when the document is not stored, is read-only or the copy failed.
    std::optional<MindMapDocument> duplicateDocument(const QString &id) const;
    bool deleteDocument(const QString &id) const;
    // Adds the two sample mind maps (new ids every call); true when both were stored.
    bool seedDemoDocuments() const;
    // Deletes every mind map.
    bool deleteAll() const;

    static MindMapDocument efficiencySample(Date now); // 21 nodes
    static MindMapDocument growthSample(Date now); // 13 nodes

private:
    DatabaseManager &m_databaseManager;
};
