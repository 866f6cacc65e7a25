// Typed preference values as they come back from the INI file on the next start, not only from
// the in-memory cache of the running program.
#include "platform/Preferences.h"

#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Reads the file as a new start of the program would: QSettings shares parsed files within a
// process, so the reader works on a byte-for-byte copy under another name.
class PreferencesFile : public ::testing::Test
{
protected:
    Preferences &writer() { return m_writer; }

    // Writes out what is pending, copies the file and opens the copy. The reference is valid until
    // the next call, which replaces the reader.
    Preferences &reread()
    {
        m_writer.sync();
        // The number rises with each call because QFile::copy() does not overwrite, and because a
        // name used before could be answered from what QSettings already holds for it.
        const QString copy = m_dir.filePath(QStringLiteral("copy-%1.ini").arg(++m_copies));
        // EXPECT and not ASSERT, since this function returns a value.
        EXPECT_TRUE(QFile::copy(m_writer.filePath(), copy));
        m_reader = std::make_unique<Preferences>(copy);
        return *m_reader;
    }

    // The order of these members matters: the folder is built first because the writer's path
    // comes from it, and it is destroyed last, so both stores are closed before their files are
    // removed.
    QTemporaryDir m_dir;
    Preferences m_writer { m_dir.filePath(QStringLiteral("preferences.ini")) };
    std::unique_ptr<Preferences> m_reader;
    int m_copies = 0;
};

} // namespace

TEST_F(PreferencesFile, AbsentKeysGiveNothing)
{
    // One unrelated key makes sure there is a file for reread() to copy.
    writer().set(QStringLiteral("kelo_other"), QStringLiteral("x"));
    // The same checks run on the writer, which may answer from memory, and on a reader that has
    // just the text of the file. The copy is made once, before the first round of the loop.
    for (Preferences *store : { &writer(), &reread() }) {
        const QString key = QStringLiteral("kelo_missing");
        EXPECT_FALSE(store->contains(key));
        EXPECT_FALSE(store->string(key));
        EXPECT_FALSE(store->stringList(key));
        EXPECT_FALSE(store->boolean(key));
        EXPECT_FALSE(store->integer(key));
        EXPECT_FALSE(store->real(key));
    }
}

TEST_F(PreferencesFile, StringsComeBackExactly)
{
    // Each value is one the INI format could spoil: a bare comma separates list items, a semicolon
    // begins a comment, a leading @ marks an encoded variant, outer spaces get trimmed, and line
    // breaks, quotes and backslashes need escapes.
    const QStringList values = { QStringLiteral("warmOrange"), QStringLiteral("你好，世界"),
        QStringLiteral("a, b; c=d"), QStringLiteral(""), QStringLiteral("@Invalid()"),
        QStringLiteral("  spaced  "), QStringLiteral("line\nbreak \"quoted\" \\ back") };
    for (int i = 0; i < values.size(); ++i)
        writer().set(QStringLiteral("kelo_s%1").arg(i), values.at(i));
    for (Preferences *store : { &writer(), &reread() }) {
        for (int i = 0; i < values.size(); ++i) {
            const auto value = store->string(QStringLiteral("kelo_s%1").arg(i));
            // A stored empty string must come back as a value that is empty, which is different
            // from an absent key.
            ASSERT_TRUE(value) << i;
            EXPECT_EQ(*value, values.at(i)) << i;
        }
    }
}

TEST_F(PreferencesFile, NumbersAndBooleansComeBackTyped)
{
    // Doubles of this size lie about 0.00000024 apart, so the literal is already rounded. The
    // comparison below is exact, so the file must hold enough digits to give back the very same
    // double.
    const double fraction = 1718000000.123456789;
    writer().set(QStringLiteral("kelo_true"), true);
    writer().set(QStringLiteral("kelo_false"), false);
    writer().set(QStringLiteral("kelo_int"), -42);
    // 2^53 does not fit in 32 bits, so a store that went through int would lose it.
    writer().set(QStringLiteral("kelo_big"), qint64(1) << 53);
    writer().set(QStringLiteral("kelo_real"), fraction);
    writer().set(QStringLiteral("kelo_tenth"), 0.1);
    writer().set(QStringLiteral("kelo_text"), QStringLiteral("hello"));
    // In memory the values still have their types, while the file has only text such as true or
    // -42. Both stores must give the same typed answers all the same.
    for (Preferences *store : { &writer(), &reread() }) {
        EXPECT_EQ(store->boolean(QStringLiteral("kelo_true")), true);
        EXPECT_EQ(store->boolean(QStringLiteral("kelo_false")), false);
        EXPECT_EQ(store->integer(QStringLiteral("kelo_int")), -42);
        EXPECT_EQ(store->integer(QStringLiteral("kelo_big")), qint64(1) << 53);
        EXPECT_EQ(store->real(QStringLiteral("kelo_real")), fraction);
        EXPECT_EQ(store->real(QStringLiteral("kelo_tenth")), 0.1);
        // A whole number may be read as a real; the other way round is refused below, so a
        // fraction is not cut silently.
        EXPECT_EQ(store->real(QStringLiteral("kelo_int")), -42.0);
        // Another kind of value gives nothing.
        EXPECT_FALSE(store->boolean(QStringLiteral("kelo_text")));
        EXPECT_FALSE(store->integer(QStringLiteral("kelo_text")));
        EXPECT_FALSE(store->integer(QStringLiteral("kelo_real")));
        // Qt would convert true to 1 if asked, so the store has to check the kind of value before
        // it converts.
        EXPECT_FALSE(store->real(QStringLiteral("kelo_true")));
        EXPECT_FALSE(store->integer(QStringLiteral("kelo_true")));
    }
}

TEST_F(PreferencesFile, StringListsOfEveryLengthComeBack)
{
    // QSettings does not keep these apart by itself: a list of one item comes back from an INI
    // file as a plain string, and an empty list must not be mixed up with a list of one empty
    // string or with an absent key.
    const std::vector<QStringList> lists = {
        {},
        { QStringLiteral("memos") },
        { QStringLiteral("") },
        { QStringLiteral("memos"), QStringLiteral("todos"), QStringLiteral("mindmap") },
        { QStringLiteral("a, b"), QStringLiteral("中文"), QStringLiteral("") },
    };
    for (size_t i = 0; i < lists.size(); ++i)
        writer().set(QStringLiteral("kelo_list%1").arg(i), lists[i]);
    for (Preferences *store : { &writer(), &reread() }) {
        for (size_t i = 0; i < lists.size(); ++i) {
            const QString key = QStringLiteral("kelo_list%1").arg(i);
            // An empty list is a stored choice, so its key must exist.
            EXPECT_TRUE(store->contains(key)) << i;
            const auto value = store->stringList(key);
            ASSERT_TRUE(value) << i;
            EXPECT_EQ(*value, lists[i]) << i;
        }
        // A list of several items is no string.
        EXPECT_FALSE(store->string(QStringLiteral("kelo_list3")));
    }
}

TEST_F(PreferencesFile, RemovedKeysAreGone)
{
    writer().set(QStringLiteral("kelo_gone"), QStringList { QStringLiteral("x") });
    writer().remove(QStringLiteral("kelo_gone"));
    // The removal has to reach the file too, or the key would return on the next start.
    for (Preferences *store : { &writer(), &reread() }) {
        EXPECT_FALSE(store->contains(QStringLiteral("kelo_gone")));
        EXPECT_FALSE(store->stringList(QStringLiteral("kelo_gone")));
    }
}

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(PreferencesFile, AFailedWriteKeepsTheFileAndSaysSo)
{
    writer().set(QStringLiteral("kelo_theme"), QStringLiteral("warmOrange"));
    writer().set(QStringLiteral("kelo_pinned"),
        QStringList { QStringLiteral("工作"), QStringLiteral("生活"), QStringLiteral("a, b") });
    writer().set(QStringLiteral("kelo_folder"), QStringLiteral("/home/someone/Downloads/kelo"));
    const QString path = writer().filePath();
    const QByteArray before = contentOf(path);
    // The first limit below is 100 bytes and is meant to be smaller than the file, so the test
    // makes sure that the file has grown past it.
    ASSERT_GT(before.size(), 100);
    // Below the file's size no copy of it can be made; a little above it, QSettings' own write of
    // the change is cut short without telling.
    for (const qint64 limit : { qint64(100), qint64(before.size() + 10) }) {
        testing::internal::CaptureStdout();
        WholeFile::Result result;
        {
            // The limit is in force in this block alone, so the checks that follow are not
            // affected by it.
            const TestSupport::FileSizeLimit small(limit);
            // The new value is 300 characters long, so the file would grow well past the 10 bytes
            // of room that the second limit leaves.
            result = writer().set(QStringLiteral("kelo_long"), QString(300, QLatin1Char('x')));
        }
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(result.ok()) << limit;
        EXPECT_FALSE(result.error.isEmpty()) << limit;
        EXPECT_NE(log.find("❌ [Preferences]"), std::string::npos) << limit << ": " << log;
        // The file must be the same byte for byte, not just hold the old keys.
        EXPECT_EQ(contentOf(path), before) << limit;
        EXPECT_FALSE(writer().contains(QStringLiteral("kelo_long"))) << "not saved, not held";
        EXPECT_EQ(writer().string(QStringLiteral("kelo_theme")), QStringLiteral("warmOrange"));
        // The folder may hold nothing but the preferences file, so reread(), which leaves copies
        // there, cannot be called before this loop is done.
        EXPECT_EQ(
            TestSupport::namesIn(m_dir.path()), (QStringList { QStringLiteral("preferences.ini") }))
            << "no temporary file is left";
    }
    // The same change goes through once the limit is gone: a failed write must not leave the store
    // stuck.
    EXPECT_TRUE(writer().set(QStringLiteral("kelo_long"), QString(300, QLatin1Char('x'))).ok());
    EXPECT_EQ(reread().string(QStringLiteral("kelo_long")), QString(300, QLatin1Char('x')));
}

TEST_F(PreferencesFile, FilesAreWrittenAsQSettingsWritesThem)
{
    // Sections and keys in an order of their own, lists, quoted and escaped texts, a variant.
    const QByteArray existing = "[General]\nzeta=1\nalpha=\"a, b\"\nlist=x, y\n"
                                "dim=@Size(3 4)\n\n[Window]\nwidth=800\n";
    const QString reference = m_dir.filePath(QStringLiteral("reference.ini"));
    // Both files start from the same bytes, so any difference at the end comes from how the
    // changes were written.
    for (const QString &path : { writer().filePath(), reference }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(existing);
    }
    // The file was written behind the store's back, and sync() makes the store take it in before
    // it changes anything.
    writer().sync();
    {
        // QSettings writes its changes at the latest when it is destroyed, so the block must end
        // before the reference is read.
        QSettings qt(reference, QSettings::IniFormat);
        qt.setValue(QStringLiteral("kelo_new"), QStringList { QStringLiteral("m") });
        qt.setValue(QStringLiteral("Window/height"), 600);
        qt.remove(QStringLiteral("zeta"));
    }
    // The same three changes in the same order as above, except that each is written on its own
    // and must report success.
    ASSERT_TRUE(writer().set(QStringLiteral("kelo_new"), QStringList { QStringLiteral("m") }).ok());
    ASSERT_TRUE(writer().set(QStringLiteral("Window/height"), 600).ok());
    ASSERT_TRUE(writer().remove(QStringLiteral("zeta")).ok());
    EXPECT_EQ(contentOf(writer().filePath()), contentOf(reference));
    // The size was not touched by the changes, and must still come back as a QSize and not as the
    // text @Size(3 4).
    EXPECT_EQ(writer().value(QStringLiteral("dim")), QVariant(QSize(3, 4)));
}

TEST_F(PreferencesFile, TwoStoresOnOneFileSeeEachOthersWrites)
{
    // As the window and kelo-probe do, here within one process.
    Preferences other(writer().filePath());
    // Writes follow each other quickly, so a store that misses changes made close together would
    // show an old digit in one of the rounds.
    for (int round = 0; round < 20; ++round) {
        // With one digit each time the file keeps its size after the first round, so a change
        // cannot be noticed by the size. The last round is 19, which leaves 9 for the checks at
        // the end.
        const QString mine = QString::number(round % 10); // same length every time
        ASSERT_TRUE(writer().set(QStringLiteral("kelo_mine"), mine).ok());
        // A store sees the other's write after its own sync(), which is why each read follows one.
        ASSERT_TRUE(other.sync().ok());
        EXPECT_EQ(other.string(QStringLiteral("kelo_mine")), mine) << round;
        // This write must keep kelo_mine, which the other store has just set; writing back an
        // older state of the file would undo it.
        ASSERT_TRUE(other.set(QStringLiteral("kelo_theirs"), mine).ok());
        writer().sync();
        EXPECT_EQ(writer().string(QStringLiteral("kelo_theirs")), mine) << round;
    }
    EXPECT_EQ(reread().string(QStringLiteral("kelo_mine")), QStringLiteral("9"));
    EXPECT_EQ(reread().string(QStringLiteral("kelo_theirs")), QStringLiteral("9"));
}

// A preferences file kept in a dotfiles folder behind a link stays linked, and is what is written.
TEST(Preferences, ALinkedFileStaysLinked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = folder.filePath(QStringLiteral("dotfiles.ini"));
    const QString link = folder.filePath(QStringLiteral("preferences.ini"));
    // The link is made before its target exists, so the first write has to create the file the
    // link points to.
    ASSERT_TRUE(QFile::link(kept, link));
    Preferences store(link);
    ASSERT_TRUE(store.set(QStringLiteral("kelo_theme"), QStringLiteral("warmOrange")).ok());
    // The second write meets an existing target, the case where replacing the file by a rename
    // could put a plain file in place of the link.
    ASSERT_TRUE(store.set(QStringLiteral("kelo_sidebar"), 220).ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(contentOf(kept).contains("kelo_theme=warmOrange")) << contentOf(kept).toStdString();
    EXPECT_TRUE(contentOf(kept).contains("kelo_sidebar=220"));
}

// A full disk is told as such, not as a file some other program holds.
TEST(Preferences, AFullDiskIsNamedAsTheCause)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TestSupport::SmallFileSystem disk(folder.path(), 64 * 1024);
    // Mounting usually needs rights that a test run may not have, so the test is skipped there and
    // does not fail.
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    Preferences store(folder.filePath(QStringLiteral("preferences.ini")));
    // The first key is saved while there is still room, so there is a value to lose.
    ASSERT_TRUE(store.set(QStringLiteral("kelo_theme"), QStringLiteral("warmOrange")).ok());
    {
        QFile filler(folder.filePath(QStringLiteral("filler")));
        // Unbuffered, so a write that does not fit is seen by the loop at once; a buffer would
        // accept the block and fail later.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // At most 16 blocks of 4096 bytes fit in 64 KiB, so the loop ends soon, with the first
        // write that is cut short or refused.
        while (filler.write(block) == block.size()) { }
    }
    // Captured to keep the expected error message out of the test output; the text itself is not
    // checked here.
    testing::internal::CaptureStdout();
    const WholeFile::Result result = store.set(QStringLiteral("kelo_more"), QString(300, u'x'));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, u"磁盘空间不足"_qs);
    // The earlier value must still be held after the failure.
    EXPECT_EQ(store.string(QStringLiteral("kelo_theme")), QStringLiteral("warmOrange"));
}

TEST(Preferences, SharedStoreLivesInTheUserConfigFolder)
{
    // Only the path is compared: the shared store belongs to the user's real configuration, so the
    // test sets nothing in it.
    EXPECT_EQ(Preferences::shared().filePath(),
        QDir::homePath() + QStringLiteral("/.config/Kelo/preferences.ini"));
}
