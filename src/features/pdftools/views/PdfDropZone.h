#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class PaintedButton;

// The empty state of a tool's file column: inside a dashed outline inset 24 from its edges, an
// 80-point disc with the symbol, the title, the description and the choose button. While a drag
// of files is over the tool the outline, the disc, the symbol and the title turn to the accent.
class PdfDropZone final : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString symbol;
        QString title;
        QString targetedTitle;
        QString description;
        QString buttonText;
        QString buttonSymbol = {}; // before the button's text; none by default
        bool centredDescription = true; // else its lines start at the left
    };

    static constexpr qreal outlineInset = 24;
    static constexpr qreal outlineRadius = 12;
    static constexpr qreal discSize = 80;

    PdfDropZone(Texts texts, QWidget *parent);

    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }
    QString shownTitle() const { return m_targeted ? m_texts.targetedTitle : m_texts.title; }
    PaintedButton *chooseButton() const { return m_button; }
    // The outline's width and colour as they are painted now.
    qreal outlineWidth() const { return m_targeted ? 2 : 1.5; }
    QColor outlineColor() const;
    QColor discColor() const;

signals:
    void chooseRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout
    {
        QRectF disc;
        QRectF title;
        QRectF description;
        QRectF button;
    };
    Layout layout() const;

    Texts m_texts;
    bool m_targeted = false;
    PaintedButton *m_button = nullptr;
};
