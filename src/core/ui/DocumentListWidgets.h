#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class PaintedButton;
class QLineEdit;

// The pieces of a diagram page's document list (mind maps, flowcharts, whiteboard boards).

// The search box: a magnifier, a plain field and, while the field holds text, a clear button
// (unless turned off), on the card background with a 1-point border, radius 6.
class DocumentSearchField final : public QWidget
{
    Q_OBJECT

public:
    DocumentSearchField(const QString &placeholder, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    PaintedButton *clearButton() const { return m_clear; }
    // Shows text unless the user is typing in the field (the cursor stays where it is).
    void setText(const QString &text);
    // Whether the clear button shows while the field holds text (it does unless turned off).
    void setClearable(bool clearable);

signals:
    void textEdited(const QString &text); // typed, or emptied by the clear button

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_field = nullptr;
    PaintedButton *m_clear = nullptr;
    bool m_clearable = true;
};

// One document in the list: a coloured dot (or a symbol tile), the title (or its inline rename
// field) over a meta line of count • time, highlighted while selected. A click anywhere on it that is not in the
// rename field is clicked(); the context menu is asked for with contextMenuRequested().
class DocumentListRow final : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        QString title;
        QColor dot;
        QString count; // "21 节点"
        QString time; // "3分钟前"; none shown (nor its bullet) when empty
        bool isSelected = false;
        // A 22-point tile with this symbol in place of the dot (accent while selected).
        QString tileSymbol;
        // Further counts after the first, each after a bullet ("4 连线").
        QStringList moreCounts;

        bool operator==(const Look &) const = default;
    };
    // The meta line as shown, parts joined by " • ".
    QString metaText() const;

    DocumentListRow(const QString &id, const QString &renamePlaceholder, QWidget *parent);

    const QString &id() const { return m_id; }
    const Look &look() const { return m_look; }
    void setLook(const Look &look);

    // The inline rename: the field replaces the title, holding text, and takes the focus.
    void startRename(const QString &text);
    void endRename();
    bool isRenaming() const;
    QLineEdit *renameField() const { return m_rename; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();
    void contextMenuRequested(const QPoint &globalPosition);
    void renameCommitted(const QString &text); // Return in the rename field

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRectF titleRect() const;

    QString m_id;
    Look m_look;
    QLineEdit *m_rename = nullptr;
    bool m_pressed = false;
};
