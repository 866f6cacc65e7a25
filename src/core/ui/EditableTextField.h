#pragma once

class QObject;
class QWidget;

// Whether widget is a text field, spin box or editable combo box the user can type into now (not
// read-only). Keys that mean something to a page give way to such a field when it has the focus.
// Null: false.
bool isEditableTextField(const QWidget *widget);

// Whether a key event that an application-wide event filter sees at receiver is its first delivery
// in window: to the focus widget, or to the window itself when nothing has the focus. A key its
// receiver ignores is offered again to every parent, and the receiver may have handed the focus on
// meanwhile (a line edit passes Return on after it commits and hides): those later deliveries are
// not the page's to act on.
bool isFirstKeyDelivery(const QObject *receiver, const QWidget *window);
