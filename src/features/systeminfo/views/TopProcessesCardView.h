#pragma once

#include "features/systeminfo/SystemMetrics.h"
#include "features/systeminfo/views/SystemInfoCardParts.h"

#include "core/ui/KeyedListModel.h"

class PaintedButton;
class QListView;

// The card of the busiest processes: a title with their count, the CPU / memory sort switch,
// the column titles and the rows (icon and name, PID, CPU share with its bar, resident memory),
// the application's own row highlighted. Rows are painted by a delegate, only those in view, and
// keep their identity by PID across samples. Until a list arrives it shows the sampling state.
// The card shows what it is given and asks for a sort order; the page does the rest.
class TopProcessesCardView final : public SystemInfoCardParts::ListCard
{
    Q_OBJECT

public:
    using Model = KeyedListModel<ProcessItem, int>;
    using RowDelegate = KeyedRowDelegate<ProcessItem, int>;

    explicit TopProcessesCardView(QWidget *parent = nullptr);

    void setProcesses(const QList<ProcessItem> &processes);
    void setSortOrder(ProcessSortOrder order);
    ProcessSortOrder sortOrder() const { return m_sortOrder; }

    const Model &model() const { return *m_model; }
    QListView *list() const { return m_list; }
    PaintedButton *sortButton(ProcessSortOrder order) const;
    bool isSamplingShown() const;
    int countShown() const { return m_title->count(); }

    // The height of one row with the gap below it.
    static int rowHeight();

signals:
    void sortOrderRequested(ProcessSortOrder order);

private:
    Model *m_model = nullptr;
    QListView *m_list = nullptr;
    SystemInfoCardParts::CardTitle *m_title = nullptr;
    SystemInfoCardParts::EmptyBody *m_sampling = nullptr;
    QList<PaintedButton *> m_sortButtons;
    ProcessSortOrder m_sortOrder = ProcessSortOrder::cpu;
};
