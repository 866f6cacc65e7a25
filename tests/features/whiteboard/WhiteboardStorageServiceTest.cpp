// The board store on a real temporary folder: creating, saving, renaming, copying and deleting
// boards, stored files, the demonstration board, an unreadable index rebuilt beside its backup,
// and names from files that would lead outside the store.
#include "WhiteboardTestHelpers.h"

#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

using namespace WhiteboardTest;

namespace {

// Compared character for character with the stored card, the line feed between the two sentences
// included.
const QString kStarterContent
    = QStringLiteral("点击或双击即可修改卡片内容。\n悬浮卡片四周锚点可直接拉出连线。");

// Builds an index entry only: no folder or board file is made, so a test can point an id at any
// folder name, even a bad one. The id doubles as the name and the dates are fixed. Several tests
// have a local variable called entry, which hides this function in their scope.
WhiteboardProjectMeta entry(const QString &id, const QString &folder)
{
    WhiteboardProjectMeta m;
    m.id = id;
    m.name = id;
    m.folderName = folder;
    m.createdAt = Date { 1700000000 };
    m.updatedAt = Date { 1700000000 };
    return m;
}

// Checks a new board in three places: the entry returned, the index and the board file.
TEST(WhiteboardStorage, CreatingABoardWritesItsStarterCardAndPutsItFirst)
{
    Store store;
    // The index is already on disk before any board is made.
    EXPECT_TRUE(store.exists(QStringLiteral("projects.json")));
    const auto older = store->createProject(QStringLiteral("旧的"), QString());
    // A name of blanks alone is replaced by the default one, while the description keeps its outer
    // spaces.
    const auto entry = store->createProject(QStringLiteral("   "), QStringLiteral(" 描述 "));
    ASSERT_TRUE(older && entry);
    EXPECT_EQ(entry->name, QStringLiteral("未命名白板"));
    EXPECT_EQ(entry->description, QStringLiteral(" 描述 "));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^proj_[0-9a-f]{8}$")).match(entry->id).hasMatch());
    // For a new board the folder is named after the id; other tests build their paths from the id
    // because of this.
    EXPECT_EQ(entry->folderName, entry->id);
    EXPECT_TRUE(store.exists(entry->id + QStringLiteral("/assets")));

    const WhiteboardManifest manifest = store->loadManifest();
    ASSERT_EQ(manifest.projects.size(), 2);
    // The board made last comes first, ahead of the older one.
    EXPECT_EQ(manifest.projects.at(0).id, entry->id);
    EXPECT_EQ(manifest.projects.at(0).cardCount, 1);
    EXPECT_EQ(manifest.projects.at(0).connectorCount, 0);

    const auto board = store->loadProject(entry->id);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->cards.size(), 1);
    const WhiteboardCard &starter = board->cards.first();
    EXPECT_EQ(starter.title, QStringLiteral("核心思考起点"));
    EXPECT_EQ(starter.content, kStarterContent);
    EXPECT_EQ(starter.frame(), QRectF(200, 180, 280, 180));
    EXPECT_EQ(starter.colorHex, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(starter.zIndex, 1);
    EXPECT_EQ(board->viewport, (CanvasViewport { 1.0, 0, 0 }));
}

// One save writes two files, the board and its entry in the index. The test follows a save that
// works, then two that are refused and must leave the files as they were, and last a board without
// an entry.
TEST(WhiteboardStorage, SavingRefreshesTheEntryAndFailsWithoutTouchingAnything)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    WhiteboardDocument board = *store->loadProject(entry->id);
    board.name = QStringLiteral("新名字");
    board.sections.append({ QStringLiteral("sec_1"), QStringLiteral("区"), 0, 0, 300, 220,
        QStringLiteral("#EEF2FF") });
    const Date before = board.updatedAt;
    ASSERT_TRUE(store->saveProject(board));
    EXPECT_EQ(board.updatedAt, before); // the caller's board keeps its date
    const WhiteboardProjectMeta saved = store->loadManifest().projects.first();
    EXPECT_EQ(saved.name, QStringLiteral("新名字"));
    EXPECT_EQ(saved.sectionCount, 1);
    // The entry and the board file carry the same date, so the list and the board agree on when it
    // was saved.
    EXPECT_EQ(saved.updatedAt, store->loadProject(entry->id)->updatedAt);

    // A number without JSON form: refused before a byte is written, the file as it was.
    const QByteArray file = store.read(entry->id + QStringLiteral("/project.json"));
    // The bytes of both files are kept here, because a refused save must change neither the board
    // nor the index.
    const QByteArray index = store.read(QStringLiteral("projects.json"));
    board.cards.first().x = std::nan("");
    EXPECT_FALSE(store->saveProject(board));
    EXPECT_EQ(store.read(entry->id + QStringLiteral("/project.json")), file);
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), index);

    // The folder is gone: false, the entry unchanged.
    QDir(store.path(entry->id)).removeRecursively();
    // The coordinate is finite again, so the missing folder is the only reason left for the save
    // to fail.
    board.cards.first().x = 1;
    EXPECT_FALSE(store->saveProject(board));
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), index);

    // A board the index does not list is written into the folder of its id, the index untouched.
    QDir().mkpath(store.path(QStringLiteral("proj_free")));
    // The folder was made just above: a save does not create a missing one, as the case before
    // shows.
    EXPECT_TRUE(store->saveProject(document(QStringLiteral("proj_free"), QStringLiteral("散"), 1)));
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), index);
    EXPECT_TRUE(store->loadProject(QStringLiteral("proj_free")));
}

// A board's file kept in a synced folder behind a link stays linked: the saves reach that file.
TEST(WhiteboardStorage, ALinkedBoardFileStaysALink)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    ASSERT_TRUE(entry);
    QTemporaryDir synced;
    ASSERT_TRUE(synced.isValid());
    const QString kept = synced.filePath(QStringLiteral("project.json"));
    const QString file = store.path(entry->id + QStringLiteral("/project.json"));
    // The file is moved out first and a link is then put under its old name, so the store's own
    // path leads to the synced copy.
    ASSERT_TRUE(QFile::rename(file, kept));
    ASSERT_TRUE(QFile::link(kept, file));

    WhiteboardDocument board = *store->loadProject(entry->id);
    board.name = QStringLiteral("同步的板");
    ASSERT_TRUE(store->saveProject(board));
    // Renaming a new file over this path would replace the link with a plain file and leave the
    // synced copy out of date. That is why the link itself is checked as well as the content.
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(store->loadProject(entry->id)->name, QStringLiteral("同步的板"));
    QFile linked(kept);
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    EXPECT_TRUE(linked.readAll().contains("同步的板"));
    // Hidden files are listed too, so a temporary or lock file left beside the link's target would
    // fail the test.
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("project.json") });
}

// The steps build on each other: the renamed board gets a stored file, is copied, the copy is
// deleted, and the reset then removes the source.
TEST(WhiteboardStorage, RenamingDuplicatingDeletingAndResetting)
{
    Store store;
    const auto source = store->createProject(QStringLiteral("源"), QStringLiteral("说明"));
    // A name that is empty once trimmed is refused. Otherwise only the outer blanks go, so the
    // space inside "甲 乙" stays.
    EXPECT_FALSE(store->renameProject(source->id, QStringLiteral("  \n ")));
    EXPECT_TRUE(store->renameProject(source->id, QStringLiteral("  甲 乙  ")));
    EXPECT_EQ(store->loadManifest().projects.first().name, QStringLiteral("甲 乙"));
    // A rename reaches both the index and the board file; if only one changed, the list and the
    // opened board would show different names.
    EXPECT_EQ(store->loadProject(source->id)->name, QStringLiteral("甲 乙"));

    // The copy carries the content and the stored files.
    const auto resource = store->saveResource(source->id, QByteArrayLiteral("PNGDATA"),
        QStringLiteral("图.PNG"), QStringLiteral("image/png"));
    ASSERT_TRUE(resource);
    // The board is read again after the rename, since saving copies the document's name into the
    // index and an older document would bring the old name back.
    WhiteboardDocument board = *store->loadProject(source->id);
    // Storing a file does not list it in the board. The returned record has to be added to the
    // document and saved.
    board.resources.append(*resource);
    ASSERT_TRUE(store->saveProject(board));
    const auto copy = store->duplicateProject(source->id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, QStringLiteral("甲 乙 的副本"));
    EXPECT_EQ(store->loadManifest().projects.first().id, copy->id);
    const WhiteboardDocument copied = *store->loadProject(copy->id);
    EXPECT_EQ(copied.cards, board.cards);
    // Compared with the board as read back, not with the one in memory, whose resource date may
    // hold a fraction of a second that the file drops.
    EXPECT_EQ(copied.resources, store->loadProject(source->id)->resources); // whole seconds
    EXPECT_EQ(copied.createdAt, board.createdAt);
    // The file is looked up under the copy's id, which shows that the bytes were copied into its
    // own folder and not just referred to.
    const auto copiedFile = store->resourceURL(copy->id, resource->fileName);
    ASSERT_TRUE(copiedFile);
    QFile bytes(*copiedFile);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), QByteArrayLiteral("PNGDATA"));

    // An id that is not in the index gives false; it does not count as already deleted.
    EXPECT_FALSE(store->deleteProject(QStringLiteral("proj_nothere")));
    EXPECT_TRUE(store->deleteProject(copy->id));
    EXPECT_FALSE(store.exists(copy->id));
    EXPECT_EQ(store->loadManifest().projects.size(), 1);

    // Reset removes the listed boards only.
    QDir().mkpath(store.path(QStringLiteral("kept/assets")));
    // The folder "kept" has no entry in the index, so the reset must leave it alone.
    EXPECT_TRUE(store->resetAll());
    EXPECT_FALSE(store.exists(source->id));
    EXPECT_TRUE(store.exists(QStringLiteral("kept")));
    const WhiteboardManifest empty = store->loadManifest();
    EXPECT_TRUE(empty.projects.isEmpty());
    EXPECT_EQ(empty.version, QStringLiteral("1.0"));
}

// Only the extension is taken from the given name, in lower case and from the last dot: "a.b.WebP"
// becomes webp. A name without a dot, or with only a leading one, gets png. The given name
// survives in originalName.
TEST(WhiteboardStorage, StoredFilesAreNamedByUuidAndResolvedOnlyWhenPresent)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    const struct
    {
        const char *name;
        const char *extension;
    } cases[] = { { "Photo.JPG", "jpg" }, { "noextension", "png" }, { ".hidden", "png" },
        { "a.b.WebP", "webp" } };
    for (const auto &c : cases) {
        const auto resource = store->saveResource(
            entry->id, QByteArrayLiteral("x"), QString::fromUtf8(c.name), QStringLiteral("t"));
        ASSERT_TRUE(resource) << c.name;
        EXPECT_EQ(resource->fileName, resource->id + QLatin1Char('.') + QLatin1String(c.extension));
        // A UUID as text without braces: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(resource->id.size(), 36);
        EXPECT_EQ(resource->originalName, QString::fromUtf8(c.name));
        EXPECT_EQ(resource->fileSize, 1);
        EXPECT_TRUE(store->resourceURL(entry->id, resource->fileName));
    }
    EXPECT_FALSE(store->resourceURL(entry->id, QStringLiteral("missing.png")));
    // With the assets folder gone the lookup still has to answer that nothing is there, and it
    // makes the folder again on the way.
    QDir(store.path(entry->id + QStringLiteral("/assets"))).removeRecursively();
    EXPECT_FALSE(store->resourceURL(entry->id, QStringLiteral("missing.png")));
    EXPECT_TRUE(store.exists(entry->id + QStringLiteral("/assets"))); // made again, empty
    // A whole path is accepted and the case of the extension does not matter.
    EXPECT_EQ(WhiteboardStorageService::fileTypeForExtension(QStringLiteral("/a/B.JPEG")),
        QStringLiteral("image/jpeg"));
    EXPECT_EQ(WhiteboardStorageService::fileTypeForExtension(QStringLiteral("a")),
        QStringLiteral("application/octet-stream"));
}

// Each call makes a separate board with its own id, so asking twice gives two boards and the later
// one leads the index.
TEST(WhiteboardStorage, TheDemonstrationBoardIsAddedFirstEachTime)
{
    Store store;
    const auto first = store->createDemoProject();
    const auto second = store->createDemoProject();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->id.startsWith(QStringLiteral("proj_demo_")));
    // The prefix "proj_demo_" has 10 characters, which leaves 6 for the part that differs between
    // boards.
    EXPECT_EQ(second->id.size(), 16);
    EXPECT_EQ(store->loadManifest().projects.first().id, second->id);
    const WhiteboardDocument demo = *store->loadProject(second->id);
    EXPECT_EQ(demo.name, QStringLiteral("概念拓扑与思维模型白板"));
    // The counts in the entry are compared with the stored document, so the demonstration's
    // content can change without touching these checks.
    EXPECT_EQ(demo.cards.size(), second->cardCount);
    EXPECT_EQ(demo.connectors.size(), second->connectorCount);
    EXPECT_EQ(demo.sections.size(), second->sectionCount);
    // Each card must lie wholly inside the first section; a card moved beyond its edge fails here
    // and is named by its id.
    for (const WhiteboardCard &c : demo.cards)
        EXPECT_TRUE(demo.sections.first().frame().contains(c.frame())) << c.id.toStdString();

    // A folder that already holds a board file keeps it.
    const QByteArray before = store.read(first->id + QStringLiteral("/project.json"));
    // True also when nothing was written: a board file that already exists counts as success and
    // is not replaced.
    EXPECT_TRUE(store->writeDemoDocument(first->id));
    EXPECT_EQ(store.read(first->id + QStringLiteral("/project.json")), before);
}

// The boards are found by scanning the folders for files that decode. Four folders give two
// entries: proj_bad does not decode, and two folders share an id, of which one is kept.
TEST(WhiteboardStorage, AnUnreadableIndexIsKeptAndRebuiltFromTheBoardFolders)
{
    Store store;
    store.writeBoard(QStringLiteral("proj_old"),
        document(QStringLiteral("proj_old"), QStringLiteral("旧"), 100));
    store.writeBoard(QStringLiteral("proj_new"),
        document(QStringLiteral("proj_new"), QStringLiteral("新"), 300));
    // The same id twice: the folder named like the id wins, although the other is newer.
    store.writeBoard(QStringLiteral("copy_of_old"),
        document(QStringLiteral("proj_old"), QStringLiteral("旧副本"), 500));
    store.write(QStringLiteral("proj_bad/project.json"), "{");
    const QByteArray damaged = "{\"version\": \"1.0\", \"projects\": [";
    store.write(QStringLiteral("projects.json"), damaged);

    const WhiteboardManifest manifest = store->loadManifest();
    ASSERT_EQ(manifest.projects.size(), 2);
    // Newest first: 300 comes before 100. Had copy_of_old won its id, its 500 would have put it at
    // the top.
    EXPECT_EQ(manifest.projects.at(0).id, QStringLiteral("proj_new"));
    EXPECT_EQ(manifest.projects.at(1).folderName, QStringLiteral("proj_old"));
    // Taking the backup's name also clears it, so the user can be told of a rebuild once.
    const std::optional<QString> backup = store->takeRecoveredIndexBackup();
    ASSERT_TRUE(backup);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^projects\\.json\\.bad-\\d{8}-\\d{6}$"))
                    .match(*backup)
                    .hasMatch());
    EXPECT_EQ(store.read(*backup), damaged);
    EXPECT_FALSE(store->takeRecoveredIndexBackup()); // told once
    // The rebuilt index is on disk and reads.
    EXPECT_EQ(
        WhiteboardJson::decodeManifest(store.read(QStringLiteral("projects.json")).toStdString())
            ->projects.size(),
        2);

    // Damaged again within the same second: the next free backup name.
    store.write(QStringLiteral("projects.json"), "not json");
    // Loading is what moves the damaged index aside; the result is not needed here, only the
    // backup it leaves.
    store->loadManifest();
    const std::optional<QString> second = store->takeRecoveredIndexBackup();
    ASSERT_TRUE(second);
    // The name carries the time only to the second, so a second backup could meet the first one's
    // name. It must get another name and not overwrite the earlier damaged copy.
    EXPECT_NE(*second, *backup);
    EXPECT_EQ(store.read(*second), QByteArray("not json"));
}

// An unreadable index that cannot be set aside (an immutable file: the rename is refused) is
// neither written over nor built on: the boards are still listed, every change of the index fails.
TEST(WhiteboardStorage, AnUnreadableIndexThatCannotBeSetAsideIsNeverWritten)
{
    Store store;
    store.writeBoard(
        QStringLiteral("proj_a"), document(QStringLiteral("proj_a"), QStringLiteral("甲"), 1));
    store.write(QStringLiteral("projects.json"), "{broken");
    const QString index = store.path(QStringLiteral("projects.json"));
    // Succeeds only when the command ran and ended with 0; a program that is not installed counts
    // as a failure and leads to the skip below.
    auto chattr = [&](const char *flag) {
        return QProcess::execute(QStringLiteral("chattr"), { QString::fromLatin1(flag), index })
            == 0;
    };
    if (!chattr("+i"))
        GTEST_SKIP() << "chattr +i is not available here";
    // Clears the flag on every way out of the test, a failed assertion included. An immutable file
    // left behind could not be removed with the temporary folder.
    struct Unlock
    {
        std::function<bool(const char *)> chattr;
        ~Unlock() { chattr("-i"); }
    } unlock { chattr };

    // The listing is taken before the first load, so any backup, board folder or new file that
    // appears later shows as a difference.
    const QStringList before = store.entries();
    EXPECT_EQ(store->loadManifest().projects.size(), 1); // rebuilt, in memory only
    EXPECT_TRUE(store->indexWritesRefused());
    EXPECT_FALSE(store->takeRecoveredIndexBackup());
    // Refused before a board folder is made; otherwise a folder would stay behind that no entry
    // points to.
    EXPECT_FALSE(store->createProject(QStringLiteral("新"), QString()));
    EXPECT_FALSE(store->deleteProject(QStringLiteral("proj_a")));
    EXPECT_FALSE(store->resetAll());
    EXPECT_FALSE(store->saveManifest(WhiteboardManifest()));
    EXPECT_EQ(store.entries(), before); // no board folder made, none removed, no backup
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), QByteArray("{broken"));

    // Once the file can be renamed, the next load sets it aside, writes the rebuilt index and
    // lifts the refusal. No new store object is needed.
    chattr("-i");
    EXPECT_EQ(store->loadManifest().projects.size(), 1);
    EXPECT_FALSE(store->indexWritesRefused());
    EXPECT_TRUE(store->takeRecoveredIndexBackup());
}

// The index is data from a file, so a folder name in it may be anything. Each bad name goes
// through every operation that would use the folder, with a real board file outside as the thing
// that must survive.
TEST(WhiteboardStorage, NamesFromFilesNeverLeadOutsideTheStore)
{
    Store store;
    // Something outside base that a bad name would reach.
    const QString outside = store.base() + QStringLiteral("/../outside");
    QDir().mkpath(outside);
    QFile marker(outside + QStringLiteral("/project.json"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(
        WhiteboardJson::encode(document(QStringLiteral("x"), QStringLiteral("外"), 1))->c_str());
    marker.close();
    // A link with a harmless name inside the store: checking the name's text alone would let it
    // through, so the link itself has to be noticed.
    ASSERT_TRUE(QFile::link(outside, store.path(QStringLiteral("linked"))));

    // Empty, the dot names, a climb upwards, a nested path, an absolute path, the link, and a name
    // with a zero byte inside. The explicit length 5 keeps that byte and the "x" after it; without
    // it the text would end at "nul".
    const QString names[] = { QString(), QStringLiteral("."), QStringLiteral(".."),
        QStringLiteral("../outside"), QStringLiteral("a/b"), outside, QStringLiteral("linked"),
        QString::fromUtf8("nul\0x", 5) };
    WhiteboardManifest manifest;
    int n = 0;
    for (const QString &name : names)
        manifest.projects.append(entry(QStringLiteral("proj_%1").arg(n++), name));
    // Saving the index accepts these names; they are refused when a folder is looked up.
    ASSERT_TRUE(store->saveManifest(manifest));

    // Counting starts again so that each name meets the id it was given in the loop above.
    n = 0;
    for (const QString &name : names) {
        const QString id = QStringLiteral("proj_%1").arg(n++);
        WhiteboardStorageService::LoadFailure failure {};
        EXPECT_FALSE(store->loadProject(id, &failure)) << name.toStdString();
        // Reported as having no folder, not as missing or unreadable: the file behind the name is
        // not even considered.
        EXPECT_EQ(failure, WhiteboardStorageService::LoadFailure::noFolder) << name.toStdString();
        EXPECT_FALSE(store->saveProject(document(id, QStringLiteral("b"), 1)));
        EXPECT_FALSE(store->resourceURL(id, QStringLiteral("project.json")));
        EXPECT_FALSE(store->saveResource(id, "x", QStringLiteral("a.png"), QStringLiteral("t")));
        EXPECT_FALSE(store->revealInFileManager(id));
        // Deleting still succeeds, or a bad entry could not be removed from the list.
        EXPECT_TRUE(store->deleteProject(id)); // the entry goes, nothing on disk
    }
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/project.json")));
    // The link itself is also left in place, not only what it points to.
    EXPECT_TRUE(QFileInfo(store.path(QStringLiteral("linked"))).isSymLink());
    EXPECT_TRUE(store->loadManifest().projects.isEmpty());

    // Ids used as folder names follow the same rule; so do stored file names.
    EXPECT_FALSE(store->loadProject(QStringLiteral("..")));
    EXPECT_FALSE(store->loadProject(QStringLiteral("linked")));
    const auto board = store->createProject(QStringLiteral("板"), QString());
    // This path leads to the board's own file, which exists, so the refusal comes from the name
    // and not from a missing file.
    EXPECT_FALSE(store->resourceURL(board->id, QStringLiteral("../project.json")));
    EXPECT_FALSE(store->resourceURL(board->id, QStringLiteral("..")));

    // Reset drops a linked board's entry without following the link.
    WhiteboardManifest linked = store->loadManifest();
    linked.projects.append(entry(QStringLiteral("proj_link"), QStringLiteral("linked")));
    ASSERT_TRUE(store->saveManifest(linked));
    EXPECT_TRUE(store->resetAll());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/project.json")));
}

// The two failures are told apart: a file that is there but does not decode is unreadable and
// keeps its bytes, while a board folder without the file is missing.
TEST(WhiteboardStorage, ABoardFileThatDoesNotDecodeIsReportedAndKept)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    const QString file = entry->id + QStringLiteral("/project.json");
    store.write(file, "{\"id\": 1}");
    WhiteboardStorageService::LoadFailure failure {};
    EXPECT_FALSE(store->loadProject(entry->id, &failure));
    EXPECT_EQ(failure, WhiteboardStorageService::LoadFailure::unreadable);
    EXPECT_EQ(store.read(file), QByteArray("{\"id\": 1}"));
    QFile::remove(store.path(file));
    EXPECT_FALSE(store->loadProject(entry->id, &failure));
    EXPECT_EQ(failure, WhiteboardStorageService::LoadFailure::missing);
}

// A board folder holding another board's file (a copy made in the file manager) is read under the
// folder's board and written nowhere until repaired; the other board's file never changes.
TEST(WhiteboardStorage, ABoardIsReadAndWrittenByItsFolder)
{
    using LoadFailure = WhiteboardStorageService::LoadFailure;
    Store store;
    const auto a = store->createProject(QStringLiteral("甲"), QString());
    const auto b = store->createProject(QStringLiteral("乙"), QString());
    ASSERT_TRUE(a && b);
    // Board 甲 grows to four cards, so that the older one-card state placed in the other folder can
    // be told from it.
    WhiteboardDocument boardA = *store->loadProject(a->id);
    WhiteboardCard extra = boardA.cards.first();
    for (const char *id : { "c2", "c3", "c4" }) {
        extra.id = QString::fromLatin1(id);
        boardA.cards.append(extra);
    }
    ASSERT_TRUE(store->saveProject(boardA));
    // An older state of 甲, still with its id, goes into the folder of 乙. A save that chose its
    // target by the id in the file would then replace four cards with one.
    WhiteboardDocument oldA = boardA;
    oldA.cards.resize(1);
    store.writeBoard(b->folderName, oldA);
    const QString fileA = a->folderName + QStringLiteral("/project.json");
    const QString fileB = b->folderName + QStringLiteral("/project.json");
    const QByteArray bytesA = store.read(fileA);
    const QByteArray bytesB = store.read(fileB);
    const QByteArray index = store.read(QStringLiteral("projects.json"));

    LoadFailure failure {};
    std::optional<WhiteboardDocument> loaded = store->loadProject(b->id, &failure);
    ASSERT_TRUE(loaded);
    // Here the failure comes together with a board: the content can be shown, and the reason tells
    // the caller that it needs a repair first.
    EXPECT_EQ(failure, LoadFailure::foreignId);
    // The id is replaced by the folder's own, so the caller does not go on working under the id of
    // 甲.
    EXPECT_EQ(loaded->id, b->id);
    EXPECT_EQ(loaded->cards.size(), 1);
    loaded->cards.clear();
    // The document already has the right id, yet the save is refused because the file on disk
    // still names the other board. Clearing the cards makes a write that slipped through visible
    // in the bytes.
    EXPECT_FALSE(store->saveProject(*loaded));
    EXPECT_FALSE(store->renameProject(b->id, QStringLiteral("新名字")));
    EXPECT_EQ(store.read(fileA), bytesA);
    EXPECT_EQ(store.read(fileB), bytesB);
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), index);

    // The repair writes the folder's own board; the other one stays as it was.
    ASSERT_TRUE(store->repairProject(*loaded));
    EXPECT_EQ(store.read(fileA), bytesA);
    ASSERT_TRUE(store->loadProject(b->id, &failure));
    // A successful load sets the reason back to none, so the foreignId left from the earlier call
    // does not linger.
    EXPECT_EQ(failure, LoadFailure::none);
    EXPECT_EQ(store->loadProject(b->id)->cards.size(), 0);
    EXPECT_TRUE(store->renameProject(b->id, QStringLiteral("新名字")));
    EXPECT_EQ(store->loadProject(b->id)->name, QStringLiteral("新名字"));
    EXPECT_EQ(store.read(fileA), bytesA);

    // A board file that does not read keeps its name and its entry.
    store.write(fileA, "{");
    const QByteArray indexBefore = store.read(QStringLiteral("projects.json"));
    // A rename has to read the board to write its new name. When that fails the index stays as it
    // was too, so both keep the old name.
    EXPECT_FALSE(store->renameProject(a->id, QStringLiteral("另一个")));
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), indexBefore);
    EXPECT_EQ(store.read(fileA), QByteArray("{"));
}

} // namespace

// Follows the lookup from id to folder through four stages: an entry, an index with an unchanged
// stamp, an index written by someone else, and this store's own changes. None of the folders needs
// to exist for a lookup.
TEST(WhiteboardStorage, BoardFoldersAreReadFromTheIndexOnceAndFollowItsChanges)
{
    Store store;
    WhiteboardManifest manifest;
    manifest.projects = { entry(QStringLiteral("proj_a"), QStringLiteral("folder_a")) };
    ASSERT_TRUE(store->saveManifest(manifest));
    EXPECT_EQ(
        store->projectFolder(QStringLiteral("proj_a")), store.path(QStringLiteral("folder_a")));
    EXPECT_EQ(store->projectFolder(QStringLiteral("proj_b")), store.path(QStringLiteral("proj_b")))
        << "an id without an entry is its own folder";

    // The same stamp (time and size) is not read again: garbage of that size goes unnoticed.
    const QString index = store.path(QStringLiteral("projects.json"));
    // The time is read before the garbage is written, because the write changes it and it has to
    // be put back.
    const QDateTime stamp = QFileInfo(index).lastModified();
    const QByteArray bytes = store.read(QStringLiteral("projects.json"));
    // Same length as the real index, so the size half of the stamp stays equal.
    store.write(QStringLiteral("projects.json"), QByteArray(bytes.size(), 'x'));
    {
        // The inner scope closes the file before the next lookup, so the restored time is in place
        // when the stamp is compared.
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(
        store->projectFolder(QStringLiteral("proj_a")), store.path(QStringLiteral("folder_a")));
    // No backup was made, which shows that the garbage was not read: an unreadable index would
    // have been set aside.
    EXPECT_TRUE(QDir(store.base()).entryList({ QStringLiteral("projects.json.bad-*") }).isEmpty());

    // Another writer's index is followed.
    manifest.projects = { entry(QStringLiteral("proj_a"), QStringLiteral("moved_a")),
        entry(QStringLiteral("proj_b"), QStringLiteral("folder_b")) };
    // Written straight to disk, past the service. Two entries instead of one also change the size,
    // so the new index is noticed even if the clock has not moved on.
    store.write(QStringLiteral("projects.json"),
        QByteArray::fromStdString(*WhiteboardJson::encode(manifest)));
    EXPECT_EQ(
        store->projectFolder(QStringLiteral("proj_a")), store.path(QStringLiteral("moved_a")));
    EXPECT_EQ(
        store->projectFolder(QStringLiteral("proj_b")), store.path(QStringLiteral("folder_b")));

    // So is this store's own write, and a board created through it.
    const auto created = store->createProject(QStringLiteral("新"), QString());
    ASSERT_TRUE(created);
    EXPECT_EQ(store->projectFolder(created->id), store.path(created->id));
    manifest = store->loadManifest();
    // With its entry gone, proj_b must fall back to the folder of its own id; a remembered
    // folder_b would be out of date.
    manifest.projects.removeIf(
        [](const WhiteboardProjectMeta &m) { return m.id == QLatin1String("proj_b"); });
    ASSERT_TRUE(store->saveManifest(manifest));
    EXPECT_EQ(store->projectFolder(QStringLiteral("proj_b")), store.path(QStringLiteral("proj_b")));
}

namespace {

// A store whose files cannot grow (a full disk) keeps every file as it was and says why.
TEST(WhiteboardStorage, OnAFullDiskNoFileIsReplacedAndEveryWriteFails)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    WhiteboardDocument board = *store->loadProject(entry->id);
    // A second card makes the refused save differ from the stored board, and its own id keeps the
    // two cards apart.
    board.cards.append(board.cards.first());
    board.cards.last().id = QStringLiteral("card_second");
    const QString boardFile = entry->id + QStringLiteral("/project.json");
    const QByteArray boardBefore = store.read(boardFile);
    const QByteArray indexBefore = store.read(QStringLiteral("projects.json"));
    {
        // The limit holds until the end of this block; the checks that follow, and the final save,
        // run without it.
        const TestSupport::FileSizeLimit full(16);
        EXPECT_FALSE(store->saveProject(board));
        EXPECT_EQ(store->lastWriteError(), QStringLiteral("文件超出大小限制"));
        EXPECT_FALSE(store->renameProject(entry->id, QStringLiteral("新名")));
        EXPECT_FALSE(store->createProject(QStringLiteral("另一个"), QString()));
        EXPECT_FALSE(store->duplicateProject(entry->id));
        // Larger than the one-byte files of the other tests, so that it does not fit under the
        // limit.
        EXPECT_FALSE(
            store->saveResource(entry->id, QByteArray(64, 'p'), u"a.png"_qs, u"image/png"_qs));
    }
    EXPECT_EQ(store.read(boardFile), boardBefore);
    EXPECT_EQ(store.read(QStringLiteral("projects.json")), indexBefore);
    // Neither the new board nor the copy may leave an entry behind when its files could not be
    // written.
    EXPECT_EQ(store->loadManifest().projects.size(), 1);
    // Hidden entries count as well, so a half-written temporary file would be found.
    EXPECT_TRUE(QDir(store.path(entry->id + QStringLiteral("/assets")))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // With room again, the same save goes through.
    ASSERT_TRUE(store->saveProject(board));
    EXPECT_EQ(store->loadProject(entry->id)->cards.size(), 2);
    EXPECT_EQ(store->loadManifest().projects.first().cardCount, 2);
}

// A lock file that is read-only or a folder still locks; one that cannot be had refuses the write.
TEST(WhiteboardStorage, ABoardIsWrittenOnlyUnderItsLock)
{
    Store store;
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    WhiteboardDocument board = *store->loadProject(entry->id);
    const QString lock = store.path(entry->id + QStringLiteral("/project.json.lock"));
    // Creating the board may have left a lock file here, and a folder cannot be made under a name
    // in use. The result is not checked because the next line fails if the file is still there.
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkpath(lock));
    board.name = QStringLiteral("锁是文件夹");
    EXPECT_TRUE(store->saveProject(board));
    // Cleared away so that the link below can take the same name.
    ASSERT_TRUE(QDir(lock).removeRecursively());

    // Nothing named "elsewhere" exists in the store, so the lock is a link to nowhere. It is not
    // followed to create a file there; the lock counts as not to be had.
    ASSERT_TRUE(QFile::link(store.path(QStringLiteral("elsewhere")), lock));
    const QByteArray before = store.read(entry->id + QStringLiteral("/project.json"));
    board.name = QStringLiteral("无锁");
    EXPECT_FALSE(store->saveProject(board));
    EXPECT_EQ(store->lastWriteError(), QStringLiteral("无法获得文件锁"));
    EXPECT_EQ(store.read(entry->id + QStringLiteral("/project.json")), before);
    // The index still shows the name from the save before: a refused board write must not reach
    // the entry either.
    EXPECT_EQ(store->loadManifest().projects.first().name, QStringLiteral("锁是文件夹"));

    const QString indexLock = store.path(QStringLiteral("projects.json.lock"));
    QFile::remove(indexLock);
    // The same with the index's lock: creating and deleting both change the index, so both are
    // refused, and the board's file stays although its own folder could be removed.
    ASSERT_TRUE(QFile::link(store.path(QStringLiteral("elsewhere")), indexLock));
    EXPECT_FALSE(store->createProject(QStringLiteral("另一个"), QString()));
    EXPECT_FALSE(store->deleteProject(entry->id));
    EXPECT_EQ(store->loadManifest().projects.size(), 1);
    EXPECT_TRUE(store.exists(entry->id + QStringLiteral("/project.json")));
}

} // namespace

namespace {

// Two writers at once (two threads take turns on the lock as two processes do), with the index's
// lock file a folder: every board made is in the index.
TEST(WhiteboardStorage, BoardsMadeAtOnceUnderAFolderLockAllStayInTheIndex)
{
    Store store;
    const QString lock = store.path(QStringLiteral("projects.json.lock"));
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkpath(lock));
    // The service is given the parent of the store's folder, so both writers end up in the same
    // store as this test.
    const QString dataFolder = QFileInfo(store.base()).absolutePath();
    std::atomic<int> made = 0;
    const auto makeBoards = [&] {
        // Each thread has a service of its own, so they share no object that could keep them
        // apart; only the lock on disk does.
        WhiteboardStorageService writer(dataFolder);
        for (int i = 0; i < 25; ++i) {
            if (writer.createProject(QStringLiteral("板"), QString()))
                ++made;
        }
    };
    std::thread first(makeBoards);
    std::thread second(makeBoards);
    // Both threads must have ended before the count and the index are read, and they use local
    // variables of this test by reference.
    first.join();
    second.join();
    // Two threads with 25 boards each. A count of 50 shows that no creation gave up waiting for
    // the lock.
    EXPECT_EQ(made, 50);
    // Without the lock both writers could read an index of 10 entries and each write back 11,
    // losing one board. All 50 entries show that each change was built on the one before.
    EXPECT_EQ(store->loadManifest().projects.size(), 50);
}

} // namespace
