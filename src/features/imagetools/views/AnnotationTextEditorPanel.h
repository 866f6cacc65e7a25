#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class AnnotationCanvasController;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class PaintedButton;

// The inline text editor of the annotation canvas: a card with a header (colour dot, title, size,
// key hint), a one-line field for a text or a multi-line field for a text box, and the cancel and
// commit buttons. Typing writes the canvas's temporary text; Return (one line) or Ctrl+Return
// (text box) commits, Escape cancels. The field takes the keyboard once the canvas says so, a
// moment after the editor opens. Its size includes the room of its shadow.
class AnnotationTextEditorPanel final : public QWidget
{
    Q_OBJECT

public:
    AnnotationTextEditorPanel(AnnotationCanvasController &controller, QWidget *parent = nullptr);

    // Reads the canvas's editor state again: texts, sizes, colours, which field shows, focus.
    void sync();
    // Places the card (without its shadow room) centred on a point of the parent.
    void centreOn(QPointF point);

    QLineEdit *lineField() const { return m_line; }
    QPlainTextEdit *boxField() const { return m_box; }
    QWidget *field() const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *sizeLabel() const { return m_size; }
    QAbstractButton *commitButton() const;
    QAbstractButton *cancelButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<AnnotationCanvasController> m_controller;
    QWidget *m_dot;
    QLabel *m_title;
    QLabel *m_size;
    QLabel *m_hint;
    QLineEdit *m_line;
    QPlainTextEdit *m_box;
    PaintedButton *m_cancel;
    PaintedButton *m_commit;
    bool m_focusGiven = false;
    bool m_syncing = false;
};
