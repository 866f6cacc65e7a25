#pragma once

#include "core/ui/DocumentListWidgets.h"
#include "platform/CoalescedWork.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class EmptyStateView;
class PaintedButton;
class QLineEdit;
class QMenu;
class QVBoxLayout;

// The texts of a count with its unit ("21 节点"), each number's made once: thousands of
// documents share a few counts.
class DocumentCountTexts final
{
public:
    explicit DocumentCountTexts(QString unit)
        : m_unit(std::move(unit))
    { }

    const QString &operator()(qsizetype count)
    {
        auto text = m_texts.constFind(count);
        if (text == m_texts.cend())
            text = m_texts.insert(count, QString::number(count) + m_unit);
        return *text;
    }

private:
    QString m_unit;
    QHash<qsizetype, QString> m_texts;
};

// The list of documents at the left of a diagram page (mind maps, whiteboard boards), 230 wide:
// a header with the title, the number of documents and "新建", the search box, then one painted
// row per shown document (or the empty state) in a DocumentListView, which lays out and paints
// only the rows in view. A click on a row opens its document; its context menu is the page's
// own. Rows are kept by id, so an open rename field survives a refresh; the inline rename (the
// row and the text typed so far, kept while a search hides the row) is the list's only state.
//
// While the page's list is still being read the list says so (a spinner and "正在加载…" in the
// list's place, no count), rather than showing no documents.
//
// The list may also fill a tab of a side panel (the flowchart's documents): the panel draws the
// frame and its tabs name the list, so the header holds a small caption and "新建" alone.
//
// A page's list says what it shows through the virtual functions below, connects the search box
// and "新建" itself, calls requestRefresh() whenever its list of documents or the search changes
// (and refresh() once at the end of its constructor: the count and the empty state show what
// refresh() last read), and showOpenDocument() when another document opens: edits of the open
// document list nothing again, however many documents there are.
class DocumentListSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 230;

    // The list's own texts and its empty state's symbol.
    struct Texts
    {
        QString title; // "导图文档"; a panel tab's caption ("全部流程图")
        QString newToolTip;
        QString searchPlaceholder;
        QString renamePlaceholder; // the inline rename field's
        QString emptySymbol;
    };

    enum class Placement {
        pageSide, // at the page's left edge: 230 wide, its own background and right edge line
        panelTab, // filling a side panel's tab: a caption over the list, no frame of its own
    };

    using Entry = DocumentListView::Entry;

    DocumentSearchField *searchField() const { return m_search; }
    PaintedButton *newButton() const { return m_new; }
    DocumentListView *listView() const { return m_list; }
    // The documents shown, in order, as the last refresh() read them.
    const QList<Entry> &shownRows() const { return m_list->entries(); }
    // The shown document with the id; null when it is not shown.
    const Entry *row(const QString &id) const { return m_list->entry(id); }
    bool isEmptyStateShown() const;
    bool isLoadingShown() const;
    QString countText() const;
    const std::optional<QString> &renamingId() const { return m_renamingId; }

    // The empty state's text (none at all, or none matching the search); empty: no empty state.
    virtual QString emptyStateText() const = 0;
    // The context menu of a row, built (tests trigger its actions).
    virtual QMenu *buildMenu(const QString &id, QWidget *parent) = 0;

    // The inline rename of a row: opened on a shown document with its name (a rename open on
    // another row is dropped with what was typed there), committed with the text typed (a blank
    // text renames nothing; either way rename mode ends).
    void startRename(const QString &id);
    void commitRename();
    // The open rename field, while its row is shown.
    QLineEdit *renameField() const { return m_list->renameField(); }

    void refresh();
    // refresh() on the next turn of the event loop, once for any number of requests in this one.
    void requestRefresh() { m_pendingRefresh.request(); }
    // Highlights the open document's row (refresh() does it too).
    void showOpenDocument();
    // requestRefresh() when the search text is no longer the one the list shows (for a signal
    // that also reports changes of other panel state).
    void refreshIfSearchChanged();

protected:
    DocumentListSidebar(
        const Texts &texts, QWidget *parent, Placement placement = Placement::pageSide);

    // The number of documents (all of them, whatever the search shows).
    virtual int documentCount() const = 0;
    // Whether the page's list is still being read.
    virtual bool isLoading() const { return false; }
    // The documents to show, in order, and the search text the box shows.
    virtual QList<Entry> shownEntries() const = 0;
    // The open document's id; empty while none is open.
    virtual QString openDocumentId() const = 0;
    virtual QString searchText() const = 0;
    virtual void openDocument(const QString &id) = 0;
    virtual void renameDocument(const QString &id, const QString &name) = 0;

    // The sidebar's column, for a footer below the list.
    QVBoxLayout *column() const { return m_column; }

    // The content background and the 1-point line at the right edge.
    void paintEvent(QPaintEvent *event) override;

private:
    CoalescedWork m_pendingRefresh { [this] { refresh(); } };
    Placement m_placement;
    QVBoxLayout *m_column = nullptr;
    PaintedButton *m_count = nullptr;
    PaintedButton *m_new = nullptr;
    DocumentSearchField *m_search = nullptr;
    DocumentListView *m_list = nullptr;
    EmptyStateView *m_empty = nullptr;
    EmptyStateView *m_loading = nullptr;
    QWidget *m_emptySpace = nullptr; // below the empty or loading state, in the list's place
    std::optional<QString> m_renamingId;
    QString m_renamingText;
    QString m_shownSearch;
    int m_shownCount = 0;
    QString m_emptyText;
};
