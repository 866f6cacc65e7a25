#pragma once

#include "features/mindmap/MindMapDocument.h"
#include "platform/CoalescedWork.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class DocumentListRow;
class DocumentSearchField;
class EmptyStateView;
class MindMapViewModel;
class PaintedButton;
class QMenu;
class QVBoxLayout;

// The list of mind maps at the left of the page, 230 wide: a header with the count and "新建",
// the search box, and one row per map that matches the search (or the empty state). A click opens
// a map; the context menu renames it in place, copies it, copies its outline or deletes it. Its
// only state is the inline rename.
class MindMapDocumentsSidebar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 230;

    explicit MindMapDocumentsSidebar(MindMapViewModel &viewModel, QWidget *parent = nullptr);

    // The documents the list shows: all of them for a blank search, else those whose title
    // contains the search text as typed, ignoring case.
    static QList<MindMapDocument> filteredDocuments(
        const QList<MindMapDocument> &documents, const QString &searchText);

    DocumentSearchField *searchField() const { return m_search; }
    PaintedButton *newButton() const { return m_new; }
    QList<DocumentListRow *> rows() const { return m_rows; }
    DocumentListRow *row(const QString &id) const;
    bool isEmptyStateShown() const;
    QString emptyStateText() const;
    QString countText() const;
    const std::optional<QString> &renamingDocumentId() const { return m_renamingId; }

    // The context menu of a row, built (tests trigger its actions).
    QMenu *buildMenu(const QString &id, QWidget *parent);
    void startRename(const QString &id);
    void commitRename(const QString &text);
    void copyOutline(const QString &id);

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MindMapViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    PaintedButton *m_new = nullptr;
    DocumentSearchField *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    EmptyStateView *m_empty = nullptr;
    QList<DocumentListRow *> m_rows;
    std::optional<QString> m_renamingId;
};
