#pragma once

#include "core/ui/HoverButton.h"
#include <QColor>
#include <QFont>

#include <functional>

// A plain button showing one symbol centred in a fixed square, with an optional rounded
// background. Symbol, colours and background are asked for at paint time.
class MemoIconButton final : public HoverButton
{
    Q_OBJECT

public:
    struct Look
    {
        Look(QString symbol, qreal symbolSize, QColor color, QFont::Weight weight = QFont::Normal,
            QColor background = QColor(), qreal radius = 4, bool circle = false)
            : symbol(std::move(symbol))
            , symbolSize(symbolSize)
            , color(color)
            , weight(weight)
            , background(background)
            , radius(radius)
            , circle(circle)
        { }
        QString symbol;
        qreal symbolSize = 11;
        QColor color;
        QFont::Weight weight = QFont::Normal;
        QColor background; // invalid: none
        qreal radius = 4;
        bool circle = false; // background drawn as a circle around the symbol
    };

    MemoIconButton(QSize size, std::function<Look()> look, QWidget *parent = nullptr);

    Look look() const { return m_look(); }
    void setContentOpacity(qreal opacity);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
    std::function<Look()> m_look;
    qreal m_opacity = 1;
};
