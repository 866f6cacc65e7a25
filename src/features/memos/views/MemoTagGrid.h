#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QAbstractButton;

// A grid of tag cells with adaptive columns: as many columns of at least the minimum width as
// fit, each at most the maximum width, the rows centred or at the leading edge. The cells are
// buttons owned by the grid, one per tag, in order.
class MemoTagGrid final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        int minColumnWidth = 70;
        int maxColumnWidth = 110;
        int spacing = 6;
        QMargins padding = QMargins(0, 2, 0, 2);
        bool centred = true;
    };

    MemoTagGrid(const Options &options, QWidget *parent = nullptr);

    // Replaces the cells (the old ones are deleted later: one of them may be handling a click).
    void setCells(const QList<QPair<QString, QAbstractButton *>> &cells);
    QAbstractButton *cell(const QString &tag) const;
    int cellCount() const { return int(m_cells.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int layoutCells(int width, bool apply) const;

    Options m_options;
    QList<QPair<QString, QAbstractButton *>> m_cells;
};
