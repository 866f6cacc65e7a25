#pragma once

#include "core/ui/Painting.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

// A label or button of the data table drawn from a Painting::Capsule that is described anew at
// each paint (so theme colours are read at paint time). Narrower than its size hint, the text is
// cut with an ellipsis.
using UniversalTableCapsuleMaker = std::function<Painting::Capsule()>;

class UniversalTableCapsuleLabel final : public QWidget
{
    Q_OBJECT

public:
    explicit UniversalTableCapsuleLabel(
        UniversalTableCapsuleMaker maker, QWidget *parent = nullptr);

    // The text shown (what the maker describes now).
    QString text() const;
    // Call when what the maker describes changed.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UniversalTableCapsuleMaker m_maker;
};

// A plain button (no system bezel) whose look is a capsule; the maker is asked with the
// button's pressed and hovered state.
class UniversalTableCapsuleButton final : public QAbstractButton
{
    Q_OBJECT

public:
    using StateMaker = std::function<Painting::Capsule(bool pressed, bool hovered)>;
    explicit UniversalTableCapsuleButton(StateMaker maker, QWidget *parent = nullptr);

    QString capsuleText() const;
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StateMaker m_maker;
};

// Paints a capsule into rect, cutting its text when rect is narrower than the capsule.
void paintUniversalTableCapsule(QPainter &painter, const QRectF &rect, Painting::Capsule capsule);
