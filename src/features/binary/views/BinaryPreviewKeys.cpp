/*
 * Hands key events to the model in two steps, first accepting the shortcut override for a key the
 * model takes and then acting on the press itself, with the model captured by reference and so
 * needed for as long as the monitor runs.
 */
#include "features/binary/views/BinaryPreviewKeys.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/ui/PageKeyMonitor.h"

#include <QKeyEvent>

PageKeyMonitor *installBinaryPreviewKeys(QWidget *page, BinaryPreviewModel &model)
{
    return new PageKeyMonitor(
        page,
        [&model](QKeyEvent *event) {
            if (!model.takesKey(event->key(), event->modifiers()))
                return false;
            if (event->type() == QEvent::ShortcutOverride) {
                // Claimed ahead of shortcuts; acted on when the key press arrives.
                event->accept();
                return true;
            }
            return model.handleKey(event->key(), event->modifiers());
        },
        PageKeyMonitor::EveryDelivery);
}
