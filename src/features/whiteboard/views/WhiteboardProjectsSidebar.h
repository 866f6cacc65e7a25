#pragma once

#include "features/whiteboard/WhiteboardRecords.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QWidget>

#include <optional>

class DocumentListRow;
class DocumentSearchField;
class EmptyStateView;
class PaintedButton;
class QLineEdit;
class QMenu;
class QVBoxLayout;
class WhiteboardViewModel;

// The list of boards at the left of the whiteboard page, 230 wide: a header with the number of
// boards and "新建" (the new board sheet), the search box, one row per board whose name or
// description matches (or the empty state), and "打开 base 目录" at the foot. A click opens a
// board; the context menu renames it in place, copies it, shows its folder or deletes it (after
// the page's confirmation). Its only state is the inline rename.
class WhiteboardProjectsSidebar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 230;

    explicit WhiteboardProjectsSidebar(WhiteboardViewModel &viewModel, QWidget *parent = nullptr);

    DocumentSearchField *searchField() const { return m_search; }
    PaintedButton *newButton() const { return m_new; }
    PaintedButton *baseFolderButton() const { return m_baseFolder; }
    QList<DocumentListRow *> rows() const { return m_rows; }
    DocumentListRow *row(const QString &id) const;
    bool isEmptyStateShown() const;
    QString emptyStateText() const;
    QString countText() const;
    const std::optional<QString> &renamingProjectId() const { return m_renamingId; }

    // The context menu of a row, built (tests trigger its actions).
    QMenu *buildMenu(const QString &id, QWidget *parent);
    void startRename(const QString &id);
    void commitRename(const QString &text);

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WhiteboardViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    PaintedButton *m_new = nullptr;
    PaintedButton *m_count = nullptr;
    DocumentSearchField *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    EmptyStateView *m_empty = nullptr;
    PaintedButton *m_baseFolder = nullptr;
    QWidget *m_footer = nullptr;
    QList<DocumentListRow *> m_rows;
    std::optional<QString> m_renamingId;
};
