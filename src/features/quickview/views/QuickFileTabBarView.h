#pragma once

#include "core/ui/HoverButton.h"
#include "features/quickview/QuickFileSource.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QWidget>

#include <functional>

class KeloState;
class PaintedButton;
class QHBoxLayout;
class QMenu;
class QScrollArea;
class QuickViewViewModel;

// One tab of the quick view: the category symbol, the name and, when nothing exists at its path,
// a warning mark. A click selects it; a secondary click opens its menu (edit, reveal, remove),
// with the items whose actions were given.
class QuickFileTabItemView final : public HoverButton
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onSelect;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
        std::function<void()> onReveal;
    };

    QuickFileTabItemView(
        const QuickFileSource &file, bool isSelected, Actions actions, QWidget *parent = nullptr);

    const QuickFileSource &file() const { return m_file; }
    void setFile(const QuickFileSource &file, bool isSelected);
    bool isSelected() const { return m_isSelected; }
    // Asked of the file system at every call.
    bool isMissing() const;
    // The context menu with its items (the caller shows or deletes it).
    QMenu *buildContextMenu(QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    QuickFileSource m_file;
    bool m_isSelected = false;
    Actions m_actions;
};

// The strip across the top of the quick view page: the tabs in a sideways scrolling row (or the
// add tab when nothing is pinned), then the "管理" menu and the "添加文件" button.
class QuickFileTabBarView final : public QWidget
{
    Q_OBJECT

public:
    explicit QuickFileTabBarView(KeloState &state, QWidget *parent = nullptr);

    void refresh();
    QList<QuickFileTabItemView *> tabs() const { return m_tabs; }
    HoverButton *addTab() const { return m_addTab; }
    PaintedButton *manageMenu() const { return m_manageMenu; }
    PaintedButton *addButton() const { return m_addButton; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The "管理" menu's items as they are now.
    void buildManageMenu(QMenu &menu);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeloState &m_state;
    QuickViewViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QScrollArea *m_scroll = nullptr;
    QHBoxLayout *m_row = nullptr;
    HoverButton *m_addTab = nullptr;
    QWidget *m_rightGroup = nullptr;
    PaintedButton *m_manageMenu = nullptr;
    PaintedButton *m_addButton = nullptr;
    QList<QuickFileTabItemView *> m_tabs;
};
