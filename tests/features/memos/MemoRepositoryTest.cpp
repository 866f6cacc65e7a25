/*
 * Runs the memo repository against a real database and attachments folder, both reset before each
 * test. Most tests store rows through the shared helpers, call one repository method, and then
 * look at what a fresh read returns or which files remain. Raw SQL stands in for other programs
 * where a row must hold something the repository itself would not write. Forced write failures are
 * set up only after the rows a test needs are stored, since they would refuse those as well. The
 * deletion tests tie the two sides together: rows name image files, and which files go depends on
 * the rows that are left.
 */
#include "features/memos/MemoRepository.h"

#include "features/memos/MemoTestHelpers.h"

#include "core/SqlStatement.h"

#include "support/WriteFailures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds a reference to the one shared repository, so a reset changes the data beneath it while the
// same object stays in use.
class MemoRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { MemoTest::reset(); }
    MemoRepository &repository = MemoRepository::shared();
};

QStringList memoRepositoryContents(const QList<KeloMemo> &memos)
{
    QStringList list;
    for (const KeloMemo &memo : memos)
        list << memo.content;
    return list;
}

} // namespace

TEST_F(MemoRepositoryTest, ListsPinnedFirstThenNewestAndIgnoresBlankFilters)
{
    MemoTest::stored(QStringLiteral("old"), {}, {}, false, 300);
    MemoTest::stored(QStringLiteral("new"), {}, {}, false, 10);
    MemoTest::stored(QStringLiteral("pinned old"), {}, {}, true, 900);

    // The pinned memo is the oldest of the three and still comes first. Age decides only among
    // memos with the same pin state.
    const QStringList expected { QStringLiteral("pinned old"), QStringLiteral("new"),
        QStringLiteral("old") };
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos()), expected);
    EXPECT_EQ(
        memoRepositoryContents(repository.fetchMemos(QStringLiteral(" \n "), QStringLiteral("\t"))),
        expected);
}

TEST_F(MemoRepositoryTest, SearchFindsTheContentAsTypedTakenLiterally)
{
    MemoTest::stored(QStringLiteral("Deep work 深度工作"));
    MemoTest::stored(QStringLiteral("homework"));
    MemoTest::stored(QStringLiteral("100% done"));
    MemoTest::stored(QStringLiteral("a_b"), { QStringLiteral("work") });
    MemoTest::stored(QStringLiteral("C:\\temp"));

    // Matches "Deep work" and "homework" regardless of case. The memo tagged "work" is not among
    // them, because a search looks at the content and not at the tags.
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(QStringLiteral("WORK"))).size(), 2);
    // Whitespace is dropped only when the search has nothing else. Trimming here would let
    // "homework" match as well.
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(QStringLiteral(" work"))),
        QStringList { QStringLiteral("Deep work 深度工作") })
        << "a leading space takes part in the match";
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(QStringLiteral("深度"))).size(), 1);
    // Percent signs, underscores and backslashes match only themselves.
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(QStringLiteral("%"))),
        QStringList { QStringLiteral("100% done") });
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(QStringLiteral("_"))),
        QStringList { QStringLiteral("a_b") });
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(QStringLiteral("\\"))),
        QStringList { QStringLiteral("C:\\temp") });
    // As a wildcard pattern this would match "100% done", and the next one "homework". Taken
    // literally, neither text occurs in a memo.
    EXPECT_TRUE(repository.fetchMemos(QStringLiteral("0%d")).isEmpty());
    EXPECT_TRUE(repository.fetchMemos(QStringLiteral("h_me")).isEmpty());
    EXPECT_TRUE(repository.fetchMemos(QStringLiteral("'; DROP TABLE memos; --")).isEmpty());
    // All five rows are still there, so the quote and the statement in the last search were
    // treated as plain text.
    EXPECT_EQ(repository.fetchMemos().size(), 5);
}

TEST_F(MemoRepositoryTest, TagFilterFindsWholeListElementsAndHashtags)
{
    MemoTest::stored(QStringLiteral("plain"), { QStringLiteral("Work") });
    MemoTest::stored(QStringLiteral("see #workshop notes"));
    MemoTest::stored(QStringLiteral("other"), { QStringLiteral("workshop") });
    MemoTest::stored(QStringLiteral("work without hash"));
    MemoTest::stored(QStringLiteral("中文 #读书 笔记"), { QStringLiteral("读书") });
    MemoTest::stored(QStringLiteral("quoted"), { QStringLiteral("say \"hi\"") });
    MemoTest::stored(QStringLiteral("percent #50%"));

    // A tag in the list must match as a whole, while a hashtag in the text need only begin with
    // the word. So "Work" matches whatever its case and "#workshop" matches, but the list tag
    // "workshop" and the word without a hash do not.
    QStringList found
        = memoRepositoryContents(repository.fetchMemos(std::nullopt, QStringLiteral("work")));
    // Sorted because this test is about which memos are found, not their order.
    found.sort();
    EXPECT_EQ(
        found, (QStringList { QStringLiteral("plain"), QStringLiteral("see #workshop notes") }));
    EXPECT_EQ(repository.fetchMemos(std::nullopt, QStringLiteral("读书")).size(), 1);
    EXPECT_EQ(repository.fetchMemos(QStringLiteral("notes"), QStringLiteral("work")).size(), 1)
        << "search and tag combine";
    // Tags are taken literally too, also where the stored list escapes them.
    EXPECT_EQ(
        memoRepositoryContents(repository.fetchMemos(std::nullopt, QStringLiteral("say \"hi\""))),
        QStringList { QStringLiteral("quoted") });
    // The percent sign belongs to the tag. The two checks after it show that a lone percent sign
    // or an underscore does not act as a wildcard.
    EXPECT_EQ(memoRepositoryContents(repository.fetchMemos(std::nullopt, QStringLiteral("50%"))),
        QStringList { QStringLiteral("percent #50%") });
    EXPECT_TRUE(repository.fetchMemos(std::nullopt, QStringLiteral("%")).isEmpty());
    EXPECT_TRUE(repository.fetchMemos(std::nullopt, QStringLiteral("w_rk")).isEmpty());

    // The ids of the matching memos, without reading them, are those the filtered read gives.
    const struct
    {
        std::optional<QString> search;
        std::optional<QString> tag;
    } filters[] = { { std::nullopt, QStringLiteral("work") }, { QStringLiteral("o"), std::nullopt },
        { QStringLiteral("notes"), QStringLiteral("work") },
        { QStringLiteral(" "), QStringLiteral("读书") },
        { QStringLiteral("%"), QStringLiteral("_") } };
    // Compared as sets, since the ids come without an order. The blank search leaves only the tag
    // to filter by, and the last pair finds nothing because no memo has a tag or hashtag beginning
    // with an underscore.
    for (const auto &filter : filters) {
        QSet<QString> ids;
        for (const KeloMemo &memo : repository.fetchMemos(filter.search, filter.tag))
            ids.insert(memo.id);
        EXPECT_EQ(repository.fetchMatchingIds(filter.search, filter.tag), ids);
    }
}

TEST_F(MemoRepositoryTest, ReadsRowsWrittenByOtherProgramsDefensively)
{
    // Each row breaks a different expectation: escaped characters and an odd pin value in the
    // first, text that is not JSON and an object in place of a list in the second, lists with
    // numbers in the third, and no id in the last.
    MemoTest::sql(QStringLiteral("INSERT INTO memos (id, content, images_json, tags_json, "
                                 "is_pinned, source_url, created_at, updated_at) VALUES "
                                 "('a', 'escaped', '[\"a\\u4e2d.png\",\"x\\/y\"]', '[\"t\"]', 2, ' "
                                 " https://example.com  ', 3, 3),"
                                 "('b', 'broken json', 'not json', '{\"a\":1}', NULL, '   ', 2, 2),"
                                 "('c', 'numbers', '[1,2]', '[\"ok\", 5]', 1, NULL, 1, 1),"
                                 "(NULL, 'no id', '[]', '[]', 0, NULL, 0, 0);"));
    const QList<KeloMemo> memos = repository.fetchMemos();
    ASSERT_EQ(memos.size(), 3) << "a row without id is left out";
    // Looks memos up by id so the checks do not depend on their order. The result is dereferenced
    // at once, so the id passed must be one of the three rows read.
    const auto byId = [&](const char *id) {
        return *std::find_if(memos.begin(), memos.end(),
            [&](const KeloMemo &m) { return m.id == QLatin1String(id); });
    };
    const KeloMemo escaped = byId("a");
    EXPECT_EQ(escaped.images, (QStringList { QStringLiteral("a中.png"), QStringLiteral("x/y") }));
    EXPECT_FALSE(escaped.isPinned) << "only 1 reads as pinned";
    // Spaces around the address are trimmed. In the second row nothing is left after trimming, and
    // that reads as no address at all.
    EXPECT_EQ(escaped.sourceUrl, QStringLiteral("https://example.com"));
    const KeloMemo broken = byId("b");
    EXPECT_TRUE(broken.images.isEmpty());
    EXPECT_TRUE(broken.tags.isEmpty());
    EXPECT_FALSE(broken.sourceUrl.has_value());
    const KeloMemo numbers = byId("c");
    EXPECT_TRUE(numbers.isPinned);
    EXPECT_TRUE(numbers.images.isEmpty());
    // One element that is not a string empties the whole list: "ok" is not kept on its own.
    EXPECT_TRUE(numbers.tags.isEmpty());
}

TEST_F(MemoRepositoryTest, StoresListsAsCompactJsonWithTextAsItIs)
{
    KeloMemo memo = MemoTest::memo(QStringLiteral(""),
        { QStringLiteral("标签"), QStringLiteral("a\"b") }, { QStringLiteral("memo_1.png") });
    memo.sourceUrl = QStringLiteral("");
    ASSERT_TRUE(repository.insertMemo(memo));
    // Reads the raw columns, because a read through the repository would hide how they are stored.
    // The statement uses the shared connection, so it runs on the database queue.
    const QString json = DatabaseManager::shared().dbQueue.sync([] {
        SqlStatement statement(DatabaseManager::shared().db(),
            "SELECT tags_json, images_json, source_url IS NULL FROM memos;");
        statement.step();
        return statement.text(0) + QLatin1Char('|') + statement.text(1) + QLatin1Char('|')
            + statement.text(2);
    });
    // The lists have no spaces, Chinese text is not turned into escapes, and only the quote gets a
    // backslash. The final 1 says that the empty address was stored as NULL.
    EXPECT_EQ(json, QStringLiteral("[\"标签\",\"a\\\"b\"]|[\"memo_1.png\"]|1"));
    // NULL reads back as no value, not as an empty string, so the expected memo has to be adjusted
    // before the comparison.
    memo.sourceUrl.reset();
    EXPECT_EQ(repository.fetchMemos().value(0), memo) << "empty content and lists round-trip";
}

TEST_F(MemoRepositoryTest, InsertRefusesAnExistingIdAndUpdateKeepsTheCreationTime)
{
    KeloMemo memo = MemoTest::stored(QStringLiteral("first"), {}, {}, false, 1000);
    // Same id, other content: the insert must fail and leave the stored row as it was, not replace
    // it.
    KeloMemo clash = memo;
    clash.content = QStringLiteral("clash");
    EXPECT_FALSE(repository.insertMemo(clash));
    EXPECT_EQ(repository.fetchMemos().value(0).content, QStringLiteral("first"));

    KeloMemo edited = memo;
    edited.content = QStringLiteral("edited");
    edited.isPinned = true;
    // Changed on purpose, to show that an update ignores the creation time it is handed.
    edited.createdAt = Date::now();
    // A value no update can report, so the check for 1 proves that the method filled it in.
    int changed = -1;
    ASSERT_TRUE(repository.updateMemo(edited, &changed));
    EXPECT_EQ(changed, 1);
    const KeloMemo read = repository.fetchMemos().value(0);
    EXPECT_EQ(read.content, QStringLiteral("edited"));
    EXPECT_TRUE(read.isPinned);
    EXPECT_EQ(read.createdAt, memo.createdAt);
    // The edited copy still carried the old time, so the newer one must have been set by the
    // update itself.
    EXPECT_GT(read.updatedAt, memo.updatedAt);

    KeloMemo ghost = MemoTest::memo(QStringLiteral("ghost"));
    // An unknown id is not an error: the call succeeds, reports 0 changed rows and adds none.
    // Callers who need to know that the memo existed must look at the count, not at the result.
    EXPECT_TRUE(repository.updateMemo(ghost, &changed));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(repository.fetchMemos().size(), 1);
}

TEST_F(MemoRepositoryTest, WritesReportFailure)
{
    KeloMemo memo = MemoTest::stored(QStringLiteral("kept"));
    // Set after the memo is stored, because this would refuse that insert too.
    TestSupport::failWrites("memos", "INSERT");
    TestSupport::failWrites("memos", "UPDATE");
    TestSupport::failWrites("memos", "DELETE");
    EXPECT_FALSE(repository.insertMemo(MemoTest::memo(QStringLiteral("new"))));
    EXPECT_FALSE(repository.updateMemo(memo));
    EXPECT_FALSE(repository.togglePinned(memo.id));
    EXPECT_FALSE(repository.deleteMemo(memo.id));
    memo.tags = { QStringLiteral("t") };
    // Starts over, since inserts are refused by now and the next memo has to be stored.
    MemoTest::reset();
    MemoTest::stored(QStringLiteral("tagged"), { QStringLiteral("t") });
    // Removing a tag rewrites the memos that carry it, so only updates need to fail here. The
    // stored memo must have the tag, or there would be nothing to rewrite.
    TestSupport::failWrites("memos", "UPDATE");
    EXPECT_FALSE(repository.removeTagFromAllMemos(QStringLiteral("t")));
}

TEST_F(MemoRepositoryTest, TagsAreListedTrimmedButRemovedOnlyByExactText)
{
    MemoTest::stored(QStringLiteral("a"),
        { QStringLiteral(" 空格 "), QStringLiteral("b"), QStringLiteral("B") });
    MemoTest::stored(
        QStringLiteral("b #b"), { QStringLiteral("b"), QStringLiteral(""), QStringLiteral("a") });
    // Tags are trimmed, listed once and sorted, and the empty one is left out. "B" and "b" stay
    // separate, with the capital first.
    EXPECT_EQ(repository.fetchAllTags(),
        (QStringList { QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
            QStringLiteral("空格") }));

    // The stored tag has spaces around it, so the trimmed name shown in the list matches nothing.
    // The call still succeeds, because having nothing to remove is not a failure.
    EXPECT_TRUE(repository.removeTagFromAllMemos(QStringLiteral("空格")));
    EXPECT_TRUE(repository.fetchAllTags().contains(QStringLiteral("空格")));
    EXPECT_TRUE(repository.removeTagFromAllMemos(QStringLiteral("b")));
    const QList<KeloMemo> memos = repository.fetchMemos();
    for (const KeloMemo &memo : memos)
        EXPECT_FALSE(memo.tags.contains(QStringLiteral("b")));
    EXPECT_TRUE(memoRepositoryContents(memos).contains(QStringLiteral("b #b")))
        << "the hashtag in the text stays";
}

TEST_F(MemoRepositoryTest, NamesCopiedAndPastedImagesAfterTheTimeAndARandomPart)
{
    const QRegularExpression stem(QStringLiteral("^\\d{8}_\\d{6}_[0-9a-f]{6}$"));
    EXPECT_TRUE(stem.match(MemoRepository::makeAttachmentStem()).hasMatch());

    QTemporaryDir source;
    // JPEG data in a file without an extension. The copy gets the name ending .png by default,
    // though its bytes stay JPEG, so an attachment's extension does not prove its format.
    const QString noExtension = MemoTest::writeImage(
        source.filePath(QStringLiteral("picture")), QSize(8, 8), Qt::red, "JPG");
    const QString upper = MemoTest::writeImage(
        source.filePath(QStringLiteral("photo.JPG")), QSize(8, 8), Qt::red, "JPG");
    const auto plain = repository.copyImageToAttachments(noExtension);
    const auto jpg = repository.copyImageToAttachments(upper);
    ASSERT_TRUE(plain && jpg);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^memo_\\d{8}_\\d{6}_[0-9a-f]{6}\\.png$"))
                    .match(*plain)
                    .hasMatch());
    // The extension is taken from the source but put in lower case.
    EXPECT_TRUE(jpg->endsWith(QStringLiteral(".jpg")));
    QFile copied(MemoTest::attachments() + QLatin1Char('/') + *plain);
    QFile original(noExtension);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll()) << "copied, not converted";
    EXPECT_TRUE(QFileInfo::exists(upper)) << "the source stays";
    // A source that cannot be read gives no name, and so does an image without content further
    // down. Callers have to check the result before storing it in a memo.
    EXPECT_FALSE(repository.copyImageToAttachments(source.filePath(QStringLiteral("missing.png"))));

    QImage pasted(20, 10, QImage::Format_ARGB32);
    pasted.fill(Qt::green);
    const auto name = repository.savePastedImage(pasted);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->endsWith(QStringLiteral(".png")));
    QImageReader reader(MemoTest::attachments() + QLatin1Char('/') + *name);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.size(), QSize(20, 10));
    EXPECT_FALSE(repository.savePastedImage(QImage()));

    // On a full disk neither a copy nor a pasted picture leaves a file, short or empty.
    const QStringList before = QDir(MemoTest::attachments()).entryList(QDir::Files | QDir::Hidden);
    {
        // Lives only until the end of the block, so the limit covers just the two writes that are
        // meant to fail.
        const TestSupport::FileSizeLimit full(16);
        EXPECT_FALSE(repository.savePastedImage(pasted));
        EXPECT_FALSE(repository.copyImageToAttachments(upper));
    }
    EXPECT_EQ(QDir(MemoTest::attachments()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(MemoRepositoryTest, AcceptsOnlyPlainFileNamesInsideTheAttachmentsFolder)
{
    // Refused are the empty name, the two dot names, and whatever contains a slash or a backslash.
    // Leading dots alone do no harm: "..x.png" is an ordinary file name.
    const struct
    {
        const char *name;
        bool accepted;
    } cases[] = {
        { "memo_20250307_142501_3fa9c2.png", true },
        { "照片 1.jpeg", true },
        { "..x.png", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "../x.png", false },
        { "/etc/passwd", false },
        { "sub/x.png", false },
        { "..\\x.png", false },
    };
    for (const auto &c : cases) {
        const auto path = repository.attachmentPath(QString::fromUtf8(c.name));
        EXPECT_EQ(path.has_value(), c.accepted) << c.name;
        if (path) {
            // Goes beyond acceptance: the file must lie directly in the attachments folder, not in
            // a folder below it.
            EXPECT_EQ(QFileInfo(*path).absolutePath(),
                QFileInfo(MemoTest::attachments()).absoluteFilePath());
        }
    }
}

TEST_F(MemoRepositoryTest, DeletingAMemoRemovesOnlyImagesNoOtherMemoNames)
{
    MemoTest::attachment(QStringLiteral("own.png"));
    MemoTest::attachment(QStringLiteral("shared.png"));
    // Names one image of its own, one that another memo also uses, and one with no file behind it.
    // Only the first may be deleted from disk.
    const KeloMemo doomed = MemoTest::stored(QStringLiteral("doomed"), {},
        { QStringLiteral("own.png"), QStringLiteral("shared.png"), QStringLiteral("gone.png") });
    MemoTest::stored(QStringLiteral("keeps"), {}, { QStringLiteral("shared.png") });

    EXPECT_TRUE(repository.deleteMemo(doomed.id)) << "a missing file does not matter";
    EXPECT_FALSE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/own.png")));
    EXPECT_TRUE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/shared.png")));
    EXPECT_EQ(repository.fetchMemos().size(), 1);
}

TEST_F(MemoRepositoryTest, DeletingEveryMemoRemovesTheImagesTheyNamedAndNothingElse)
{
    MemoTest::attachment(QStringLiteral("a.png"));
    MemoTest::attachment(QStringLiteral("b.png"));
    // No memo names this file. It must outlive the deletion, so the folder cannot simply be
    // emptied.
    MemoTest::attachment(QStringLiteral("saved-by-the-extension.png"));
    // Both memos name b.png. Unlike in a single deletion, that does not keep the file, because no
    // memo is left to use it.
    MemoTest::stored(
        QStringLiteral("one"), {}, { QStringLiteral("a.png"), QStringLiteral("b.png") });
    MemoTest::stored(
        QStringLiteral("two"), {}, { QStringLiteral("b.png"), QStringLiteral("../x.png") });
    // A real file beside the attachments folder, where the second memo's "../x.png" leads. Without
    // it the last check would have nothing to protect.
    const QString outside = MemoTest::writeImage(
        DatabaseManager::shared().baseDirectory() + QStringLiteral("/x.png"));

    EXPECT_TRUE(repository.deleteAll());
    EXPECT_TRUE(repository.fetchMemos().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/a.png")));
    EXPECT_FALSE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/b.png")));
    EXPECT_TRUE(
        QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/saved-by-the-extension.png")));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(MemoRepositoryTest, DeletingNeverTouchesFilesOutsideTheAttachmentsFolder)
{
    const QString base = DatabaseManager::shared().baseDirectory();
    const QString outside = MemoTest::writeImage(base + QStringLiteral("/x.png"));
    QTemporaryDir elsewhere;
    const QString absolute = MemoTest::writeImage(
        elsewhere.filePath(QStringLiteral("passwd")), QSize(4, 4), Qt::red, "PNG");
    // Creates a folder inside attachments, to show that a file in it is left alone as well, though
    // it is not outside.
    QDir(MemoTest::attachments()).mkdir(QStringLiteral("sub"));
    const QString nested
        = MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/sub/x.png"));
    // Written with plain SQL, as another program could do it, so the names reach the deletion
    // without passing through the repository's own insert.
    MemoTest::sql(QStringLiteral("INSERT INTO memos (id, content, images_json, tags_json, "
                                 "is_pinned, created_at, updated_at) "
                                 "VALUES ('evil', '', '[\"../x.png\", \"%1\", \"sub/x.png\", "
                                 "\"..\", \".\"]', '[]', 0, 1, 1);")
                      .arg(absolute));

    // Names that are not plain file names are skipped without making the deletion fail: the row
    // goes and the files stay.
    EXPECT_TRUE(repository.deleteMemo(QStringLiteral("evil")));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(absolute));
    EXPECT_TRUE(QFileInfo::exists(nested));
    // The list also holds "." and "..", which name the folder itself and its parent, so the folder
    // has to be checked along with the files.
    EXPECT_TRUE(QDir(MemoTest::attachments()).exists());
}

TEST_F(MemoRepositoryTest, AFailedDeleteKeepsTheFiles)
{
    MemoTest::attachment(QStringLiteral("own.png"));
    const KeloMemo memo = MemoTest::stored(QStringLiteral("x"), {}, { QStringLiteral("own.png") });
    TestSupport::failWrites("memos", "DELETE");
    // Files may go only once the row is gone. In the other order a refused delete would leave a
    // memo that names a missing image.
    EXPECT_FALSE(repository.deleteMemo(memo.id));
    EXPECT_TRUE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/own.png")));
}

TEST_F(MemoRepositoryTest, DemoMemosListThePinnedIdeaFirst)
{
    repository.seedDemoMemos();
    const QList<KeloMemo> memos = repository.fetchMemos();
    // Must hold before the checks below, which read the list by position.
    ASSERT_EQ(memos.size(), 3);
    EXPECT_TRUE(memos.at(0).content.startsWith(QStringLiteral("💡 #想法")));
    // The idea comes first because it is pinned. The other two follow from newest to oldest, so
    // their creation times decide which is shown second.
    EXPECT_TRUE(memos.at(0).isPinned);
    EXPECT_TRUE(memos.at(1).content.startsWith(QStringLiteral("📋 #计划")));
    EXPECT_TRUE(memos.at(2).content.startsWith(QStringLiteral("🛠️ #技巧")));
    EXPECT_EQ(memos.at(1).tags,
        (QStringList { QStringLiteral("计划"), QStringLiteral("目标"), QStringLiteral("工作流") }));
    EXPECT_EQ(memos.at(0).id.size(), 36);
}
