#pragma once

#include "core/ui/HoverButton.h"

#include <QString>

class ActivitySpinner;

// The button that runs a tool, as wide as its footer: white content on the accent while enabled,
// on the tertiary text colour otherwise, radius 7, padded 9 above and below. Idle it shows its
// symbol and title; busy, a 0.7 spinner in 14 × 14 and the busy title.
class PdfRunButton final : public HoverButton
{
    Q_OBJECT

public:
    struct Look
    {
        QString symbol;
        QString title;
        bool busy = false;
        bool boldSymbol = false;
        bool operator==(const Look &) const = default;
    };

    explicit PdfRunButton(QWidget *parent);

    // Above and below the content: 9 by default.
    void setVerticalPadding(qreal padding);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    bool isSpinnerShown() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRectF contentRect() const;
    void placeSpinner();

    Look m_look;
    qreal m_padding = 9;
    ActivitySpinner *m_spinner = nullptr;
};
