#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <functional>

class QLabel;
class QLineEdit;
class StandardModalFooter;

// The question for a protected PDF's password: the file's name, a password field and, after a
// wrong try, "密码错误" under it. "打开" (Return) hands the typed password to onSubmit and keeps
// the sheet open until its owner closes it (or calls showWrongPassword); "取消" (Escape) and the
// close button run onCancel and dismiss it. setChecking disables both while a password is tried.
class PdfPasswordSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    PdfPasswordSheet(const QString &fileName, QWidget *parent);

    std::function<void(const QString &password)> onSubmit;
    std::function<void()> onCancel;

    void showWrongPassword();
    void setChecking(bool checking);

    QLineEdit *passwordField() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    StandardModalFooter *buttons() const { return m_footer; }

private:
    void submit();
    void cancel();

    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    StandardModalFooter *m_footer = nullptr;
    bool m_isChecking = false;
};
