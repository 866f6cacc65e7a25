#pragma once

#include "platform/CoalescedWork.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class EmptyStateView;
class KeloState;
class PaintedButton;
class QVBoxLayout;
class ServiceCardView;
class ServiceMonitorViewModel;

// The services page: a header with the running and stopped counts, the re-check and add buttons;
// below it one card per service (kept by id across changes) or the empty state, and the note on
// how services are recognised.
class ServicesMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit ServicesMainView(KeloState &state, QWidget *parent = nullptr);

    void refresh();
    ServiceCardView *card(const QString &id) const { return m_cards.value(id); }
    QList<ServiceCardView *> cards() const;
    bool isEmptyStateShown() const;
    PaintedButton *recheckButton() const { return m_recheck; }
    PaintedButton *addButton() const { return m_add; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeloState &m_state;
    ServiceMonitorViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QWidget *m_header = nullptr;
    PaintedButton *m_recheck = nullptr;
    PaintedButton *m_add = nullptr;
    QVBoxLayout *m_column = nullptr;
    EmptyStateView *m_empty = nullptr;
    QHash<QString, ServiceCardView *> m_cards;
    QTimer m_clock; // the uptimes advance while the page shows
};
