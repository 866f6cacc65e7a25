#pragma once

#include "core/ToastKind.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class KeloState;
class PaintedButton;
class QCheckBox;
class QBoxLayout;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDropEvent;
class QPainter;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;
class RoundedPanel;

// The one look of the developer tools, built once: cards, the two-segment mode switch, chips
// (copy, paste and small accent buttons), result rows and monospaced editors on the editor
// background. Colours are theme roles read at paint time.
namespace DevToolsLook {

using ColorRole = std::function<QColor()>;

QFont mono(qreal size, QFont::Weight weight = QFont::Normal);

// A tool model's toasts, shown by the window.
ToastCallback windowToasts(KeloState &state);

// A label whose colour follows the theme.
QLabel *label(const QString &text, const QFont &font, ColorRole color, QWidget *parent);

// A card: 8-point corners on the card background with a strong 1-point outline; `layout` gets
// the content with the card's 14-point inset.
RoundedPanel *card(QWidget *parent, QVBoxLayout **layout, int spacing = 10, int inset = 14);

// A plain button drawn as a capsule of an optional symbol and a text.
struct ChipStyle
{
    QString symbol;
    QString text;
    QFont font;
    qreal symbolSize = 10;
    QMarginsF padding { 6, 3, 6, 3 };
    qreal spacing = 3;
    qreal radius = 4;
    ColorRole textColor;
    ColorRole fill;
    ColorRole border; // optional outline
};
PaintedButton *chip(const ChipStyle &style, QWidget *parent);
// "doc.on.doc" and a word (复制) in the accent on the soft accent.
PaintedButton *copyChip(QWidget *parent, const QString &word = QStringLiteral("复制"));
// The paste buttons' label: the clipboard symbol and "粘贴", secondary text on the muted surface.
PaintedButton *pasteButton(QWidget *parent);
// A symbol alone (trash, clear) in the tertiary text colour.
PaintedButton *symbolButton(
    const QString &symbol, qreal size, QWidget *parent, ColorRole color = {});
// The small accent pill of quick-fill buttons.
PaintedButton *quickButton(const QString &text, qreal verticalPadding, QWidget *parent);
// A filled button: white on the accent (or the given colours).
PaintedButton *filledButton(const QString &symbol, const QString &text, qreal fontSize,
    QMarginsF padding, QWidget *parent, ColorRole textColor = {}, ColorRole fill = {});

// Two (or more) plain segments on a muted track; the selected one sits on a card-coloured plate
// that slides in 0.15 s.
class ModeSwitch final : public QWidget
{
    Q_OBJECT

public:
    struct Segment
    {
        QString symbol;
        QString title;
    };
    ModeSwitch(QList<Segment> segments, int selected, QWidget *parent);

    int selected() const { return m_selected; }
    void setSelected(int index, bool animated = false); // no signal
    QSize sizeHint() const override;
    QRectF segmentRect(int index) const;

signals:
    void selectedChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<Segment> m_segments;
    int m_selected = 0;
    qreal m_plateX = -1;
    QVariantAnimation *m_animation = nullptr;
};

// A multi-line monospaced editor on the editor background, 6-point corners, 8-point inset; the
// outline colour is read at paint time (so an error can turn it red).
class Editor final : public QWidget
{
public:
    Editor(qreal fontSize, QWidget *parent, ColorRole outline = {});
    QPlainTextEdit *edit() const { return m_edit; }
    // Rewrites the text only when it differs, keeping the cursor where it was.
    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPlainTextEdit *m_edit;
    ColorRole m_outline;
};

// A one-line monospaced field in a rounded box (muted surface or editor background).
QLineEdit *field(const QString &placeholder, const QFont &font, QWidget *parent, QWidget **box,
    ColorRole fill, const QString &symbol = QString(), QMargins padding = { 10, 8, 10, 8 },
    bool outlined = true);
// Sets a line edit's text only when it differs (the cursor stays).
void setFieldText(QLineEdit *edit, const QString &text);

// A labelled value with its copy chip on a rounded tinted background (highlighted: soft accent);
// a value wider than its room ends in "…", the copy chip copies it whole.
class ResultRow final : public QWidget
{
public:
    ResultRow(const QString &label, qreal labelWidth, QWidget *parent);
    void setValue(const QString &value, bool highlighted);
    QString value() const { return m_value; }
    PaintedButton *copyButton() const { return m_copy; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor valueColor() const;

    QLabel *m_valueLabel;
    PaintedButton *m_copy;
    QString m_value;
    bool m_highlighted = false;
};

// A drop target for one local file: the first dropped URL counts, and only when it is a local
// file (other URLs are ignored like unreadable items). `dragging()` tells the painter to show
// the hover look.
class FileDropArea : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const QRectF &, bool dragging)>;
    FileDropArea(Paint paint, QWidget *parent);
    bool dragging() const { return m_dragging; }

signals:
    void fileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool dragging);
    Paint m_paint;
    bool m_dragging = false;
};

// The transparent scroll area, with the developer tools' style sheet on it.
QScrollArea *scrollArea(QWidget *content, QWidget *parent);

// A small filled circle (the panes' dots, the clock's heartbeat).
QWidget *dot(qreal size, ColorRole color, QWidget *parent);

// A check box whose text colour follows the theme.
QCheckBox *checkBox(const QString &text, const QFont &font, ColorRole color, QWidget *parent);

// The strip at the top of a tool with two modes: a card-coloured panel holding the mode switch on
// the left; the tool adds its own options to row after it.
struct ModeHeader
{
    RoundedPanel *panel = nullptr;
    QHBoxLayout *row = nullptr;
    ModeSwitch *modeSwitch = nullptr;
};
ModeHeader modeHeader(QList<ModeSwitch::Segment> segments, int verticalPadding, QWidget *parent);

} // namespace DevToolsLook
