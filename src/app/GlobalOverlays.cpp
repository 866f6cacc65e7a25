#include "app/GlobalOverlays.h"

#include "app/FeatureList.h"

#include "state/KeloState.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

QList<GlobalOverlays::Entry> GlobalOverlays::entries()
{
    QList<Entry> list;
    for (const Feature &feature : FeatureList::all())
        list.append(feature.overlays);
    return list;
}

GlobalOverlays::GlobalOverlays(KeloState &state, QWidget *host, QWidget *keptAbove)
    : GlobalOverlays(state, host, keptAbove, entries())
{ }

GlobalOverlays::GlobalOverlays(
    KeloState &state, QWidget *host, QWidget *keptAbove, QList<Entry> entries)
    : QObject(host)
    , m_state(state)
    , m_host(host)
    , m_keptAbove(keptAbove)
    , m_entries(std::move(entries))
    , m_presented(m_entries.size())
{
    connect(&m_state, &KeloState::changed, this, [this] { m_sync.request(); });
    m_host->installEventFilter(this);
    sync();
}

GlobalOverlays::~GlobalOverlays()
{
    for (const Presented &presented : std::as_const(m_presented))
        delete presented.widget;
}

void GlobalOverlays::sync()
{
    bool changed = false;
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString key = m_entries[i].presentation(m_state);
        Presented &presented = m_presented[i];
        if (key == presented.key && (key.isEmpty() || presented.widget))
            continue;
        changed = true;
        if (presented.widget) {
            // The overlay may be the sender of the change that led here: hide it now, delete it
            // once control has left it.
            presented.widget->hide();
            presented.widget->deleteLater();
        }
        presented = {};
        if (key.isEmpty())
            continue;
        presented.key = key;
        presented.widget = m_entries[i].create(m_state, m_host);
        if (presented.widget) {
            presented.widget->setGeometry(m_host->rect());
            presented.widget->show();
            presented.widget->setFocus(Qt::OtherFocusReason);
        }
    }
    if (changed)
        restack();
}

QList<QWidget *> GlobalOverlays::presentedOverlays() const
{
    QList<std::pair<int, QWidget *>> shown;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_presented[i].widget)
            shown.append({ m_entries[i].zOrder, m_presented[i].widget });
    }
    std::stable_sort(
        shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> widgets;
    for (const auto &[z, widget] : shown)
        widgets.append(widget);
    return widgets;
}

void GlobalOverlays::restack()
{
    for (QWidget *widget : presentedOverlays())
        widget->raise();
    if (m_keptAbove)
        m_keptAbove->raise();
}

bool GlobalOverlays::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        for (const Presented &presented : std::as_const(m_presented)) {
            if (presented.widget)
                presented.widget->setGeometry(m_host->rect());
        }
    }
    return QObject::eventFilter(watched, event);
}
