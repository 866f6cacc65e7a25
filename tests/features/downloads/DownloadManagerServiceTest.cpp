/*
 * Turns real files, links and a named pipe into expected results for three things: the entry list
 * of a folder, the choice of the downloads root, and the size-limited reading of text. GoogleTest
 * builds a new fixture for each test, so each one starts with an empty temporary folder, fills it,
 * calls the functions under test and compares. Names that are not valid UTF-8 are created and
 * unlinked with POSIX calls, because a QString path cannot carry their bytes to the disk. The root
 * test keeps its settings in a file of its own, while the system folder test may create the real
 * download folder of the account it runs under.
 */
#include "features/downloads/DownloadManagerService.h"

#include "core/text/TextPreview.h"
#include "platform/Preferences.h"
#include "support/Waiting.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

class DownloadManagerServiceTest : public ::testing::Test
{
protected:
    // Parent folders are made first, so a name may contain a subfolder. Without a valid date the
    // file keeps the time of writing, which is enough for tests that don't depend on order.
    QString write(
        const QString &name, const QByteArray &content, const QDateTime &modified = QDateTime())
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The buffer must reach the disk before the time is set: a write that happened later, at
        // close, would replace the chosen modification time with the current one.
        file.flush();
        if (modified.isValid())
            file.setFileTime(modified, QFileDevice::FileModificationTime);
        return path;
    }
    QStringList names(const QList<DownloadItem> &items)
    {
        QStringList out;
        for (const DownloadItem &item : items)
            out.append(item.name);
        return out;
    }

    QTemporaryDir folder;
};

// Whole seconds and a fixed day let a test compare the date read back from disk exactly.
const QDateTime kBase(QDate(2025, 6, 1), QTime(10, 0));

} // namespace

TEST_F(DownloadManagerServiceTest, ListingSkipsHiddenNamesAndKeepsLinksAsTheFileManagerShowsThem)
{
    write(QStringLiteral(".dotfile"), "x", kBase);
    write(QStringLiteral("secret.txt"), "x", kBase);
    // The .hidden file is itself a list of names to hide. Its first entry ends in a carriage
    // return and line feed and still has to match secret.txt; its second names nothing in the
    // folder and must do no harm.
    write(QStringLiteral(".hidden"), "secret.txt\r\nnothing-here\n", kBase);
    write(QStringLiteral("a.txt"), "hello", kBase.addSecs(10));
    // A directory whose name looks like an application bundle must still be listed as an ordinary
    // folder.
    QDir(folder.path()).mkdir(QStringLiteral("Tools.app"));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    QFile::link(folder.filePath(QStringLiteral("sub")), folder.filePath(QStringLiteral("to-sub")));
    QFile::link(
        folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("dangling.png")));

    // The folders made above carry the current time as their date, so a listing time of one day
    // ahead puts the entry without a date clearly before them. With the present moment the order
    // could be a tie.
    const QDateTime listedAt = QDateTime::currentDateTime().addDays(1);
    const QList<DownloadItem> items = DownloadManagerService::listFolder(folder.path(), listedAt);
    QStringList got = names(items);
    got.sort();
    // The names are sorted because the listing itself is ordered by date. QStringList sorts by
    // code unit, so the capital T of Tools.app comes before the lower-case names.
    EXPECT_EQ(got, (QStringList { "Tools.app", "a.txt", "dangling.png", "sub", "to-sub" }));
    for (const DownloadItem &item : items) {
        EXPECT_EQ(item.id, QDir::cleanPath(folder.path() + "/" + item.name));
        EXPECT_EQ(item.url, QUrl::fromLocalFile(item.id));
        // A link to a folder counts as a folder, just like the real directory, and neither reports
        // a size.
        if (item.name == QLatin1String("Tools.app") || item.name == QLatin1String("to-sub")) {
            EXPECT_TRUE(item.isDirectory) << item.name.toStdString();
            EXPECT_EQ(item.category, DownloadCategory::folders);
            EXPECT_EQ(item.fileSize, 0);
        }
        if (item.name == QLatin1String("dangling.png")) {
            EXPECT_FALSE(item.isDirectory);
            EXPECT_EQ(item.fileSize, 0);
            // With no target to look at, the .png in the link's own name is what can make it an
            // image.
            EXPECT_EQ(item.category, DownloadCategory::images);
        }
        if (item.name == QLatin1String("a.txt")) {
            EXPECT_EQ(item.fileSize, 5);
            EXPECT_EQ(item.modificationDate, kBase.addSecs(10));
        }
    }
    // Newest first: the dangling link has no date and counts as listed now (the future here).
    EXPECT_EQ(items.first().name, QStringLiteral("dangling.png"));
}

TEST_F(DownloadManagerServiceTest, EqualDatesKeepTheDirectoryOrderAndAMissingFolderListsNothing)
{
    // All four files get the same date, so comparing dates decides nothing and a sort that isn't
    // stable could shuffle them.
    for (const char *name : { "p.txt", "q.txt", "r.txt", "s.txt" })
        write(QString::fromLatin1(name), "x", kBase);
    QStringList order;
    // The expected order is read from the disk because a directory has no fixed order: it depends
    // on the file system, and p, q, r, s may come back in any sequence.
    QDirIterator it(folder.path(), QDir::Files);
    while (it.hasNext())
        order.append(it.nextFileInfo().fileName());
    EXPECT_EQ(names(DownloadManagerService::listFolder(folder.path())), order);
    EXPECT_TRUE(
        DownloadManagerService::listFolder(folder.filePath(QStringLiteral("none"))).isEmpty());
    // A path that exists but is a plain file gives an empty list as well, not an entry for itself.
    EXPECT_TRUE(
        DownloadManagerService::listFolder(folder.filePath(QStringLiteral("p.txt"))).isEmpty());
}

TEST_F(DownloadManagerServiceTest, ANameOutsideUtf8IsListedWithItsBytesKept)
{
    // The byte e9 is é in Latin-1, but here it is followed by a plain letter or a dot, which makes
    // it invalid in UTF-8. The name is therefore built as bytes and created with creat().
    const QByteArray native = QFile::encodeName(folder.path()) + "/r\xe9sum\xe9.pdf";
    const int descriptor = ::creat(native.constData(), 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, "%PDF", 4), 4);
    ::close(descriptor);
    // The second file has the same name to a reader, properly encoded in UTF-8. The two must stay
    // separate entries, which the comparison of ids below checks.
    write(QStringLiteral("r\u00e9sum\u00e9.pdf"), "%PDF-1.4");

    const QList<DownloadItem> items = DownloadManagerService::listFolder(folder.path());
    ASSERT_EQ(items.size(), 2);
    const auto odd = std::find_if(items.begin(), items.end(),
        [](const DownloadItem &item) { return !item.hasDecodableName(); });
    ASSERT_NE(odd, items.end());
    // Each undecodable byte becomes one U+FFFD in the shown name, while nativePath() still gives
    // the original bytes needed to reach the file.
    EXPECT_EQ(odd->name, QStringLiteral("r\ufffdsum\ufffd.pdf"));
    EXPECT_EQ(odd->nativePath(), native);
    EXPECT_EQ(odd->fileSize, 4);
    EXPECT_EQ(odd->category, DownloadCategory::documents);
    EXPECT_EQ(odd->fileExtension, QStringLiteral("pdf"));
    // The list holds exactly two entries, so if the odd one is first the plain one is second, and
    // the other way round.
    const auto plain = odd == items.begin() ? items.begin() + 1 : items.begin();
    EXPECT_TRUE(plain->hasDecodableName());
    EXPECT_NE(plain->id, odd->id);
    EXPECT_EQ(plain->nativePath(), QFile::encodeName(plain->path()));
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

// Pictures named in Latin-1 bytes or with a line break get their thumbnails (the gallery's and the
// drawer's), read through the path that keeps the bytes.
TEST_F(DownloadManagerServiceTest, ThumbnailsOfNamesOutsideUtf8OrWithALineBreakArrive)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // The first name fails to decode as UTF-8; the second decodes well but has a line feed in it,
    // which would break a path passed on as a line of text.
    const QList<QByteArray> names { QByteArray("caf\xe9.png"), QByteArray("two\nlines.png") };
    for (const QByteArray &name : names) {
        const QByteArray native = QFile::encodeName(folder.path()) + '/' + name;
        const int descriptor = ::creat(native.constData(), 0600);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::write(descriptor, png.constData(), size_t(png.size())), png.size());
        ::close(descriptor);
    }
    const QList<DownloadItem> items = DownloadManagerService::listFolder(folder.path());
    ASSERT_EQ(items.size(), 2);
    // The callbacks count into a local variable by reference, so the test waits for both of them
    // before it goes on to remove the files.
    QObject context;
    int arrived = 0;
    for (const DownloadItem &item : items) {
        DownloadManagerService::loadThumbnail(
            item.localPath(), 720, &context, [&arrived, item](const QImage &image) {
                // The expected logical size is 32 by 16, half of the picture's 64 by 32 pixels, as
                // for a display scale of 2. The requested 720 does not enlarge a picture that is
                // smaller.
                EXPECT_EQ(image.deviceIndependentSize().toSize() * 2, QSize(64, 32))
                    << item.name.toStdString();
                ++arrived;
            });
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return arrived == 2; }));
    for (const QByteArray &name : names)
        ::unlink((QFile::encodeName(folder.path()) + '/' + name).constData());
}

TEST_F(DownloadManagerServiceTest, RootFallsBackToTheSystemFolderForStaleEmptyAndFileEntries)
{
    // A preferences file inside the temporary folder keeps the stored settings of the process out
    // of this test.
    Preferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
    const QString system = DownloadManagerService::systemDownloadsFolder();
    EXPECT_TRUE(QFileInfo(system).isDir());
    const QString chosen = QDir::cleanPath(folder.filePath(QStringLiteral("chosen")));
    QDir().mkpath(chosen);
    const QString file = write(QStringLiteral("plain.txt"), "x");
    const QString key = QLatin1String(DownloadManagerService::userDefaultsKey);
    const QString legacy = QLatin1String(DownloadManagerService::legacyUserDefaultsKey);

    EXPECT_EQ(DownloadManagerService::currentDownloadsFolder(preferences), system);
    // The legacy key counts as long as the current key is absent. Once the current key exists,
    // even with an unusable value, the steps below expect the system folder and not the legacy
    // one.
    preferences.set(legacy, chosen);
    EXPECT_EQ(DownloadManagerService::currentDownloadsFolder(preferences), chosen);
    preferences.set(key, QString());
    EXPECT_EQ(DownloadManagerService::currentDownloadsFolder(preferences), system)
        << "an empty current entry wins over the legacy one";
    // This path exists but is a file, so existence alone is not enough for a root.
    preferences.set(key, file);
    EXPECT_EQ(DownloadManagerService::currentDownloadsFolder(preferences), system);
    preferences.set(key, folder.filePath(QStringLiteral("deleted")));
    EXPECT_EQ(DownloadManagerService::currentDownloadsFolder(preferences), system);
    EXPECT_EQ(preferences.string(key), folder.filePath(QStringLiteral("deleted")))
        << "nothing is written back";
    // A stored path with a detour and a closing slash comes back cleaned, so it can be compared
    // with other folder paths as a plain string.
    preferences.set(key, chosen + QStringLiteral("/../chosen/"));
    EXPECT_EQ(DownloadManagerService::currentDownloadsFolder(preferences), chosen);
}

TEST_F(DownloadManagerServiceTest, SystemFolderIsTheDesktopsDownloadFolderElseHome)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    // value(0) gives an empty string if the platform reports no location, and an empty path is not
    // a directory.
    const QString xdgDownloads
        = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation).value(0);
    // The fallback to the home folder can be seen only while the download folder doesn't exist. It
    // has to be checked before mkpath() below creates that folder for the second half.
    if (!QFileInfo(xdgDownloads).isDir()) {
        EXPECT_EQ(DownloadManagerService::systemDownloadsFolder(), home);
    }
    QDir().mkpath(xdgDownloads);
    EXPECT_EQ(DownloadManagerService::systemDownloadsFolder(), QDir::cleanPath(xdgDownloads));
}

TEST_F(DownloadManagerServiceTest, TextReadsAtTheLimitAndOneByteMore)
{
    const QByteArray line = QByteArray(99, 'a') + '\n'; // 100 bytes
    // Ten lines of 100 bytes make 1000, exactly the limit used below, and the limit itself must
    // not count as truncation. The other file has 1001 bytes.
    const QString exact = write(QStringLiteral("exact.txt"), line.repeated(10));
    const QString more = write(QStringLiteral("more.txt"), line.repeated(10) + "b");

    const TextPreviewResult whole = loadTextPreview(exact, 1000);
    EXPECT_FALSE(whole.isTruncated);
    EXPECT_EQ(whole.content.size(), 1000);
    EXPECT_EQ(whole.lineCount, 11); // a last, empty line after the final line feed

    const TextPreviewResult cut = loadTextPreview(more, 1000);
    EXPECT_TRUE(cut.isTruncated);
    // The tenth line feed is at index 999. Cutting there drops it along with anything after it and
    // leaves 999 characters.
    EXPECT_EQ(cut.content.size(), 999) << "detection drops the partly read last line";

    // A chosen encoding cuts a truncated read back to its last line feed first.
    const TextPreviewResult chosen = loadTextPreview(more, 1000, TextEncoding::utf8());
    EXPECT_TRUE(chosen.isTruncated);
    EXPECT_EQ(chosen.content.size(), 999); // the bytes before the last line feed
    EXPECT_FALSE(chosen.content.endsWith(QLatin1Char('\n')));
}

TEST_F(DownloadManagerServiceTest, TextReadsEncodingsLineEndsEmptyFilesAndNonFiles)
{
    // Eight bytes make four characters of two bytes each, so charCount is 4: it counts characters,
    // not bytes.
    const QByteArray chinese = QByteArray::fromHex("c4e3bac3cac0bde7"); // 你好世界 in GB18030
    const QString gbk = write(QStringLiteral("gbk.txt"), chinese);
    const TextPreviewResult forced = loadTextPreview(gbk, 1000, TextEncoding::fromName("GB18030"));
    EXPECT_EQ(forced.content, QStringLiteral("你好世界"));
    EXPECT_EQ(forced.charCount, 4);
    EXPECT_EQ(forced.encoding, TextEncoding::fromName("GB18030"));
    // UTF-8 cannot read these bytes: the read falls back to detection.
    const TextPreviewResult fallback = loadTextPreview(gbk, 1000, TextEncoding::utf8());
    EXPECT_EQ(fallback.content, QStringLiteral("你好世界"));
    EXPECT_NE(fallback.encoding, TextEncoding::utf8());

    const TextPreviewResult crlf
        = loadTextPreview(write(QStringLiteral("w.txt"), "a\r\nb\r\n"), 100);
    // Lines are split at the line feed alone, so the carriage return stays at the end of each one,
    // and the final line feed is followed by an empty third line.
    EXPECT_EQ(crlf.lines, (QStringList { "a\r", "b\r", "" }));
    EXPECT_EQ(crlf.lineCount, 3);

    const TextPreviewResult empty = loadTextPreview(write(QStringLiteral("e.txt"), ""), 100);
    EXPECT_EQ(empty.content, QString());
    // An empty file still has one line, an empty one, so lines and lineCount agree.
    EXPECT_EQ(empty.lines, QStringList { QString() });
    EXPECT_EQ(empty.lineCount, 1);
    EXPECT_EQ(empty.charCount, 0);
    EXPECT_FALSE(empty.isTruncated);

    const QString fifo = folder.filePath(QStringLiteral("pipe.txt"));
    // Opening a pipe that has no writer normally blocks, and /dev/zero never ends. A loader that
    // simply opened and read any path could hang here instead of returning.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TextPreviewResult unreadable = TextPreviewResult::unreadable();
    for (const QString &path : { fifo, folder.path(), folder.filePath(QStringLiteral("none.txt")),
             QStringLiteral("/dev/zero") }) {
        const TextPreviewResult result = loadTextPreview(path, 100);
        EXPECT_EQ(result.content, QStringLiteral("无法读取文件内容")) << path.toStdString();
        EXPECT_EQ(result.encodingName, QStringLiteral("未知"));
        EXPECT_EQ(result.lineCount, 1);
        // The message takes the place of the content, so the counts describe it: one line of eight
        // characters.
        EXPECT_EQ(result.charCount, 8);
    }
    EXPECT_EQ(unreadable.lines, QStringList { QStringLiteral("无法读取文件内容") });
}
