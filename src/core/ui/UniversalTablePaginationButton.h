#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>

// A page button of the data table's footer (first, previous, next, last page): a symbol on a
// 24 × 22 rounded tile. Disabled, it has a clear tile, a faded outline and symbol and no shadow;
// pressed, the accent symbol on the muted surface.
class UniversalTablePaginationButton final : public QAbstractButton
{
    Q_OBJECT

public:
    UniversalTablePaginationButton(const QString &symbol, qreal symbolSize, QFont::Weight weight,
        const QString &tooltip, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return QSize(24, 22); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    qreal m_symbolSize = 10;
    QFont::Weight m_weight = QFont::Normal;
};
