#pragma once

#include "core/ui/DocumentListWidgets.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class EmptyStateView;
class PaintedButton;
class QMenu;
class QVBoxLayout;

// The list of documents at the left of a diagram page (mind maps, whiteboard boards), 230 wide:
// a header with the title, the number of documents and "新建", the search box, then one row per
// shown document (or the empty state) in a scrolling list. A click on a row opens its document;
// its context menu is the page's own. Rows are kept by id, so an open rename field survives a
// refresh; the inline rename is the list's only state.
//
// A page's list says what it shows through the virtual functions below, connects the search box
// and "新建" itself, and calls refresh() whenever its view model changes (and once at the end of
// its constructor: the count and the empty state show what refresh() last read).
class DocumentListSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 230;

    // The list's own texts and its empty state's symbol.
    struct Texts
    {
        QString title; // "导图文档"
        QString newToolTip;
        QString searchPlaceholder;
        QString renamePlaceholder; // the inline rename field's
        QString emptySymbol;
    };

    // A document as the list shows it.
    struct Entry
    {
        QString id;
        DocumentListRow::Look look;
        QString name; // what the inline rename starts from
    };

    DocumentSearchField *searchField() const { return m_search; }
    PaintedButton *newButton() const { return m_new; }
    QList<DocumentListRow *> rows() const { return m_rows; }
    DocumentListRow *row(const QString &id) const;
    bool isEmptyStateShown() const;
    QString countText() const;
    const std::optional<QString> &renamingId() const { return m_renamingId; }

    // The empty state's text (none at all, or none matching the search).
    virtual QString emptyStateText() const = 0;
    // The context menu of a row, built (tests trigger its actions).
    virtual QMenu *buildMenu(const QString &id, QWidget *parent) = 0;

    // The inline rename of a row: opened on a document, committed with its new name (a blank
    // name renames nothing; either way the field closes).
    void startRename(const QString &id);
    void commitRename(const QString &text);

    void refresh();

protected:
    DocumentListSidebar(const Texts &texts, QWidget *parent);

    // The number of documents (all of them, whatever the search shows).
    virtual int documentCount() const = 0;
    // The documents to show, in order, and the search text the box shows.
    virtual QList<Entry> shownEntries() const = 0;
    virtual QString searchText() const = 0;
    virtual void openDocument(const QString &id) = 0;
    virtual void renameDocument(const QString &id, const QString &name) = 0;

    // The sidebar's column, for a footer below the list.
    QVBoxLayout *column() const { return m_column; }

    // The content background and the 1-point line at the right edge.
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_renamePlaceholder;
    QVBoxLayout *m_column = nullptr;
    PaintedButton *m_count = nullptr;
    PaintedButton *m_new = nullptr;
    DocumentSearchField *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    EmptyStateView *m_empty = nullptr;
    QList<DocumentListRow *> m_rows;
    std::optional<QString> m_renamingId;
    int m_shownCount = 0;
    QString m_emptyText;
};
