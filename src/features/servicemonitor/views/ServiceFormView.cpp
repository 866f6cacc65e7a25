#include "features/servicemonitor/views/ServiceFormView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit *field(const QString &placeholder, const QString &text, bool monospaced)
{
    auto *edit = new QLineEdit;
    edit->setFont(monospaced ? Fonts::monospaced(12) : Painting::font(13));
    edit->setPlaceholderText(placeholder);
    edit->setText(text);
    return edit;
}

} // namespace

ServiceFormView::ServiceFormView(
    const ServiceForm &initial, bool fillNameFromFolder, QWidget *parent)
    : QWidget(parent)
    , m_fillNameFromFolder(fillNameFromFolder)
    , m_color(initial.colorHex)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);

    m_name
        = field(QStringLiteral("如 本地 HTTP 调试服务、WebDAV 探活服务..."), initial.name, false);
    stack->addWidget(FormPieces::captionedBlock(
        this, QStringLiteral("服务显示名称"), FormPieces::formFieldFrame(m_name, nullptr)));
    m_description
        = field(QStringLiteral("简要阐述此微服务的职责定位..."), initial.description, false);
    stack->addWidget(FormPieces::captionedBlock(this, QStringLiteral("服务职责与用途阐述"),
        FormPieces::formFieldFrame(m_description, nullptr)));

    auto *folderRow = new QWidget;
    auto *folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->setSpacing(8);
    m_folder = field(QStringLiteral("~/Projects/my-service..."), initial.workingDirectory, true);
    folderLayout->addWidget(FormPieces::formFieldFrame(m_folder, folderRow), 1);
    PaintedButton *browse = FormPieces::browseButton(folderRow);
    folderLayout->addWidget(browse);
    connect(browse, &QAbstractButton::clicked, this, [this] { openFolderDialog(); });
    stack->addWidget(FormPieces::captionedBlock(
        this, QStringLiteral("源码工作目录 (Working Directory)"), folderRow));

    m_command = field(QStringLiteral("如 go run main.go 或 npm run dev 或 uvicorn main:app"),
        initial.launchCommand, true);
    stack->addWidget(
        FormPieces::captionedBlock(this, QStringLiteral("启动执行命令 (Command / Script)"),
            FormPieces::formFieldFrame(m_command, nullptr)));

    auto *choices = new QWidget(this);
    auto *choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(20);
    auto *portBlock = new QWidget;
    auto *portStack = new QVBoxLayout(portBlock);
    portStack->setContentsMargins(0, 0, 0, 0);
    portStack->setSpacing(4);
    m_port = field(QStringLiteral("如 8080, 3000"), initial.portText, true);
    m_port->setFixedWidth(120);
    portStack->addWidget(FormPieces::formFieldFrame(m_port, portBlock));
    m_portHint = new QLabel(portBlock);
    m_portHint->setFont(Painting::font(11, QFont::Medium));
    Painting::followThemeColor(m_portHint, [] { return Theme::warning(); });
    portStack->addWidget(m_portHint);
    choiceRow->addWidget(
        FormPieces::captionedBlock(choices, QStringLiteral("监听本地端口 (可选)"), portBlock), 0,
        Qt::AlignTop);
    m_category
        = new FormPieces::TextPicker(ServiceForm::availableCategories(), initial.category, nullptr);
    choiceRow->addWidget(
        FormPieces::captionedBlock(choices, QStringLiteral("所属架构分组"), m_category), 0,
        Qt::AlignTop);
    choiceRow->addStretch(1);
    stack->addWidget(choices);

    auto *swatches = new QWidget;
    auto *swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(12);
    for (const QString &hex : ServiceForm::availableColors()) {
        auto *swatch = new FormPieces::ColorSwatch(
            hex, [this, hex] { return m_color == hex; }, swatches, 22);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { setSelectedColor(hex); });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatchRow->addStretch();
    stack->addWidget(FormPieces::captionedBlock(this, QStringLiteral("状态徽标色彩"), swatches, 8));

    const auto typed = [this] {
        const QString hint = form().portHint();
        m_portHint->setText(hint);
        m_portHint->setVisible(!hint.isEmpty());
        emit changed();
    };
    for (QLineEdit *edit : { m_name, m_description, m_folder, m_command, m_port })
        connect(edit, &QLineEdit::textChanged, this, typed);
    connect(m_category, &FormPieces::TextPicker::currentChanged, this, &ServiceFormView::changed);
    m_portHint->setVisible(false);
    typed();
}

ServiceForm ServiceFormView::form() const
{
    return { m_name->text(), m_description->text(), m_folder->text(), m_command->text(),
        m_port->text(), m_category->current(), m_color };
}

void ServiceFormView::setSelectedColor(const QString &hex)
{
    m_color = hex;
    for (FormPieces::ColorSwatch *swatch : std::as_const(m_swatches))
        swatch->update();
    emit changed();
}

void ServiceFormView::applyChosenFolder(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_folder->setText(absolute);
    if (m_fillNameFromFolder && m_name->text().isEmpty())
        m_name->setText(QFileInfo(absolute).fileName());
}

QFileDialog *ServiceFormView::openFolderDialog()
{
    auto *dialog = new QFileDialog(window(), QStringLiteral("选择服务工程所在目录"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择目录"));
    connect(dialog, &QFileDialog::fileSelected, this, &ServiceFormView::applyChosenFolder);
    dialog->open();
    return dialog;
}
