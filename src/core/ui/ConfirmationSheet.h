#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <QString>

class QPushButton;
class StandardModalFooter;

// The app's confirmation: a small sheet with a warning symbol, the question as its title, an
// explanation below it, and a footer of cancel and a destructive button. Escape cancels. Return
// confirms only where the question says so (returnConfirms, the alert's default button); anywhere
// else no button is the default and Return does nothing, also while a button has the focus: a
// click on the destructive button, or Space once Tab has moved the focus to it, confirms. It
// emits confirmed() and closes; any other way out only closes. Deleted when closed.
//
//     auto *sheet = new ConfirmationSheet({ .title = "确定删除该笔记？", .message = "...",
//                                           .confirmTitle = "删除" }, window());
//     connect(sheet, &ConfirmationSheet::confirmed, this, [...] { ... });
//     sheet->open();
class ConfirmationSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    struct Options
    {
        QString title;
        QString message;
        QString confirmTitle;
        QString cancelTitle = QStringLiteral("取消");
        // The destructive button is the default: Return confirms.
        bool returnConfirms = false;
    };

    explicit ConfirmationSheet(const Options &options, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    QPushButton *cancelButton() const;
    QPushButton *confirmButton() const;

signals:
    void confirmed();

private:
    QString m_message;
    StandardModalFooter *m_buttons = nullptr;
};
