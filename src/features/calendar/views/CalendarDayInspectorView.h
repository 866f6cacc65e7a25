#pragma once

#include "features/calendar/CalendarRecords.h"

#include "core/ui/ConfirmationSheet.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class CalendarViewModel;

class PaintedButton;
class QStackedLayout;

namespace CalendarInspector {
class EventList;
class Heading;
class Footer;
class EmptyNotice;
} // namespace CalendarInspector

// The calendar page's right-hand panel, 300 points wide. With a day selected it shows the day's
// heading and its events as cards; with none, the year's visible events as a timeline under the
// category's heading. Both lists paint only the entries in view. Its cards and entries open the
// event's link, the edit sheet and the delete confirmation; the timeline's date pills select
// their day.
class CalendarDayInspectorView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 300;

    explicit CalendarDayInspectorView(CalendarViewModel &viewModel, QWidget *parent = nullptr);

    CalendarInspector::EventList *eventList() const { return m_list; }
    CalendarInspector::Heading *heading() const { return m_heading; }
    CalendarInspector::Footer *footer() const { return m_footer; }
    CalendarInspector::EmptyNotice *emptyNotice() const { return m_empty; }
    // The list or the empty notice, whichever shows.
    QWidget *currentContent() const;

    // Asks before deleting the event; the sheet shown (tests press its buttons).
    void requestDeleteEvent(const CalendarEvent &event);
    ConfirmationSheet *deleteAlert() const { return m_deleteAlert; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    CalendarViewModel &m_viewModel;
    CalendarInspector::Heading *m_heading = nullptr;
    CalendarInspector::EventList *m_list = nullptr;
    CalendarInspector::EmptyNotice *m_empty = nullptr;
    CalendarInspector::Footer *m_footer = nullptr;
    QStackedLayout *m_stack = nullptr;
    std::optional<CalendarEvent> m_eventToDelete;
    QPointer<ConfirmationSheet> m_deleteAlert;
};

namespace CalendarInspector {

// What a click on an entry does.
enum class EntryAction { none, datePill, link, edit, remove, toggleDetail };

// The day's cards or the year's timeline, painted from the view model's lists: only the entries
// in view are laid out and drawn, so a timeline of thousands scrolls like a short one.
class EventList final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    EventList(CalendarViewModel &viewModel, CalendarDayInspectorView &inspector, QWidget *parent);

    // Takes the view model's list for the mode now (the day's events or the timeline).
    void refresh();
    bool isTimeline() const { return m_timeline; }
    const QList<CalendarEvent> &events() const { return m_events; }
    // Where an entry is, in viewport coordinates, and the rectangle of one of its controls.
    QRectF entryRect(int index) const;
    QRectF actionRect(int index, EntryAction action) const;
    // Does what a click there does (tests click through it too).
    void activate(int index, EntryAction action);
    bool isExpanded(const QString &id) const { return m_expanded.contains(id); }
    // How many entries the last paint laid out.
    int paintedEntryCount() const { return m_paintedEntries; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Geometry;
    Geometry geometry(int index) const;
    qreal entryHeight(int index) const;
    void relayout();
    int entryAt(qreal y) const;
    std::pair<int, EntryAction> hit(QPointF point) const;
    void paintEntry(QPainter &painter, int index, const Geometry &geometry) const;

    CalendarViewModel &m_viewModel;
    CalendarDayInspectorView &m_inspector;
    bool m_timeline = true;
    QList<CalendarEvent> m_events;
    QList<qreal> m_offsets; // the top of each entry, then the total height
    QSet<QString> m_expanded;
    mutable QHash<QString, qreal> m_heightCache; // by event, width and expansion
    mutable int m_paintedEntries = 0;
};

// The heading of either mode with its buttons.
class Heading final : public QWidget
{
    Q_OBJECT

public:
    Heading(CalendarViewModel &viewModel, QWidget *parent);
    void refresh();
    PaintedButton *backButton() const { return m_back; }
    PaintedButton *addButton() const { return m_add; }
    QString title() const;
    QString subtitle() const;
    bool showsTodayBadge() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarViewModel &m_viewModel;
    PaintedButton *m_back = nullptr;
    PaintedButton *m_add = nullptr;
};

// The notice of an empty day or an empty timeline, with its buttons.
class EmptyNotice final : public QWidget
{
    Q_OBJECT

public:
    EmptyNotice(CalendarViewModel &viewModel, QWidget *parent);
    void refresh();
    PaintedButton *addButton() const { return m_add; }
    PaintedButton *backButton() const { return m_back; } // day mode only
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal blockTop() const;
    CalendarViewModel &m_viewModel;
    PaintedButton *m_add = nullptr;
    PaintedButton *m_addEvent = nullptr;
    PaintedButton *m_back = nullptr;
};

// The count under the list and the add button.
class Footer final : public QWidget
{
    Q_OBJECT

public:
    Footer(CalendarViewModel &viewModel, QWidget *parent);
    void refresh();
    QString text() const;
    PaintedButton *addButton() const { return m_add; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarViewModel &m_viewModel;
    PaintedButton *m_add = nullptr;
    PaintedButton *m_addDay = nullptr;
};

} // namespace CalendarInspector
