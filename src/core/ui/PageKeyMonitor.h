#pragma once

#include <QFlags>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Hands the keys of a page's window to the page while the page is on screen: an application-wide
// event filter, there from the page's show to its hide, that passes each key press and shortcut
// override to handle once, at its first delivery in the page's window (see isFirstKeyDelivery).
// handle's answer is the filter's: true stops the event there.
//
// Options widen what handle sees: key releases as well (a key held down, such as a hand tool's
// Space), and every delivery in the window instead of the first only (an overlay over the whole
// window that takes its keys wherever they are sent; its handler stops each key it takes).
class PageKeyMonitor final : public QObject
{
public:
    using Handler = std::function<bool(QKeyEvent *event)>;

    enum Option : unsigned {
        KeyReleases = 1 << 0,
        EveryDelivery = 1 << 1,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // A child of page; it follows the page's show and hide events from now on.
    PageKeyMonitor(QWidget *page, Handler handle, Options options = {});
    ~PageKeyMonitor() override;

    bool isMonitoring() const { return m_monitoring; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMonitoring(bool monitoring);
    bool isPagesDelivery(const QObject *receiver) const;

    QWidget *m_page;
    Handler m_handle;
    Options m_options;
    bool m_monitoring = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PageKeyMonitor::Options)
