/*
 * Forwards the key events of a page's window to a handler while the page is visible. A filter on
 * the page itself stays installed and switches a second one, on the application, at the page's
 * show and hide; the key events come through that second one. m_monitoring records whether it is
 * installed.
 */
#include "core/ui/PageKeyMonitor.h"

#include "core/ui/EditableTextField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PageKeyMonitor::PageKeyMonitor(QWidget *page, Handler handle, Options options)
    : QObject(page)
    , m_page(page)
    , m_handle(std::move(handle))
    , m_options(options)
{
    page->installEventFilter(this);
    // A page that is already visible sends no new show event, so its present state is read here.
    setMonitoring(page->isVisible());
}

PageKeyMonitor::~PageKeyMonitor()
{
    setMonitoring(false);
}

void PageKeyMonitor::setMonitoring(bool monitoring)
{
    // Makes repeated calls harmless: a show or hide of the page can arrive through both filters.
    // Without an application object there is nothing to install on or remove from.
    if (monitoring == m_monitoring || !qApp)
        return;
    m_monitoring = monitoring;
    if (monitoring)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PageKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_page && (type == QEvent::Show || type == QEvent::Hide)) {
        setMonitoring(type == QEvent::Show);
        return false;
    }
    // Qt sends ShortcutOverride ahead of KeyPress for the same stroke, so a handler that acts on
    // one of them has to check the event's type.
    const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride
        || (type == QEvent::KeyRelease && m_options.testFlag(KeyReleases));
    if (!key || !isPagesDelivery(watched) || !m_page->isVisible())
        return false;
    return m_handle(static_cast<QKeyEvent *>(event));
}

bool PageKeyMonitor::isPagesDelivery(const QObject *receiver) const
{
    if (!m_options.testFlag(EveryDelivery))
        return isFirstKeyDelivery(receiver, m_page->window());
    // Keys are also delivered to objects that are not widgets, such as the QWindow, so the type is
    // tested before the cast.
    return receiver && receiver->isWidgetType()
        && static_cast<const QWidget *>(receiver)->window() == m_page->window();
}
