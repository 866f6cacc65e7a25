/*
 * Binds a two-field modal form to the view model, which owns the texts, so the form itself keeps
 * no copy. Typing goes to the view model through textEdited; its changed signal comes back through
 * refresh(), which updates fields and confirm button and closes the sheet. The constructor fills
 * the fields from the view model first, so a reopened sheet shows the texts kept there.
 */
#include "features/whiteboard/views/NewWhiteboardProjectSheet.h"

#include "features/whiteboard/WhiteboardViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The colour comes as a function rather than a value, so that it can be asked for again when the
// theme changes.
QLabel *textLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QLineEdit *field(const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setFont(Fonts::font(13));
    edit->setMinimumHeight(28);
    TextFieldLook::follow(edit);
    return edit;
}

} // namespace

NewWhiteboardProjectSheet::NewWhiteboardProjectSheet(
    WhiteboardViewModel &viewModel, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("新建卡片白板"),
                             .icon = QStringLiteral("rectangle.3.group"),
                             .width = 420,
                             .height = 352,
                             .isScrollable = false,
                             .contentPadding = 24 },
        parent)
    , m_viewModel(viewModel)
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(textLabel(
        QStringLiteral("将在 base/ 目录下创建专属文件夹、project.json 以及 assets/ 资源库。"),
        Fonts::font(12), [] { return Theme::textSecondary(); }, content));

    // Title and field sit 6 apart inside a block, while the column's spacing of 16 separates the
    // blocks.
    const auto group = [&](const QString &title, QLineEdit *edit) {
        auto *block = new QVBoxLayout;
        block->setSpacing(6);
        block->addWidget(textLabel(
            title, Fonts::font(12, QFont::DemiBold), [] { return Theme::textPrimary(); }, content));
        block->addWidget(edit);
        column->addLayout(block);
    };
    m_name = field(QStringLiteral("如：人工智能思考拓扑"), content);
    m_name->setText(m_viewModel.newProjectName());
    group(QStringLiteral("白板名称"), m_name);
    m_description = field(QStringLiteral("简短描述该思考白板的目的与范围..."), content);
    m_description->setText(m_viewModel.newProjectDescription());
    group(QStringLiteral("白板描述 (选填)"), m_description);
    column->addStretch(1);
    setContent(content);

    m_footer = new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("创建并进入"),
        m_viewModel.newProjectName().trimmed().isEmpty(), false, {}, [this] {
            // Checks the name again at the moment of confirming: a name of only spaces trims to
            // nothing and creates no board.
            if (!m_viewModel.newProjectName().trimmed().isEmpty())
                m_viewModel.createProjectFromSheet();
        });
    setFooter(m_footer);

    // textEdited fires for the user's edits but not for setText(), so the writes in refresh()
    // don't come back into the view model.
    connect(m_name, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setNewProjectName(text); });
    connect(m_description, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setNewProjectDescription(text); });
    connect(&m_viewModel, &WhiteboardViewModel::changed, this, &NewWhiteboardProjectSheet::refresh);
    m_name->setFocus(Qt::OtherFocusReason);
}

void NewWhiteboardProjectSheet::refresh()
{
    // setText() moves the caret to the end. While the user types mid-word the texts already agree,
    // and skipping the write leaves the caret in place.
    if (m_name->text() != m_viewModel.newProjectName())
        m_name->setText(m_viewModel.newProjectName());
    if (m_description->text() != m_viewModel.newProjectDescription())
        m_description->setText(m_viewModel.newProjectDescription());
    m_footer->setConfirmDisabled(m_viewModel.newProjectName().trimmed().isEmpty());
    // A successful creation clears the flag: the sheet goes with it.
    if (!m_viewModel.isNewProjectSheetOpen() && isVisible())
        accept();
}
