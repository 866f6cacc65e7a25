/*
 * Places a list of buttons in equal columns. layoutCells() holds all the arithmetic: it returns
 * the height needed for a width and, when told to apply, also moves the buttons, so the reported
 * height and the real rows agree. setCells() and resizeEvent() apply it, while heightForWidth()
 * and sizeHint() only measure.
 */
#include "features/memos/views/MemoTagGrid.h"

#include <QAbstractButton>

MemoTagGrid::MemoTagGrid(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MemoTagGrid::setCells(const QList<QPair<QString, QAbstractButton *>> &cells)
{
    // Hidden at once, because deleteLater() keeps the old buttons alive until control returns to
    // the event loop, and they would show among the new ones.
    for (const auto &[tag, button] : std::as_const(m_cells)) {
        button->hide();
        button->deleteLater();
    }
    m_cells = cells;
    for (const auto &[tag, button] : std::as_const(m_cells)) {
        button->setParent(this);
        button->show();
    }
    updateGeometry();
    layoutCells(width(), true);
}

QAbstractButton *MemoTagGrid::cell(const QString &tag) const
{
    for (const auto &[name, button] : m_cells) {
        if (name == tag)
            return button;
    }
    return nullptr;
}

int MemoTagGrid::layoutCells(int width, bool apply) const
{
    const QMargins padding = m_options.padding;
    const int inner = width - padding.left() - padding.right();
    if (m_cells.isEmpty() || inner <= 0)
        return padding.top() + padding.bottom();
    const int spacing = m_options.spacing;
    // An inner width of 236 with a minimum of 70 and a spacing of 6 gives 242 / 76 = 3 columns of
    // (236 - 12) / 3 = 74. They use 234, so centring moves them in by 1.
    const int columns = std::max(1, (inner + spacing) / (m_options.minColumnWidth + spacing));
    const int columnWidth = std::max(
        1, std::min(m_options.maxColumnWidth, (inner - spacing * (columns - 1)) / columns));
    const int used = columns * columnWidth + spacing * (columns - 1);
    const int left = padding.left() + (m_options.centred ? std::max(0, (inner - used) / 2) : 0);
    int y = padding.top();
    int rowHeight = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        QAbstractButton *button = m_cells.at(i).second;
        const int column = i % columns;
        if (column == 0 && i > 0) {
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        const int height = button->sizeHint().height();
        rowHeight = std::max(rowHeight, height);
        if (apply)
            button->setGeometry(left + column * (columnWidth + spacing), y, columnWidth, height);
    }
    return y + rowHeight + padding.bottom();
}

int MemoTagGrid::heightForWidth(int width) const
{
    return layoutCells(width, false);
}

QSize MemoTagGrid::sizeHint() const
{
    return QSize(width(), heightForWidth(width()));
}

void MemoTagGrid::resizeEvent(QResizeEvent *)
{
    layoutCells(width(), true);
}
