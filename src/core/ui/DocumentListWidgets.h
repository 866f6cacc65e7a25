#pragma once

#include "core/ui/KeyedListModel.h"
#include "platform/Date.h"

#include <QColor>
#include <QListView>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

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

// The rows of a document list: one painted row per entry (a coloured dot or a symbol tile, the
// title or its inline rename field, a meta line of count • time), the open document's row
// highlighted.
// Only the rows in view are laid out and painted, so the list costs the same to show for ten
// documents or ten thousand. Rows are kept by the entry's id: a new list of entries moves,
// inserts and removes rows, and the rename field open on a row stays with it. A left click on a
// row is rowClicked(id), its context menu is asked for with contextMenuRequested(id, position).
class DocumentListView final : public QListView
{
    Q_OBJECT

public:
    struct Look
    {
        QString title;
        QColor dot;
        QString count; // "21 节点"
        // Shown as how long ago it was ("3分钟前") when painted, so it never goes stale; none
        // shown (nor its bullet) when absent.
        std::optional<Date> updatedAt;
        // A 22-point tile with this symbol in place of the dot (accent while selected).
        QString tileSymbol;
        // Further counts after the first, each after a bullet ("4 连线").
        QStringList moreCounts;

        bool operator==(const Look &) const = default;
    };
    // A document as the list shows it.
    struct Entry
    {
        QString id;
        Look look;
        QString name; // what the inline rename starts from

        bool operator==(const Entry &) const = default;
    };
    using Model = KeyedListModel<Entry, QString>;

    // The meta line as shown at now, parts joined by " • ".
    static QString metaText(const Look &look, Date now = Date::now());
    // A row's height, the gap below it included.
    static int rowHeight();

    DocumentListView(const QString &renamePlaceholder, QWidget *parent);

    void setEntries(const QList<Entry> &entries);
    const QList<Entry> &entries() const;
    // The shown entry with the id; null when none is shown.
    const Entry *entry(const QString &id) const;
    // Where the row of a shown entry lies in the viewport; empty when none is shown.
    QRect rowRect(const QString &id) const;
    // The row highlighted as the open document (none: empty). Apart from the entries, so opening
    // another document, or each edit of the open one, repaints rows without listing them again.
    void setSelectedId(const QString &id);
    const QString &selectedId() const { return m_selectedId; }

    // The inline rename on a shown row: the field replaces the title, holding text, and takes
    // the focus with its text selected (a field open on another row closes). Nothing when the
    // row is not shown.
    void openRenameField(const QString &id, const QString &text);
    void closeRenameField();
    // The open rename field and the id of its row; null and empty while none is open.
    QLineEdit *renameField() const;
    QString renamingId() const;

signals:
    void rowClicked(const QString &id);
    void contextMenuRequested(const QString &id, const QPoint &globalPosition);
    void renameEdited(const QString &text); // typed in the rename field
    void renameCommitted(const QString &text); // Return in the rename field

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Model *m_model = nullptr;
    QPersistentModelIndex m_renaming;
    QString m_selectedId;
};
