#pragma once

#include "platform/CoalescedWork.h"
#include "state/Feature.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class KeloState;
class QWidget;

// The previews laid over the whole window: each overlay of the feature list is shown while its
// presentation is set, covering the host, stacked by z-order, with the widget kept above (the
// toast) on top of them all. It is deleted, with all its view state, when its presentation ends
// or names another item, so every opening starts from the overlay's defaults.
class GlobalOverlays final : public QObject
{
    Q_OBJECT

public:
    using Entry = Feature::Overlay;

    GlobalOverlays(KeloState &state, QWidget *host, QWidget *keptAbove);
    GlobalOverlays(KeloState &state, QWidget *host, QWidget *keptAbove, QList<Entry> entries);
    ~GlobalOverlays() override;

    // Shows and removes overlays to match the state now.
    void sync();
    // The overlays shown, lowest first.
    QList<QWidget *> presentedOverlays() const;

    static QList<Entry> entries();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Presented
    {
        QString key;
        QPointer<QWidget> widget;
    };

    void restack();

    KeloState &m_state;
    QWidget *m_host;
    QPointer<QWidget> m_keptAbove;
    QList<Entry> m_entries;
    QList<Presented> m_presented;
    CoalescedWork m_sync { [this] { sync(); } };
};
