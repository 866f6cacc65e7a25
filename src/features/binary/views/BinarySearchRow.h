#pragma once

#include <QWidget>

class BinaryPreviewModel;
class QAbstractButton;
class QLabel;
class QLineEdit;
class PaintedButton;

// The search in the page, a chip of the preview's toolbar: the magnifier, the field (Return
// searches; typing alone does not), the HEX/TXT mode button, and while the field holds text the
// counter with the previous and next buttons (only with matches) and the clear button.
class BinarySearchRow final : public QWidget
{
    Q_OBJECT

public:
    explicit BinarySearchRow(BinaryPreviewModel &model, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    PaintedButton *modeButton() const { return m_mode; }
    QLabel *counter() const { return m_counter; }
    PaintedButton *previousButton() const { return m_previous; }
    PaintedButton *nextButton() const { return m_next; }
    PaintedButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaintedButton *symbolButton(
        const QString &symbol, int size, QFont::Weight weight, bool tertiary);
    void refresh();

    BinaryPreviewModel &m_model;
    QLineEdit *m_field = nullptr;
    PaintedButton *m_mode = nullptr;
    QLabel *m_counter = nullptr;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
    PaintedButton *m_clear = nullptr;
};
