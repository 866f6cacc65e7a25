/*
 * Drives whole-file writing against real temporary folders and checks three things after a call:
 * the result it returned, the bytes now on disk, and the names left in the folder. The listing
 * matters as much as the content, because data first goes to a hidden temporary file beside the
 * target and a failure must leave neither that file nor a half-written target. Failures are
 * provoked with a file size limit, a tiny mounted disk, producers that refuse, and links that lead
 * nowhere. The sweep test plants files by hand with chosen names, ages and locks, since those
 * decide what may be removed.
 */
#include "platform/WholeFile.h"

#include "support/WriteFailures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An unopenable file yields a marker text instead of an empty array, so a missing file cannot pass
// for an empty one in a comparison.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The fatal assertions return from this helper only, so the calling test carries on after a
// failure here. The local QFile closes on return, which flushes the bytes before the caller looks
// at the path.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(WholeFile, ReplacesAFileKeepingItsPermissionsAndLeavesNothingElse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("project.json"));
    put(path, "old");
    // This is mode 0640. A replacement created with ordinary defaults, such as 0644 under umask
    // 022, would show up as a difference.
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    const WholeFile::Result result = WholeFile::replace(path, QByteArray("new content"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(contentOf(path), "new content");
    // Qt reports owner bits in 0x7000 and the current user's in 0x0700. The mask drops the owner
    // digit, so the value compared is 0x0640.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777,
        QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(TestSupport::namesIn(folder.path()), QStringList { u"project.json"_qs });
}

// Small files are where the flush at the end fails (below any buffer); large ones fail part way.
TEST(WholeFile, AWriteThatDoesNotFitLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("projects.json"));
    put(path, "{\"projects\":[]}");
    // Both sizes exceed the 100-byte limit set below: 200 bytes and 3 << 20 = 3145728 bytes. The
    // 15 bytes already in the file were written before any limit applied.
    for (const qsizetype size : { qsizetype(200), qsizetype(3 << 20) }) {
        WholeFile::Result result;
        {
            // The inner block confines the limit to the one call, so the checks and the test's own
            // output run outside it.
            const TestSupport::FileSizeLimit limit(100);
            result = WholeFile::replace(path, QByteArray(size, 'x'));
        }
        EXPECT_FALSE(result.ok()) << size;
        EXPECT_EQ(result.errorCode, EFBIG) << size;
        EXPECT_EQ(result.error, u"文件超出大小限制"_qs) << size;
        EXPECT_EQ(contentOf(path), "{\"projects\":[]}") << size;
        EXPECT_EQ(TestSupport::namesIn(folder.path()), QStringList { u"projects.json"_qs }) << size;
    }
}

TEST(WholeFile, AFullDiskIsNamedAsSuch)
{
    QTemporaryDir outer;
    ASSERT_TRUE(outer.isValid());
    const QString folder = outer.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Declared after the temporary folder, so it is destroyed first and the mount is gone before
    // the folder under it is deleted. It has 65536 bytes: enough for "kept", never for the 131072
    // written below.
    const TestSupport::SmallFileSystem disk(folder, 64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString path = folder + QStringLiteral("/project.json");
    put(path, "kept");
    const WholeFile::Result replaced = WholeFile::replace(path, QByteArray(128 * 1024, 'x'));
    EXPECT_EQ(replaced.errorCode, ENOSPC);
    EXPECT_EQ(replaced.error, u"磁盘空间不足"_qs);
    EXPECT_EQ(contentOf(path), "kept");

    // The producer is content as soon as some bytes are accepted, and a buffering device may
    // accept bytes the disk cannot hold. The full disk must be named whether it shows during the
    // producer's write or only at the flush.
    const WholeFile::Result created = WholeFile::create(
        folder, [] { return u"new.png"_qs; },
        [](QIODevice &device) { return device.write(QByteArray(128 * 1024, 'x')) > 0; });
    EXPECT_EQ(created.error, u"磁盘空间不足"_qs);
    EXPECT_EQ(TestSupport::namesIn(folder), QStringList { u"project.json"_qs });
}

TEST(WholeFile, ANewFileTakesOnlyAFreeNameAndOnlyOnceWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    put(folder.filePath(QStringLiteral("taken.png")), "someone else's");
    // The first name offered is taken (another writer got there first): the next one is used.
    QStringList offered { u"taken.png"_qs, u"free.png"_qs };
    QStringList seenWhileWriting;
    const WholeFile::Result result = WholeFile::create(
        folder.path(), [&] { return offered.takeFirst(); },
        [&](QIODevice &device) {
            device.write("header");
            // Listed from inside the producer, while the write is under way: only the temporary
            // file and the taken name may exist, and free.png must not yet.
            seenWhileWriting = TestSupport::namesIn(folder.path());
            // The shift binds tighter than the comparison, so this compares the count written with
            // 2097152.
            return device.write(QByteArray(2 << 20, 'p')) == 2 << 20;
        });
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, folder.filePath(QStringLiteral("free.png")));
    EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("taken.png"))), "someone else's");
    // The 6 bytes of "header" plus 2097152 make 2097158.
    EXPECT_EQ(QFileInfo(result.path).size(), 6 + (2 << 20));
    ASSERT_EQ(seenWhileWriting.size(), 2);
    EXPECT_TRUE(seenWhileWriting.first().startsWith(u".kelo-"_qs))
        << seenWhileWriting.first().toStdString();
    EXPECT_EQ(seenWhileWriting.last(), u"taken.png"_qs);
    // The parentheses round the list keep its commas from splitting the macro's arguments.
    EXPECT_EQ(
        TestSupport::namesIn(folder.path()), (QStringList { u"free.png"_qs, u"taken.png"_qs }));
}

// The files of a batch take no name until it finishes; then each takes a free one (never
// replacing a file), in the order added, while a failed one leaves nothing. A batch that goes
// unfinished leaves nothing either.
TEST(WholeFile, ABatchNamesItsFilesOnlyWhenItFinishes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    put(folder.filePath(QStringLiteral("p1.pdf")), "someone else's");
    // Builds a name source that looks at the folder when it is called, not when it is added. The
    // texts are copied because the returned lambda outlives this call's parameters. With p1.pdf
    // present the first source gives p1_1.pdf.
    const auto names = [&](const QString &first, const QString &second) {
        return [&folder, first, second] {
            return QFileInfo::exists(folder.filePath(first)) ? second : first;
        };
    };
    {
        WholeFile::Batch batch(folder.path());
        EXPECT_TRUE(batch
                        .add(names(u"p1.pdf"_qs, u"p1_1.pdf"_qs),
                            [](QIODevice &device) { return device.write("one") == 3; })
                        .ok());
        // One refused producer must not spoil the batch: the add after it still succeeds.
        EXPECT_FALSE(batch.add(names(u"p2.pdf"_qs, {}), [](QIODevice &) { return false; }).ok());
        EXPECT_TRUE(batch
                        .add(names(u"p3.pdf"_qs, {}),
                            [](QIODevice &device) { return device.write("three") == 5; })
                        .ok());
        // Three names: p1.pdf and the temporary files of the two good adds. The dot sorts first,
        // so those two lead the list.
        const QStringList waiting = TestSupport::namesIn(folder.path());
        ASSERT_EQ(waiting.size(), 3) << waiting.join(u' ').toStdString();
        EXPECT_TRUE(waiting[0].startsWith(u".kelo-"_qs) && waiting[1].startsWith(u".kelo-"_qs));
        // The refused add has no entry here, so p3.pdf, added third, is at index 1.
        const QList<WholeFile::Result> named = batch.finish();
        ASSERT_EQ(named.size(), 2);
        EXPECT_EQ(named[0].path, folder.filePath(u"p1_1.pdf"_qs));
        EXPECT_EQ(named[1].path, folder.filePath(u"p3.pdf"_qs));
        EXPECT_EQ(contentOf(named[1].path), "three");
        EXPECT_EQ(contentOf(folder.filePath(u"p1.pdf"_qs)), "someone else's");
    }
    {
        // Goes out of scope without finish(), so its destruction has to drop the waiting file.
        WholeFile::Batch unfinished(folder.path());
        EXPECT_TRUE(unfinished
                        .add(names(u"p4.pdf"_qs, {}),
                            [](QIODevice &device) { return device.write("four") == 4; })
                        .ok());
    }
    EXPECT_EQ(TestSupport::namesIn(folder.path()),
        (QStringList { u"p1.pdf"_qs, u"p1_1.pdf"_qs, u"p3.pdf"_qs }));
}

TEST(WholeFile, AProducerThatFailsOrSeeksBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("out.bin"));

    // The write returns 4, so the comparison is false and the producer reports failure although
    // bytes were already written. No target existed before, so the folder must end up empty.
    const WholeFile::Result refused
        = WholeFile::replace(path, [](QIODevice &device) { return device.write("half") < 0; });
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.produced);
    EXPECT_TRUE(TestSupport::namesIn(folder.path()).isEmpty());

    // An encoder that writes a placeholder and fills it in at the end.
    const WholeFile::Result patched = WholeFile::replace(path, [](QIODevice &device) {
        // Eight bytes go out, the first four are overwritten to give "HEADbody", and size() must
        // then say 8 for "!" to land at the end.
        device.write("????body");
        device.seek(0);
        device.write("HEAD");
        return device.seek(device.size()) && device.write("!") == 1;
    });
    ASSERT_TRUE(patched.ok()) << patched.error.toStdString();
    EXPECT_EQ(contentOf(path), "HEADbody!");
}

// A preferences file or a board kept elsewhere behind a link (a dotfiles folder, a synced folder)
// stays linked: the file the link leads to is written, beside itself.
TEST(WholeFile, ALinkToTheProgramsOwnFileStaysALink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("dotfiles/kelo")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("config")));
    const QString kept = folder.filePath(QStringLiteral("dotfiles/kelo/preferences.ini"));
    put(kept, "old");
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
    const QString absolute = folder.filePath(QStringLiteral("config/absolute.ini"));
    const QString relative = folder.filePath(QStringLiteral("config/relative.ini"));
    const QString chained = folder.filePath(QStringLiteral("config/chained.ini"));
    ASSERT_TRUE(QFile::link(kept, absolute));
    // symlink() stores the text as given, and a relative target is resolved from the link's own
    // folder, config, not from the working directory.
    ASSERT_EQ(::symlink("../dotfiles/kelo/preferences.ini", QFile::encodeName(relative)), 0);
    ASSERT_TRUE(QFile::link(relative, chained));

    for (const QString &link : { absolute, relative, chained }) {
        // Each round writes its link's own name, so content left by the round before cannot pass.
        const QByteArray content = QFileInfo(link).fileName().toUtf8();
        const WholeFile::Result result = WholeFile::replaceThroughLinks(link, content);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        // The caller gets back the path it asked for, not the target that was written.
        EXPECT_EQ(result.path, link);
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
        EXPECT_EQ(contentOf(kept), content);
        EXPECT_EQ(QFileInfo(kept).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    }
    EXPECT_EQ(TestSupport::namesIn(folder.filePath(QStringLiteral("dotfiles/kelo"))),
        QStringList { u"preferences.ini"_qs })
        << "no temporary file is left beside the target";

    // A link to a file not made yet makes it; one into a folder that is not there fails, said,
    // and stays the link it was.
    const QString fresh = folder.filePath(QStringLiteral("config/fresh.ini"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("dotfiles/new.ini")), fresh));
    ASSERT_TRUE(WholeFile::replaceThroughLinks(fresh, QByteArray("made")).ok());
    EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("dotfiles/new.ini"))), "made");
    const QString lost = folder.filePath(QStringLiteral("config/lost.ini"));
    // The folder "gone" is never made, so there is nowhere to put even the temporary file.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone/away.ini")), lost));
    const WholeFile::Result refused = WholeFile::replaceThroughLinks(lost, QByteArray("x"));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error, u"文件夹不存在"_qs);
    EXPECT_TRUE(QFileInfo(lost).isSymLink());

    // The plain replace, for files that are the program's alone, puts a file in the link's place.
    ASSERT_TRUE(WholeFile::replace(absolute, QByteArray("own")).ok());
    EXPECT_FALSE(QFileInfo(absolute).isSymLink());
    // Still the text of the loop's last round: "own" went to the link's former place and not
    // through it.
    EXPECT_EQ(contentOf(kept), "chained.ini");
}

// What a killed writer left is swept; what a running writer writes, however slowly, and every
// other file stay.
TEST(WholeFile, LeftoversOfKilledWritersAreSweptAndNothingElse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    // Sets the modification time ten minutes back. ReadWrite opens without truncating, and
    // setFileTime needs an open file.
    const auto age = [](const QString &file) {
        QFile opened(file);
        ASSERT_TRUE(opened.open(QIODevice::ReadWrite));
        ASSERT_TRUE(opened.setFileTime(
            QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    };
    const QStringList old = { path(".kelo-a1B2c3.part"), path(".kelo-zzzzzz.part") };
    // Near misses, as old as the real leftovers, so only the name can spare them: four characters
    // instead of six, text before the dot, text after .part, no prefix at all, and a hyphen among
    // the six.
    const QStringList others = { path(".kelo-a1B2.part"), path("x.kelo-a1B2c3.part"),
        path(".kelo-a1B2c3.part.jpg"), path("movie.part"), path(".kelo-a1-2c3.part") };
    for (const QString &file : old + others) {
        // Writing renews the modification time, so the ageing has to come second.
        put(file, "left");
        age(file);
    }
    const QString fresh = path(".kelo-d4E5f6.part");
    put(fresh, "being written");
    const QString linked = path(".kelo-l1n2k3.part");
    // Its name fits and its target is old. Once the target is swept the link dangles, and exists()
    // would then say false, which is why it is checked with isSymLink() below.
    ASSERT_TRUE(QFile::link(old.first(), linked));
    const QString held = path(".kelo-h0ld3r.part");
    put(held, "held");
    age(held);
    // An flock belongs to the open file description, so this descriptor conflicts with another
    // open of the same file even within one process. It stays open until the checks are done.
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    EXPECT_EQ(WholeFile::removeLeftovers(folder.path()), 2);
    for (const QString &file : old)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString &file : others + QStringList { fresh, held })
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo(linked).isSymLink()) << "a link is no leftover of ours";
    ::close(holder);

    // A writer of ours holds its temporary file: a sweep in the middle of its write, when the
    // file has not been touched for long, leaves it.
    const WholeFile::Result written = WholeFile::replace(path("slow.bin"), [&](QIODevice &device) {
        if (device.write("first half") != 10)
            return false;
        // Dot files are listed only with QDir::Hidden. The writer's own temporary file is among
        // the matches and gets aged with them; the held one already has its old time.
        const QStringList partial
            = QDir(folder.path())
                  .entryList({ u".kelo-*.part"_qs }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString &name : partial)
            if (name != QFileInfo(held).fileName())
                age(folder.filePath(name));
        // By name and age the file being written now looks abandoned, and only the writer's hold
        // on it can keep it. Were it removed, the replacement could not complete with both halves.
        WholeFile::removeLeftovers(folder.path());
        return device.write(" second half") == 12;
    });
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    EXPECT_EQ(contentOf(path("slow.bin")), "first half second half");
}

TEST(WholeFile, WhyAFolderCannotBeWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The answer is an errno value, with 0 for a folder that can be written.
    EXPECT_EQ(WholeFile::whyNotWritable(folder.path()), 0);
    EXPECT_TRUE(TestSupport::namesIn(folder.path()).isEmpty()) << "the probe is removed";
    EXPECT_EQ(WholeFile::whyNotWritable(folder.filePath(QStringLiteral("missing"))), ENOENT);
    {
        // An empty file could still be made under this limit, so the probe has to write more than
        // 100 bytes to notice it.
        const TestSupport::FileSizeLimit small(100);
        EXPECT_EQ(WholeFile::whyNotWritable(folder.path()), EFBIG);
    }
    // A probe that failed has to clean up after itself too.
    EXPECT_TRUE(TestSupport::namesIn(folder.path()).isEmpty());
}

} // namespace
