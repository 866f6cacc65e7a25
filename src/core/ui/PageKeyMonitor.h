#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Hands the keys of a page's window to the page while the page is on screen: an application-wide
// event filter, there from the page's show to its hide, that passes each key press and shortcut
// override to handle once, at its first delivery in the page's window (see isFirstKeyDelivery).
// handle's answer is the filter's: true stops the event there.
class PageKeyMonitor final : public QObject
{
public:
    using Handler = std::function<bool(QKeyEvent *event)>;

    // A child of page; it follows the page's show and hide events from now on.
    PageKeyMonitor(QWidget *page, Handler handle);
    ~PageKeyMonitor() override;

    bool isMonitoring() const { return m_monitoring; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMonitoring(bool monitoring);

    QWidget *m_page;
    Handler m_handle;
    bool m_monitoring = false;
};
