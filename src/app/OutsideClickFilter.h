#pragma once

#include <QObject>

class QWidget;

// Ends text editing when the user clicks outside the field or text view being edited, as a
// desktop user expects; the click itself is still delivered. Installed once on the application.
class OutsideClickFilter final : public QObject
{
    Q_OBJECT

public:
    static void install();

    // The area whose clicks keep editing going for a focused widget, or nullptr when the
    // widget does not edit text.
    static QWidget *editingArea(QWidget *focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
