// Closing the window a moment after an edit keeps the edit, in every editor that holds one before
// writing it (an autosave delay, a drawer, a panel, a sheet); a save refused by another program's
// lock stays pending, is written once the lock is gone, and closing meanwhile asks first.
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"

#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/EditMemoSheet.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapInspectorView.h"
#include "features/mindmap/views/MindMapMainView.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/IssueDetailDrawer.h"
#include "features/requirements/views/RequirementsMainView.h"
#include "features/timetracker/TimeTrackerRepository.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeEntryDetailDrawerView.h"
#include "features/timetracker/views/TimeTrackerMainView.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignPanelWidgets.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCardDetailModalView.h"
#include "features/whiteboard/views/WhiteboardMainView.h"

#include "features/flowchart/FlowchartTestHelpers.h"
#include "features/memos/MemoTestHelpers.h"
#include "features/requirements/RequirementsTestHelpers.h"
#include "features/timetracker/TimeTrackerTestHelpers.h"

#include "core/DatabaseManager.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "state/KeloState.h"

#include "support/BadDatabases.h"
#include "support/HeldFileLock.h"
#include "support/StoredRows.h"
#include "support/Typing.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

using TestSupport::settle;

using TestSupport::typeText;

// The page of the section, once shown.
template<typename Page> Page *page(MainWindow &window)
{
    return qobject_cast<Page *>(window.rootView()->currentPage());
}

std::optional<MindMapDocument> storedMap(const QString &title)
{
    for (const MindMapDocument &document : MindMapRepository::shared().fetchAll()) {
        if (document.title == title)
            return document;
    }
    return std::nullopt;
}

// The quit question the window shows, if any.
ConfirmationSheet *quitQuestion(MainWindow &window)
{
    for (ConfirmationSheet *sheet : window.findChildren<ConfirmationSheet *>()) {
        if (sheet->isVisible()
            && sheet->message().endsWith(QStringLiteral("尚未保存，退出后将丢失。")))
            return sheet;
    }
    return nullptr;
}

// One editor: what is stored before the window opens, the edit made on its page (the window's
// state and page at hand), and what a later start reads back.
struct Editor
{
    const char *name;
    NavSection section;
    std::function<void()> store;
    std::function<void(KeloState &, MainWindow &)> edit;
    std::function<void()> expectStored;
};

class ClosingKeepsEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationSetup::prepare();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        for (const char *table :
            { "mindmap_documents", "flowchart_documents", "ui_design_documents" }) {
            TestSupport::allowWrites(table);
            StoredRows::clear(table);
        }
        MemoTest::reset();
        RequirementsTest::reset();
        TimeTest::reset();
        ASSERT_TRUE(WhiteboardStorageService::shared().resetAll());
    }

    void TearDown() override
    {
        for (const char *table :
            { "mindmap_documents", "flowchart_documents", "ui_design_documents" })
            TestSupport::allowWrites(table);
        settle();
    }

    // A window on the section, its stored data shown.
    struct Opened
    {
        KeloState state { FeatureList::models() };
        MainWindow window { state };
    };
    std::unique_ptr<Opened> open(NavSection section)
    {
        auto opened = std::make_unique<Opened>();
        opened->window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&opened->window));
        opened->state.setSelectedNav(section);
        settle();
        return opened;
    }
};

MindMapViewModel &mindMap(KeloState &state)
{
    return state.viewModel<MindMapViewModel>();
}

void storeMap()
{
    MindMapDocument document;
    document.id = MindMapDocument::newId();
    document.title = QStringLiteral("计划");
    document.rootNode = MindMapNode::make(QStringLiteral("计划"));
    document.themeId = QStringLiteral("warmOrange");
    document.nodeCount = 1;
    document.createdAt = Date::now();
    document.updatedAt = document.createdAt;
    ASSERT_TRUE(MindMapRepository::shared().upsert(document));
}

// The open map, as listed when its page has read the list.
void waitForMap(KeloState &state)
{
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return mindMap(state).selectedDocument().has_value(); }));
}

void expectMapChild(const QString &title)
{
    const std::optional<MindMapDocument> stored = storedMap(QStringLiteral("计划"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nodeCount, 2);
    ASSERT_EQ(stored->rootNode.children.size(), 1);
    EXPECT_EQ(stored->rootNode.children.front().title, title);
}

FlowchartDocument storedChart()
{
    const QList<FlowchartDocument> charts = FlowchartRepository::shared().fetchAll();
    return charts.isEmpty() ? FlowchartDocument() : charts.first();
}

std::optional<WhiteboardDocument> storedBoard()
{
    WhiteboardStorageService &storage = WhiteboardStorageService::shared();
    const QList<WhiteboardProjectMeta> projects = storage.loadManifest().projects;
    return projects.isEmpty() ? std::nullopt : storage.loadProject(projects.first().id);
}

const QString kProjectId = QStringLiteral("P-CLOSE");

// A new chart of two nodes, stored and open, once the page has read the list.
void newChart(KeloState &state)
{
    auto &vm = state.viewModel<FlowchartViewModel>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.hasLoadedDocuments(); }));
    vm.createDocument(QStringLiteral("流程"));
    ASSERT_TRUE(vm.selectedDocument());
    ASSERT_FALSE(vm.isAutoSavePending());
}

QList<Editor> editors()
{
    return {
        { "a mind map's new node, its title typed and Return pressed", NavSection::mindMap,
            storeMap,
            [](KeloState &state, MainWindow &) {
                waitForMap(state);
                MindMapViewModel &vm = mindMap(state);
                vm.addChildNode();
                vm.setEditingNodeText(QStringLiteral("新想法"));
                vm.commitEditing();
            },
            [] { expectMapChild(QStringLiteral("新想法")); } },
        { "a mind map's new node, its title still in the editor", NavSection::mindMap, storeMap,
            [](KeloState &state, MainWindow &) {
                waitForMap(state);
                mindMap(state).addChildNode();
                mindMap(state).setEditingNodeText(QStringLiteral("未回车"));
            },
            [] { expectMapChild(QStringLiteral("未回车")); } },
        { "a mind map node's title typed into the inspector", NavSection::mindMap,
            [] {
                storeMap();
                std::optional<MindMapDocument> map = storedMap(QStringLiteral("计划"));
                map->rootNode.addChild(MindMapNode::make(QStringLiteral("分支")), map->rootNode.id);
                map->nodeCount = 2;
                ASSERT_TRUE(MindMapRepository::shared().upsert(*map));
            },
            [](KeloState &state, MainWindow &window) {
                waitForMap(state);
                MindMapViewModel &vm = mindMap(state);
                vm.setSelectedNodeId(vm.selectedDocument()->rootNode.children.front().id);
                vm.setInspectorOpen(true);
                settle();
                QLineEdit *title = page<MindMapMainView>(window)->inspector()->titleField();
                title->selectAll();
                typeText(title, QStringLiteral("改名"));
            },
            [] { expectMapChild(QStringLiteral("改名")); } },
        { "a shape added to a flowchart", NavSection::flowchart, [] {},
            [](KeloState &state, MainWindow &) {
                newChart(state);
                state.viewModel<FlowchartViewModel>().addNode(FlowchartShapeType::decision);
            },
            [] {
                const FlowchartDocument chart = storedChart();
                ASSERT_FALSE(chart.nodes.isEmpty());
                EXPECT_EQ(chart.nodes.last().shapeType, FlowchartShapeType::decision);
            } },
        { "a flowchart node's text still in the editor", NavSection::flowchart, [] {},
            [](KeloState &state, MainWindow &) {
                newChart(state);
                auto &vm = state.viewModel<FlowchartViewModel>();
                vm.setEditingNodeId(vm.selectedDocument()->nodes.first().id);
                vm.setEditingNodeText(QStringLiteral("审批"));
            },
            [] { EXPECT_EQ(storedChart().nodes.first().text, QStringLiteral("审批")); } },
        { "an element added to a UI design", NavSection::uiDesign, [] {},
            [](KeloState &state, MainWindow &) {
                auto &vm = state.viewModel<UIDesignViewModel>();
                ASSERT_TRUE(TestSupport::waitFor([&] { return vm.hasLoadedDocuments(); }));
                vm.createDocument(QStringLiteral("设计"));
                ASSERT_TRUE(vm.selectedDocument());
                vm.addElement(UIElementType::rectangle, QPointF(120, 80));
                ASSERT_TRUE(vm.isAutoSavePending());
            },
            [] {
                const QList<UIDesignDocument> designs = UIDesignRepository::shared().fetchAll();
                ASSERT_FALSE(designs.isEmpty());
                ASSERT_FALSE(designs.first().elements.isEmpty());
                EXPECT_EQ(designs.first().elements.last().type, UIElementType::rectangle);
            } },
        { "a width typed into the UI design inspector, Return not pressed", NavSection::uiDesign,
            [] {},
            [](KeloState &state, MainWindow &window) {
                auto &vm = state.viewModel<UIDesignViewModel>();
                ASSERT_TRUE(TestSupport::waitFor([&] { return vm.hasLoadedDocuments(); }));
                vm.createDocument(QStringLiteral("设计"));
                vm.addElement(UIElementType::rectangle, QPointF(120, 80));
                vm.flushPendingSave();
                settle();
                auto *width = window.findChild<UIDesignNumberField *>(QStringLiteral("field W"));
                ASSERT_TRUE(width && width->isVisible());
                QApplication::setActiveWindow(&window);
                ASSERT_TRUE(TestSupport::waitFor([&] { return window.isActiveWindow(); }));
                width->lineEdit()->setFocus();
                width->lineEdit()->selectAll();
                typeText(width->lineEdit(), QStringLiteral("240"));
                ASSERT_FALSE(vm.isAutoSavePending());
            },
            [] {
                const QList<UIDesignDocument> designs = UIDesignRepository::shared().fetchAll();
                ASSERT_FALSE(designs.isEmpty());
                ASSERT_FALSE(designs.first().elements.isEmpty());
                EXPECT_EQ(designs.first().elements.last().width, 240);
            } },
        { "a card added to a whiteboard", NavSection::whiteboard, [] {},
            [](KeloState &state, MainWindow &) {
                auto &vm = state.viewModel<WhiteboardViewModel>();
                ASSERT_TRUE(vm.currentDocument());
                vm.addCard();
                ASSERT_TRUE(vm.isAutoSavePending());
            },
            [] {
                const std::optional<WhiteboardDocument> board = storedBoard();
                ASSERT_TRUE(board);
                EXPECT_TRUE(std::any_of(board->cards.cbegin(), board->cards.cend(),
                    [](const WhiteboardCard &card) { return card.title == u"新卡片"; }));
            } },
        { "text typed into a whiteboard card's detail", NavSection::whiteboard, [] {},
            [](KeloState &state, MainWindow &window) {
                auto &vm = state.viewModel<WhiteboardViewModel>();
                ASSERT_TRUE(vm.currentDocument());
                vm.addCard();
                ASSERT_TRUE(vm.saveNow());
                vm.openCardDetail(vm.currentDocument()->cards.last().id);
                settle();
                WhiteboardCardDetailModalView *detail
                    = page<WhiteboardMainView>(window)->cardDetail();
                detail->finishAnimation();
                detail->setMode(WhiteboardCardDetailModalView::Mode::edit);
                detail->editor()->setFocus();
                typeText(detail->editor(), QStringLiteral("草稿内容"));
            },
            [] {
                const std::optional<WhiteboardDocument> board = storedBoard();
                ASSERT_TRUE(board);
                EXPECT_TRUE(std::any_of(board->cards.cbegin(), board->cards.cend(),
                    [](const WhiteboardCard &card) { return card.content.contains(u"草稿内容"); }));
            } },
        { "notes typed into the time entry drawer", NavSection::timeTracker,
            [] {
                const double now = Date::now().secondsSince1970;
                TimeEntry entry = TimeTest::finished(QStringLiteral("接口联调"), now - 600, now);
                entry.id = QStringLiteral("T-CLOSE");
                ASSERT_TRUE(TimeTrackerRepository::shared().saveEntry(entry));
            },
            [](KeloState &state, MainWindow &window) {
                auto &vm = state.viewModel<TimeTrackerViewModel>();
                vm.loadData();
                ASSERT_FALSE(vm.timeEntries().isEmpty());
                vm.openDetailDrawer(vm.timeEntries().first());
                settle();
                TimeTrackerMainView *timePage = page<TimeTrackerMainView>(window);
                timePage->finishAnimations();
                ASSERT_TRUE(timePage->drawer());
                timePage->drawer()->setNotes(QStringLiteral("## 今日\n- 联调完成"));
            },
            [] {
                const QList<TimeEntry> entries = TimeTrackerRepository::shared().fetchEntries();
                ASSERT_EQ(entries.size(), 1);
                EXPECT_EQ(entries.first().notes, QStringLiteral("## 今日\n- 联调完成"));
            } },
        { "a description typed into the requirements drawer", NavSection::requirements,
            [] {
                ASSERT_TRUE(ProjectRepository::shared().insertProject(
                    RequirementsTest::project(kProjectId, QStringLiteral("CLO"))));
                ASSERT_TRUE(IssueRepository::shared().insertIssue(RequirementsTest::issue(
                    QStringLiteral("I-CLOSE"), kProjectId, QStringLiteral("CLO-1"), 1)));
            },
            [](KeloState &state, MainWindow &window) {
                auto &vm = state.viewModel<RequirementsViewModel>();
                const std::optional<Issue> issue
                    = IssueRepository::shared().fetchIssue(QStringLiteral("I-CLOSE"));
                ASSERT_TRUE(issue);
                vm.openIssueDetail(*issue);
                settle();
                RequirementsMainView *requirements = page<RequirementsMainView>(window);
                requirements->finishDrawerAnimation();
                auto *drawer = qobject_cast<IssueDetailDrawer *>(requirements->drawerPanel());
                ASSERT_TRUE(drawer);
                drawer->setDescription(QStringLiteral("验收：关闭窗口不丢内容"));
            },
            [] {
                const std::optional<Issue> issue
                    = IssueRepository::shared().fetchIssue(QStringLiteral("I-CLOSE"));
                ASSERT_TRUE(issue);
                EXPECT_EQ(issue->descriptionMarkdown, QStringLiteral("验收：关闭窗口不丢内容"));
            } },
        { "a memo changed in its edit sheet", NavSection::memos,
            [] { MemoTest::stored(QStringLiteral("原来的笔记")); },
            [](KeloState &state, MainWindow &window) {
                auto &vm = state.viewModel<MemosViewModel>();
                ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.allMemos().isEmpty(); }));
                vm.setEditingMemo(vm.allMemos().first());
                vm.setEditingMemoSheetOpen(true);
                settle();
                EditMemoSheet *sheet = window.findChild<EditMemoSheet *>();
                ASSERT_TRUE(sheet);
                sheet->contentEditor()->setPlainText(QStringLiteral("改过的笔记"));
            },
            [] {
                const QList<KeloMemo> memos = MemoRepository::shared().fetchMemos();
                ASSERT_EQ(memos.size(), 1);
                EXPECT_EQ(memos.first().content, QStringLiteral("改过的笔记"));
            } },
    };
}

} // namespace

TEST_F(ClosingKeepsEditsTest, AnEditClosedAtOnceIsStoredForTheNextStart)
{
    for (const Editor &editor : editors()) {
        SCOPED_TRACE(editor.name);
        SetUp();
        editor.store();
        {
            std::unique_ptr<Opened> opened = open(editor.section);
            editor.edit(opened->state, opened->window);
            if (HasFatalFailure())
                return;
            // At once: no autosave delay has passed.
            EXPECT_TRUE(opened->window.close());
            EXPECT_FALSE(opened->window.isVisible());
            // Stored by the time the window has closed, not only once the state goes.
            editor.expectStored();
        }
        TearDown();
    }
}

// Another program holding the database's write lock, as the sqlite3 tool would, until it goes.
class DatabaseHold final
{
public:
    DatabaseHold()
    {
        sqlite3_open(DatabaseManager::shared().databaseURL().toUtf8().constData(), &m_db);
        m_holding = sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~DatabaseHold()
    {
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    DatabaseHold(const DatabaseHold &) = delete;
    DatabaseHold &operator=(const DatabaseHold &) = delete;

    bool isHolding() const { return m_holding; }

private:
    sqlite3 *m_db = nullptr;
    bool m_holding = false;
};

// Leaving the page starts the open map's save at once on a worker: with the database locked by
// another program the page changes without waiting for it, and the edit is stored once the lock
// is gone.
TEST_F(ClosingKeepsEditsTest, LeavingThePageStartsTheSaveAtOnceWithoutWaitingForIt)
{
    storeMap();
    std::unique_ptr<Opened> opened = open(NavSection::mindMap);
    waitForMap(opened->state);
    MindMapViewModel &vm = mindMap(opened->state);
    vm.addChildNode();
    vm.setEditingNodeText(QStringLiteral("离开前"));
    vm.commitEditing();
    ASSERT_TRUE(vm.isAutoSavePending());
    {
        const DatabaseHold hold;
        ASSERT_TRUE(hold.isHolding());
        opened->state.setSelectedNav(NavSection::memos);
        // The page changed with the save still on its way: it did not wait out the lock.
        EXPECT_TRUE(vm.isSaving()) << "leaving the page waited for the locked database";
        EXPECT_TRUE(vm.hasUnsavedChanges());
        EXPECT_TRUE(vm.isAutoSavePending());
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.hasUnsavedChanges(); }));
    expectMapChild(QStringLiteral("离开前"));
    EXPECT_NE(opened->state.toastMessage(), QStringLiteral("保存导图失败"));
    settle(); // the page left goes before the window's state
}

// A save that leaving the page started is finished by the window's closing right after.
TEST_F(ClosingKeepsEditsTest, ClosingRightAfterLeavingThePageWaitsForItsSave)
{
    storeMap();
    std::unique_ptr<Opened> opened = open(NavSection::mindMap);
    waitForMap(opened->state);
    MindMapViewModel &vm = mindMap(opened->state);
    vm.addChildNode();
    vm.setEditingNodeText(QStringLiteral("关闭前"));
    vm.commitEditing();
    opened->state.setSelectedNav(NavSection::memos);
    EXPECT_TRUE(opened->window.close());
    EXPECT_FALSE(vm.hasUnsavedChanges());
    expectMapChild(QStringLiteral("关闭前"));
    settle(); // the page left goes before the window's state
}

// Another program holds the database's write lock: the user's save says it failed, the change
// stays pending, closing asks (cancel keeps the window), and once the lock is gone the retry
// stores it without another word.
TEST_F(ClosingKeepsEditsTest, ASaveRefusedByALockIsKeptTriedAgainAndAskedAboutAtClose)
{
    storeMap();
    std::unique_ptr<Opened> opened = open(NavSection::mindMap);
    MainWindow &window = opened->window;
    waitForMap(opened->state);
    MindMapViewModel &vm = mindMap(opened->state);
    vm.addChildNode();
    vm.setEditingNodeText(QStringLiteral("锁住时"));
    vm.commitEditing();

    auto lock = std::make_unique<FlowchartTest::WriteLock>();
    ASSERT_TRUE(lock->isLocked());
    EXPECT_FALSE(vm.saveCurrentDocument(false));
    EXPECT_EQ(opened->state.toastMessage(), QStringLiteral("保存导图失败"));
    EXPECT_EQ(opened->state.toastKind(), ToastKind::warning);
    EXPECT_TRUE(vm.hasUnsavedChanges());
    EXPECT_NE(vm.lastSavedTimeString().left(5), QStringLiteral("已自动保存"));

    EXPECT_FALSE(window.close());
    QPointer<ConfirmationSheet> question = quitQuestion(window);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message(), QStringLiteral("思维导图「计划」尚未保存，退出后将丢失。"));
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !question; }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(vm.hasUnsavedChanges());
    EXPECT_EQ(storedMap(QStringLiteral("计划"))->nodeCount, 1);

    lock.reset();
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return !vm.hasUnsavedChanges(); }, SaveRetry::maxDelayMs + 5000));
    expectMapChild(QStringLiteral("锁住时"));
    EXPECT_TRUE(window.close());
}

// A save that still fails at close asks; confirming quits without it, and a change that can be
// written by then needs no question.
TEST_F(ClosingKeepsEditsTest, ClosingWithWhatCannotBeWrittenAsksAndQuitsOnlyWhenConfirmed)
{
    storeMap();
    std::unique_ptr<Opened> opened = open(NavSection::mindMap);
    MainWindow &window = opened->window;
    waitForMap(opened->state);
    MindMapViewModel &vm = mindMap(opened->state);
    TestSupport::failWrites("mindmap_documents", "update");
    TestSupport::failWrites("mindmap_documents", "insert");
    vm.addChildNode();
    vm.setEditingNodeText(QStringLiteral("写不进"));
    vm.commitEditing();

    EXPECT_FALSE(window.close());
    QPointer<ConfirmationSheet> question = quitQuestion(window);
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->message().startsWith(QStringLiteral("思维导图「计划」")));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(storedMap(QStringLiteral("计划"))->nodeCount, 1);
}

// Other programs hold the database and the open board's lock files, as a logout begins.
struct HeldStores
{
    HeldStores()
        : database(DatabaseManager::shared().databaseURL())
    {
        const QString base = WhiteboardStorageService::shared().baseURL();
        for (const QString &folder : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            boards.push_back(std::make_unique<TestSupport::HeldFileLock>(
                base + QLatin1Char('/') + folder + QStringLiteral("/project.json.lock")));
    }
    bool isHolding() const
    {
        return database.isHolding()
            && std::all_of(
                boards.cbegin(), boards.cend(), [](const auto &b) { return b->isHolding(); });
    }
    void release()
    {
        database.release();
        boards.clear();
    }

    BadDatabases::ExclusiveHolder database;
    std::vector<std::unique_ptr<TestSupport::HeldFileLock>> boards;
};

// A logout while other programs hold the stores: the window waits for them, and what was pending
// (a drawer's text, an edit sheet's, a card's) is written once they let go, before it ends.
TEST_F(ClosingKeepsEditsTest, ALogoutWaitsForTheLockedStoresAndWritesOnceTheyAreFree)
{
    const QStringList waiting { "text typed into a whiteboard card's detail",
        "notes typed into the time entry drawer",
        "a description typed into the requirements drawer", "a memo changed in its edit sheet" };
    for (const Editor &editor : editors()) {
        if (!waiting.contains(QString::fromLatin1(editor.name)))
            continue;
        SCOPED_TRACE(editor.name);
        SetUp();
        editor.store();
        {
            std::unique_ptr<Opened> opened = open(editor.section);
            editor.edit(opened->state, opened->window);
            if (HasFatalFailure())
                return;
            HeldStores held;
            ASSERT_TRUE(held.isHolding());
            // The other programs let go while the window waits.
            const QObject releasing;
            QTimer::singleShot(1500, &releasing, [&held] { held.release(); });
            opened->window.quitWithoutQuestions();
            EXPECT_FALSE(opened->window.isVisible());
            EXPECT_FALSE(held.isHolding()) << "ended before the stores were free";
            editor.expectStored();
        }
        TearDown();
    }
}

// A memo recorded while another program holds the database is unsaved work: closing asks about
// it by name, and a logout writes it once the lock ends.
TEST_F(ClosingKeepsEditsTest, AMemoALockRefusedIsAskedAboutAndALogoutWritesIt)
{
    std::unique_ptr<Opened> opened = open(NavSection::memos);
    MainWindow &window = opened->window;
    auto &vm = opened->state.viewModel<MemosViewModel>();
    BadDatabases::ExclusiveHolder held(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held.isHolding());
    vm.setNewMemoText(QStringLiteral("锁住时记下"));
    ASSERT_TRUE(vm.createMemo());
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.isRetryPending(); }));
    EXPECT_EQ(opened->state.toastMessage(), QStringLiteral("保存笔记失败"));

    EXPECT_FALSE(window.close());
    QPointer<ConfirmationSheet> question = quitQuestion(window);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message(), QStringLiteral("笔记「锁住时记下」尚未保存，退出后将丢失。"));
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !question; }));
    EXPECT_TRUE(window.isVisible());

    const QObject releasing;
    QTimer::singleShot(1500, &releasing, [&held] { held.release(); });
    window.quitWithoutQuestions();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(held.isHolding()) << "ended before the lock was gone";
    const QList<KeloMemo> memos = MemoRepository::shared().fetchMemos();
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(memos.first().content, QStringLiteral("锁住时记下"));
}
