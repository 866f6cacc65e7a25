/*
 * Builds the form for a new issue and hands its values to RequirementsViewModel::createIssue().
 * The pickers form a chain: the project decides the categories, and the category decides the
 * subcategories, so a change at one level refills those below it. Refills block the combo boxes'
 * signals and call the next step directly, which keeps half-filled lists from being acted on. When
 * the view model reports changed data, the project list is compared with the picker and refilled
 * only if it differs. The confirm button follows the title and the project.
 */
#include "features/requirements/views/NewIssueSheet.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsForm.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Moves the picker from its earlier parent into the new row, so hiding the returned row hides
// label and picker together. The fixed label width lines the pickers up in one column.
QWidget *pickerRow(const QString &text, QComboBox *picker, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *label = RequirementsForm::fieldLabel(text, row);
    label->setFixedWidth(80);
    picker->setParent(row);
    layout->addWidget(label);
    layout->addWidget(picker, 1);
    return row;
}

} // namespace

// Creates the widgets first, then fills them, and connects the pickers only afterwards, so the
// first fill does not run the change handlers. The refresh methods use the footer and both project
// rows, so these must exist before refreshProjects() is called.
NewIssueSheet::NewIssueSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("新建需求"),
                             .icon = QStringLiteral("plus.circle.fill"),
                             .width = 500,
                             .height = 520,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_state(state)
    , m_viewModel(state.viewModel<RequirementsViewModel>())
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    m_project = RequirementsForm::picker(content);
    m_projectRow = pickerRow(QStringLiteral("所属项目"), m_project, content);
    layout->addWidget(m_projectRow);
    // No project to file the issue under: say so and offer to make one, in the picker's place.
    m_noProjectRow = new QWidget(content);
    auto *noProject = new QHBoxLayout(m_noProjectRow);
    noProject->setContentsMargins(0, 0, 0, 0);
    noProject->setSpacing(10);
    QLabel *noProjectLabel
        = RequirementsForm::fieldLabel(QStringLiteral("所属项目"), m_noProjectRow);
    noProjectLabel->setFixedWidth(80);
    noProject->addWidget(noProjectLabel);
    // noProjectNote() also sets m_newProject through the pointer passed in, so the connect below
    // has to come after this call.
    noProject->addWidget(RequirementsForm::noProjectNote(
                             QStringLiteral("需求须归属于一个项目"), &m_newProject, m_noProjectRow),
        1);
    connect(m_newProject, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setNewProjectSheetOpen(true); });
    layout->addWidget(m_noProjectRow);

    m_category = RequirementsForm::picker(content);
    layout->addWidget(pickerRow(QStringLiteral("一级分类"), m_category, content));
    m_subcategory = RequirementsForm::picker(content);
    m_subcategoryRow = pickerRow(QStringLiteral("二级子分类"), m_subcategory, content);
    layout->addWidget(m_subcategoryRow);

    auto *titleGroup = new QWidget(content);
    auto *titleLayout = new QVBoxLayout(titleGroup);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    titleLayout->addWidget(RequirementsForm::fieldLabel(QStringLiteral("需求标题"), titleGroup));
    // The returned widget is the outlined frame; the line edit inside it is handed out through
    // m_title.
    titleLayout->addWidget(RequirementsForm::outlinedLineEdit(
        QStringLiteral("简要阐述此需求目标..."), Painting::font(13), 10, 8, 6,
        [] { return Theme::border(); }, &m_title, titleGroup));
    layout->addWidget(titleGroup);

    auto *statusRow = new QWidget(content);
    auto *statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(16);
    m_status = RequirementsForm::picker(statusRow);
    // Each item shows a label but carries the enum's text form as data. create() turns that data
    // back into the enum, so the two conversions must match.
    for (IssueStatus status : EnumText::values<IssueStatus>())
        m_status->addItem(::EnumText::label(status), EnumText::text(status));
    RequirementsForm::selectValue(m_status, EnumText::text(IssueStatus::todo));
    m_priority = RequirementsForm::picker(statusRow);
    for (IssuePriority priority : EnumText::values<IssuePriority>())
        m_priority->addItem(::EnumText::label(priority), EnumText::text(priority));
    RequirementsForm::selectValue(m_priority, EnumText::text(IssuePriority::none));
    for (const auto &[text, picker] : { std::pair { QStringLiteral("初始状态"), m_status },
             std::pair { QStringLiteral("优先级"), m_priority } }) {
        auto *pair = new QHBoxLayout;
        pair->addWidget(RequirementsForm::fieldLabel(text, statusRow));
        pair->addWidget(picker);
        statusLayout->addLayout(pair);
    }
    statusLayout->addStretch(1);
    layout->addWidget(statusRow);

    auto *descriptionGroup = new QWidget(content);
    auto *descriptionLayout = new QVBoxLayout(descriptionGroup);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    descriptionLayout->setSpacing(6);
    descriptionLayout->addWidget(RequirementsForm::fieldLabel(
        QStringLiteral("需求详细描述 (支持 Markdown)"), descriptionGroup));
    auto *editorBox = RoundedPanel::card(6, descriptionGroup);
    auto *editorLayout = new QVBoxLayout(editorBox);
    editorLayout->setContentsMargins(8, 8, 8, 8);
    m_description = new QPlainTextEdit(editorBox);
    QFont mono = Painting::font(12);
    // Only the family comes from the monospaced font; size and other attributes stay those of
    // Painting::font(12).
    mono.setFamily(Fonts::monospaced(12).family());
    TextFieldLook::plain(m_description, mono);
    editorBox->setMinimumHeight(120);
    editorBox->setMaximumHeight(180);
    editorBox->setFixedHeight(140);
    editorLayout->addWidget(m_description);
    descriptionLayout->addWidget(editorBox);
    layout->addWidget(descriptionGroup);
    layout->addStretch(1);
    setContent(content);

    // The callback drops the result of create(); the sheet closes through the accept() inside
    // create(), so a failed attempt leaves it open.
    m_footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("创建需求"), true, false, {}, [this] { create(); },
        this);
    setFooter(m_footer);

    // The board's project, else the first one.
    refreshProjects();
    // Needed when there are no projects: the picker and the project list are then both empty,
    // refreshProjects() sees no difference and skips the category fill. This call still adds the
    // "未归类" and "无子分类" entries and hides the subcategory row.
    fillCategories();
    connect(m_project, &QComboBox::currentIndexChanged, this, [this] {
        fillCategories();
        refreshConfirm();
    });
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { fillSubcategories(); });
    connect(m_title, &QLineEdit::textChanged, this, [this] { refreshConfirm(); });
    // A project made meanwhile (the project sheet opened from here) is offered and chosen.
    connect(
        &m_viewModel, &RequirementsViewModel::dataChanged, this, &NewIssueSheet::refreshProjects);
    refreshConfirm();
}

// Offers the view model's projects. The chosen one stays while it exists; otherwise (at first,
// or when it went) the board's project is chosen, else the first. Without any project the
// "请先新建项目" row stands in the picker's place.
void NewIssueSheet::refreshProjects()
{
    // Ids are compared in order, so a data change that leaves the projects alone does not touch
    // the picker or the chosen category.
    const QList<DevProject> &projects = m_viewModel.projects();
    QStringList ids;
    for (const DevProject &project : projects)
        ids << project.id;
    QStringList offered;
    for (int i = 0; i < m_project->count(); ++i)
        offered << m_project->itemData(i).toString();
    if (ids != offered) {
        // Has to be read before clear(), which empties the selection.
        const QString chosen = selectedProjectId();
        {
            // Without the blocker, clearing and refilling would emit currentIndexChanged for
            // passing selections, and the connected handler would reset the category even if the
            // same project ends up chosen.
            const QSignalBlocker block(m_project);
            m_project->clear();
            RequirementsForm::addProjects(m_project, projects);
            if (ids.contains(chosen))
                RequirementsForm::selectValue(m_project, chosen);
            else
                RequirementsForm::selectProjectOrFirst(m_project, m_viewModel.selectedProjectId());
        }
        // The blocked signal has to be made up for, but only if the choice really changed. Going
        // from projects A, B to A, B, C with B chosen keeps B and its category; going to A alone
        // drops B, so the categories are filled again.
        if (selectedProjectId() != chosen)
            fillCategories();
    }
    m_projectRow->setVisible(!projects.isEmpty());
    m_noProjectRow->setVisible(projects.isEmpty());
    refreshConfirm();
}

// Empty when the picker has no current item, which the confirm check and create() read as having
// no project.
QString NewIssueSheet::selectedProjectId() const
{
    return m_project->currentData().toString();
}

QString NewIssueSheet::selectedCategoryId() const
{
    return m_category->currentData().toString();
}

QString NewIssueSheet::selectedSubcategoryId() const
{
    // isHidden() reports whether the row itself was hidden, so the answer is also right before the
    // sheet is shown, when isVisible() would still be false. A hidden row counts as no
    // subcategory.
    return m_subcategoryRow->isHidden() ? QString() : m_subcategory->currentData().toString();
}

// When setting several choices from code, go from project to category to subcategory: a change at
// one level resets the levels below it.
void NewIssueSheet::selectProject(const QString &id)
{
    RequirementsForm::selectValue(m_project, id);
}

void NewIssueSheet::selectCategory(const QString &id)
{
    RequirementsForm::selectValue(m_category, id);
}

void NewIssueSheet::selectSubcategory(const QString &id)
{
    RequirementsForm::selectValue(m_subcategory, id);
}

QList<IssueCategory> NewIssueSheet::projectCategories() const
{
    return RequirementsForm::categoriesOf(m_viewModel.categories(), selectedProjectId());
}

// A change of project starts the category choice afresh ("未归类"): the earlier choice belongs
// to another project.
void NewIssueSheet::fillCategories()
{
    // Keeps clear() and the added items from running fillSubcategories() through the connected
    // signal; it is called once at the end, when the new selection stands.
    const QSignalBlocker block(m_category);
    m_category->clear();
    // The empty id marks "no category"; create() turns it into std::nullopt.
    m_category->addItem(QStringLiteral("未归类"), QString());
    for (const IssueCategory &category : projectCategories())
        m_category->addItem(category.name, category.id);
    m_category->setCurrentIndex(0);
    fillSubcategories();
}

// A change of category clears the subcategory.
void NewIssueSheet::fillSubcategories()
{
    const QSignalBlocker block(m_subcategory);
    m_subcategory->clear();
    m_subcategory->addItem(QStringLiteral("无子分类"), QString());
    bool any = false;
    for (const IssueCategory &category : projectCategories()) {
        // With "未归类" chosen the selected id is empty and matches no category that has an id, so
        // just the "无子分类" entry remains and the row is hidden.
        if (category.id != selectedCategoryId())
            continue;
        for (const IssueCategory &subcategory : category.subcategories) {
            m_subcategory->addItem(subcategory.name, subcategory.id);
            any = true;
        }
    }
    m_subcategory->setCurrentIndex(0);
    m_subcategoryRow->setVisible(any);
}

// Must be called after a change to the title or the project. A title of blanks alone counts as
// empty, as the text is trimmed before the test.
void NewIssueSheet::refreshConfirm()
{
    m_footer->setConfirmDisabled(RequirementsViewModel::trimmedFormText(m_title->text()).isEmpty()
        || selectedProjectId().isEmpty());
}

bool NewIssueSheet::create()
{
    // Repeats the button's condition because create() can also be called directly, without passing
    // through the footer.
    if (RequirementsViewModel::trimmedFormText(m_title->text()).isEmpty()
        || selectedProjectId().isEmpty())
        return false;
    const QString category = selectedCategoryId();
    const QString subcategory = selectedSubcategoryId();
    // The title goes on as typed; trimming here served only the check. Dereferencing the two enum
    // lookups relies on the item data written in the constructor: an entry with other data would
    // yield an empty optional.
    const bool created = m_viewModel.createIssue(selectedProjectId(),
        category.isEmpty() ? std::nullopt : std::optional(category),
        subcategory.isEmpty() ? std::nullopt : std::optional(subcategory), m_title->text(),
        m_description->toPlainText(),
        *EnumText::value<IssueStatus>(m_status->currentData().toString()),
        *EnumText::value<IssuePriority>(m_priority->currentData().toString()));
    // On failure the sheet stays open with everything typed still in place, and the caller gets
    // false.
    if (created)
        accept();
    return created;
}
