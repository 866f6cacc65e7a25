/*
 * Builds the entry form for a quick file from an initial value and hands the edited result back
 * through form(). The widgets hold the name, path and category, while the colour lives in m_color
 * and the swatches ask for it when they need it. A field edit, a swatch click and a file chosen in
 * the dialog all end in changed(), after which the owner is expected to read form(). The path
 * field also drives the status line and folder note through refreshStatus().
 */
#include "features/quickview/views/QuickFileFormView.h"

#include "features/quickview/QuickViewRules.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/Painting.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

const QStringList &QuickFileFormView::availableCategories()
{
    static const QStringList categories { "日志", "配置", "文档", "脚本", "通用" };
    return categories;
}

const QStringList &QuickFileFormView::availableColors()
{
    // Hex digits without a leading "#". Swatches match by plain string equality, so a stored
    // "d97b29" would select none of them.
    static const QStringList colours { "D97B29", "1976D2", "2E7D32", "8E24AA", "007B8C", "E53935",
        "546E7A" };
    return colours;
}

// Fields are filled before their signals are connected, so construction emits no changed(). An
// initial colour outside availableColors() marks no swatch, yet form() returns it until another is
// picked.
QuickFileFormView::QuickFileFormView(
    const QuickFileForm &initial, bool guessOnBrowse, QWidget *parent)
    : QWidget(parent)
    , m_guessOnBrowse(guessOnBrowse)
    , m_color(initial.colorHex)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    m_name = new QLineEdit;
    m_name->setFont(Painting::font(13));
    m_name->setPlaceholderText(QStringLiteral("如 后端运行日志, Docker Compose, Nginx 配置..."));
    m_name->setText(initial.name);
    stack->addWidget(
        FormPieces::captionedBlock(this, QStringLiteral("快捷名称 (展示在顶部 Tab 栏)"),
            FormPieces::formFieldFrame(m_name, nullptr)));

    auto *pathBlock = new QWidget;
    auto *pathStack = new QVBoxLayout(pathBlock);
    pathStack->setContentsMargins(0, 0, 0, 0);
    pathStack->setSpacing(6);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    m_path = new QLineEdit;
    m_path->setFont(Fonts::monospaced(12));
    m_path->setPlaceholderText(QStringLiteral("~/Projects/... 或绝对路径"));
    m_path->setText(initial.filePath);
    pathRow->addWidget(FormPieces::formFieldFrame(m_path, pathBlock), 1);
    m_browse = FormPieces::browseButton(pathBlock);
    connect(m_browse, &QAbstractButton::clicked, this, [this] { openFileDialog(); });
    pathRow->addWidget(m_browse);
    pathStack->addLayout(pathRow);
    m_status = new FormPieces::PathStatusLine(pathBlock);
    pathStack->addWidget(m_status);
    m_folderNote = new QLabel(QuickViewRules::folderRefusal, pathBlock);
    m_folderNote->setFont(Painting::font(11, QFont::Medium));
    // The colour is passed as a function rather than a value, so it can be read again after a
    // theme change.
    Painting::followThemeColor(m_folderNote, [] { return Theme::warning(); });
    pathStack->addWidget(m_folderNote);
    stack->addWidget(FormPieces::captionedBlock(
        this, QStringLiteral("文件系统路径 (支持日志、配置、文本等任意格式)"), pathBlock));

    auto *choices = new QWidget(this);
    auto *choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(24);
    m_category = new FormPieces::TextPicker(availableCategories(), initial.category, nullptr);
    choiceRow->addWidget(
        FormPieces::captionedBlock(choices, QStringLiteral("所属类型"), m_category));
    auto *swatches = new QWidget;
    auto *swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(8);
    for (const QString &hex : availableColors()) {
        // The swatch keeps no selected flag of its own; it compares its hex with m_color on
        // demand. hex is captured by value because the loop variable ends with each pass.
        auto *swatch = new FormPieces::ColorSwatch(
            hex, [this, hex] { return m_color == hex; }, swatches);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { setSelectedColor(hex); });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatchRow->addStretch();
    choiceRow->addWidget(
        FormPieces::captionedBlock(choices, QStringLiteral("图标色彩"), swatches), 1);
    stack->addWidget(choices);

    connect(m_name, &QLineEdit::textChanged, this, &QuickFileFormView::changed);
    // The status is refreshed before changed() goes out, so a listener that looks at the status
    // line or folder note sees them matching the new path.
    connect(m_path, &QLineEdit::textChanged, this, [this] {
        refreshStatus();
        emit changed();
    });
    connect(m_category, &FormPieces::TextPicker::currentChanged, this, &QuickFileFormView::changed);
    // The initial setText ran before the connection above, so the first status has to be computed
    // by hand.
    refreshStatus();
}

QuickFileForm QuickFileFormView::form() const
{
    // Returns the texts exactly as typed, without trimming or checking. The values fill the struct
    // by position: name, path, category, colour.
    return { m_name->text(), m_path->text(), m_category->current(), m_color };
}

// Repaints all the swatches, since both the old and the new choice change their look. changed() is
// emitted even when the same colour is picked again.
void QuickFileFormView::setSelectedColor(const QString &hex)
{
    m_color = hex;
    for (FormPieces::ColorSwatch *swatch : std::as_const(m_swatches))
        swatch->update();
    emit changed();
}

void QuickFileFormView::refreshStatus()
{
    // Shown as soon as the field holds anything, spaces included; the test reads the text as typed.
    m_status->setVisible(!m_path->text().isEmpty());
    m_status->setExists(QuickViewRules::typedPathExists(m_path->text()));
    // Tested apart from existence, because a folder can exist and still not be usable here.
    m_folderNote->setVisible(QuickViewRules::isFolder(m_path->text()));
}

// An empty path leaves the form untouched. The path is set last, so the changed() caused by a new
// name arrives while form() still holds the old path; the one caused by the path sees the complete
// result.
void QuickFileFormView::applyChosenFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (m_guessOnBrowse) {
        // The guess is given the current name and category as well as the path, so the rule can
        // take into account what the user has already entered.
        const auto fill = QuickViewRules::browseFill(path, m_name->text(), m_category->current());
        m_name->setText(fill.name);
        m_category->setCurrent(fill.category);
    }
    m_path->setText(path);
}

// open() returns at once, so the answer comes later through fileSelected; cancelling emits nothing
// and leaves the fields alone. The dialog deletes itself on closing, so the returned pointer must
// not be kept beyond that.
QFileDialog *QuickFileFormView::openFileDialog()
{
    auto *dialog = new QFileDialog(window(), QStringLiteral("选择日志、配置或文本文件"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Has to be set before the dialog is shown to have effect; it makes Qt build the dialog from
    // its own widgets.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    connect(dialog, &QFileDialog::fileSelected, this, &QuickFileFormView::applyChosenFile);
    dialog->open();
    return dialog;
}
