#pragma once

#include "core/ui/DocumentListSidebar.h"
#include "features/whiteboard/WhiteboardRecords.h"

#include <optional>

class PaintedButton;
class WhiteboardViewModel;

// The list of boards at the left of the whiteboard page: "白板工程" with the number of boards and
// "新建" (the new board sheet), the search box, one row per board whose name or description
// matches (or the empty state), and "打开 base 目录" at the foot. A click opens a board; the
// context menu renames it in place, copies it, shows its folder or deletes it (after the page's
// confirmation).
class WhiteboardProjectsSidebar final : public DocumentListSidebar
{
    Q_OBJECT

public:
    explicit WhiteboardProjectsSidebar(WhiteboardViewModel &viewModel, QWidget *parent = nullptr);

    PaintedButton *baseFolderButton() const { return m_baseFolder; }
    QString emptyStateText() const override;
    const std::optional<QString> &renamingProjectId() const { return renamingId(); }

    QMenu *buildMenu(const QString &id, QWidget *parent) override;

protected:
    int documentCount() const override;
    QList<Entry> shownEntries() const override;
    QString openDocumentId() const override;
    QString searchText() const override;
    void openDocument(const QString &id) override;
    void renameDocument(const QString &id, const QString &name) override;
    void paintEvent(QPaintEvent *event) override;

private:
    WhiteboardViewModel &m_viewModel;
    PaintedButton *m_baseFolder = nullptr;
    QWidget *m_footer = nullptr;
};
