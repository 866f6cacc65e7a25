/*
 * Answers two questions about a key press: whether the widget can be typed into now, and whether
 * the receiver is where the event arrives first. A null widget or receiver gives false.
 */
#include "core/ui/EditableTextField.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool isEditableTextField(const QWidget *widget)
{
    if (!widget)
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

bool isFirstKeyDelivery(const QObject *receiver, const QWidget *window)
{
    if (!receiver || !receiver->isWidgetType())
        return false;
    const auto *target = static_cast<const QWidget *>(receiver);
    if (target->window() != window)
        return false;
    const QWidget *focused = QApplication::focusWidget();
    // With a focus widget set, its parents fail this test, so a key it ignored is not acted on
    // again as it travels up. With none, only the window itself passes.
    return focused ? target == focused : target->isWindow();
}
