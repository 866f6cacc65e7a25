#pragma once

#include "state/NavSection.h"

#include <QHash>
#include <QWidget>

#include <optional>

class KeloState;
class QAbstractButton;
class NavConfigRow;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The 功能入口 tab: which sidebar entries show and in which order. Each configurable section is a
// row with its number, icon, title and description, two move buttons and a visibility switch;
// rows are dragged to a new place (a line marks where the row lands), a search narrows the list
// (and freezes the order while it is active), and the header makes every entry visible or
// restores the default. The order and the visible set are KeloState's, which saves each change;
// the view keeps only its search text, the drag and the hovered row.
class NavConfigSection final : public QWidget
{
    Q_OBJECT

public:
    explicit NavConfigSection(KeloState &state, QWidget *parent = nullptr);

    KeloState &state() const { return m_state; }
    QString searchText() const;
    void setSearchText(const QString &text);
    bool isSearching() const;
    // The rows now shown, in order.
    QList<NavConfigRow *> shownRows() const;
    NavConfigRow *row(NavSection section) const { return m_rows.value(section); }

    // The drag, as the rows report it.
    std::optional<NavSection> draggingSection() const { return m_dragging; }
    std::optional<NavSection> dropTargetSection() const { return m_dropTarget; }
    bool dropInsertAfter() const { return m_dropInsertAfter; }
    std::optional<NavSection> hoveredSection() const { return m_hovered; }

    // Steps of a drag over the rows (the rows call them; tests may too). live: the drag started in
    // this list, not while searching, from another row.
    void beginDrag(NavSection section);
    bool dragMoved(NavSection target, qreal y); // false: the drop would be refused here
    void dragLeft(NavSection target);
    bool dropped(NavSection target); // true: handled (a move was asked for)
    void endDrag(); // the drag ended, dropped or not
    void setHovered(NavSection section, bool hovered);

private:
    QWidget *buildHeaderCard();
    QWidget *buildSearchCard();
    QWidget *buildListCard();
    void refresh();
    bool isLive(NavSection target) const;

    KeloState &m_state;
    QLineEdit *m_search = nullptr;
    QWidget *m_clearSearch = nullptr;
    QWidget *m_badge = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_dragHint = nullptr;
    QLabel *m_searchNote = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QHash<NavSection, NavConfigRow *> m_rows;
    std::optional<NavSection> m_dragging;
    std::optional<NavSection> m_dropTarget;
    bool m_dropInsertAfter = false;
    std::optional<NavSection> m_hovered;
};

// One row of the list. It paints itself (number, icon tile, texts, the drop line, the divider)
// and holds its move buttons and switch.
class NavConfigRow final : public QWidget
{
    Q_OBJECT

public:
    NavConfigRow(NavConfigSection &owner, NavSection section, QWidget *parent);

    NavSection section() const { return m_section; }
    int position() const { return m_position; }
    QAbstractButton *upButton() const { return m_up; }
    QAbstractButton *downButton() const { return m_down; }
    QAbstractButton *visibilitySwitch() const { return m_switch; }

    void setDimmed(bool dimmed); // while it is dragged
    // Its place in the shown list and what it shows of the state.
    void showAt(int position, bool last);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool fromThisList(const QDropEvent *event) const;

    NavConfigSection &m_owner;
    NavSection m_section;
    int m_position = 0;
    bool m_last = false;
    QPoint m_pressPosition;
    bool m_pressed = false;
    QAbstractButton *m_up = nullptr;
    QAbstractButton *m_down = nullptr;
    QAbstractButton *m_switch = nullptr;
};
