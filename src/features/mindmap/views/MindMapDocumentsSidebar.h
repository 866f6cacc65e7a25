#pragma once

#include "core/ui/DocumentListSidebar.h"
#include "features/mindmap/MindMapDocument.h"

#include <QList>

#include <optional>

class MindMapViewModel;

// The list of mind maps at the left of the page: "导图文档" with the count and "新建", the search
// box, and one row per map that matches the search (or the empty state; while the list is read,
// that it loads). A click opens a map;
// the context menu renames it in place, copies it, copies its outline or deletes it.
class MindMapDocumentsSidebar final : public DocumentListSidebar
{
    Q_OBJECT

public:
    static constexpr int width = kWidth;

    explicit MindMapDocumentsSidebar(MindMapViewModel &viewModel, QWidget *parent = nullptr);

    // The documents the list shows: all of them for a blank search, else those whose title
    // contains the search text as typed, ignoring case.
    static QList<MindMapSummary> filteredDocuments(
        const QList<MindMapSummary> &documents, const QString &searchText);

    QString emptyStateText() const override;
    const std::optional<QString> &renamingDocumentId() const { return renamingId(); }

    QMenu *buildMenu(const QString &id, QWidget *parent) override;
    void copyOutline(const QString &id);

protected:
    int documentCount() const override;
    bool isLoading() const override;
    QList<Entry> shownEntries() const override;
    QString openDocumentId() const override;
    QString searchText() const override;
    void openDocument(const QString &id) override;
    void renameDocument(const QString &id, const QString &name) override;

private:
    // Opens the map with this id; false when there is none or it could not be opened.
    bool selectDocument(const QString &id);

    MindMapViewModel &m_viewModel;
};
