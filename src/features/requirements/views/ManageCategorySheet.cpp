/*
 * Lets the user add, rename and delete the categories and subcategories of one project. The
 * project picker drives everything: projectChanged() passes the choice on to the view model,
 * reloads, and refills the level picker and the list. Changes are made through the view model,
 * whose dataChanged signal brings the result back and refills the pickers and the list. The list
 * is never patched; rebuildList() throws the cards away and builds them anew, so whatever must
 * outlive a rebuild, above all a rename in progress, is kept in m_editingId, m_editingCategory and
 * m_editingName. At most one row is in rename at a time.
 */
#include "features/requirements/views/ManageCategorySheet.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsForm.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The alpha is cut to a whole number: 0.06 gives int(15.3) = 15, 0.04 gives 10.
QColor blackAt(qreal opacity)
{
    return QColor(0, 0, 0, int(255 * opacity));
}

// A category's name: a double click starts its rename.
class NameLabel final : public QLabel
{
public:
    NameLabel(std::function<void()> onDoubleClick, QWidget *parent)
        : QLabel(parent)
        , m_onDoubleClick(std::move(onDoubleClick))
    {
        setToolTip(QStringLiteral("双击可快速重命名"));
    }

protected:
    // The callback rebuilds the list and so discards this very label; that works because
    // rebuildList() defers the deletion until control is back in the event loop.
    void mouseDoubleClickEvent(QMouseEvent *) override { m_onDoubleClick(); }

private:
    std::function<void()> m_onDoubleClick;
};

} // namespace

ManageCategorySheet::ManageCategorySheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("分类与子分类管理"),
                             .icon = QStringLiteral("folder.badge.gearshape"),
                             .width = 530,
                             .height = 520,
                             .isScrollable = false,
                             .contentPadding = 0 },
        parent)
    , m_state(state)
    , m_viewModel(state.viewModel<RequirementsViewModel>())
{
    auto *content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Project row.
    auto *projectRow = new RoundedPanel(
        0, [] { return Theme::contentBackground(); }, [] { return QColor(); }, content);
    auto *projectLayout = new QHBoxLayout(projectRow);
    projectLayout->setContentsMargins(20, 10, 20, 10);
    projectLayout->addWidget(RequirementsForm::label(
        QStringLiteral("目标项目:"), Painting::font(12, QFont::DemiBold),
        [] { return Theme::textSecondary(); }, projectRow));
    m_project = RequirementsForm::picker(projectRow);
    m_project->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_project->setFixedWidth(220);
    projectLayout->addWidget(m_project);
    // No project to hold categories: say so and offer to make one, in the picker's place.
    m_noProject = RequirementsForm::noProjectNote(
        QStringLiteral("分类须归属于一个项目"), &m_newProject, projectRow);
    connect(m_newProject, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setNewProjectSheetOpen(true); });
    projectLayout->addWidget(m_noProject);
    projectLayout->addStretch(1);
    layout->addWidget(projectRow);

    // Help strip.
    auto *help = new RoundedPanel(
        0, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); },
        [] { return QColor(); }, content);
    auto *helpLayout = new QHBoxLayout(help);
    helpLayout->setContentsMargins(20, 6, 20, 6);
    helpLayout->setSpacing(6);
    helpLayout->addWidget(RequirementsForm::iconButton(
        { QStringLiteral("info.circle"), 12, 11, 0, QFont::Normal,
            [] { return Theme::textSecondary(); }, [] { return QColor(); } },
        QString(), help));
    helpLayout->addWidget(
        RequirementsForm::label(
            QStringLiteral("支持新增、删除与重新命名分类。点击编辑图标或双击名称可直接修改。"),
            Painting::font(11), [] { return Theme::textSecondary(); }, help),
        1);
    layout->addWidget(help);

    // Add form.
    auto *form = new QWidget(content);
    auto *formLayout = new QHBoxLayout(form);
    formLayout->setContentsMargins(20, 10, 20, 10);
    formLayout->setSpacing(8);
    m_level = RequirementsForm::picker(form);
    m_level->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_level->setFixedWidth(190);
    m_level->setToolTip(QStringLiteral("层级"));
    formLayout->addWidget(m_level);
    formLayout->addWidget(RequirementsForm::outlinedLineEdit(
                              QStringLiteral("新分类名称..."), Painting::font(12), 6, 6, 5,
                              [] { return Theme::strongBorder(); }, &m_name, form),
        1);
    // Lets eventFilter() swallow Return here, which would otherwise reach the default button and
    // close the sheet.
    m_name->installEventFilter(this);
    m_add = new PaintedButton(
        [] {
            const QSizeF text
                = Painting::textSize(QStringLiteral("添加"), Painting::font(12, QFont::DemiBold));
            return QSize(int(std::ceil(text.width() + 24)), int(std::ceil(text.height() + 10)));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            // Enabled state is read at paint time, which is why refreshAdd() also asks for a
            // repaint.
            const bool enabled = m_add && m_add->isEnabled();
            Painting::paintRoundedRect(
                painter, rect, 5, enabled ? Theme::accent() : Theme::textTertiary());
            painter.setFont(Painting::font(12, QFont::DemiBold));
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("添加"));
        },
        form);
    connect(m_add, &QAbstractButton::clicked, this, [this] { add(); });
    formLayout->addWidget(m_add);
    layout->addWidget(form);
    layout->addWidget(new DividerLine(content));

    // List.
    const RequirementsForm::SheetList list = RequirementsForm::sheetList(
        { .symbolSide = 24,
            .textSize = 12,
            .spacing = 6,
            .text = QStringLiteral("当前项目暂无分类，可在上方添加") },
        content);
    m_list = list.list;
    m_listLayout = list.layout;
    m_empty = list.empty;
    layout->addWidget(list.scroll, 1);
    setContent(content);

    // "完成" is the prominent default button (Return); there is nothing to cancel, so the
    // footer's cancel stays hidden and Escape still dismisses the sheet.
    auto *footer = new StandardModalFooter(
        QString(), QStringLiteral("完成"), false, false, {}, [this] { accept(); }, this);
    footer->cancelButton()->hide();
    m_done = footer->confirmButton();
    setFooter(footer);

    // Needs m_noProject, m_name and m_add to exist, since it shows or hides the note and calls
    // refreshAdd(). Its result is not needed here, as projectChanged() runs at the end of the
    // constructor in any case.
    fillProjects();
    connect(m_project, &QComboBox::currentIndexChanged, this, [this] { projectChanged(); });
    connect(m_name, &QLineEdit::textChanged, this, &ManageCategorySheet::refreshAdd);
    refreshAdd();
    // fillProjects() changes the picker with its signals blocked, so a changed choice has to be
    // followed by projectChanged() by hand. Should the reload in there emit dataChanged again with
    // the same projects, fillProjects() finds nothing new and returns false, which ends the
    // recursion.
    connect(&m_viewModel, &RequirementsViewModel::dataChanged, this, [this] {
        // A project made meanwhile (the project sheet opened from here) is offered and chosen.
        if (fillProjects())
            projectChanged();
        fillLevels();
        rebuildList();
    });
    // Gives the level picker and the list their first content, and makes the view model's selected
    // project the one the sheet shows, also when none was selected before.
    projectChanged();
}

// Empty when the picker holds no project.
QString ManageCategorySheet::selectedProjectId() const
{
    return m_project->currentData().toString();
}

// Goes through the picker, so a change of its index runs projectChanged() just as a choice by the
// user does.
void ManageCategorySheet::selectProject(const QString &id)
{
    RequirementsForm::selectValue(m_project, id);
}

// Empty stands for the top level: the first entry of the picker carries an empty id.
QString ManageCategorySheet::newCategoryParentId() const
{
    return m_level->currentData().toString();
}

void ManageCategorySheet::chooseParent(const QString &id)
{
    RequirementsForm::selectValue(m_level, id);
}

QList<IssueCategory> ManageCategorySheet::projectCategories() const
{
    return RequirementsForm::categoriesOf(m_viewModel.categories(), selectedProjectId());
}

// Offers the view model's projects. The chosen one stays while it exists; otherwise (at first,
// or when it went) the board's project is chosen, else the first. Without any project the
// "请先新建项目" note stands in the picker's place and nothing can be added. True when the
// chosen project changed.
bool ManageCategorySheet::fillProjects()
{
    const QList<DevProject> &projects = m_viewModel.projects();
    QStringList ids;
    for (const DevProject &project : projects)
        ids << project.id;
    // The ids now in the picker, in their order. Comparing them with the view model's avoids a
    // refill, and a possible loss of the choice, on each dataChanged that leaves the projects
    // alone.
    QStringList offered;
    for (int i = 0; i < m_project->count(); ++i)
        offered << m_project->itemData(i).toString();
    const QString chosen = selectedProjectId();
    if (ids != offered) {
        // Without the block, clear() would report an index change and projectChanged() would run
        // halfway through, with no project chosen: it would clear the view model's selection and
        // end a rename in progress.
        const QSignalBlocker block(m_project);
        m_project->clear();
        RequirementsForm::addProjects(m_project, projects);
        // The board follows the sheet's choice (projectChanged).
        if (ids.contains(chosen))
            RequirementsForm::selectValue(m_project, chosen);
        else
            RequirementsForm::selectProjectOrFirst(m_project, m_viewModel.selectedProjectId());
    }
    m_project->setVisible(!projects.isEmpty());
    m_noProject->setVisible(projects.isEmpty());
    refreshAdd();
    // With "a" chosen and the projects going from a, b to b alone, the choice moves to "b" and
    // this is true. If only a project "c" is added, "a" is chosen again and this is false.
    return selectedProjectId() != chosen;
}

// "添加" needs a name and a project to add it to.
void ManageCategorySheet::refreshAdd()
{
    m_add->setEnabled(!RequirementsViewModel::trimmedFormText(m_name->text()).isEmpty()
        && !selectedProjectId().isEmpty());
    m_add->update();
}

// The levels of the chosen project; a parent that is no longer offered falls back to the top
// level.
void ManageCategorySheet::fillLevels()
{
    // Taken before clear(), which loses it.
    const QString current = newCategoryParentId();
    const QSignalBlocker block(m_level);
    m_level->clear();
    m_level->addItem(QStringLiteral("+ 添加一级分类"), QString());
    // Goes through the top-level categories and not into their subcategories, so a subcategory is
    // never offered as a parent and the tree stays two levels deep.
    for (const IssueCategory &category : projectCategories())
        m_level->addItem(
            QStringLiteral("在 [") + category.name + QStringLiteral("] 下加子分类"), category.id);
    // An empty parent matches the first entry; a parent that was deleted gives -1, which becomes
    // 0.
    const int index = m_level->findData(current);
    m_level->setCurrentIndex(index < 0 ? 0 : index);
}

// The view model gets the project before loadIssues(), so that the load runs with the new choice.
// A rename is dropped because its category belongs to the project being left.
void ManageCategorySheet::projectChanged()
{
    const QString id = selectedProjectId();
    // An empty id means no project, which the view model expects as nullopt and not as an empty
    // string.
    m_viewModel.setSelectedProjectId(id.isEmpty() ? std::nullopt : std::optional(id));
    m_viewModel.loadIssues();
    cancelRename();
    // Resets the level before the refill, because fillLevels() tries to keep whatever parent is
    // chosen when it starts.
    chooseParent(QString());
    fillLevels();
    chooseParent(QString());
    rebuildList();
}

// Checks name and project itself and does not rely on the button being disabled, as it can be
// called without it. False means nothing was added.
bool ManageCategorySheet::add()
{
    const QString name = RequirementsViewModel::trimmedFormText(m_name->text());
    if (name.isEmpty() || selectedProjectId().isEmpty())
        return false;
    // Read before the call, since a dataChanged during it refills the level picker. fillLevels()
    // then chooses the same parent again, so several subcategories can be added in a row.
    const QString parent = newCategoryParentId();
    const bool added = m_viewModel.addCategory(selectedProjectId(),
        parent.isEmpty() ? std::nullopt : std::optional(parent), name, QString());
    // A failed add keeps the typed name for another try. After a success, clear() triggers
    // textChanged, and refreshAdd() disables the button.
    if (added)
        m_name->clear();
    return added;
}

// The three editing members are set before rebuildList(), because categoryRow() decides by
// m_editingId which row becomes a field and fills it from m_editingName. Starting a rename while
// another is open replaces it, and the text typed there is dropped.
void ManageCategorySheet::startRename(const IssueCategory &category)
{
    m_editingId = category.id;
    m_editingCategory = category;
    m_editingName = category.name;
    rebuildList();
    // The field takes the focus once this event is handled.
    QTimer::singleShot(0, this, [this] {
        // The rename may have ended by now, which leaves the pointer null, or the list may have
        // been rebuilt, in which case it points to the newer field.
        if (m_renameField)
            m_renameField->setFocus();
    });
}

void ManageCategorySheet::commitRename()
{
    if (!m_editingId || !m_editingCategory)
        return;
    // The field's text wins; m_editingName serves when there is no field at the moment.
    if (m_renameField)
        m_editingName = m_renameField->text();
    const QString trimmed = m_editingName.trimmed();
    if (trimmed.isEmpty()) {
        // The editing state is left as it is, so the field stays open for a correction.
        m_state.showToast(QStringLiteral("分类名称不能为空"), ToastKind::warning);
        return;
    }
    // The copy outlives the resets below. The state has to be cleared before renameCategory(),
    // because the list is rebuilt during that call and would otherwise show the row as a field
    // again.
    const IssueCategory category = *m_editingCategory;
    m_editingId.reset();
    m_editingCategory.reset();
    m_editingName.clear();
    // Surrounding blanks do not count as a change: " Bugs " for "Bugs" stores nothing.
    if (trimmed != category.name)
        m_viewModel.renameCategory(category.id, trimmed); // reloads, and the list with it
    // Needed for the unchanged name as well, where no reload turns the field back into a label.
    rebuildList();
}

// Drops the typed text. Without a rename it does nothing, so callers such as projectChanged() need
// not check first.
void ManageCategorySheet::cancelRename()
{
    const bool wasEditing = m_editingId.has_value();
    m_editingId.reset();
    m_editingCategory.reset();
    m_editingName.clear();
    if (wasEditing)
        rebuildList();
}

QLineEdit *ManageCategorySheet::renameField() const
{
    return m_renameField;
}

// Null for an unknown id and also for the category being renamed, whose row has a field in place
// of the label and both buttons. The same holds for renameButton() and deleteButton(). The
// pointers are valid until the next rebuildList().
QWidget *ManageCategorySheet::nameLabel(const QString &categoryId) const
{
    return m_nameLabels.value(categoryId);
}

PaintedButton *ManageCategorySheet::renameButton(const QString &categoryId) const
{
    return m_renameButtons.value(categoryId);
}

PaintedButton *ManageCategorySheet::deleteButton(const QString &categoryId) const
{
    return m_deleteButtons.value(categoryId);
}

// The wording depends on parentId: without one the category is top-level and its subcategories go
// too; with one its issues move up to the parent. Without a category a general warning is
// returned.
QString ManageCategorySheet::deleteMessage(const std::optional<IssueCategory> &category)
{
    if (!category)
        return QStringLiteral("此操作不可恢复。");
    if (!category->parentId)
        return QStringLiteral("删除一级分类「") + category->name
            + QStringLiteral(
                "」将同时删除其下属的所有子分类，原属于该分类的需求将被重置为未分类。");
    return QStringLiteral("删除子分类「") + category->name
        + QStringLiteral("」后，原属于该子分类的需求将被移至所属一级分类下。");
}

void ManageCategorySheet::requestDelete(const IssueCategory &category)
{
    // One confirmation at a time; a further request while it exists is ignored.
    if (m_confirmation)
        return;
    m_confirmation = new ConfirmationSheet({ .title = QStringLiteral("确定删除该分类吗？"),
                                               .message = deleteMessage(category),
                                               .confirmTitle = QStringLiteral("确认删除") },
        this);
    // The category is captured by value, since the list can be rebuilt while the question is open.
    // If it is the one being renamed, the rename ends before the deletion, so that no editing
    // state is left for an id that is gone.
    connect(m_confirmation, &ConfirmationSheet::confirmed, this, [this, category] {
        if (m_editingId == category.id)
            cancelRename();
        m_viewModel.deleteCategory(category.id);
    });
    m_confirmation->open();
}

ConfirmationSheet *ManageCategorySheet::deleteConfirmation() const
{
    return m_confirmation;
}

bool ManageCategorySheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
        // A discarded field may still exist until its deferred deletion, but it no longer matches
        // m_renameField, so its keys end no newer rename.
        if (watched == m_renameField.data()) {
            if (isReturn) {
                commitRename();
                // Consumed, or Return would go on to the default button and close the sheet along
                // with the rename.
                return true;
            }
            if (key == Qt::Key_Escape) {
                cancelRename();
                return true;
            }
        } else if (watched == m_name && isReturn) {
            return true; // Return in the name field adds nothing and keeps the sheet
        }
    } else if (event->type() == QEvent::ShortcutOverride && watched == m_renameField.data()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape in the rename field ends the rename; the footer's Escape (dismiss) waits.
        event->accept();
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Once accepted, Escape
        // is delivered as an ordinary KeyPress instead and reaches the cancelRename() branch
        // above.
        return true;
    }
    return SheetModalTemplate::eventFilter(watched, event);
}

// Builds either the rename form or the plain form of a row. The rename form returns early and sets
// m_renameField; the plain form enters its label and buttons in the maps by category id. Both rely
// on rebuildList() having cleared these before.
QWidget *ManageCategorySheet::categoryRow(
    const IssueCategory &category, bool subcategory, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(subcategory ? 12 : 0, 0, 0, 0);
    layout->setSpacing(subcategory ? 6 : 8);
    const qreal iconSize = subcategory ? 10 : 13;
    layout->addWidget(RequirementsForm::iconButton(
        { subcategory ? QStringLiteral("arrow.turn.down.right") : QStringLiteral("folder.fill"),
            iconSize + 2, iconSize, 0, QFont::Normal,
            [subcategory] { return subcategory ? Theme::textTertiary() : Theme::accent(); },
            [] { return QColor(); } },
        QString(), row));
    const qreal renameSide = subcategory ? 20 : 22;
    const qreal renameGlyph = subcategory ? 9 : 10;
    const qreal actionGlyph = subcategory ? 10 : 11;
    const qreal radius = subcategory ? 3 : 4;
    const QFont font = subcategory ? Painting::font(12) : Painting::font(13, QFont::Bold);

    if (m_editingId == category.id) {
        QLineEdit *field = nullptr;
        auto *box = new RoundedPanel(
            4, [] { return Theme::cardBackground(); }, [] { return Theme::accent(); }, row, 1.5);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(6, subcategory ? 2 : 3, 6, subcategory ? 2 : 3);
        field = new QLineEdit(box);
        TextFieldLook::plain(field, font);
        field->setPlaceholderText(
            subcategory ? QStringLiteral("子分类名称") : QStringLiteral("分类名称"));
        // Filled from m_editingName and not from the category, so a rebuild in the middle of a
        // rename brings back what was typed so far.
        field->setText(m_editingName);
        field->installEventFilter(this);
        boxLayout->addWidget(field);
        m_renameField = field;
        layout->addWidget(box, 1);
        auto *save = RequirementsForm::iconButton(
            { QStringLiteral("checkmark"), renameSide, renameGlyph, radius, QFont::Bold,
                [] { return QColor(Qt::white); },
                [field] {
                    return field->text().trimmed().isEmpty() ? Theme::textTertiary()
                                                             : Theme::success();
                } },
            withShortcut(QStringLiteral("保存重命名"), Qt::Key_Return), row);
        // Set by hand once, because the text was put in before textChanged was connected.
        save->setEnabled(!field->text().trimmed().isEmpty());
        // Keeps m_editingName in step with each keystroke for the next rebuild. With the button as
        // context, the connection ends when the button is destroyed.
        connect(field, &QLineEdit::textChanged, save, [this, save](const QString &text) {
            m_editingName = text;
            save->setEnabled(!text.trimmed().isEmpty());
            save->update();
        });
        connect(save, &QAbstractButton::clicked, this, [this] { commitRename(); });
        auto *cancel = RequirementsForm::iconButton(
            { QStringLiteral("xmark"), renameSide, renameGlyph, radius, QFont::Bold,
                [] { return Theme::textSecondary(); }, [] { return blackAt(0.06); } },
            withShortcut(QStringLiteral("取消修改"), Qt::Key_Escape), row);
        connect(cancel, &QAbstractButton::clicked, this, [this] { cancelRename(); });
        layout->addWidget(save);
        layout->addWidget(cancel);
        return row;
    }

    // Captured by value: the list that rebuildList() walks through is a local copy and is gone by
    // the time of the double click. The two buttons below do the same.
    auto *name = new NameLabel([this, category] { startRename(category); }, row);
    name->setText(category.name);
    name->setFont(font);
    Painting::followThemeColor(name,
        [subcategory] { return subcategory ? Theme::textSecondary() : Theme::textPrimary(); });
    layout->addWidget(name);
    layout->addStretch(1);
    m_nameLabels.insert(category.id, name);
    auto *rename = RequirementsForm::iconButton(
        { QStringLiteral("pencil"), renameSide, actionGlyph, radius, QFont::Normal,
            [] { return Theme::textSecondary(); }, [] { return blackAt(0.04); } },
        subcategory ? QStringLiteral("重命名此子分类 (双击名称亦可)")
                    : QStringLiteral("重命名此分类 (双击名称亦可)"),
        row);
    connect(rename, &QAbstractButton::clicked, this, [this, category] { startRename(category); });
    auto *remove = RequirementsForm::iconButton(
        { QStringLiteral("trash"), renameSide, actionGlyph, radius, QFont::Normal,
            [] { return Theme::danger(); },
            [] { return Painting::withOpacity(Theme::danger(), 0.08); } },
        subcategory ? QStringLiteral("删除子分类 (需要二次确认)")
                    : QStringLiteral("删除分类 (需要二次确认)"),
        row);
    connect(remove, &QAbstractButton::clicked, this, [this, category] { requestDelete(category); });
    m_renameButtons.insert(category.id, rename);
    m_deleteButtons.insert(category.id, remove);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(rename);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    return row;
}

// Runs after each change of data, project or rename state, often from a signal or event of a
// widget inside one of the cards it discards.
void ManageCategorySheet::rebuildList()
{
    for (QWidget *card : std::as_const(m_cards)) {
        // Deletion is deferred because such a widget may still be handling its event. Until then
        // the old card has to be hidden, or it would stand in the list beside the new ones.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    m_nameLabels.clear();
    m_renameButtons.clear();
    m_deleteButtons.clear();
    // Cleared before the rows are built, as categoryRow() sets it again if a rename is still under
    // way.
    m_renameField.clear();
    const QList<IssueCategory> categories = projectCategories();
    m_empty->setVisible(categories.isEmpty());
    for (const IssueCategory &category : categories) {
        auto *card = new RoundedPanel(
            6, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); },
            m_list);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(10, 10, 10, 10);
        cardLayout->setSpacing(6);
        cardLayout->addWidget(categoryRow(category, false, card));
        if (!category.subcategories.isEmpty()) {
            auto *subs = new QVBoxLayout;
            subs->setContentsMargins(0, 2, 0, 0);
            subs->setSpacing(4);
            for (const IssueCategory &subcategory : category.subcategories)
                subs->addWidget(categoryRow(subcategory, true, card));
            cardLayout->addLayout(subs);
        }
        // Inserts before the layout's last item, which keeps the cards in category order and that
        // item at the end. With two discarded cards still waiting there and one last item, the
        // count is 3: the first new card goes to index 2, the next to 3.
        m_listLayout->insertWidget(m_listLayout->count() - 1, card);
        m_cards.append(card);
    }
}
