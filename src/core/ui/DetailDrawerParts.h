#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CloseButton;
class DetailModeSwitchPicker;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

// The pieces of a page's detail drawer (to-do items, time entries).

// The fill of a drawer's property cards: the design's near-white "FCFAF7" in the light
// appearance; the dark one's content background in the dark, where the near-white card would
// carry the dark appearance's light text.
QColor drawerCardFill();

// The drawer's header strip: the card background with a 1-point line at the bottom, and a row 24
// from the sides and 12 from the top and bottom, its parts 8 apart. The drawer adds its title and
// status to the row, then addModeSwitchAndClose() ends it.
class DrawerHeader final : public QWidget
{
public:
    explicit DrawerHeader(QWidget *parent);

    QHBoxLayout *row() const { return m_row; }
    // A stretch, the preview/edit switch ("Markdown 预览" / "编辑模式", preview first) and the
    // close button, at the end of the row.
    void addModeSwitchAndClose();
    DetailModeSwitchPicker *modeSwitch() const { return m_modeSwitch; }
    CloseButton *closeButton() const { return m_close; }

    // Fits the row into room for a narrow drawer: tries the levels 0 (the whole header) to
    // mostCompact in turn, each made by compact(level) (its parts giving way: a title's words, a
    // bullet), and keeps the first whose row fits, else the most compact one.
    void fit(int room, int mostCompact, const std::function<void(int level)> &compact);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
    DetailModeSwitchPicker *m_modeSwitch = nullptr;
    CloseButton *m_close = nullptr;
};

// The scrolling body of a page's detail drawer: the drawer's sections in one column, 18 apart,
// kept at the top left, 24 from the sides, 20 from the top and 32 from the bottom, in a
// frameless scroll area that shows the drawer's own background. The drawer sets the column's
// width (its content width) and adds its sections, children of column, to sections.
struct DrawerBody
{
    explicit DrawerBody(QWidget *parent);

    QScrollArea *scroll = nullptr;
    QWidget *column = nullptr;
    QVBoxLayout *sections = nullptr;
};
