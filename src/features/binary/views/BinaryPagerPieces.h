#pragma once

#include <QWidget>

class BinaryPreviewModel;
class PaintedButton;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPainter;
class QRectF;

// The page choice of the preview's toolbar: the read-out of the page's offset range, the page
// size menu and the pager (first, previous, the page-number field over the page count, next,
// last). Each shows the model's state at every change and calls its operations.

// "0x00001000 - 0x00001FFF (4096 字节 / 共 10000 字节)" after the number symbol.
class BinaryOffsetRangeLabel final : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryOffsetRangeLabel(BinaryPreviewModel &model, QWidget *parent = nullptr);

    QString rangeText() const;
    QString countsText() const;

private:
    void refresh();

    BinaryPreviewModel &m_model;
    QLabel *m_range = nullptr;
    QLabel *m_counts = nullptr;
};

// A pull-down of the five page sizes ("4 KB (256行)" ...), 120 wide.
class BinaryPageSizeMenu final : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryPageSizeMenu(BinaryPreviewModel &model, QWidget *parent = nullptr);

    PaintedButton *button() const { return m_button; }

private:
    BinaryPreviewModel &m_model;
    PaintedButton *m_button = nullptr;
};

class BinaryPager final : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryPager(BinaryPreviewModel &model, QWidget *parent = nullptr);

    // A pager button's label: the symbol at 10 pt semibold on a 22 × 20 tile, faded when
    // disabled.
    static void pagerIconLabel(
        QPainter &painter, const QRectF &rect, const QString &symbol, bool disabled);

    QAbstractButton *firstButton() const { return m_first; }
    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }
    QAbstractButton *lastButton() const { return m_last; }
    QLineEdit *pageField() const { return m_field; }
    QLabel *pageCount() const { return m_count; }

private:
    class PagerButton;
    QAbstractButton *pagerButton(const QString &symbol);
    void refresh();

    BinaryPreviewModel &m_model;
    QAbstractButton *m_first = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QAbstractButton *m_last = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_count = nullptr;
};
