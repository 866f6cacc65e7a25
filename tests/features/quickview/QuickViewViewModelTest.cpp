/*
 * Runs a fresh view model per test over the shared repository, the shared preferences and real
 * files in a temporary folder. A test pins files straight into the table, calls loadQuickFiles so
 * the view model learns of them, and waits with settled() before it looks at content, because
 * reads finish later than the call that starts them. Toasts are recorded in order and serve as the
 * evidence of what the user was told. The reveal tests and the last test go beyond the process, to
 * the desktop's opener and the sqlite3 command.
 */
#include "features/quickview/QuickViewViewModel.h"

#include "core/DatabaseManager.h"
#include "core/text/TextEncodingOption.h"
#include "features/quickview/QuickFileSourceRepository.h"
#include "platform/Preferences.h"
#include "support/FileManagerService.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

class QuickViewViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::allowWrites("quick_view_files");
        ASSERT_TRUE(repository.removeAll());
        // Both keys must be gone before the view model is made, since it takes its soft wrap state
        // from them on construction.
        Preferences::shared().remove(QuickViewViewModel::softWrapKey);
        Preferences::shared().remove(QuickViewViewModel::legacySoftWrapKey);
        viewModel = std::make_unique<QuickViewViewModel>();
        // Message and kind go into two parallel lists, so the same index, or last() on both,
        // describes one toast.
        viewModel->onShowToast = [this](const QString &message, ToastKind kind) {
            toasts << message;
            kinds << kind;
        };
    }
    void TearDown() override { TestSupport::allowWrites("quick_view_files"); }

    // A pinned file holding the bytes, at the given position.
    QuickFileSource pin(const QString &id, const QByteArray &bytes, qint64 order)
    {
        // The id becomes the file name as well as the row's key, so a test has to give each pinned
        // file its own.
        const QString path = folder.filePath(id + QStringLiteral(".log"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // The dates equal the position, so pinned files are decades older than anything a test
        // adds through the view model. That decides the order when two files share a position.
        const QuickFileSource file { id, QStringLiteral("文件 ") + id, path, QStringLiteral("日志"),
            QStringLiteral("ED6C02"), order, Date { double(order) }, Date { double(order) } };
        // Written past the view model, which lists the file only after the next loadQuickFiles.
        EXPECT_TRUE(repository.insert(file));
        return file;
    }

    // False if reads are still running when the wait gives up. Without this wait the content seen
    // may still be that of the previous selection.
    bool settled()
    {
        return TestSupport::waitFor([this] { return viewModel->readsInFlight() == 0; });
    }

    // Returns the ids, not the display names, in the order the view model lists them.
    QStringList names() const
    {
        QStringList result;
        for (const QuickFileSource &file : viewModel->quickFiles())
            result << file.id;
        return result;
    }

    QuickFileSourceRepository &repository = QuickFileSourceRepository::shared();
    // Declared before the view model, so the view model is destroyed first and the files outlive
    // it.
    QTemporaryDir folder;
    std::unique_ptr<QuickViewViewModel> viewModel;
    QStringList toasts;
    QList<ToastKind> kinds;
};

} // namespace

TEST_F(QuickViewViewModelTest, AnEmptyTableSelectsNothing)
{
    viewModel->loadQuickFiles();
    EXPECT_FALSE(viewModel->selectedQuickFileId());
    EXPECT_FALSE(viewModel->selectedQuickFile());
    EXPECT_EQ(viewModel->readsInFlight(), 0);
    EXPECT_TRUE(viewModel->selectedFileContent().isEmpty());
    EXPECT_EQ(viewModel->selectedFileLineCount(), 0);
    // With nothing selected there is nothing to read again, so neither call says anything or
    // starts a read.
    viewModel->changeEncoding(TextEncodingOption::big5().encoding);
    viewModel->refreshSelectedFile();
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(viewModel->isShowLineNumbers());
}

TEST_F(QuickViewViewModelTest, LoadsSelectsAndShowsOnlyTheLatestRead)
{
    pin(QStringLiteral("A"), "alpha\n", 1);
    pin(QStringLiteral("B"), "beta\nsecond\n", 2);
    // The value itself means nothing; a change of it is the signal, so the test compares for
    // difference.
    const QUuid top = viewModel->scrollToTopTrigger();
    viewModel->loadQuickFiles();
    EXPECT_EQ(viewModel->selectedQuickFileId(), QStringLiteral("A"));
    // The loading flag is already up when loadQuickFiles returns, before the result of the read
    // has been delivered.
    EXPECT_TRUE(viewModel->isQuickFileLoading());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(viewModel->isQuickFileLoading());
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("alpha\n"));
    EXPECT_NE(viewModel->scrollToTopTrigger(), top);

    // The second tab's read is superseded by going back before it came.
    viewModel->selectQuickFile(QStringLiteral("B"));
    viewModel->selectQuickFile(QStringLiteral("A"));
    ASSERT_TRUE(settled());
    // Were B's late result accepted, beta and second would stand under the selected tab A.
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("alpha\n"));

    viewModel->selectQuickFile(QStringLiteral("B"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("beta\nsecond\n"));
    // The final line break ends the second line and does not begin a third.
    EXPECT_EQ(viewModel->selectedFileLineCount(), 2);

    // A reload keeps a selection still listed and repairs one that is gone.
    viewModel->loadQuickFiles();
    EXPECT_EQ(viewModel->selectedQuickFileId(), QStringLiteral("B"));
    // Removed behind the view model's back, so the selection points at a missing row until the
    // reload falls back to the first file.
    ASSERT_TRUE(repository.remove(QStringLiteral("B")));
    viewModel->loadQuickFiles();
    EXPECT_EQ(viewModel->selectedQuickFileId(), QStringLiteral("A"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("alpha\n"));

    // An unknown id is selected but reads nothing; the text waits.
    viewModel->selectQuickFile(QStringLiteral("nobody"));
    // There is no list entry to take a path from, so no read starts, and the text and line count
    // of A remain.
    EXPECT_EQ(viewModel->readsInFlight(), 0);
    EXPECT_FALSE(viewModel->selectedQuickFile());

    // The viewer's count fills in only a missing count.
    viewModel->setSelectedFileLineCount(99);
    EXPECT_EQ(viewModel->selectedFileLineCount(), 1);
}

TEST_F(QuickViewViewModelTest, AMissingFileReadsAsEmptyWithItsError)
{
    QuickFileSource file = pin(QStringLiteral("A"), "x", 1);
    // The row stays in the table while its file is gone, so the tab is listed and selected and
    // only the read fails.
    QFile::remove(file.filePath);
    viewModel->loadQuickFiles();
    ASSERT_TRUE(settled());
    // The failure is kept as state beside the empty text and raises no toast; the encoding name
    // falls back to UTF-8.
    EXPECT_EQ(viewModel->selectedFileError(), QStringLiteral("指定文件不存在或路径无效"));
    EXPECT_TRUE(viewModel->selectedFileContent().isEmpty());
    EXPECT_EQ(viewModel->selectedFileEncodingName(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(QuickViewViewModelTest, AChosenEncodingGivesWayToARefresh)
{
    // The byte E9 followed by a space is not valid UTF-8, so detection has to settle on a
    // single-byte encoding. The hex escapes end where intended, because neither the space nor the
    // m is a hex digit.
    pin(QStringLiteral("A"), "caf\xE9 cr\xE8me\n", 1);
    viewModel->loadQuickFiles();
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileEncodingName(), QStringLiteral("Windows-1252"));

    // Both encodings turn these bytes into the same text, so the test tells them apart by name.
    viewModel->changeEncoding(TextEncodingOption::isoLatin1().encoding);
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileEncodingName(), QStringLiteral("西欧"));
    EXPECT_EQ(viewModel->selectedFileEncoding(), TextEncodingOption::isoLatin1().encoding);

    // No wait in between: the refresh overtakes the Korean read, drops the chosen encoding and
    // detects again. The toast for the choice still appears, although its read never shows.
    viewModel->changeEncoding(TextEncodingOption::eucKr().encoding);
    viewModel->refreshSelectedFile();
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileEncodingName(), QStringLiteral("Windows-1252"));
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("已切换编码为: 西欧"), QStringLiteral("已切换编码为: 韩文"),
            QStringLiteral("已刷新文件「文件 A」内容") }));
}

TEST_F(QuickViewViewModelTest, MovesAndDeletesReportTheirOutcome)
{
    pin(QStringLiteral("A"), "a", 1);
    pin(QStringLiteral("B"), "b", 2);
    pin(QStringLiteral("C"), "c", 3);
    viewModel->loadQuickFiles();
    ASSERT_TRUE(settled());

    // Up from the first place, down from the last, and indexes outside the list are ignored
    // without a toast.
    viewModel->moveQuickFileUp(0);
    viewModel->moveQuickFileDown(2);
    viewModel->moveQuickFileUp(7);
    viewModel->moveQuickFileDown(-1);
    EXPECT_TRUE(toasts.isEmpty());

    // A moves from 0 to 1, and the next call brings C from 2 to 1, giving B, C, A. The selection
    // is held by id, so it stays on A, now at index 2.
    viewModel->moveQuickFileDown(0);
    EXPECT_EQ(names(), (QStringList { "B", "A", "C" }));
    viewModel->moveQuickFileUp(2);
    EXPECT_EQ(names(), (QStringList { "B", "C", "A" }));
    EXPECT_EQ(viewModel->selectedQuickFileId(), QStringLiteral("A"));
    EXPECT_EQ(toasts, (QStringList { "已调整文件顺序", "已调整文件顺序" }));

    TestSupport::failWrites("quick_view_files", "update");
    // The shown list must match the table, so a move that could not be stored is not shown either.
    viewModel->moveQuickFileUp(1);
    EXPECT_EQ(names(), (QStringList { "B", "C", "A" }));
    EXPECT_EQ(toasts.last(), QStringLiteral("调整文件顺序失败"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);

    TestSupport::failWrites("quick_view_files", "delete");
    // A failed delete leaves all three files listed, and the user gets a warning in place of the
    // success toast.
    viewModel->deleteQuickFile(QStringLiteral("A"));
    EXPECT_EQ(names().size(), 3);
    EXPECT_EQ(toasts.last(), QStringLiteral("移除快捷文件失败"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    TestSupport::allowWrites("quick_view_files");
    ASSERT_TRUE(settled());

    // Deleting the selected file selects the first one left and reads it.
    viewModel->deleteQuickFile(QStringLiteral("A"));
    EXPECT_EQ(toasts.last(), QStringLiteral("快捷文件已从列表中移除"));
    EXPECT_EQ(kinds.last(), ToastKind::success);
    EXPECT_EQ(viewModel->selectedQuickFileId(), QStringLiteral("B"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("b"));

    // Deleting B hands the selection to C and starts its read, and then C goes as well. There is
    // no wait here on purpose of the check: the text must be empty at once, even with that read
    // possibly still running.
    viewModel->deleteQuickFile(QStringLiteral("B"));
    viewModel->deleteQuickFile(QStringLiteral("C"));
    EXPECT_FALSE(viewModel->selectedQuickFileId());
    EXPECT_TRUE(viewModel->selectedFileContent().isEmpty());
    EXPECT_EQ(viewModel->selectedFileLineCount(), 0);
}

TEST_F(QuickViewViewModelTest, SoftWrapIsStoredUnderItsKey)
{
    Preferences &preferences = Preferences::shared();
    EXPECT_FALSE(viewModel->isSoftWrap());
    // Starting without a stored value uses off and writes nothing.
    EXPECT_FALSE(preferences.contains(QuickViewViewModel::softWrapKey));

    // The old key counts while the new one is absent; reading it does not copy it over.
    preferences.set(QuickViewViewModel::legacySoftWrapKey, true);
    QuickViewViewModel legacy;
    EXPECT_TRUE(legacy.isSoftWrap());
    EXPECT_FALSE(preferences.contains(QuickViewViewModel::softWrapKey));

    // A stored false still beats the old key's true: what matters is that the new key exists, not
    // its value.
    preferences.set(QuickViewViewModel::softWrapKey, false);
    QuickViewViewModel current;
    EXPECT_FALSE(current.isSoftWrap());

    // This view model was made before either key was set, so it still holds off and its first
    // toggle stores true.
    viewModel->toggleSoftWrap();
    EXPECT_EQ(preferences.boolean(QuickViewViewModel::softWrapKey), true);
    viewModel->toggleSoftWrap();
    EXPECT_EQ(preferences.boolean(QuickViewViewModel::softWrapKey), false);
    viewModel->toggleLineNumbers();
    viewModel->toggleLineNumbers();
    EXPECT_EQ(toasts,
        (QStringList { "已开启强制换行 (自动折行)", "已恢复默认不换行 (横向延展)", "已开启行号显示",
            "已隐藏行号显示" }));
}

TEST_F(QuickViewViewModelTest, AddingTrimsStoresAtCountPlusOneAndSelects)
{
    // Positions 3, 4 and 5 make count plus one collide: three files give 4, which B already holds.
    // The result is A, B, the new file, C, with the new one at index 2.
    pin(QStringLiteral("A"), "a", 3);
    pin(QStringLiteral("B"), "b", 4);
    pin(QStringLiteral("C"), "c", 5);
    viewModel->loadQuickFiles();
    ASSERT_TRUE(settled());
    const QString path = folder.filePath(QStringLiteral("new.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new\n");
    file.close();

    // The name is blank once trimmed, so nothing is stored, although the path is good.
    EXPECT_EQ(viewModel->addQuickFile({ QStringLiteral(" \t"), path, "日志", "D97B29" }),
        QuickFileWriteResult::blank);
    // Both name and path are padded here, and the stored row must hold the trimmed forms.
    EXPECT_EQ(viewModel->addQuickFile({ QStringLiteral(" app log\u3000"),
                  QStringLiteral("\t") + path + QStringLiteral(" "), "配置", "1976D2" }),
        QuickFileWriteResult::saved);
    EXPECT_EQ(toasts.last(), QStringLiteral("已添加快捷文件: app log"));
    // Three files listed: the new one takes position 4, after the old 4 (it is younger).
    ASSERT_EQ(names().size(), 4);
    const QuickFileSource added = viewModel->quickFiles()[2];
    EXPECT_EQ(added.name, QStringLiteral("app log"));
    EXPECT_EQ(added.filePath, path);
    EXPECT_EQ(added.sortOrder, 4);
    EXPECT_EQ(added.category, QStringLiteral("配置"));
    EXPECT_EQ(viewModel->selectedQuickFileId(), added.id);
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("new\n"));

    // The same path and name again make another entry.
    EXPECT_EQ(viewModel->addQuickFile({ "app log", path, "日志", "D97B29" }),
        QuickFileWriteResult::saved);
    EXPECT_EQ(names().size(), 5);

    TestSupport::failWrites("quick_view_files", "insert");
    // Taken before the failing call, which may neither lengthen the list nor move the selection.
    const QString selected = *viewModel->selectedQuickFileId();
    EXPECT_EQ(
        viewModel->addQuickFile({ "x", "/x", "日志", "D97B29" }), QuickFileWriteResult::failed);
    EXPECT_EQ(toasts.last(), QStringLiteral("添加快捷文件失败"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_EQ(names().size(), 5);
    EXPECT_EQ(viewModel->selectedQuickFileId(), selected);
}

TEST_F(QuickViewViewModelTest, EditingReadsAgainOnlyWhenTheSelectedPathChanged)
{
    const QuickFileSource a = pin(QStringLiteral("A"), "first\n", 1);
    const QuickFileSource b = pin(QStringLiteral("B"), "second\n", 2);
    viewModel->loadQuickFiles();
    ASSERT_TRUE(settled());
    // The chosen encoding serves as a marker: a read with detection would turn the name back to
    // UTF-8, so a name still at 西欧 shows that no such read took place.
    viewModel->changeEncoding(TextEncodingOption::isoLatin1().encoding);
    ASSERT_TRUE(settled());

    // Begins as true, so the first check passes only if the call really writes false.
    bool reread = true;
    // Renamed, the path only padded: nothing is read again, the chosen encoding stays.
    EXPECT_EQ(viewModel->saveQuickFileEdit(
                  a.id, { "新名字", a.filePath + QStringLiteral("  "), "配置", "8E24AA" }, &reread),
        QuickFileWriteResult::saved);
    EXPECT_FALSE(reread);
    // The path is trimmed before it is compared with the old one, so two trailing spaces are no
    // change.
    EXPECT_EQ(viewModel->readsInFlight(), 0);
    EXPECT_EQ(viewModel->quickFiles()[0].name, QStringLiteral("新名字"));
    EXPECT_EQ(viewModel->quickFiles()[0].filePath, a.filePath);
    EXPECT_EQ(viewModel->quickFiles()[0].colorHex, QStringLiteral("8E24AA"));
    EXPECT_EQ(viewModel->selectedFileEncodingName(), QStringLiteral("西欧"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已更新快捷文件: 新名字"));

    // Another file's path: the list changes, nothing is read.
    EXPECT_EQ(
        viewModel->saveQuickFileEdit(b.id, { b.name, a.filePath, b.category, b.colorHex }, &reread),
        QuickFileWriteResult::saved);
    // B now points at A's file, but B isn't selected, so what is on screen stays valid.
    EXPECT_FALSE(reread);
    EXPECT_EQ(viewModel->selectedQuickFileId(), a.id);

    // The selected file's path: read again with detection.
    EXPECT_EQ(
        viewModel->saveQuickFileEdit(a.id, { "新名字", b.filePath, "配置", "8E24AA" }, &reread),
        QuickFileWriteResult::saved);
    // The new path brings other bytes, so the encoding chosen for the old file is dropped. Plain
    // ASCII is reported as UTF-8.
    EXPECT_TRUE(reread);
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewModel->selectedFileContent(), QStringLiteral("second\n"));
    EXPECT_EQ(viewModel->selectedFileEncodingName(), QStringLiteral("UTF-8"));

    // Name and path are filled in, so the answer can only come from the unknown id. The last
    // argument may be left out when the caller doesn't care about a new read.
    EXPECT_EQ(viewModel->saveQuickFileEdit(QStringLiteral("gone"), { "x", "/x", "", "" }),
        QuickFileWriteResult::missing);
    EXPECT_EQ(
        viewModel->saveQuickFileEdit(a.id, { "x", " ", "", "" }), QuickFileWriteResult::blank);
    TestSupport::failWrites("quick_view_files", "update");
    EXPECT_EQ(
        viewModel->saveQuickFileEdit(a.id, { "失败", "/x", "", "" }), QuickFileWriteResult::failed);
    EXPECT_EQ(toasts.last(), QStringLiteral("保存快捷文件失败"));
    // After a failed save the list keeps the name last stored, not the one that was typed.
    EXPECT_EQ(viewModel->quickFiles()[0].name, QStringLiteral("新名字"));
}

TEST_F(QuickViewViewModelTest, ARevealIsSaidOnlyOnceTheFolderOpened)
{
    // No file manager on the bus: the desktop's opener (a stand-in that opens nothing but says it
    // did) takes the file's folder, and only its answer brings the toast.
    QTemporaryDir bin;
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    // Has to be closed before it is run: Linux refuses to execute a file that is still open for
    // writing.
    script.close();
    // Without the execute bit the search through PATH would pass over the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    viewModel->revealInFileManager(pin(QStringLiteral("A"), "a", 1).filePath);
    EXPECT_TRUE(toasts.isEmpty()) << "nothing is said before the opener answered";
    const bool answered = TestSupport::waitFor([this] { return !toasts.isEmpty(); });
    // Restored before the ASSERT, which returns from the test when it fails and would leave the
    // changed PATH to the tests after it.
    qputenv("PATH", path);
    ASSERT_TRUE(answered);
    EXPECT_EQ(toasts, QStringList { "已在文件管理器中定位该文件" });
    EXPECT_EQ(kinds, QList<ToastKind> { ToastKind::success });
}

TEST_F(QuickViewViewModelTest, ARevealNothingCouldShowEndsInAWarning)
{
    // With a file manager answering, the reveal could succeed and the expected warning would not
    // come.
    if (TestSupport::fileManagerAnswers())
        GTEST_SKIP() << "a file manager answers on this desktop";
    // Offscreen, no file manager shows the file and the desktop opens no folder.
    const QString path = pin(QStringLiteral("A"), "a", 1).filePath;
    viewModel->revealInFileManager(path);
    ASSERT_TRUE(TestSupport::waitFor([this] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList { "在文件管理器中定位失败" });
    EXPECT_EQ(kinds, QList<ToastKind> { ToastKind::warning });
}

// The seeded tabs read the program's own database file and its write-ahead log: reading them
// leaves the program's connection its locks, so another program writing once and exiting does
// not delete the log under it, and what the program saves next is in the file everyone reads.
TEST_F(QuickViewViewModelTest, TheDatabaseTabsLeaveTheProgramsConnectionItsLocks)
{
    DatabaseManager &database = DatabaseManager::shared();
    // The table is made over the program's own connection, the one whose locks are at stake.
    ASSERT_TRUE(database.withDatabase([&](sqlite3 *) {
        return database.execute(
            QStringLiteral("CREATE TABLE IF NOT EXISTS reader_locks (text TEXT);"));
    }));
    const QString file = database.databaseURL();
    // Has to be another process: POSIX file locks belong to a process, so a second connection in
    // this one would not test them against each other. The output is trimmed because the command
    // ends its result with a line break.
    const auto otherProgram = [&](const QString &sql) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), file, sql });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    };

    ASSERT_TRUE(repository.seedDefaultFiles());
    viewModel->loadQuickFiles();
    ASSERT_TRUE(settled());
    int shown = 0;
    for (const QuickFileSource &tab : viewModel->quickFiles()) {
        // The prefix matches the database file and also its write-ahead log, whose name only adds
        // a suffix; hence the two tabs expected below.
        if (!tab.filePath.startsWith(QStringLiteral("~/Kelo/kelo.sqlite")))
            continue;
        viewModel->selectQuickFile(tab.id);
        // Each file must be read to the end before the next is chosen. Closing any descriptor of a
        // file drops the POSIX locks the process holds on it, and that is the effect this test
        // looks for.
        ASSERT_TRUE(settled());
        shown += viewModel->selectedFileContent().isEmpty() ? 0 : 1;
    }
    // Guards against a test that passes because nothing was read.
    EXPECT_EQ(shown, 2);

    // On exit a connection that believes it is the last one folds the log into the database and
    // deletes it. It believes so if this process has lost its locks.
    otherProgram(QStringLiteral("INSERT INTO reader_locks VALUES ('other');"));
    // No file of the data folder was deleted under a descriptor (those the process was started
    // with, such as a test runner's log, are not the program's).
    const QString dataFolder = QFileInfo(file).canonicalPath() + u'/';
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir lists links with a missing target only when System is given, and a deleted file's
    // descriptor is just such a link.
    for (const QString &entry :
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Linux adds " (deleted)" to the target of a descriptor whose file has been unlinked.
        const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
        EXPECT_FALSE(target.startsWith(dataFolder) && target.endsWith(" (deleted)"))
            << target.toStdString();
    }
    ASSERT_TRUE(database.withDatabase([&](sqlite3 *) {
        return database.execute(QStringLiteral("INSERT INTO reader_locks VALUES ('saved');"));
    }));
    // Counted by the other process: had the log been deleted, the row would sit in an unlinked
    // file and the answer would be 0.
    EXPECT_EQ(
        otherProgram(QStringLiteral("SELECT count(*) FROM reader_locks WHERE text = 'saved';")),
        QStringLiteral("1"));
}
