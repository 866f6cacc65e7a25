#pragma once

#include "features/systeminfo/SystemMetrics.h"
#include "features/systeminfo/views/SystemInfoCardParts.h"

#include "core/ui/KeyedListModel.h"

class PaintedButton;
class QLineEdit;
class QListView;

// The card of the listening TCP ports: a title with the number of ports, a search field (white
// in both appearances, with dark text), the column titles and one row per port that the search
// lets through (protocol, port, process with PID and address, and the copy, open-in-browser and
// terminate buttons). Rows are painted by a delegate, only those in view, and keep their
// identity by the port item's id. The card shows what it is given and reports what the user
// asks for; the page acts.
class ListeningPortsCardView final : public SystemInfoCardParts::ListCard
{
    Q_OBJECT

public:
    using Model = KeyedListModel<ListeningPortItem, QString>;
    using RowDelegate = KeyedRowDelegate<ListeningPortItem, QString>;
    enum class Action { copy, open, terminate };

    explicit ListeningPortsCardView(QWidget *parent = nullptr);

    // The full list (its count and the empty text), the filtered one (the rows) and the search
    // text as the monitor holds it.
    void setPorts(const QList<ListeningPortItem> &all, const QList<ListeningPortItem> &filtered,
        const QString &searchText, bool listingDone = true);

    const Model &model() const { return *m_model; }
    QListView *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    PaintedButton *clearButton() const { return m_clear; }
    int countShown() const { return m_title->count(); }
    bool isEmptyShown() const;
    QString emptyText() const;

    // Where a row's button stands in the list's viewport; empty when the row has none.
    QRect actionRect(int row, Action action) const;
    // The button of a row at a point of the viewport.
    std::optional<Action> actionAt(int row, QPoint viewportPoint) const;

    static int rowHeight();

signals:
    void searchTextEdited(const QString &text);
    void actionRequested(ListeningPortsCardView::Action action, const ListeningPortItem &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Model *m_model = nullptr;
    QListView *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    PaintedButton *m_clear = nullptr;
    SystemInfoCardParts::CardTitle *m_title = nullptr;
    SystemInfoCardParts::EmptyBody *m_empty = nullptr;
    int m_pressedRow = -1;
};
