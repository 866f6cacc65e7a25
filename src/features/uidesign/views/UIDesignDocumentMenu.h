#pragma once

#include "core/ui/Popover.h"

#include <QStringList>

class QAbstractButton;
class QListView;
class UIDesignViewModel;

namespace UIDesignDocumentMenuDetail {
class Rows;
}

// The toolbar's document menu: under the heading "切换设计稿" the designs in the order of the
// view model's list, in one column that scrolls (only the rows in view are laid out and painted,
// so thousands open at once), the open one checked and scrolled into view; below a divider
// "新建设计稿", always in view. Choosing a row opens its design (also the open one), the button
// creates "未命名设计稿"; either closes the menu, as a click outside and Escape do. Up, Down and
// Return choose from the keyboard. The rows follow the view model's list as it changes; opening
// the menu builds nothing.
class UIDesignDocumentMenu final : public Popover
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 280;
    static constexpr int maxVisibleRows = 14;

    explicit UIDesignDocumentMenu(UIDesignViewModel &viewModel, QWidget *parent = nullptr);

    // Shows the menu under anchor, the open design's row in view.
    void openFor(QWidget *anchor);

    QListView *list() const { return m_list; }
    QAbstractButton *newDocumentButton() const { return m_newDocument; }
    // The titles of the rows, and those of the checked ones.
    QStringList rowTitles() const;
    QStringList checkedTitles() const;
    // Chooses the row as a click does.
    void choose(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitListHeight();

    UIDesignViewModel &m_viewModel;
    UIDesignDocumentMenuDetail::Rows *m_rows = nullptr;
    QListView *m_list = nullptr;
    QAbstractButton *m_newDocument = nullptr;
};
