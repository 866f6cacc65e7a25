#pragma once

#include "features/memos/MemoStatsSummary.h"

#include <QFont>
#include <QWidget>

#include <optional>

// A row of figures, each its value above its title, left-aligned and a fixed gap apart: the
// totals of the memo sidebar and the records of the statistics page.
class MemoFiguresRow final : public QWidget
{
public:
    struct Metrics
    {
        QFont valueFont;
        QFont titleFont;
        QString titleSample; // the text whose height is the title line's height
        qreal titleGap = 0; // between value and title
        qreal itemSpacing = 0; // between two figures
        // The width the row asks for; without it, the figures' own width, also as its minimum.
        std::optional<int> width;
    };

    MemoFiguresRow(Metrics metrics, QWidget *parent);

    void setFigures(const QList<MemoStatsFigure> &figures);
    const QList<MemoStatsFigure> &figures() const { return m_figures; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal valueHeight() const;
    qreal titleHeight() const;
    qreal itemWidth(const MemoStatsFigure &figure) const;

    Metrics m_metrics;
    QList<MemoStatsFigure> m_figures;
};
