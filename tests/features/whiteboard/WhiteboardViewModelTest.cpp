// The whiteboard view model over a real board store in a temporary folder: opening and saving
// boards (autosave on the real timer, the quit flush, failures said), undo, the viewport, cards,
// selection, sections, connectors, images and the delete confirmations.
#include "features/whiteboard/WhiteboardViewModel.h"

#include "WhiteboardTestHelpers.h"

#include "support/Paths.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

using namespace WhiteboardTest;

namespace {

// Runs the view model on real files and records its toasts. store is declared before vm, so it is
// destroyed after it: a model that goes away with a pending change still writes, and needs the
// service for that. toasts and kinds grow in step, which lets a test check the last text and its
// kind together.
class WhiteboardViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override { makeViewModel(); }

    // Called again within a test, this stands for a restart over the same files: the new model is
    // built before the assignment destroys the old one. The recorded toasts are kept. The callback
    // is set after construction, so a message raised inside the constructor would not be recorded.
    void makeViewModel()
    {
        vm = std::make_unique<WhiteboardViewModel>(*store);
        vm->onShowToast = [this](const QString &text, ToastKind kind) {
            toasts << text;
            kinds << kind;
        };
    }
    // A board holding cards (and sections) as given, open in the view model.
    void openBoard(
        const QList<WhiteboardCard> &cards, const QList<WhiteboardSection> &sections = {})
    {
        // The board goes to disk through the store first and is then opened by id, so a test
        // starts with a stored board, no unsaved mark and an empty undo history. Calling this
        // again in one test makes a further board and opens that instead.
        const auto entry = store->createProject(QStringLiteral("板"), QString());
        WhiteboardDocument board = *store->loadProject(entry->id);
        board.cards = cards;
        board.sections = sections;
        ASSERT_TRUE(store->saveProject(board));
        ASSERT_TRUE(vm->openProject(entry->id));
    }
    // The page's appearance with no board open: the list and the first board arrive from a
    // worker.
    void appear()
    {
        vm->ensureProjectOpen();
        // Waiting lets the worker's result arrive before the test reads the board. A failed ASSERT
        // in this helper leaves just the helper, so a caller that goes on to use doc() checks
        // currentDocument() itself where that matters.
        ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isOpeningFirstProject(); }));
    }
    // Needs an open board, since the optional is dereferenced unchecked. It returns a reference to
    // the model's own document, so tests copy what they compare after a later change.
    const WhiteboardDocument &doc() const { return *vm->currentDocument(); }
    const WhiteboardCard &cardAt(int index) const { return doc().cards.at(index); }
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last(); }

    Store store;
    std::unique_ptr<WhiteboardViewModel> vm;
    QStringList toasts;
    QList<ToastKind> kinds;
};

// The id doubles as the title, so texts that quote a title can be predicted from the id. The dates
// keep their defaults, and the section is a bare id that openBoard stores as given, whether or not
// such a section exists.
WhiteboardCard card(const QString &id, double x, double y, double w = 260, double h = 180,
    qint64 z = 1, std::optional<QString> section = std::nullopt)
{
    WhiteboardCard c;
    c.id = id;
    c.title = id;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.colorHex = QStringLiteral("#FFFFFF");
    c.zIndex = z;
    c.sectionId = section;
    return c;
}

// The id is passed twice, the second time as the title: section S is therefore quoted as 「S」 in
// the confirmation texts.
WhiteboardSection section(const QString &id, double x, double y, double w, double h)
{
    return { id, id, x, y, w, h, QStringLiteral("#EEF2FF") };
}

// Boards and saving

TEST_F(WhiteboardViewModelTest, TheFirstAppearanceCreatesTheDefaultBoardOrOpensTheFirst)
{
    // The store is empty here, so the model has to make the default board itself.
    appear();
    ASSERT_TRUE(vm->currentDocument());
    EXPECT_EQ(doc().name, QStringLiteral("未命名卡片白板"));
    EXPECT_EQ(doc().description, QStringLiteral("原子卡片自由布局与概念连线"));
    EXPECT_EQ(vm->projects().size(), 1);
    EXPECT_TRUE(vm->isWhiteboardActive());

    // Made through the store behind the model's back, so the model's list holds one board until it
    // is read again. The open board must stay open although the new one now leads the list.
    const auto newer = store->createProject(QStringLiteral("新的"), QString());
    vm->ensureProjectOpen(); // open already: only the list is read again, on a worker
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isReadingProjects(); }));
    EXPECT_EQ(vm->projects().size(), 2);
    EXPECT_EQ(doc().name, QStringLiteral("未命名卡片白板"));

    // A fresh model has no open board and takes the first in the list, which is the newest one.
    // The manifest still counts two, so no further default board was made.
    makeViewModel();
    appear();
    EXPECT_EQ(doc().id, newer->id);
    EXPECT_EQ(store->loadManifest().projects.size(), 2);
}

TEST_F(WhiteboardViewModelTest, ARebuiltIndexIsToldOnTheNextAppearance)
{
    // The board folder is planted without an index entry, and the index is then made unreadable.
    // The board can be found again only from its folder, which is what the rebuilt list must show.
    store.writeBoard(QStringLiteral("proj_kept"),
        document(QStringLiteral("proj_kept"), QStringLiteral("留"), 5));
    store.write(QStringLiteral("projects.json"), "garbage");
    makeViewModel(); // its first read rebuilds the index
    // The rebuild happens before the toast callback is set, so the model has to hold its message
    // until the page appears. One toast in total is expected, neither lost nor repeated.
    EXPECT_TRUE(toasts.isEmpty());
    appear();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith(
        QStringLiteral("白板工程索引无法读取，已备份为「projects.json.bad-")));
    EXPECT_TRUE(toasts.first().endsWith(QStringLiteral("」并按工程目录重建")));
    EXPECT_EQ(kinds.first(), ToastKind::warning);
    EXPECT_EQ(doc().id, QStringLiteral("proj_kept")); // no board was made over it
}

TEST_F(WhiteboardViewModelTest, OpeningStaysWhenTheBoardDoesNotReadOrTheOpenOneCannotBeSaved)
{
    openBoard({ card(QStringLiteral("a"), 0, 0) });
    const QString first = doc().id;
    const auto other = store->createProject(QStringLiteral("坏板"), QString());
    // The model must know the second board before its file is spoiled, because the toast quotes
    // the name from the list. The planted file is valid JSON with an id but not a complete board.
    vm->reloadProjects();
    store.write(other->id + QStringLiteral("/project.json"), "{\"id\": \"x\"}");

    // The pending card makes the order visible: openProject saves the open board first and reads
    // the other one afterwards. The failed read therefore leaves the first board open with nothing
    // pending.
    vm->addCard();
    EXPECT_FALSE(vm->openProject(other->id));
    EXPECT_EQ(lastToast(), QStringLiteral("无法读取白板「坏板」，文件已保留"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_EQ(doc().id, first);
    EXPECT_FALSE(vm->hasUnsavedChanges()); // its changes were written first
    EXPECT_EQ(
        store.read(other->id + QStringLiteral("/project.json")), QByteArray("{\"id\": \"x\"}"));

    // The open board cannot be written: no switch, the changes stay pending.
    const auto good = store->createProject(QStringLiteral("好板"), QString());
    vm->addCard();
    // Removing the folder makes the save fail, as the service does not create it again for an
    // existing board. Since saving comes before switching, openProject must stop here, or the
    // added card would be lost.
    QDir(store.path(first)).removeRecursively();
    EXPECT_FALSE(vm->openProject(good->id));
    EXPECT_EQ(lastToast(), QStringLiteral("当前白板保存失败，未切换"));
    EXPECT_EQ(doc().id, first);
    EXPECT_TRUE(vm->hasUnsavedChanges());
    EXPECT_FALSE(vm->saveNow());
}

// A board whose folder holds another board's file (a backup restored into the wrong folder) opens
// read-only under its own id: saves, autosaves and renames write nothing, the other board's file
// stays byte for byte, and only the confirmed repair writes, into the board's own folder.
TEST_F(WhiteboardViewModelTest, ABoardFileOfAnotherBoardOpensReadOnlyAndNeverOverwritesIt)
{
    openBoard({ card(QStringLiteral("a1"), 0, 0), card(QStringLiteral("a2"), 300, 0),
        card(QStringLiteral("a3"), 0, 300), card(QStringLiteral("a4"), 300, 300) });
    const WhiteboardDocument boardA = doc();
    const auto b = store->createProject(QStringLiteral("乙"), QString());
    // The planted file is an earlier state of the first board, cut from four cards to one and
    // still carrying that board's id. If a save followed the id in the file, it would replace four
    // cards with one in the other folder.
    WhiteboardDocument oldA = boardA;
    oldA.cards.resize(1);
    store.writeBoard(b->folderName, oldA);
    vm->reloadProjects();
    const QString fileA = boardA.id + QStringLiteral("/project.json");
    const QString fileB = b->folderName + QStringLiteral("/project.json");
    // Both files are taken as raw bytes before the mismatched board is opened, so even a rewrite
    // with equal content but another layout would show up.
    const QByteArray bytesA = store.read(fileA);
    const QByteArray bytesB = store.read(fileB);

    ASSERT_TRUE(vm->openProject(b->id));
    EXPECT_TRUE(vm->isReadOnly());
    EXPECT_EQ(doc().id, b->id);
    EXPECT_EQ(doc().cards.size(), 1);
    EXPECT_EQ(lastToast(), QStringLiteral("白板文件的标识与所在文件夹不符，已保留原文件"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);

    // Changes show but are not saved; the user's save asks for the repair instead.
    vm->addCard();
    // The card is added in memory, one stored plus one new. The model reports no unsaved changes
    // while read-only, so that leaving the board is not held up by a save that cannot happen.
    EXPECT_EQ(doc().cards.size(), 2);
    EXPECT_FALSE(vm->isAutoSavePending());
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_FALSE(vm->saveNow());
    vm->saveNowAndReport();
    EXPECT_TRUE(vm->isRepairRequested());
    vm->cancelRepair();
    EXPECT_FALSE(vm->isRepairRequested());
    vm->renameCurrentProject(QStringLiteral("新名字"));
    EXPECT_EQ(lastToast(), QStringLiteral("重命名白板失败"));
    EXPECT_EQ(doc().name, oldA.name);
    ASSERT_TRUE(vm->openProject(boardA.id)); // nothing to save on the way out
    EXPECT_FALSE(vm->isReadOnly());
    EXPECT_EQ(doc().cards.size(), 4);
    EXPECT_EQ(store.read(fileA), bytesA);
    EXPECT_EQ(store.read(fileB), bytesB);
    // The index keeps the name the second board was created with, although the file in its folder
    // carries the first board's name. Opening the board did not copy that name into the index.
    EXPECT_EQ(store->loadManifest().project(b->id)->name, QStringLiteral("乙"));

    // The confirmed repair writes the board into its folder under its own id.
    ASSERT_TRUE(vm->openProject(b->id));
    vm->addCard();
    vm->saveNowAndReport();
    ASSERT_TRUE(vm->isRepairRequested());
    vm->repairCurrentProject();
    EXPECT_FALSE(vm->isRepairRequested());
    EXPECT_FALSE(vm->isReadOnly());
    EXPECT_EQ(lastToast(), QStringLiteral("白板已按所在文件夹修复并保存"));
    // The bytes are decoded directly instead of loaded through the service, so the id compared is
    // the one really written in the file.
    const std::optional<WhiteboardDocument> repaired
        = WhiteboardJson::decodeDocument(store.read(fileB).toStdString());
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->id, b->id);
    EXPECT_EQ(repaired->cards.size(), 2);
    // From then on it saves like any board.
    vm->addCard();
    EXPECT_TRUE(vm->isAutoSavePending());
    EXPECT_TRUE(vm->saveNow());
    EXPECT_EQ(store->loadProject(b->id)->cards.size(), 3);
    EXPECT_EQ(store.read(fileA), bytesA);
}

TEST_F(WhiteboardViewModelTest, TheUsersSaveSaysOnlyWhatHappened)
{
    // Without a board: no write, no toast.
    vm->saveNowAndReport();
    EXPECT_TRUE(toasts.isEmpty());

    openBoard({ card(QStringLiteral("a"), 0, 0) });
    vm->addCard();
    vm->saveNowAndReport();
    EXPECT_EQ(lastToast(), QStringLiteral("卡片白板已保存"));
    EXPECT_EQ(kinds.last(), ToastKind::success);
    EXPECT_FALSE(vm->hasUnsavedChanges());

    // The board's folder is gone: the failure is said and the change stays pending.
    vm->addCard();
    // With the folder gone the write has nowhere to go. The change must stay marked, since it
    // exists in memory alone.
    QDir(store.path(doc().id)).removeRecursively();
    vm->saveNowAndReport();
    EXPECT_EQ(lastToast(), QStringLiteral("卡片白板保存失败：文件夹不存在"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_TRUE(vm->hasUnsavedChanges());

    // On a full disk the board file stays as it was, and the reason is said.
    ASSERT_TRUE(QDir().mkpath(store.path(doc().id)));
    ASSERT_TRUE(vm->saveNow());
    const QString file = doc().id + QStringLiteral("/project.json");
    const QByteArray stored = store.read(file);
    vm->addCard();
    {
        // Sixteen bytes are too few for a board file, so the write breaks off partway. The block
        // confines the limit to this one save. Equal bytes afterwards show that the failed write
        // did not reach the stored board.
        const TestSupport::FileSizeLimit full(16);
        vm->saveNowAndReport();
    }
    EXPECT_EQ(lastToast(), QStringLiteral("卡片白板保存失败：文件超出大小限制"));
    EXPECT_TRUE(vm->hasUnsavedChanges());
    EXPECT_EQ(store.read(file), stored);
}

TEST_F(WhiteboardViewModelTest, AStoredZoomOpensWithinTheRangeWithoutMarkingTheBoard)
{
    // Stored zooms are brought into 0.2 to 3.0 on opening: 0.05 becomes 0.2, 7 becomes 3.0 and
    // 1.25 stays. Zero matters most, because canvasPoint divides by the zoom and would give an
    // infinite coordinate.
    const struct
    {
        double stored;
        double opened;
    } cases[] = { { 0, 0.2 }, { 0.05, 0.2 }, { -3, 0.2 }, { 1.25, 1.25 }, { 7, 3.0 } };
    for (const auto &c : cases) {
        const auto entry = store->createProject(QStringLiteral("z"), QString());
        WhiteboardDocument board = *store->loadProject(entry->id);
        board.viewport = { c.stored, 10, -20 };
        ASSERT_TRUE(store->saveProject(board));
        ASSERT_TRUE(vm->openProject(entry->id));
        EXPECT_EQ(vm->zoom(), c.opened) << c.stored;
        EXPECT_EQ(vm->panOffset(), QSizeF(10, -20));
        // Correcting the zoom is not the user's change. If it marked the board, merely opening it
        // would lead to a write.
        EXPECT_FALSE(vm->hasUnsavedChanges());
        EXPECT_TRUE(std::isfinite(vm->canvasPoint(QPointF(5, 5)).x()));
    }
}

TEST_F(WhiteboardViewModelTest, ABurstOfChangesIsWrittenOnceASecondAfterTheLast)
{
    openBoard({ card(QStringLiteral("a"), 0, 0) });
    // Five changes, the event loop turning between them: each restarts the one pending save.
    for (int i = 0; i < 5; ++i) {
        vm->addCard();
        EXPECT_TRUE(vm->isAutoSavePending());
        QCoreApplication::processEvents();
    }
    // No time for the delay has passed yet, so a write here would mean that a change was saved at
    // once instead of being gathered with the others.
    EXPECT_EQ(vm->writeCount(), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->writeCount() > 0; }, 4000));
    EXPECT_FALSE(vm->isAutoSavePending()); // nothing more will be written
    EXPECT_EQ(vm->writeCount(), 1);
    EXPECT_FALSE(vm->hasUnsavedChanges());
    // The one stored card and the five added in the burst, all in a single write.
    EXPECT_EQ(store->loadProject(doc().id)->cards.size(), 6);
    EXPECT_EQ(vm->lastSavedText(), QStringLiteral("已保存"));
    // The text changes at a full minute: 59.9 seconds after the save still gives the plain
    // wording, 60 seconds gives another.
    EXPECT_EQ(vm->lastSavedText(vm->lastSavedDate().addingSeconds(59.9)), QStringLiteral("已保存"));
    EXPECT_TRUE(
        vm->lastSavedText(vm->lastSavedDate().addingSeconds(60)).endsWith(QStringLiteral("保存")));
    // Needed beside the suffix check above, because the plain wording ends with the same two
    // characters and would pass it too.
    EXPECT_NE(vm->lastSavedText(vm->lastSavedDate().addingSeconds(60)), QStringLiteral("已保存"));
}

TEST_F(WhiteboardViewModelTest, AFailedAutosaveIsToldOncePerRunOfFailures)
{
    openBoard({ card(QStringLiteral("a"), 0, 0) });
    const QString folder = store.path(doc().id);
    QDir(folder).removeRecursively();
    // The second change meets the same missing folder. It must not bring a second toast, as no
    // save has succeeded in between.
    for (int run = 0; run < 2; ++run) {
        vm->addCard();
        ASSERT_TRUE(TestSupport::waitFor([&] { return vm->isRetryPending(); }, 4000));
    }
    EXPECT_EQ(toasts.count(QStringLiteral("卡片白板自动保存失败：文件夹不存在")), 1);
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_TRUE(vm->hasUnsavedChanges());

    QDir().mkpath(folder);
    vm->addCard();
    // A successful write ends the run of failures, which is why the next failure is told again and
    // the count of equal toasts goes from 1 to 2. writeCount is 1 here, so the failed attempts
    // were not counted.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->writeCount() == 1; }, 4000));
    QDir(folder).removeRecursively();
    vm->addCard();
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->isRetryPending(); }, 4000));
    EXPECT_EQ(toasts.count(QStringLiteral("卡片白板自动保存失败：文件夹不存在")), 2); // a new run

    // Nothing changing meanwhile, the retry itself writes once the folder is back.
    QDir().mkpath(folder);
    // No card is added this time, so the write can come from the scheduled retry alone. The wait
    // covers the first retry delay and two seconds more for the timer and the write.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return vm->writeCount() == 2; }, SaveRetry::firstDelayMs + 2000));
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_FALSE(vm->isAutoSavePending());
    // One card from the start, two from the failing loop, one saved in between and one written by
    // the retry. Cards added while saving failed were not lost.
    EXPECT_EQ(store->loadProject(doc().id)->cards.size(), 5);
}

TEST_F(WhiteboardViewModelTest, APendingSaveIsWrittenWhenTheWindowClosesOrTheModelGoes)
{
    openBoard({ card(QStringLiteral("a"), 0, 0) });
    // Copied now because doc() goes through vm, which is null after the reset below.
    const QString id = doc().id;
    vm->addCard();
    // The flush writes at once without waiting for the autosave timer, and its empty result goes
    // with a completed write. It also clears the timer, so the same change is not written a second
    // time.
    EXPECT_TRUE(vm->savePendingEdits().isEmpty());
    EXPECT_EQ(vm->writeCount(), 1);
    EXPECT_FALSE(vm->isAutoSavePending());
    EXPECT_EQ(store->loadProject(id)->cards.size(), 2);

    vm->addCard();
    // Here nothing asks for a flush: destroying the model has to write the third card itself. The
    // store lives on and can be read afterwards.
    vm.reset(); // the window's state goes down with the view models
    EXPECT_EQ(store->loadProject(id)->cards.size(), 3);
}

TEST_F(WhiteboardViewModelTest, UndoKeepsThirtyStepsAndANewChangeEndsRedo)
{
    openBoard({});
    EXPECT_EQ(vm->undoDepth(), 0);
    vm->undo(); // nothing to undo: not marked changed
    EXPECT_FALSE(vm->hasUnsavedChanges());
    // The history holds 30 steps, so the 31st change pushes out the oldest one. The state before
    // the first card can no longer be reached.
    for (int i = 0; i < 31; ++i)
        vm->addCard();
    EXPECT_EQ(vm->undoDepth(), 30);
    // The fourth card is selected because the undos remove it. The selection is not part of a
    // step, so its id stays selected although no such card is left.
    vm->selectCard(cardAt(3).id, false);
    for (int i = 0; i < 31; ++i)
        vm->undo();
    EXPECT_EQ(doc().cards.size(), 1); // 31 changes, 30 steps back
    EXPECT_EQ(vm->redoDepth(), 30);
    EXPECT_EQ(vm->selectedCardIds().size(), 1); // the selection is left as it was
    vm->redo();
    EXPECT_EQ(doc().cards.size(), 2);
    // Redo is still possible at this point, with 29 steps left. The new card discards them, so the
    // following redo changes nothing and three cards remain.
    vm->addCard();
    EXPECT_EQ(vm->redoDepth(), 0);
    vm->redo();
    EXPECT_EQ(doc().cards.size(), 3);
}

TEST_F(WhiteboardViewModelTest, BoardOperationsToastTheirOutcome)
{
    appear();
    const QString first = doc().id;
    // The spaces must be trimmed, as the toast quotes the bare name. The sheet closes and its
    // field is emptied, ready for the next board.
    vm->setNewProjectName(QStringLiteral("  计划  "));
    vm->setNewProjectSheetOpen(true);
    vm->createProjectFromSheet();
    EXPECT_EQ(lastToast(), QStringLiteral("已创建并打开白板「计划」"));
    EXPECT_FALSE(vm->isNewProjectSheetOpen());
    EXPECT_TRUE(vm->newProjectName().isEmpty());

    // Trimmed, this equals the current name, so the last toast is still the one about creating the
    // board.
    vm->renameCurrentProject(QStringLiteral(" 计划 "));
    EXPECT_EQ(lastToast(), QStringLiteral("已创建并打开白板「计划」")); // the same name: nothing
    vm->renameProject(doc().id, QStringLiteral(" 新计划 "));
    EXPECT_EQ(lastToast(), QStringLiteral("白板已重命名为「新计划」"));
    EXPECT_EQ(doc().name, QStringLiteral("新计划"));

    // Copies a board that is not the open one. The copy becomes the open board and leads the list,
    // so doc() below refers to it.
    vm->duplicateProject(first);
    EXPECT_EQ(lastToast(), QStringLiteral("已创建副本「未命名卡片白板 的副本」"));
    EXPECT_EQ(vm->projects().first().id, doc().id);

    // Deleting the open board opens the first remaining one.
    vm->requestDeleteProject(doc().id);
    ASSERT_TRUE(vm->deleteTarget());
    EXPECT_EQ(vm->deleteTarget()->confirmTitle(),
        QStringLiteral("确定删除白板工程「未命名卡片白板 的副本」吗？"));
    vm->confirmDelete();
    EXPECT_EQ(lastToast(), QStringLiteral("工程已删除"));
    EXPECT_FALSE(vm->deleteTarget());
    // The next board is opened after the deletion has returned, so the test waits for a document
    // before it calls doc(). Of the three boards, the default one, the renamed one and the copy,
    // two are left.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->currentDocument().has_value(); }));
    EXPECT_EQ(doc().id, vm->projects().first().id);
    EXPECT_EQ(vm->projects().size(), 2);
}

TEST_F(WhiteboardViewModelTest, TheJsonExportWritesTheOpenBoardAndSaysHowItWent)
{
    // With no board open the string export gives an empty object, while the file export gives
    // nothing, so no file can be written from it.
    EXPECT_EQ(vm->exportJSONString(), QStringLiteral("{}"));
    EXPECT_FALSE(vm->prepareJSONFileExport());
    openBoard({ card(QStringLiteral("a"), 0, 0) });
    const auto exported = vm->prepareJSONFileExport();
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->suggestedFileName, QStringLiteral("板.json"));
    // Decoding the exported text gives back an equal document, so the export loses nothing the
    // document compares. An undecodable text would be an empty optional and fail here as well.
    EXPECT_EQ(WhiteboardJson::decodeDocument(exported->text.toStdString()), doc());

    QTemporaryDir out;
    EXPECT_TRUE(vm->exportJSONFile(*exported, out.filePath(QStringLiteral("x.json"))));
    EXPECT_EQ(lastToast(), QStringLiteral("已导出 JSON 文件至: x.json"));
    // The target's folder does not exist, and the export must report that instead of creating it.
    // The success toast above names the file without its folder.
    EXPECT_FALSE(vm->exportJSONFile(*exported, out.filePath(QStringLiteral("no/such/x.json"))));
    EXPECT_TRUE(lastToast().startsWith(QStringLiteral("导出 JSON 文件失败: ")));
    EXPECT_EQ(kinds.last(), ToastKind::warning);

    // A slash or a NUL becomes an underscore and leading dots are dropped, so the export is not a
    // hidden file. A name with nothing left after that, such as ".", gets the fallback. The NUL
    // case passes its length of 3, because the string would otherwise end after "x".
    const struct
    {
        QString name;
        QString file;
    } names[] = { { QStringLiteral("a/b"), QStringLiteral("a_b.json") },
        { QStringLiteral("..hidden"), QStringLiteral("hidden.json") },
        { QStringLiteral("."), QStringLiteral("未命名.json") },
        { QString(), QStringLiteral("未命名.json") },
        { QString::fromUtf8("x\0y", 3), QStringLiteral("x_y.json") } };
    for (const auto &n : names)
        EXPECT_EQ(WhiteboardViewModel::suggestedExportFileName(n.name), n.file);
}

// The board file of a newer version keeps the members this one does not know (on the board, its
// viewport and a card) through an edit and a save.
TEST_F(WhiteboardViewModelTest, TheHandWrittenBoardIsSavedWithOnlyTheIntendedChanges)
{
    // EXPECT is used because this lambda returns a value, and an ASSERT would need a void
    // function.
    auto fixture = [](const char *name) {
        QFile file(TestSupport::fixturePath(QStringLiteral("whiteboard/") + QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    store.write(QStringLiteral("projects.json"), fixture("projects.json"));
    store.write(QStringLiteral("proj_1a2b3c4d/project.json"), fixture("project.json"));
    appear();
    ASSERT_TRUE(vm->currentDocument());
    EXPECT_EQ(vm->zoom(), 1.25);
    // A sideways move of 10 is the one edit made. It changes the card's x and its date, and the
    // drop also takes the card out of its section.
    vm->endCardDrag(QStringLiteral("card_e5f6a7b8"), QSizeF(10, 0));
    ASSERT_TRUE(vm->saveNow());

    using Json = nlohmann::json;
    // The expected file is built from the fixture, so a member that the model does not know and
    // drops on saving makes the comparison fail. Parsed values are compared, which leaves layout
    // and member order out of it.
    Json expected = Json::parse(fixture("project.json").toStdString());
    const Json saved
        = Json::parse(store.read(QStringLiteral("proj_1a2b3c4d/project.json")).toStdString());
    expected["cards"][1].erase("sectionId");
    expected["cards"][1]["createdAt"] = "2025-03-01T00:05:00Z";
    expected["cards"][1]["x"] = -30;
    // The times depend on the clock and are taken from the saved file. The fixed values, such as x
    // at -30, are written out by hand.
    expected["cards"][1]["updatedAt"] = saved["cards"][1]["updatedAt"];
    expected["updatedAt"] = saved["updatedAt"];
    EXPECT_EQ(saved, expected);

    Json index = Json::parse(fixture("projects.json").toStdString());
    const Json savedIndex = Json::parse(store.read(QStringLiteral("projects.json")).toStdString());
    index["updatedAt"] = savedIndex["updatedAt"];
    // This time comes from the saved board and not from the saved index, so the comparison also
    // checks that both files carry the same date for the board.
    index["projects"][0]["updatedAt"] = saved["updatedAt"];
    EXPECT_EQ(savedIndex, index); // the cover image name stays
}

// Viewport

TEST_F(WhiteboardViewModelTest, ZoomStaysInRangeAndKeepsThePointUnderTheCursor)
{
    openBoard({});
    const struct
    {
        double asked;
        double set;
    } cases[] = { { 0.1, 0.2 }, { 0.2, 0.2 }, { 5, 3.0 }, { 3.0, 3.0 }, { 1.5, 1.5 } };
    // Values outside 0.2 to 3.0 are set to the nearer limit, and the limits themselves are
    // accepted unchanged.
    for (const auto &c : cases) {
        vm->setZoom(c.asked);
        EXPECT_EQ(vm->zoom(), c.set) << c.asked;
    }
    // Saving clears the mark left by the loop, so the mark seen next can come only from setting
    // 1.5 again.
    vm->saveNow();
    vm->setZoom(1.5); // the same value still marks the board
    EXPECT_TRUE(vm->hasUnsavedChanges());

    vm->resetZoom();
    vm->saveNow();
    // A change this small from zoom 1 is ignored: it neither marks the board nor moves the pan, so
    // the next step starts from zoom 1 and pan 0.
    vm->setZoomAround(1.00005, QPointF(3, 3));
    EXPECT_FALSE(vm->hasUnsavedChanges());
    // The point under the cursor must stay put. At zoom 1 and pan 0, (100, 100) is canvas point
    // 100; at zoom 2 that point is drawn at 200, so the pan becomes 100 - 200 = -100 on both axes.
    vm->setZoomAround(2.0, QPointF(100, 100));
    EXPECT_EQ(vm->panOffset(), QSizeF(-100, -100));
    EXPECT_EQ(vm->canvasPoint(QPointF(100, 100)), QPointF(100, 100));
    vm->setZoom(2);
    vm->setPanOffset(QSizeF(10, 20));
    // A view point becomes a canvas point by taking off the pan and dividing by the zoom: (110 -
    // 10) / 2 = 50 and (220 - 20) / 2 = 100.
    EXPECT_EQ(vm->canvasPoint(QPointF(110, 220)), QPointF(50, 100));
    vm->pan(QSizeF(5, -5));
    EXPECT_EQ(vm->panOffset(), QSizeF(15, 15));
    EXPECT_EQ(vm->undoDepth(), 0); // the viewport takes no undo step
    vm->saveNow();
    // Resetting the zoom does not mark the board, in contrast to setZoom, so the file keeps the
    // viewport saved just before.
    vm->resetZoom();
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_EQ(store->loadProject(doc().id)->viewport, (CanvasViewport { 2, 15, 15 }));
}

// Cards

TEST_F(WhiteboardViewModelTest, AddedCardsGoToTheDefaultPlaceAboveTheOthers)
{
    // The highest zIndex, 7, is on the middle card, so the new card's 8 must come from the maximum
    // and not from the last card or the number of cards.
    openBoard({ card(QStringLiteral("a"), 0, 0, 260, 180, 1),
        card(QStringLiteral("b"), 0, 0, 260, 180, 7),
        card(QStringLiteral("c"), 0, 0, 260, 180, 3) });
    vm->setZoom(2);
    vm->setPanOffset(QSizeF(100, -40));
    vm->addCard();
    // This refers into the open document, so it is read before the next change. After that the
    // last card is looked up again.
    const WhiteboardCard &added = doc().cards.last();
    // The default place depends on the viewport. With zoom 2 and pan (100, -40), the canvas point
    // (210, 200) lies at 210 * 2 + 100 = 520 and 200 * 2 - 40 = 360 in the view.
    EXPECT_EQ(QPointF(added.x, added.y), QPointF(210, 200));
    EXPECT_EQ(added.zIndex, 8);
    EXPECT_EQ(added.title, QStringLiteral("新卡片"));
    EXPECT_EQ(vm->selectedCardIds(), QSet<QString> { added.id });
    vm->addCard(QPointF(5, 6));
    EXPECT_EQ(QPointF(doc().cards.last().x, doc().cards.last().y), QPointF(5, 6));

    // The second added card took 9, so the front is now 10.
    vm->bringCardToFront(QStringLiteral("a"));
    EXPECT_EQ(cardAt(0).zIndex, 10);
    vm->sendCardToBack(QStringLiteral("b")); // the lowest is c's 3
    EXPECT_EQ(cardAt(1).zIndex, 2);
    vm->sendCardToBack(QStringLiteral("c"));
    // The second card is at 2 by now, so one below the lowest is 1. Next the second card goes to
    // 0, and the third, which would need -1, stops at 0 beside it.
    EXPECT_EQ(cardAt(2).zIndex, 1);
    vm->sendCardToBack(QStringLiteral("b"));
    vm->sendCardToBack(QStringLiteral("c")); // never below 0
    EXPECT_EQ(cardAt(1).zIndex, 0);
    EXPECT_EQ(cardAt(2).zIndex, 0);
    EXPECT_EQ(vm->undoDepth(), 2); // stacking takes no undo step
}

TEST_F(WhiteboardViewModelTest, ADroppedCardJoinsTheSectionUnderItsCentreByTheHalfOpenRule)
{
    // Sections A (0..400) and B (300..700) overlap; B is later, so drawn on top.
    const QList<WhiteboardSection> sections = { section(QStringLiteral("A"), 0, 0, 400, 400),
        section(QStringLiteral("B"), 300, 0, 400, 400) };
    // The card's own section is tried first: at x 350 both sections hold the centre and the card
    // stays in A. Failing that, the later section wins, as at x 300. A section includes its left
    // and top edges but not its right and bottom ones, so x 400 is outside A and y 400 is outside
    // both.
    const struct
    {
        const char *what;
        std::optional<QString> from;
        double centreX;
        double centreY;
        std::optional<QString> joined;
    } cases[] = {
        { "stays in A though B covers it", QStringLiteral("A"), 350, 100, QStringLiteral("A") },
        { "outside A, inside B", QStringLiteral("A"), 450, 100, QStringLiteral("B") },
        { "on A's right edge is outside A", QStringLiteral("A"), 400, 100, QStringLiteral("B") },
        { "left edge of B is inside", std::nullopt, 300, 100, QStringLiteral("B") },
        { "top edge of A is inside", std::nullopt, 100, 0, QStringLiteral("A") },
        { "bottom edge is outside", QStringLiteral("A"), 100, 400, std::nullopt },
        { "outside every section, no section", std::nullopt, 900, 900, std::nullopt },
        { "leaves its section", QStringLiteral("B"), 900, 900, std::nullopt },
    };
    for (const auto &c : cases) {
        // The card measures 100 × 60, so its centre starts at (1050, 1030), the values taken off
        // below. Opening a new board in each round also empties the undo history, so a depth of 1
        // belongs to this drag.
        openBoard({ card(QStringLiteral("c"), 1000, 1000, 100, 60, 1, c.from) }, sections);
        // Moved from (1000, 1000) so that its centre lands on (centreX, centreY).
        vm->endCardDrag(QStringLiteral("c"), QSizeF(c.centreX - 1050, c.centreY - 1030));
        EXPECT_EQ(cardAt(0).sectionId, c.joined) << c.what;
        EXPECT_EQ(vm->undoDepth(), 1) << c.what;
    }

    // A drag of 3 points or less moves nothing but ends the drag.
    openBoard({ card(QStringLiteral("c"), 0, 0) });
    vm->beginCardDrag(QStringLiteral("c"), QSizeF(2, 2));
    // During the drag the offset shows in liveCards, while the document keeps the old place until
    // the drag ends. The offset (2, 2) is about 2.83 long and so under the limit.
    EXPECT_EQ(vm->liveCards().first().x, 2);
    vm->endCardDrag(QStringLiteral("c"), QSizeF(2, 2));
    EXPECT_EQ(cardAt(0).x, 0);
    EXPECT_EQ(vm->undoDepth(), 0);
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_TRUE(vm->draggingCardIds().isEmpty());
}

TEST_F(WhiteboardViewModelTest, DraggingASelectedCardMovesTheWholeSelection)
{
    openBoard({ card(QStringLiteral("a"), 0, 0), card(QStringLiteral("b"), 300, 0),
        card(QStringLiteral("c"), 600, 0) });
    vm->selectCard(QStringLiteral("a"), false);
    vm->selectCard(QStringLiteral("b"), true);
    // The two selected cards stay selected during this drag. The following beginCardDrag replaces
    // the set of dragged cards, so the third card is not carried along.
    vm->beginCardDrag(QStringLiteral("c"), QSizeF(10, 0)); // not selected: alone
    EXPECT_EQ(vm->draggingCardIds(), QSet<QString> { QStringLiteral("c") });
    vm->beginCardDrag(QStringLiteral("a"), QSizeF(10, 5));
    EXPECT_EQ(vm->draggingCardIds(), (QSet<QString> { QStringLiteral("a"), QStringLiteral("b") }));
    vm->endCardDrag(QStringLiteral("a"), QSizeF(10, 5));
    EXPECT_EQ(QPointF(cardAt(0).x, cardAt(0).y), QPointF(10, 5));
    EXPECT_EQ(QPointF(cardAt(1).x, cardAt(1).y), QPointF(310, 5));
    EXPECT_EQ(cardAt(2).x, 600);
}

// Resizes and board files alike: no card is larger than the board's world, whose cards the canvas
// draws whole, and a resize leaves none smaller than 160 × 100.
TEST_F(WhiteboardViewModelTest, ACardsSizeStaysWithinWhatTheBoardDraws)
{
    openBoard({ card(QStringLiteral("huge"), 0, 0, 60000, 60000, 1),
        card(QStringLiteral("tiny"), 0, 0, 50, 40, 2),
        card(QStringLiteral("a"), 0, 0, 2000, 2000, 3) });
    // Opening caps the stored 60000 at 8000 but leaves a card below the minimum as stored. The
    // minimum applies when a card is resized.
    EXPECT_EQ(QSizeF(cardAt(0).width, cardAt(0).height), QSizeF(8000, 8000));
    EXPECT_EQ(QSizeF(cardAt(1).width, cardAt(1).height), QSizeF(50, 40)) << "drawn 160 × 100";
    // The size passed is a change, not a new size: 2000 + 3300 = 5300, while the height would pass
    // the limit and stops at 8000.
    vm->resizeCard(QStringLiteral("a"), QSizeF(3300, 1e9));
    EXPECT_EQ(QSizeF(cardAt(2).width, cardAt(2).height), QSizeF(5300, 8000));
    // The card is at the limit already, so growing it changes nothing and takes no undo step. The
    // single step is the previous resize.
    vm->resizeCard(QStringLiteral("huge"), QSizeF(500, 500));
    EXPECT_EQ(vm->undoDepth(), 1);
}

TEST_F(WhiteboardViewModelTest, ResizingDuplicatingAndDeletingCards)
{
    openBoard({ card(QStringLiteral("a"), 0, 0, 260, 180, 4),
        card(QStringLiteral("b"), 0, 0, 160, 100, 2) });
    // 260 - 200 and 180 - 200 both fall below the minimum, so the card ends at 160 × 100.
    vm->resizeCard(QStringLiteral("a"), QSizeF(-200, -200));
    EXPECT_EQ(QSizeF(cardAt(0).width, cardAt(0).height), QSizeF(160, 100));
    // The width is at its minimum and the height would change by just 0.3, which does not count as
    // a resize. The undo depth stays at the one step above.
    vm->resizeCard(QStringLiteral("b"), QSizeF(-10, 0.3));
    EXPECT_EQ(vm->undoDepth(), 1);

    // A single copy is shifted by 32, gets a suffix on its title and goes above the highest card:
    // 4 + 1 = 5.
    vm->duplicateCard(QStringLiteral("a"));
    EXPECT_EQ(doc().cards.last().title, QStringLiteral("a (副本)"));
    EXPECT_EQ(doc().cards.last().x, 32);
    EXPECT_EQ(doc().cards.last().zIndex, 5);
    EXPECT_EQ(lastToast(), QStringLiteral("已复制卡片"));

    vm->selectCard(QStringLiteral("a"), false);
    vm->selectCard(QStringLiteral("b"), true);
    // Copies of a selection keep their titles and take the next places in the stack, 6 and 7. The
    // selection moves to the copies, so what the user does next applies to them and not to the
    // originals.
    vm->duplicateSelectedCards();
    EXPECT_EQ(doc().cards.size(), 5);
    EXPECT_EQ(cardAt(3).title, QStringLiteral("a"));
    EXPECT_EQ(cardAt(3).zIndex, 6);
    EXPECT_EQ(cardAt(4).zIndex, 7);
    EXPECT_EQ(vm->selectedCardIds(), (QSet<QString> { cardAt(3).id, cardAt(4).id }));
    EXPECT_EQ(lastToast(), QStringLiteral("已复制 2 张卡片"));
}

TEST_F(WhiteboardViewModelTest, DeletingCardsTakesTheirConnectorsAndClosesTheirDetail)
{
    openBoard({ card(QStringLiteral("A"), 0, 0), card(QStringLiteral("B"), 400, 0),
        card(QStringLiteral("C"), 0, 400), card(QStringLiteral("D"), 400, 400) });
    // Draws a line as the page does: begin, move the end, let go. The end is put 10 inside the
    // target, and the cards lie far enough apart for that to meet one card: the first card's 260
    // width plus the reach of 48 ends at 308, short of the next one at 400.
    auto connect = [&](const QString &from, const QString &to) {
        vm->beginConnecting(from, WhiteboardAnchor::right, QPointF());
        const WhiteboardCard *target = doc().card(to);
        vm->updateConnecting(QPointF(target->x + 10, target->y + 10));
        vm->endConnecting();
    };
    connect(QStringLiteral("A"), QStringLiteral("C"));
    connect(QStringLiteral("C"), QStringLiteral("B"));
    connect(QStringLiteral("C"), QStringLiteral("D"));
    ASSERT_EQ(doc().connectors.size(), 3);
    vm->selectCard(QStringLiteral("A"), false);
    vm->selectCard(QStringLiteral("B"), true);
    // The third card has lines to both deleted cards, one arriving and one leaving. Both lines
    // must go, whichever end was deleted, or they would point at a card that is not there.
    vm->deleteSelectedCards();
    ASSERT_EQ(doc().connectors.size(), 1);
    EXPECT_EQ(doc().connectors.first().toCardId, QStringLiteral("D"));
    EXPECT_EQ(lastToast(), QStringLiteral("已删除 2 张卡片"));

    vm->openCardDetail(QStringLiteral("C"));
    EXPECT_TRUE(vm->isCardDetailModalOpen());
    // The deleted card is the one shown in the detail, so the modal closes and its copy is
    // dropped. Otherwise an edit there could be made to a card that no longer exists.
    vm->deleteCard(QStringLiteral("C"));
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_FALSE(vm->editingCard());
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());
    EXPECT_TRUE(doc().connectors.isEmpty());
    vm->undo();
    EXPECT_EQ(doc().connectors.size(), 1); // the card comes back with its line
}

// Selection and content

TEST_F(WhiteboardViewModelTest, TheMarqueeSelectsWhatItMeetsOnTopOfAnAdditiveStart)
{
    openBoard({ card(QStringLiteral("A"), 0, 0, 100, 100),
        card(QStringLiteral("B"), 200, 0, 100, 100), card(QStringLiteral("C"), 400, 0, 100, 100) });
    vm->selectConnector(QStringLiteral("x"));
    vm->beginMarquee(false);
    // Dragged up and to the left, so the rectangle has to be put in order: from (350, 50) to (500,
    // 400). Card C spans 400 to 500 across and 0 to 100 down and is met in part, which is enough.
    // Card B ends at 300 and is missed. Starting a marquee also drops a selected connector.
    vm->updateMarquee(QPointF(500, 400), QPointF(350, 50), false);
    EXPECT_EQ(vm->marqueeRect(), QRectF(350, 50, 150, 350));
    EXPECT_EQ(vm->selectedCardIds(), QSet<QString> { QStringLiteral("C") }); // partly inside
    EXPECT_FALSE(vm->selectedConnectorId());
    // The selection is worked out anew on each update, so C is dropped again once the rectangle
    // merely touches its right edge at 500.
    vm->updateMarquee(QPointF(500, 400), QPointF(500, 100), false); // touches C's edge only
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());
    vm->endMarquee();

    vm->selectCard(QStringLiteral("A"), false);
    vm->selectCard(QStringLiteral("B"), true);
    // An additive marquee remembers the selection it started with. Meeting C gives three cards;
    // moving down to 200, where no card lies, returns to the first two instead of keeping C or
    // losing them.
    vm->beginMarquee(true);
    vm->updateMarquee(QPointF(390, 10), QPointF(450, 20), true);
    EXPECT_EQ(vm->selectedCardIds().size(), 3);
    vm->updateMarquee(QPointF(390, 200), QPointF(450, 220), true);
    EXPECT_EQ(vm->selectedCardIds(), (QSet<QString> { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_EQ(vm->undoDepth(), 0);
}

TEST_F(WhiteboardViewModelTest, DetailCopiesFollowTheirCard)
{
    openBoard({ card(QStringLiteral("A"), 0, 0), card(QStringLiteral("B"), 400, 0) });
    vm->openCardDetail(QStringLiteral("nothing"));
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    vm->openCardDetail(QStringLiteral("A"));
    // The detail shows a copy of the card, so a change made from the board must be carried into
    // it, while a change to another card must leave it alone.
    vm->setCardColor(QStringLiteral("A"), QStringLiteral("#FEF3C7"));
    EXPECT_EQ(vm->editingCard()->colorHex, QStringLiteral("#FEF3C7"));
    vm->setCardColor(QStringLiteral("B"), QStringLiteral("#000000"));
    EXPECT_EQ(vm->editingCard()->colorHex, QStringLiteral("#FEF3C7"));
    // The title is stored as typed, spaces included. The colour set earlier must survive, since
    // the detail saves the texts and not the whole card.
    vm->saveCardDetail(QStringLiteral("A"), QStringLiteral(" 题 "), QString());
    EXPECT_EQ(vm->editingCard()->title, QStringLiteral(" 题 "));
    EXPECT_EQ(vm->drawerCard()->colorHex, QStringLiteral("#FEF3C7"));
    // The test cards start with the default date, so a later one shows that the edits stamped the
    // card.
    EXPECT_GT(cardAt(0).updatedAt, Date {});
}

// Sections

TEST_F(WhiteboardViewModelTest, GroupingFittingResizingAndDraggingSections)
{
    openBoard({ card(QStringLiteral("A"), 100, 100), card(QStringLiteral("B"), 0, 0, 100, 60),
        card(QStringLiteral("C"), 2000, 2000) });
    vm->selectCard(QStringLiteral("A"), false);
    vm->groupCardsIntoSection(QStringLiteral("新分组"));
    const WhiteboardSection first = doc().sections.last();
    // The frame leaves 36 at the sides and the bottom and 54 at the top: 100 - 36 = 64, 100 - 54 =
    // 46, 260 + 72 = 332 and 180 + 90 = 270.
    EXPECT_EQ(first.frame(), QRectF(64, 46, 332, 270));
    EXPECT_EQ(cardAt(0).sectionId, first.id);
    EXPECT_EQ(vm->selectedSectionId(), first.id);
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());
    EXPECT_EQ(lastToast(), QStringLiteral("已创建分组「新分组」"));

    vm->selectCard(QStringLiteral("B"), false);
    vm->addSection();
    // With the same margins a card of 100 × 60 would need 172 × 150. That is below the smallest
    // new section, so the size is 300 × 220, still placed from the card's corner.
    EXPECT_EQ(doc().sections.last().frame(), QRectF(-36, -54, 300, 220));
    vm->selectCard(QStringLiteral("A"), false);
    vm->selectCard(QStringLiteral("B"), true);
    // With more than one card the title is made from their number and the one passed in is not
    // used. Both cards move to this section from the ones they were in, which the drag at the end
    // relies on.
    vm->groupCardsIntoSection(QStringLiteral("忽略"));
    EXPECT_EQ(doc().sections.last().title, QStringLiteral("分组 (2张卡片)"));

    vm->setZoom(2);
    vm->setPanOffset(QSizeF(-400, -200));
    vm->groupCardsIntoSection(QStringLiteral("空")); // nothing selected
    // With nothing selected the section gets a default size and a place that depends on the
    // viewport: 360 * 2 - 400 = 320 and 220 * 2 - 200 = 240 in the view.
    EXPECT_EQ(doc().sections.last().frame(), QRectF(360, 220, 500, 380));
    const QString empty = doc().sections.last().id;
    vm->fitSectionToCards(empty);
    EXPECT_EQ(lastToast(), QStringLiteral("该分组内暂无卡片，无需自适应"));
    const int depth = vm->undoDepth();
    // 500 - 400 and 380 - 400 fall below the minimum for a resize, 220 × 140. The next two calls,
    // one against that minimum and one of less than half a point, change nothing, so one undo step
    // is added in all.
    vm->resizeSection(empty, -400, -400);
    EXPECT_EQ(QSizeF(doc().section(empty)->width, doc().section(empty)->height), QSizeF(220, 140));
    vm->resizeSection(empty, -50, -50);
    vm->resizeSection(empty, 0.4, 0.3);
    EXPECT_EQ(vm->undoDepth(), depth + 1);

    // The empty section is the last of four, so this picks the third, which holds the first two
    // cards.
    const QString grouped = doc().sections.last().id == empty ? doc().sections.at(2).id : empty;
    vm->endSectionDrag(grouped, QSizeF(1, 1));
    EXPECT_EQ(vm->undoDepth(), depth + 1);
    // The shift of (1, 1) above was too small to count, while this one moves the section and its
    // two cards by 3. The third card belongs to no section and stays at 2000.
    vm->endSectionDrag(grouped, QSizeF(3, 0));
    EXPECT_EQ(cardAt(0).x, 103);
    EXPECT_EQ(cardAt(1).x, 3);
    EXPECT_EQ(cardAt(2).x, 2000);
}

TEST_F(WhiteboardViewModelTest, DissolvingKeepsTheCardsAndDeletingTakesThemWithTheirLines)
{
    openBoard({ card(QStringLiteral("A"), 0, 0, 260, 180, 1, QStringLiteral("S")),
                  card(QStringLiteral("B"), 0, 300, 260, 180, 1, QStringLiteral("S")),
                  card(QStringLiteral("O"), 900, 0) },
        { section(QStringLiteral("S"), -50, -50, 400, 600) });
    // The line runs from a card outside the section to a member, ending at (250, 10) inside it.
    // Deleting the members must take this line along, although its other end stays.
    vm->beginConnecting(QStringLiteral("O"), WhiteboardAnchor::left, QPointF());
    vm->updateConnecting(QPointF(250, 10));
    vm->endConnecting();
    ASSERT_EQ(doc().connectors.size(), 1);

    vm->requestDissolveSection(QStringLiteral("S"));
    EXPECT_EQ(vm->deleteTarget()->confirmMessage(),
        QStringLiteral("分组「S」将被解散，内部的 2 张卡片将保留在画布原位置。"));
    vm->requestDeleteSectionAndMembers(QStringLiteral("nothing")); // keeps the pending one
    EXPECT_EQ(vm->deleteTarget()->id(), QStringLiteral("dissolve_S"));
    // A valid request replaces the pending one, so confirming deletes the members instead of
    // dissolving the section.
    vm->requestDeleteSectionAndMembers(QStringLiteral("S"));
    vm->confirmDelete();
    EXPECT_EQ(doc().cards.size(), 1);
    EXPECT_TRUE(doc().connectors.isEmpty());
    EXPECT_TRUE(doc().sections.isEmpty());
    EXPECT_EQ(lastToast(), QStringLiteral("已删除分组及其内部卡片"));
    // One undo brings back the section, its two cards and the line together. Dissolving then acts
    // at once, without a confirmation, and clears the section id on the cards it keeps.
    vm->undo();
    vm->dissolveSection(QStringLiteral("S"));
    EXPECT_EQ(doc().cards.size(), 3);
    EXPECT_FALSE(cardAt(0).sectionId);
    vm->dissolveSection(QStringLiteral("nothing"));
    EXPECT_EQ(lastToast(), QStringLiteral("已解散分组 (卡片已保留)"));
}

// Connectors

TEST_F(WhiteboardViewModelTest, ConnectingFindsTheFirstCardAndTheNearestSideTiesToTheEarlier)
{
    // B and C overlap once grown by 48; B comes first in the board.
    openBoard({ card(QStringLiteral("A"), 0, 0, 100, 100),
        card(QStringLiteral("B"), 300, 0, 100, 100), card(QStringLiteral("C"), 420, 0, 100, 100) });
    // The source card is left out of the search, so a line cannot end on the card it starts from.
    const auto target = [&](QPointF p) { return vm->connectionTarget(QStringLiteral("A"), p); };
    // Grown by 48, card B reaches from 252 to 448 and card C from 372 to 568, so x 410 lies in
    // both and the board's order decides.
    EXPECT_EQ(target(QPointF(410, 50))->first, QStringLiteral("B"));
    EXPECT_EQ(target(QPointF(300, 0))->second, WhiteboardAnchor::top); // top and left tie
    EXPECT_EQ(target(QPointF(260, 50))->second, WhiteboardAnchor::left);
    // The grown area is half open, like the sections: 300 - 48 = 252 is still in, while 100 + 48 =
    // 148 at the bottom is already out.
    EXPECT_TRUE(target(QPointF(252, 50))); // 48 to the left: the grown left edge is inside
    EXPECT_FALSE(target(QPointF(251.5, 50)));
    EXPECT_FALSE(target(QPointF(50, 50))); // only the source there
    EXPECT_FALSE(target(QPointF(350, 148))); // 48 below: the grown bottom edge is outside

    // The anchor at the start is the one given, while the one at the end is found from the release
    // point. The other values checked below are what a new line starts with.
    vm->beginConnecting(QStringLiteral("A"), WhiteboardAnchor::right, QPointF(100, 50));
    vm->updateConnecting(QPointF(260, 50));
    vm->endConnecting();
    ASSERT_EQ(doc().connectors.size(), 1);
    const WhiteboardConnector made = doc().connectors.first();
    EXPECT_EQ(made.fromAnchor, WhiteboardAnchor::right);
    EXPECT_EQ(made.toCardId, QStringLiteral("B"));
    EXPECT_EQ(made.toAnchor, WhiteboardAnchor::left);
    EXPECT_EQ(made.colorHex, QStringLiteral("#6366F1"));
    EXPECT_EQ(made.style, WhiteboardLineStyle::curved);
    EXPECT_EQ(made.arrow, WhiteboardArrowType::end);
    EXPECT_TRUE(made.label.isEmpty());
    EXPECT_EQ(vm->selectedConnectorId(), made.id);
    EXPECT_FALSE(vm->isConnecting());

    // Back the other way, or into nothing: no line, no undo step.
    const int depth = vm->undoDepth();
    // The two cards are joined already, and a line in the opposite direction counts as the same
    // pair.
    vm->beginConnecting(QStringLiteral("B"), WhiteboardAnchor::top, QPointF());
    vm->updateConnecting(QPointF(10, 10));
    vm->endConnecting();
    vm->beginConnecting(QStringLiteral("A"), WhiteboardAnchor::top, QPointF());
    vm->updateConnecting(QPointF(50, 1000));
    vm->endConnecting();
    EXPECT_EQ(doc().connectors.size(), 1);
    EXPECT_EQ(vm->undoDepth(), depth);

    vm->updateConnectorLabel(made.id, QStringLiteral("  "));
    EXPECT_EQ(doc().connectors.first().label, QStringLiteral("  "));
    // Saving clears the mark left by the label, so the mark checked below comes from the style and
    // arrow edits. The one step added to the depth is the label's.
    vm->saveNow();
    vm->setConnectorStyle(made.id, WhiteboardLineStyle::orthogonal);
    vm->setConnectorArrow(made.id, WhiteboardArrowType::both);
    EXPECT_EQ(vm->undoDepth(), depth + 1); // in-place edits take no undo step
    EXPECT_TRUE(vm->hasUnsavedChanges());
    // No line has this id, yet the call still adds an undo step.
    vm->deleteConnector(QStringLiteral("nothing"));
    EXPECT_EQ(vm->undoDepth(), depth + 2);
}

// Images

// A device or a FIFO named like a picture is refused at once with the reason, never read: /dev/zero
// would be read without end, a FIFO would hold the copy for ever.
TEST_F(WhiteboardViewModelTest, ASpecialFileIsRefusedAsACardPictureAtOnce)
{
    QTemporaryDir picked;
    const QString fifo = picked.filePath(QStringLiteral("photo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    openBoard({ card(QStringLiteral("A"), 0, 0, 260, 180) });
    for (const QString &path : { QStringLiteral("/dev/zero"), fifo }) {
        SCOPED_TRACE(path.toStdString());
        vm->attachImage(QStringLiteral("A"), path);
        // The limit is what catches a copy that reads without end: the pending count would then
        // not return to 0 in time.
        ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }, 10000));
        EXPECT_TRUE(doc().resources.isEmpty());
        EXPECT_EQ(vm->undoDepth(), 0);
        EXPECT_TRUE(lastToast().contains(QStringLiteral("不是普通文件")))
            << lastToast().toStdString();
    }
}

TEST_F(WhiteboardViewModelTest, AnAttachedImageIsCopiedAsideAndShownOnlyOnItsBoard)
{
    QTemporaryDir picked;
    const QString file = picked.filePath(QStringLiteral("Photo.JPG"));
    {
        // The block closes the file, so its bytes are on disk before the copy starts.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("jpegbytes");
    }
    openBoard(
        { card(QStringLiteral("A"), 0, 0, 260, 180), card(QStringLiteral("T"), 0, 0, 260, 300) });
    vm->openCardDetail(QStringLiteral("A"));
    vm->attachImage(QStringLiteral("A"), file);
    // The copy runs in the background and its result is applied later through the event loop, so
    // the count is still 1 right after the call.
    EXPECT_EQ(vm->pendingImageCopies(), 1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    ASSERT_EQ(doc().resources.size(), 1);
    const WhiteboardResource resource = doc().resources.first();
    // The bytes are not a real picture, so the type comes from the name, with upper-case letters
    // accepted. The stored file gets a lower-case extension and a name of its own, while the
    // original name is kept beside it.
    EXPECT_EQ(resource.fileType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(resource.originalName, QStringLiteral("Photo.JPG"));
    EXPECT_TRUE(resource.fileName.endsWith(QStringLiteral(".jpg")));
    // The card grows from 180 to 260 to make room for the picture. The card attached to next is
    // 300 high already and keeps its height.
    EXPECT_EQ(cardAt(0).height, 260);
    EXPECT_EQ(vm->editingCard()->attachedResourceFileNames, QStringList { resource.fileName });
    EXPECT_TRUE(vm->resourcePath(resource.fileName));
    // A name that leads out of the board's resources gives no path, even though the file it points
    // at exists.
    EXPECT_FALSE(vm->resourcePath(QStringLiteral("../project.json")));

    vm->attachImage(QStringLiteral("T"), file);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    EXPECT_EQ(cardAt(1).height, 300);
    // The card is unknown but the picture is still added to the board, which makes three
    // resources. Undo takes back this attachment alone and leaves two.
    vm->attachImage(QStringLiteral("nothing"), file);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    EXPECT_EQ(doc().resources.size(), 3);
    vm->undo();
    EXPECT_EQ(doc().resources.size(), 2);

    // Unreadable file: nothing changes.
    const int depth = vm->undoDepth();
    vm->attachImage(QStringLiteral("A"), picked.filePath(QStringLiteral("missing.png")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    EXPECT_EQ(vm->undoDepth(), depth);

    // Another board opened meanwhile: the copy is not applied to it.
    const QString first = doc().id;
    const auto other = store->createProject(QStringLiteral("另"), QString());
    // The board changes while the copy is under way. The result belongs to the board it was
    // started from, so the newly opened one must stay without resources, and the first keeps its
    // two on disk.
    vm->attachImage(QStringLiteral("A"), file);
    ASSERT_TRUE(vm->openProject(other->id));
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    EXPECT_TRUE(doc().resources.isEmpty());
    EXPECT_EQ(store->loadProject(first)->resources.size(), 2);
}

// Delete confirmations

TEST_F(WhiteboardViewModelTest, DeleteTargetsCarryTheirTexts)
{
    // A title of nothing but white space counts as none and gives the general wording. Otherwise
    // the title is quoted without its outer spaces, keeping the inner one. A board's name is
    // quoted as it stands, spaces included.
    WhiteboardCard blank = card(QStringLiteral("c1"), 0, 0);
    blank.title = QStringLiteral("  \n ");
    WhiteboardCard titled = blank;
    titled.title = QStringLiteral("  读书 笔记 ");
    const WhiteboardSection s = section(QStringLiteral("s1"), 0, 0, 1, 1);
    WhiteboardProjectMeta project;
    project.id = QStringLiteral("proj_1");
    project.name = QStringLiteral(" 板 ");
    const struct
    {
        WhiteboardDeleteTarget target;
        QString id;
        QString title;
        QString message;
    } cases[] = {
        { WhiteboardDeleteTarget::forCard(blank), QStringLiteral("card_c1"),
            QStringLiteral("确定删除该卡片吗？"),
            QStringLiteral("该卡片将被永久删除，其关联的连线也将一并移除。") },
        { WhiteboardDeleteTarget::forCard(titled), QStringLiteral("card_c1"),
            QStringLiteral("确定删除该卡片吗？"),
            QStringLiteral("卡片「读书 笔记」将被永久删除，其关联的连线也将一并移除。") },
        { WhiteboardDeleteTarget::forBatchCards(3), QStringLiteral("batch_3"),
            QStringLiteral("确定删除选中的 3 张卡片吗？"),
            QStringLiteral("将同时删除选中的 3 张卡片以及相关的连线。") },
        { WhiteboardDeleteTarget::forDissolveSection(s, 0), QStringLiteral("dissolve_s1"),
            QStringLiteral("确定解散此分组吗？"),
            QStringLiteral("分组「s1」将被解散，内部的 0 张卡片将保留在画布原位置。") },
        { WhiteboardDeleteTarget::forDeleteSectionAndMembers(s, 4), QStringLiteral("del_sec_s1"),
            QStringLiteral("确定删除分组及内部所有卡片吗？"),
            QStringLiteral(
                "此操作将同时删除分组「s1」以及其内部的 4 张卡片和相关连线，操作不可撤销。") },
        { WhiteboardDeleteTarget::forProject(project), QStringLiteral("project_proj_1"),
            QStringLiteral("确定删除白板工程「 板 」吗？"),
            QStringLiteral(
                "将永久删除该工程目录及其所有卡片、连线和绑定的图片资源，此操作无法撤销。") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.target.id(), c.id);
        EXPECT_EQ(c.target.confirmTitle(), c.title);
        EXPECT_EQ(c.target.confirmMessage(), c.message);
    }

    openBoard({ card(QStringLiteral("A"), 0, 0), card(QStringLiteral("B"), 0, 0),
        card(QStringLiteral("C"), 0, 0) });
    vm->confirmDelete(); // nothing pending
    EXPECT_EQ(doc().cards.size(), 3);
    vm->selectCard(QStringLiteral("A"), false);
    // With one card selected this asks about that card, with two it asks about a batch. Asking
    // changes nothing in the board.
    vm->requestDeleteSelectedCards();
    EXPECT_EQ(vm->deleteTarget()->kind, WhiteboardDeleteTarget::Kind::card);
    vm->selectCard(QStringLiteral("B"), true);
    vm->requestDeleteSelectedCards();
    EXPECT_EQ(vm->deleteTarget()->id(), QStringLiteral("batch_2"));
    EXPECT_FALSE(vm->hasUnsavedChanges());
    // The cards selected when confirming go.
    vm->selectCard(QStringLiteral("C"), false);
    vm->confirmDelete();
    EXPECT_EQ(doc().cards.size(), 2);
    EXPECT_FALSE(doc().card(QStringLiteral("C")));
}

} // namespace
