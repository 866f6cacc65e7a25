#include "core/ui/PdfPasswordSheet.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PdfPasswordSheet::PdfPasswordSheet(const QString &fileName, QWidget *parent)
    : SheetModalTemplate(
        { QStringLiteral("输入 PDF 密码"), QStringLiteral("lock.fill"), 420, 250, false, 20 },
        parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *message = new QLabel(
        QStringLiteral("「") + fileName + QStringLiteral("」受密码保护，请输入密码以打开。"),
        content);
    message->setWordWrap(true);
    message->setFont(Painting::font(13));
    Painting::followThemeColor(message, [] { return Theme::textSecondary(); });
    column->addWidget(message);
    m_field = new QLineEdit(content);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(QStringLiteral("密码"));
    m_field->setFont(Painting::font(13));
    m_field->setMinimumHeight(30);
    TextFieldLook::follow(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_error->setVisible(false); });
    column->addWidget(m_field);
    m_error = new QLabel(QStringLiteral("密码错误"), content);
    m_error->setFont(Painting::font(12, QFont::Medium));
    Painting::followThemeColor(m_error, [] { return Theme::danger(); });
    m_error->setVisible(false);
    column->addWidget(m_error);
    column->addStretch(1);
    setContent(content);
    m_footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("打开"), false, false, [this] { cancel(); },
        [this] { submit(); });
    setFooter(m_footer);
    setOnClose([this] { cancel(); });
    m_field->setFocus();
}

void PdfPasswordSheet::submit()
{
    if (m_isChecking || m_field->text().isEmpty())
        return;
    if (onSubmit)
        onSubmit(m_field->text());
}

void PdfPasswordSheet::cancel()
{
    if (onCancel)
        onCancel();
    reject();
}

void PdfPasswordSheet::showWrongPassword()
{
    setChecking(false);
    m_error->setVisible(true);
    m_field->selectAll();
    m_field->setFocus();
}

void PdfPasswordSheet::setChecking(bool checking)
{
    m_isChecking = checking;
    m_field->setEnabled(!checking);
    m_footer->setConfirmDisabled(checking);
}
