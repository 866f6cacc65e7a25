/*
 * Exercises the requirements page and its sheets as real widgets over a seeded database: the issue
 * drawer, the forms for issues and projects, and the two management sheets. Each test gets a fresh
 * KeloState, whose view model the widgets share, so a change made in a form can be checked in the
 * view model, the toast and the stored row. Some tests open a sheet directly; others set the view
 * model's flag and let GlobalSheets present it. Layout and focus arrive through the event loop,
 * hence the settling after showing or clicking.
 */
#include "features/requirements/views/IssueDetailDrawer.h"

#include "app/GlobalSheets.h"
#include "features/requirements/views/ManageCategorySheet.h"
#include "features/requirements/views/ManageProjectsSheet.h"
#include "features/requirements/views/NewIssueSheet.h"
#include "features/requirements/views/NewProjectSheet.h"
#include "features/requirements/views/ProjectTabBarView.h"
#include "features/requirements/views/RequirementsFeatureViews.h"
#include "features/requirements/views/RequirementsMainView.h"

#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"

#include "features/requirements/RequirementsTestHelpers.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/SheetModalTemplate.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/ThemePalette.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace RequirementsTest;

namespace {

// Owns the state and, for drawer tests, the page built on it. Sheets belong to the tests and end
// before both.
class RequirementsEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are filled before the state exists, so the view model meets the demo data on
        // its first load. The appearance is shared by the whole program and is therefore set for
        // each test, and the palette is applied once the state is there.
        reset();
        seedDemo();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        state = std::make_unique<KeloState>(QList<FeatureModel> { RequirementsFeature::model() });
        applyThemePalette();
    }

    void TearDown() override
    {
        // The page was built on a reference to the state, so it has to go first.
        page.reset();
        state.reset();
    }

    // Fetched from the state on each call and returned by reference: the same view model the page
    // and the sheets work with.
    RequirementsViewModel &vm() { return state->viewModel<RequirementsViewModel>(); }

    // Reads the stored issue. Inside the fixture this name hides the helper issue() that builds a
    // record. An identifier not found gives a default Issue, so an empty id stands for "not there"
    // in the tests below.
    Issue issue(const QString &identifier)
    {
        for (const Issue &item : IssueRepository::shared().searchIssues(std::nullopt, std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, identifier)) {
            // The search text may also match other issues, so the identifier is compared exactly.
            if (item.identifier == identifier)
                return item;
        }
        return {};
    }

    // The page with the issue's drawer open.
    IssueDetailDrawer *openDrawer(const QString &identifier, QSize size = QSize(1000, 700))
    {
        // Passes on an issue read from the repository, with its description.
        return openDrawer(issue(identifier), size);
    }

    // The page gets its size and is shown before the issue is opened, so the drawer is laid out at
    // its final width. The animation is ended by hand to make the geometry fixed. The drawer
    // belongs to the page; the result is null when none was opened.
    IssueDetailDrawer *openDrawer(const Issue &shown, QSize size = QSize(1000, 700))
    {
        page = std::make_unique<RequirementsMainView>(*state);
        page->resize(size);
        page->show();
        vm().openIssueDetail(shown);
        page->finishDrawerAnimation();
        TestSupport::settle();
        return page->findChild<IssueDetailDrawer *>();
    }

    // Makes a sheet without a parent and without GlobalSheets, so the test owns it and decides
    // when it goes. It stays a valid object after closing, which lets tests ask for its visibility
    // and result.
    template<typename Sheet> std::unique_ptr<Sheet> sheet()
    {
        auto made = std::make_unique<Sheet>(*state);
        made->show();
        TestSupport::settle();
        return made;
    }

    // Saves one picture per appearance, with the name extended by -light or -dark, and goes back
    // to light so that the rest of the test runs as it began.
    void bothAppearances(QWidget *widget, const QString &name)
    {
        for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
            ThemeManager::shared().setAppearanceMode(mode);
            applyThemePalette();
            // The new palette reaches the widgets through events; a picture taken before they are
            // handled could still show the old colours.
            TestSupport::settle();
            TestSupport::saveScreenshot(widget,
                name
                    + (mode == AppearanceMode::light ? QStringLiteral("-light")
                                                     : QStringLiteral("-dark")));
        }
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        applyThemePalette();
    }

    // Declared before the page, so it also outlives it when the members are destroyed.
    std::unique_ptr<KeloState> state;
    std::unique_ptr<RequirementsMainView> page;
};

} // namespace

// Follows the drawer's properties card through the category choices and checks that rows,
// dividers, texts and symbols change together.
TEST_F(RequirementsEditingTest, DrawerColumnAndPropertiesCard)
{
    // The column is the drawer less 48, but at least 280: 420 gives 372 and 580 gives 532, while
    // 300 would give 252 and is raised to 280. At 328 both rules meet.
    for (const auto &[drawer, column] : { std::pair { 420, 372 }, std::pair { 580, 532 },
             std::pair { 300, 280 }, std::pair { 328, 280 } })
        EXPECT_EQ(IssueDetailDrawer::columnWidth(drawer), column) << drawer;

    IssueDetailDrawer *drawer = openDrawer(QStringLiteral("DEV-1"));
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->column()->width(), IssueDetailDrawer::columnWidth(drawer->drawerWidth()));
    // With subcategories: four rows and three dividers.
    EXPECT_EQ(drawer->categoryText(), QStringLiteral("界面与交互体验"));
    EXPECT_EQ(drawer->subcategoryText(), QStringLiteral("主题与视觉系统"));
    EXPECT_EQ(drawer->propertyRowCount(), 4);
    EXPECT_EQ(drawer->propertyDividerCount(), 3);
    EXPECT_TRUE(drawer->subcategoryChip()->isVisible());
    bothAppearances(drawer, QStringLiteral("requirements-drawer-preview"));

    // Choosing a category clears the subcategory, also the same category again.
    drawer->chooseCategory(QStringLiteral("cat-dev-ui"));
    EXPECT_EQ(drawer->selectedSubcategoryId(), QString());
    EXPECT_EQ(drawer->subcategoryText(), QStringLiteral("无子分类"));
    EXPECT_EQ(drawer->subcategorySymbol(), QStringLiteral("circle.dashed"));
    // An empty id stands for no category. The subcategory row then goes away together with its
    // divider, which leaves three rows and two dividers.
    drawer->chooseCategory(QString());
    EXPECT_EQ(drawer->categoryText(), QStringLiteral("未归类"));
    EXPECT_EQ(drawer->categorySymbol(), QStringLiteral("tray"));
    EXPECT_EQ(drawer->propertyRowCount(), 3);
    EXPECT_EQ(drawer->propertyDividerCount(), 2);
    EXPECT_FALSE(drawer->subcategoryChip()->isVisible());
    // A category that is no longer loaded reads "未归类" with the folder image.
    drawer->chooseCategory(QStringLiteral("gone"));
    EXPECT_EQ(drawer->categoryText(), QStringLiteral("未归类"));
    EXPECT_EQ(drawer->categorySymbol(), QStringLiteral("folder.fill"));
    EXPECT_EQ(drawer->propertyRowCount(), 3);

    // In the all-projects view only the issue's own project's categories are offered.
    vm().setSelectedProjectId(std::nullopt);
    vm().loadIssues();
    QStringList offered;
    for (const IssueCategory &category : drawer->offeredCategories())
        offered << category.id;
    EXPECT_EQ(
        offered, QStringList({ QStringLiteral("cat-dev-ui"), QStringLiteral("cat-dev-arch") }));
}

// Takes one drawer through editing, a failed save, a save, a change of issue, copying and
// deleting. Edits live in the drawer until saveChanges(), so the tests look at the drawer and the
// stored issue separately.
TEST_F(RequirementsEditingTest, DrawerEditsLocallyAndSavesAtOnce)
{
    IssueDetailDrawer *drawer = openDrawer(QStringLiteral("DEV-1"));
    ASSERT_TRUE(drawer);
    drawer->setPreviewMode(false);
    drawer->setTitle(QStringLiteral("新的标题"));
    drawer->chooseStatus(IssueStatus::inReview);
    // The category goes first: choosing one clears the subcategory, so the other order would lose
    // the choice below.
    drawer->chooseCategory(QStringLiteral("cat-dev-arch"));
    drawer->chooseSubcategory(QStringLiteral("subcat-dev-perf"));
    bothAppearances(drawer, QStringLiteral("requirements-drawer-edit"));

    // A reload of the same issue keeps what is typed.
    vm().loadIssues();
    TestSupport::settle();
    EXPECT_EQ(drawer->title(), QStringLiteral("新的标题"));
    EXPECT_EQ(drawer->status(), IssueStatus::inReview);

    // A failed save keeps the edits and says so; nothing claims success.
    TestSupport::failWrites("issues", "update");
    // Tried first with the write refused: the same drawer can save afterwards without anything
    // being typed again.
    EXPECT_FALSE(drawer->saveChanges());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("更新需求失败"));
    EXPECT_EQ(drawer->title(), QStringLiteral("新的标题"));
    TestSupport::allowWrites("issues");
    EXPECT_TRUE(drawer->saveChanges());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已保存需求更改"));
    // Read back from the repository, so the checks below concern the stored row and not the
    // drawer's fields.
    const Issue saved = issue(QStringLiteral("DEV-1"));
    EXPECT_EQ(saved.title, QStringLiteral("新的标题"));
    EXPECT_EQ(saved.status, IssueStatus::inReview);
    EXPECT_EQ(saved.categoryId, QStringLiteral("cat-dev-arch"));
    EXPECT_EQ(saved.subcategoryId, QStringLiteral("subcat-dev-perf"));
    EXPECT_EQ(saved.descriptionMarkdown, issue(QStringLiteral("DEV-1")).descriptionMarkdown);

    // Another issue loads its own values and keeps the mode; the unsaved edit is dropped.
    drawer->setTitle(QStringLiteral("未保存"));
    vm().openIssueDetail(issue(QStringLiteral("DEV-2")));
    TestSupport::settle();
    // Looked up again, so the test does not depend on whether the page kept the drawer or made
    // another for the second issue.
    drawer = page->findChild<IssueDetailDrawer *>();
    EXPECT_EQ(drawer->title(), issue(QStringLiteral("DEV-2")).title);
    // The drawer was in edit mode for DEV-1 and is still in it for DEV-2: the mode belongs to the
    // drawer and not to the issue.
    EXPECT_FALSE(drawer->isPreviewMode());

    // Copy puts the source as it stands on the clipboard.
    drawer->setPreviewMode(true);
    // Set but not saved. The copy has to take the text held by the drawer, with its leading spaces
    // and final line break, and not the rendered or stored one.
    drawer->setDescription(QStringLiteral("  # 原文\n"));
    drawer->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("  # 原文\n"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已复制 Markdown 原文"));

    // Deleting after confirming closes the drawer.
    drawer->deleteButton()->click();
    TestSupport::settle();
    ASSERT_TRUE(drawer->deleteConfirmation());
    // The message quotes the stored title. The unsaved title typed for DEV-1 has left no trace.
    EXPECT_EQ(drawer->deleteConfirmation()->message(),
        QStringLiteral("即将删除需求 [DEV-2] 深浅色主题平滑切换与对比度适配，删除后将无法恢复。"));
    drawer->deleteConfirmation()->confirmButton()->click();
    // Ends the closing animation, so the checks below do not run halfway through it.
    page->finishDrawerAnimation();
    TestSupport::settle();
    EXPECT_FALSE(vm().isDetailDrawerOpen());
    EXPECT_EQ(issue(QStringLiteral("DEV-2")).id, QString());
}

// What opening and switching cost against the layout alone: bench/RequirementsDrawerBench.
TEST_F(RequirementsEditingTest, ALongDescriptionIsLaidOutOnceAndSwitchingModesLaysOutNothingAgain)
{
    QString markdown;
    // Repeats one block with a heading, a list, inline styles and a table until the text has at
    // least 204800 UTF-16 units; size() counts those and not bytes.
    while (markdown.size() < 200 * 1024)
        markdown += QStringLiteral("## 小节\n\n- 列表项：本地存储与检索\n- **加粗** 与 `代码`\n\n| "
                                   "列 | 值 |\n|---|---|\n| a | b |\n\n");
    // Starts from the full stored issue, so saving it changes the description and nothing else.
    Issue big = issue(QStringLiteral("DEV-1"));
    big.descriptionMarkdown = markdown;
    ASSERT_TRUE(vm().updateIssue(big));

    // Opened on a new page, the description is laid out once, at the drawer's width.
    IssueDetailDrawer *drawer = openDrawer(issue(QStringLiteral("DEV-1")));
    ASSERT_TRUE(drawer);
    // A second layout here would mean that the text was first laid out at a width that was not
    // final.
    EXPECT_EQ(drawer->descriptionPreview()->painter().layoutCount(), 1);
    // Switching to the editor and back, with the repaints it causes, lays out nothing again.
    for (int run = 0; run < 3; ++run) {
        drawer->setPreviewMode(false);
        QApplication::processEvents();
        drawer->setPreviewMode(true);
        QApplication::processEvents();
    }
    TestSupport::settle();
    EXPECT_EQ(drawer->descriptionPreview()->painter().layoutCount(), 1);
    // The editor holds the Markdown source unchanged, so the mode switches have not altered the
    // text.
    EXPECT_EQ(drawer->descriptionEditor()->toPlainText(), markdown);

    // The page built again while the issue is open (the section or the theme changed): the
    // drawer waits for the page's size, so the description is laid out once, at its width.
    page.reset();
    TestSupport::settle();
    page = std::make_unique<RequirementsMainView>(*state);
    // Checked before the page has a size: no drawer may exist yet, or it would be laid out at a
    // width that changes at once.
    EXPECT_FALSE(page->findChild<IssueDetailDrawer *>());
    page->resize(QSize(1000, 700));
    page->show();
    TestSupport::settle();
    page->finishDrawerAnimation();
    drawer = page->findChild<IssueDetailDrawer *>();
    ASSERT_TRUE(drawer);
    // On a page 1000 wide the drawer takes 580 and stands at the right edge: 1000 less 580 puts it
    // at x 420, over the full height.
    EXPECT_EQ(drawer->geometry(), QRect(420, 0, 580, 700));
    EXPECT_EQ(drawer->descriptionPreview()->painter().layoutCount(), 1);
}

// Fills the sheet for a new project, repeats a failed store and then checks how project, category
// and subcategory choices clear one another.
TEST_F(RequirementsEditingTest, NewIssueSheet)
{
    ASSERT_TRUE(vm().createProject(
        QStringLiteral("APP"), QStringLiteral("应用"), QString(), QStringLiteral("1976D2")));
    // Creating a project also selects it, so the board's project is the new one and the sheet has
    // to start on it.
    const QString app = *vm().selectedProjectId();
    auto form = sheet<NewIssueSheet>();
    EXPECT_EQ(form->selectedProjectId(), app);
    EXPECT_EQ(form->statusPicker()->currentText(), QStringLiteral("待办"));
    EXPECT_EQ(form->priorityPicker()->currentText(), QStringLiteral("无"));
    EXPECT_TRUE(form->footer()->isConfirmDisabled());
    // A title of blanks counts as empty; the confirm button follows the trimmed text.
    form->titleField()->setText(QStringLiteral(" \t "));
    EXPECT_TRUE(form->footer()->isConfirmDisabled());
    form->titleField()->setText(QStringLiteral("  第一条\t"));
    EXPECT_FALSE(form->footer()->isConfirmDisabled());
    form->descriptionEditor()->setPlainText(QStringLiteral("  保留空格  "));
    bothAppearances(form.get(), QStringLiteral("requirements-new-issue-sheet"));
    ASSERT_TRUE(form->create());
    // The first issue of a project gets number 1. The toast shows the trimmed title, while the
    // description checked next keeps its spaces.
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已创建需求 APP-1: 第一条"));
    EXPECT_EQ(issue(QStringLiteral("APP-1")).descriptionMarkdown, QStringLiteral("  保留空格  "));
    EXPECT_EQ(issue(QStringLiteral("APP-1")).status, IssueStatus::todo);
    EXPECT_EQ(issue(QStringLiteral("APP-1")).priority, IssuePriority::none);

    // A failed store keeps the sheet and what was typed.
    form = sheet<NewIssueSheet>();
    form->titleField()->setText(QStringLiteral("第二条"));
    TestSupport::failWrites("issues", "insert");
    EXPECT_FALSE(form->create());
    // A failure must leave the sheet open, or the typed text would be lost with it.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("第二条"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("创建需求失败"));
    TestSupport::allowWrites("issues");
    ASSERT_TRUE(form->create());
    EXPECT_FALSE(form->isVisible());
    // The failed attempt used up no number: the second try becomes APP-2 and not APP-3.
    EXPECT_EQ(issue(QStringLiteral("APP-2")).title, QStringLiteral("第二条"));

    // The board on DEV: its categories; a change of project clears the category choice.
    vm().setSelectedProjectId(QStringLiteral("proj-dev-001"));
    vm().loadIssues();
    form = sheet<NewIssueSheet>();
    form->selectCategory(QStringLiteral("cat-dev-ui"));
    EXPECT_TRUE(form->subcategoryRow()->isVisible());
    form->selectSubcategory(QStringLiteral("subcat-dev-key"));
    // The chosen subcategory belongs to the former category, so it cannot stay.
    form->selectCategory(QStringLiteral("cat-dev-arch"));
    EXPECT_EQ(form->selectedSubcategoryId(), QString());
    // APP has no categories. The choice from the other project is cleared, and the subcategory row
    // goes with it.
    form->selectProject(app);
    EXPECT_EQ(form->selectedCategoryId(), QString());
    EXPECT_EQ(form->categoryPicker()->count(), 1); // "未归类" only
    EXPECT_FALSE(form->subcategoryRow()->isVisible());
}

// Before any project the sheet says so in the picker's place and opens the project sheet over
// itself; the project made there is chosen and what was typed stays.
TEST_F(RequirementsEditingTest, NewIssueSheetWithoutAProjectLeadsToTheProjectSheet)
{
    // Loops over a copy: deleteProject() changes the view model's list, which would disturb a loop
    // running over it.
    for (const DevProject &project : QList(vm().projects()))
        ASSERT_TRUE(vm().deleteProject(project.id));
    ASSERT_TRUE(vm().projects().isEmpty());
    QWidget host;
    host.resize(1000, 700);
    host.show();
    // Presents the feature's sheets on the host according to the view model's flags; it has to
    // exist before the flag below is set.
    GlobalSheets sheets(*state, &host, RequirementsFeatureViews::feature().sheets);
    vm().setNewIssueSheetOpen(true);
    TestSupport::settle();
    // Owned on the presenting side and not by the test, so it is found through the host and kept
    // as a plain pointer.
    auto *form = host.findChild<NewIssueSheet *>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->projectRow()->isVisible());
    EXPECT_TRUE(form->noProjectRow()->isVisible());
    EXPECT_EQ(form->projectPicker()->count(), 0);
    form->titleField()->setText(QStringLiteral("  首个需求"));
    form->descriptionEditor()->setPlainText(QStringLiteral("先写下来"));
    EXPECT_TRUE(form->footer()->isConfirmDisabled()) << "nothing to file the issue under";
    // With no project the call is refused before a store is tried, so the usual failure toast must
    // not appear. The button is disabled too, but create() checks for itself.
    EXPECT_FALSE(form->create());
    EXPECT_NE(state->toastMessage(), QStringLiteral("创建需求失败"));
    EXPECT_TRUE(form->isVisible());
    bothAppearances(form, QStringLiteral("requirements-new-issue-no-project"));

    // A real mouse click, which reaches the button only where it can be clicked, opens the project
    // sheet through the view model's flag.
    QTest::mouseClick(form->newProjectButton(), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_TRUE(vm().isNewProjectSheetOpen());
    auto *projectForm = host.findChild<NewProjectSheet *>();
    ASSERT_TRUE(projectForm);
    // The parent decides what the sheet lies over: it has to be the issue sheet and not the host,
    // or it would open beneath or beside it.
    EXPECT_EQ(projectForm->parentWidget(), form) << "presented over the issue sheet";
    projectForm->keyField()->setText(QStringLiteral("app"));
    projectForm->nameField()->setText(QStringLiteral("应用"));
    ASSERT_TRUE(projectForm->create());
    TestSupport::settle();
    EXPECT_FALSE(vm().isNewProjectSheetOpen());
    // The very same object, not one made anew; that is why the typed text can still be there.
    ASSERT_EQ(host.findChild<NewIssueSheet *>(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->projectRow()->isVisible());
    EXPECT_FALSE(form->noProjectRow()->isVisible());
    EXPECT_EQ(form->selectedProjectId(), vm().projects().first().id);
    // Shown as typed, with its leading spaces. Trimming happens on create(), as the toast below
    // shows.
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("  首个需求"));
    EXPECT_EQ(form->descriptionEditor()->toPlainText(), QStringLiteral("先写下来"));
    EXPECT_FALSE(form->footer()->isConfirmDisabled());
    ASSERT_TRUE(form->create());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已创建需求 APP-1: 首个需求"));
    EXPECT_EQ(issue(QStringLiteral("APP-1")).descriptionMarkdown, QStringLiteral("先写下来"));
}

// The category sheet before any project: the same note stands in the picker's place, nothing
// can be added, and the project made over it is chosen.
TEST_F(RequirementsEditingTest, ManageCategorySheetWithoutAProjectLeadsToTheProjectSheet)
{
    // A copy again, since each deletion changes the list being looped over.
    for (const DevProject &project : QList(vm().projects()))
        ASSERT_TRUE(vm().deleteProject(project.id));
    QWidget host;
    host.resize(1000, 700);
    host.show();
    GlobalSheets sheets(*state, &host, RequirementsFeatureViews::feature().sheets);
    vm().setManageCategorySheetOpen(true);
    TestSupport::settle();
    auto *form = host.findChild<ManageCategorySheet *>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->projectPicker()->isVisible());
    EXPECT_TRUE(form->noProjectNote()->isVisible());
    form->nameField()->setText(QStringLiteral("前端"));
    // A name alone is not enough: without a project the button stays disabled, and add() refuses
    // as well when it is called directly.
    EXPECT_FALSE(form->addButton()->isEnabled());
    EXPECT_FALSE(form->add());
    EXPECT_TRUE(vm().categories().isEmpty());
    bothAppearances(form, QStringLiteral("requirements-categories-no-project"));

    QTest::mouseClick(form->newProjectButton(), Qt::LeftButton);
    TestSupport::settle();
    auto *projectForm = host.findChild<NewProjectSheet *>();
    ASSERT_TRUE(projectForm);
    EXPECT_EQ(projectForm->parentWidget(), form) << "presented over the category sheet";
    projectForm->keyField()->setText(QStringLiteral("app"));
    projectForm->nameField()->setText(QStringLiteral("应用"));
    ASSERT_TRUE(projectForm->create());
    TestSupport::settle();
    // Still the same sheet, so the name typed before the project existed is kept and can now be
    // added.
    ASSERT_EQ(host.findChild<ManageCategorySheet *>(), form);
    EXPECT_TRUE(form->projectPicker()->isVisible());
    EXPECT_FALSE(form->noProjectNote()->isVisible());
    const QString app = vm().projects().first().id;
    EXPECT_EQ(form->selectedProjectId(), app);
    // Choosing a project in this sheet also selects it on the board, and a project just created
    // counts as chosen.
    EXPECT_EQ(vm().selectedProjectId(), std::optional(app)) << "the board follows";
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("前端"));
    EXPECT_TRUE(form->addButton()->isEnabled());
    ASSERT_TRUE(form->add());
    ASSERT_EQ(form->projectCategories().size(), 1);
    EXPECT_EQ(form->projectCategories().first().name, QStringLiteral("前端"));
}

// The sheets offer every project as "[KEY] name" and start on the board's project, else (the
// board showing all projects) on the first.
TEST_F(RequirementsEditingTest, SheetsStartOnTheBoardsProjectElseTheFirst)
{
    // Collects the visible texts in picker order, so the comparison covers the order of projects
    // too.
    const auto items = [](QComboBox *picker) {
        QStringList texts;
        for (int i = 0; i < picker->count(); ++i)
            texts << picker->itemText(i);
        return texts;
    };
    const QStringList projects { QStringLiteral("[DEV] 个人效率工作台"),
        QStringLiteral("[GOAL] 个人目标与成长计划") };
    // The second project comes first here on purpose: a sheet that simply took the first project
    // would fail on it. The empty optional stands for the board showing all projects.
    for (const std::optional<QString> &board :
        { std::optional<QString>(QStringLiteral("proj-goal-002")), std::optional<QString>() }) {
        SCOPED_TRACE(board.value_or(QStringLiteral("(all)")).toStdString());
        vm().setSelectedProjectId(board);
        // Without a board project the first of the list is expected, which is the demo project.
        const QString expected = board.value_or(QStringLiteral("proj-dev-001"));
        auto issueForm = sheet<NewIssueSheet>();
        EXPECT_EQ(items(issueForm->projectPicker()), projects);
        EXPECT_EQ(issueForm->selectedProjectId(), expected);
        auto categoryForm = sheet<ManageCategorySheet>();
        EXPECT_EQ(items(categoryForm->projectPicker()), projects);
        EXPECT_EQ(categoryForm->selectedProjectId(), expected);
        // Matters most in the second round, where the board holds the categories of all projects
        // and the sheet must show just those of its own.
        for (const IssueCategory &category : categoryForm->projectCategories())
            EXPECT_EQ(category.projectId, expected);
    }
}

// Tries a key that is taken, then a free one in the same sheet, and checks what is trimmed, what
// is turned into upper case and what stays as typed.
TEST_F(RequirementsEditingTest, NewProjectSheet)
{
    auto form = sheet<NewProjectSheet>();
    EXPECT_EQ(form->selectedColor(), QStringLiteral("D97B29"));
    form->keyField()->setText(QStringLiteral("  dev\t"));
    // The key is filled but the name is blank; both are needed before the sheet can be confirmed.
    form->nameField()->setText(QStringLiteral("   "));
    EXPECT_TRUE(form->footer()->isConfirmDisabled());
    form->nameField()->setText(QStringLiteral(" Core "));
    EXPECT_FALSE(form->footer()->isConfirmDisabled());
    form->selectColor(QStringLiteral("1976D2"));
    bothAppearances(form.get(), QStringLiteral("requirements-new-project-sheet"));
    // DEV is taken: the sheet stays with what was typed and the toast says why.
    EXPECT_FALSE(form->create());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("项目标识已存在: DEV"));
    EXPECT_EQ(state->toastKind(), ToastKind::warning);
    // The fields still hold the raw text: normalising works on a copy and does not rewrite what
    // the user typed.
    EXPECT_EQ(form->keyField()->text(), QStringLiteral("  dev\t"));
    EXPECT_EQ(form->nameField()->text(), QStringLiteral(" Core "));
    EXPECT_EQ(form->selectedColor(), QStringLiteral("1976D2"));
    // Only the key changes, so the second try uses the name and colour kept from the first.
    form->keyField()->setText(QStringLiteral("web "));
    form->descriptionField()->setText(QStringLiteral(" 描述 "));
    ASSERT_TRUE(form->create());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已创建新项目 [WEB] Core"));
    const DevProject created = vm().projects().last();
    EXPECT_EQ(created.key, QStringLiteral("WEB"));
    EXPECT_EQ(created.name, QStringLiteral("Core"));
    // Key and name are trimmed, the description is stored as typed.
    EXPECT_EQ(created.description, QStringLiteral(" 描述 "));
    EXPECT_EQ(created.colorHex, QStringLiteral("1976D2"));
    EXPECT_EQ(vm().selectedProjectId(), created.id);
}

// One sheet goes through adding, renaming, deleting and changing the project. The steps build on
// each other: the parent chosen for the first add is the category deleted later.
TEST_F(RequirementsEditingTest, ManageCategorySheetAddsRenamesAndDeletes)
{
    auto form = sheet<ManageCategorySheet>();
    EXPECT_EQ(form->selectedProjectId(), QStringLiteral("proj-dev-001"));
    // The top level plus the two categories of the demo project; subcategories are not offered as
    // parents.
    EXPECT_EQ(form->levelPicker()->count(), 3);
    EXPECT_FALSE(form->addButton()->isEnabled());
    form->nameField()->setText(QStringLiteral("  "));
    EXPECT_FALSE(form->addButton()->isEnabled());

    // A subcategory under a chosen parent; the choice stays for the next add.
    form->chooseParent(QStringLiteral("cat-dev-arch"));
    form->nameField()->setText(QStringLiteral(" 索引 "));
    ASSERT_TRUE(form->add());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已添加分类: 索引"));
    EXPECT_EQ(form->newCategoryParentId(), QStringLiteral("cat-dev-arch"));
    // The name is cleared after a successful add while the parent stays, so several subcategories
    // can be entered one after another.
    EXPECT_EQ(form->nameField()->text(), QString());
    // A failed add keeps the name.
    form->nameField()->setText(QStringLiteral("失败"));
    TestSupport::failWrites("categories", "insert");
    EXPECT_FALSE(form->add());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("失败"));
    TestSupport::allowWrites("categories");

    // Inline rename: a double click, the focus on the next turn, Return stores.
    QWidget *name = form->nameLabel(QStringLiteral("subcat-dev-theme"));
    ASSERT_TRUE(name);
    QTest::mouseDClick(name, Qt::LeftButton);
    ASSERT_TRUE(form->renameField());
    EXPECT_EQ(form->renameField()->placeholderText(), QStringLiteral("子分类名称"));
    // The field does not have the focus straight after the double click, so the test waits for it;
    // a direct check would fail.
    EXPECT_TRUE(TestSupport::waitFor([&] { return form->renameField()->hasFocus(); }));
    bothAppearances(form.get(), QStringLiteral("requirements-category-rename"));
    // The same name with spaces around: nothing stored, no toast.
    state->showToast(QStringLiteral("-"));
    form->renameField()->setText(QStringLiteral("  主题与视觉系统 "));
    QTest::keyClick(form->renameField(), Qt::Key_Return);
    EXPECT_FALSE(form->editingCategoryId());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("-"));
    // Another name is stored trimmed; only one row is in rename at a time.
    form->startRename(*vm().findCategory(QStringLiteral("cat-dev-ui")));
    // Starts a second rename while the first is still open; the sheet moves on to this row.
    form->startRename(*vm().findCategory(QStringLiteral("subcat-dev-key")));
    EXPECT_EQ(form->editingCategoryId(), QStringLiteral("subcat-dev-key"));
    form->renameField()->setText(QStringLiteral(" \n "));
    QTest::keyClick(form->renameField(), Qt::Key_Return);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("分类名称不能为空"));
    // A refused name keeps the row in rename, so it can be corrected.
    EXPECT_TRUE(form->editingCategoryId());
    // The key goes to the field. It must end there, since Escape would otherwise close the whole
    // sheet, as the test of the done buttons shows.
    QTest::keyClick(form->renameField(), Qt::Key_Escape);
    EXPECT_FALSE(form->editingCategoryId());
    EXPECT_TRUE(form->isVisible()); // Escape ended the rename, not the sheet
    form->startRename(*vm().findCategory(QStringLiteral("subcat-dev-key")));
    form->renameField()->setText(QStringLiteral(" 快捷键 "));
    QTest::keyClick(form->renameField(), Qt::Key_Return);
    EXPECT_EQ(vm().findCategory(QStringLiteral("subcat-dev-key"))->name, QStringLiteral("快捷键"));

    // Delete messages of each level; deleting the chosen parent puts the level back.
    EXPECT_EQ(ManageCategorySheet::deleteMessage(vm().findCategory(QStringLiteral("cat-dev-arch"))),
        QStringLiteral("删除一级分类「核心架构与存储」将同时删除其下属的所有子分类，原属于该分类的"
                       "需求将被重置为未分类。"));
    EXPECT_EQ(
        ManageCategorySheet::deleteMessage(vm().findCategory(QStringLiteral("subcat-dev-key"))),
        QStringLiteral("删除子分类「快捷键」后，原属于该子分类的需求将被移至所属一级分类下。"));
    EXPECT_EQ(ManageCategorySheet::deleteMessage(std::nullopt), QStringLiteral("此操作不可恢复。"));
    // This is the parent chosen for the first add, so the sheet is left with a parent that no
    // longer exists and has to go back to the top level.
    form->deleteButton(QStringLiteral("cat-dev-arch"))->click();
    TestSupport::settle();
    ASSERT_TRUE(form->deleteConfirmation());
    form->deleteConfirmation()->confirmButton()->click();
    TestSupport::settle();
    EXPECT_FALSE(vm().findCategory(QStringLiteral("cat-dev-arch")));
    EXPECT_EQ(form->newCategoryParentId(), QString());
    // DEV-3 stood in a subcategory of the deleted category. The issue itself survives and merely
    // loses its place.
    EXPECT_FALSE(issue(QStringLiteral("DEV-3")).categoryId);

    // Another project: the board follows, the level is back at the top.
    form->chooseParent(QStringLiteral("cat-dev-ui"));
    // The chosen parent belongs to the former project, so it is dropped with the change.
    form->selectProject(QStringLiteral("proj-goal-002"));
    EXPECT_EQ(vm().selectedProjectId(), QStringLiteral("proj-goal-002"));
    EXPECT_EQ(form->newCategoryParentId(), QString());
    EXPECT_EQ(form->projectCategories().size(), 1);
}

// Both management sheets end with the accent "完成": Return clicks it, Escape dismisses too.
TEST_F(RequirementsEditingTest, ManageSheetsFinishWithTheAccentDoneButton)
{
    // Takes the sheet by value, so its unique_ptr, and with it the sheet, ends with the check.
    const auto check = [&](auto form, const char *name) {
        SCOPED_TRACE(name);
        QPushButton *done = form->doneButton();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->text(), QStringLiteral("完成"));
        EXPECT_TRUE(done->isVisible());
        // Samples near the left edge at half height, away from the label, so the pixel shows the
        // button's fill.
        EXPECT_EQ(TestSupport::pixel(done, QPoint(5, done->height() / 2)), Theme::accent());
        // The key is sent to the sheet and not to the button, which shows that the button is the
        // sheet's default.
        QTest::keyClick(form.get(), Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // Closing only hid the sheet, so the same object can be shown again to try the other key.
        form->show();
        TestSupport::settle();
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
    };
    check(sheet<ManageCategorySheet>(), "categories");
    check(sheet<ManageProjectsSheet>(), "projects");
}

// The drawer and the management sheets repaint their empty areas in the new appearance (their
// scrolling content must not keep the old window colour).
TEST_F(RequirementsEditingTest, DrawerAndSheetsFollowTheAppearance)
{
    IssueDetailDrawer *drawer = openDrawer(QStringLiteral("DEV-2"));
    ASSERT_TRUE(drawer);
    auto categories = sheet<ManageCategorySheet>();
    auto projects = sheet<ManageProjectsSheet>();
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    applyThemePalette();
    TestSupport::settle();
    // Theme colours depend on the current appearance, so this is read after the switch.
    const QColor card = Theme::cardBackground();
    // Eight pixels above the lower edge, in the middle: a spot expected to be empty, so the
    // background shows.
    EXPECT_EQ(TestSupport::pixel(drawer, QPoint(drawer->width() / 2, drawer->height() - 8)), card);
    auto *tabs = page->findChild<ProjectTabBarView *>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(TestSupport::pixel(tabs, QPoint(6, tabs->height() / 2)), Theme::contentBackground());
    // Both sheets share this base, which has the footer and the title needed here.
    for (SheetModalTemplate *form : { static_cast<SheetModalTemplate *>(categories.get()),
             static_cast<SheetModalTemplate *>(projects.get()) }) {
        // The footer's top is mapped into the sheet's coordinates, and 30 pixels above it lies the
        // empty area below the list.
        const QPoint belowList(
            form->width() / 2, form->footer()->mapTo(form, QPoint(0, 0)).y() - 30);
        EXPECT_EQ(TestSupport::pixel(form, belowList), card) << form->title().toStdString();
    }
}

// Works through the row buttons with three projects, so that there is a first, a middle and a last
// row.
TEST_F(RequirementsEditingTest, ManageProjectsSheetMovesAndDeletes)
{
    ASSERT_TRUE(vm().createProject(
        QStringLiteral("APP"), QStringLiteral("应用"), QString(), QStringLiteral("2E7D32")));
    auto form = sheet<ManageProjectsSheet>();
    // The two demo projects and APP. The title counts them and is checked again after the
    // deletion.
    EXPECT_EQ(form->titleText(), QStringLiteral("项目管理 (3)"));
    ASSERT_EQ(form->rowButtons().size(), 3);
    // The first row cannot move up and the last cannot move down; the buttons show the same limits
    // the view model keeps.
    EXPECT_FALSE(form->rowButtons()[0].up->isEnabled());
    EXPECT_TRUE(form->rowButtons()[0].down->isEnabled());
    EXPECT_FALSE(form->rowButtons()[2].down->isEnabled());
    bothAppearances(form.get(), QStringLiteral("requirements-manage-projects-sheet"));
    // The middle row is GOAL. Moving it up puts it before DEV, so row 0 is another project from
    // here on.
    form->rowButtons()[1].up->click();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已调整项目展示顺序"));
    EXPECT_EQ(vm().projects().first().key, QStringLiteral("GOAL"));

    // The buttons are fetched from the sheet again and not kept from before the move, since index
    // 0 has to mean GOAL now.
    form->rowButtons()[0].remove->click();
    TestSupport::settle();
    ASSERT_TRUE(form->deleteConfirmation());
    EXPECT_EQ(form->deleteConfirmation()->message(),
        QStringLiteral("删除 [GOAL] 个人目标与成长计划 "
                       "后，该项目下的所有分类与需求将一并清除，此操作不可恢复。"));
    form->deleteConfirmation()->confirmButton()->click();
    TestSupport::settle();
    EXPECT_EQ(vm().projects().size(), 2);
    // The project's issues are deleted with it; an empty id means that the lookup found none.
    EXPECT_EQ(issue(QStringLiteral("GOAL-1")).id, QString());
    EXPECT_EQ(form->titleText(), QStringLiteral("项目管理 (2)"));

    form->addButton()->click();
    // The button just sets the view model's flag. No GlobalSheets runs in this test, so no project
    // sheet appears, and the management sheet has to stay open.
    EXPECT_TRUE(vm().isNewProjectSheetOpen());
    EXPECT_TRUE(form->isVisible());
}
