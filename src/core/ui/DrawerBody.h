#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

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
