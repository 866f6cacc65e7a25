#include "core/ui/PageKeyMonitor.h"

#include "core/ui/EditableTextField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PageKeyMonitor::PageKeyMonitor(QWidget *page, Handler handle)
    : QObject(page)
    , m_page(page)
    , m_handle(std::move(handle))
{
    page->installEventFilter(this);
    setMonitoring(page->isVisible());
}

PageKeyMonitor::~PageKeyMonitor()
{
    setMonitoring(false);
}

void PageKeyMonitor::setMonitoring(bool monitoring)
{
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
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        || !isFirstKeyDelivery(watched, m_page->window()) || !m_page->isVisible())
        return false;
    return m_handle(static_cast<QKeyEvent *>(event));
}
