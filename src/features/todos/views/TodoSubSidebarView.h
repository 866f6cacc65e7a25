#pragma once

#include "features/todos/TodoList.h"
#include "features/todos/TodoSmartFilter.h"

#include "core/ui/ConfirmationSheet.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class KeloState;
class QVBoxLayout;
class TodoProgressCard;
class TodoSidebarRow;
class TodosViewModel;

// The column at the left of the to-do page: the five smart filters with their counts, the user's
// lists (create, edit, delete) and the tags in use, each choosing what the page lists, and the
// "今日达成" card. It reads the view model at every refresh and writes only its selection and
// sheet flags.
class TodoSubSidebarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 220;

    explicit TodoSubSidebarView(KeloState &state, QWidget *parent = nullptr);

    void refresh();

    // The operations behind the rows.
    void selectSmartFilter(const TodoSmartFilter &filter);
    void selectList(const TodoList &list);
    void selectTag(const QString &tag);
    void editList(const TodoList &list);
    void openNewListSheet();
    void requestDeleteList(const TodoList &list);
    void confirmDeleteList();

    const std::optional<QString> &hoveredListId() const { return m_hoveredListId; }
    const std::optional<TodoList> &listToDelete() const { return m_listToDelete; }
    ConfirmationSheet *deleteListAlert() const { return m_deleteAlert; }
    TodoProgressCard *progressCard() const { return m_progress; }
    QList<TodoSidebarRow *> smartRows() const { return m_smartRows; }
    QList<TodoSidebarRow *> listRows() const { return m_listRows; }
    QList<TodoSidebarRow *> tagRows() const { return m_tagRows; }
    // Whether the divider and the "标签分类" section are shown.
    bool isTagSectionShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildLists();
    void rebuildTags();
    TodoSidebarRow *listRow(const TodoList &list);
    void setHoveredListId(const std::optional<QString> &id);

    TodosViewModel &m_viewModel;
    std::optional<QString> m_hoveredListId;
    std::optional<TodoList> m_listToDelete;
    QPointer<ConfirmationSheet> m_deleteAlert;

    QList<TodoSidebarRow *> m_smartRows;
    QList<TodoSidebarRow *> m_listRows;
    QList<TodoSidebarRow *> m_tagRows;
    QWidget *m_listHint = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_tagSection = nullptr;
    QWidget *m_tagDivider = nullptr;
    QVBoxLayout *m_tagLayout = nullptr;
    TodoProgressCard *m_progress = nullptr;
    QList<TodoList> m_shownLists;
    QStringList m_shownTags;
};
