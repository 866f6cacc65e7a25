/*
 * Drives a BinaryPreviewModel with no view and checks what it reads, shows, finds and selects. The
 * usual path is to wrap bytes in a FakeDisk, hand its reader to a model through opened(), act on
 * the model, then wait with settled() before looking at the result. Waiting matters because reads
 * and string extraction finish after the call that starts them, while selecting, searching and key
 * handling within the shown page can be checked at once. The fake's state is shared with the
 * reader functions it gives out, so a test can hold, release or count reads while the model runs.
 * One test uses a real file and the model's own reader instead, to see it shrink and vanish.
 */
#include "features/binary/BinaryPreviewModel.h"

#include "support/Waiting.h"

#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// A file the preview reads through its reader function: its bytes in memory (or made from the
// offset for a huge one), the reads asked for, and reads held back until released.
class FakeDisk
{
public:
    explicit FakeDisk(QByteArray content)
        : m_state(std::make_shared<State>())
    {
        // The size is taken before the move, since the moved-from array no longer tells its
        // length.
        m_state->size = content.size();
        m_state->content = std::move(content);
    }

    // Makes a disk that claims a size far beyond memory and stores no bytes; the reader then
    // computes just the range asked for.
    static FakeDisk huge(qint64 size)
    {
        // The braces matter: with QByteArray() in their place the line would declare a function,
        // not a FakeDisk.
        FakeDisk disk(QByteArray {});
        disk.m_state->size = size;
        disk.m_state->generated = true;
        return disk;
    }

    // The period of 251 does not divide a page size, so equal positions on neighbouring pages
    // differ: 4096 % 251 is 80, so offset 0 gives 0 and offset 4096 gives 80. A page read from the
    // wrong offset therefore shows up in its bytes.
    static char generatedByte(qint64 offset) { return char(offset % 251); }

    // Set this before the model is opened. The message stays in place, so later reads fail with it
    // too, which is what lets a reload show the same error again.
    void failWith(const QString &message) { m_state->error = message; }

    BinaryPreviewModel::Reader reader() const
    {
        // The lambda holds the state by shared pointer, not the FakeDisk itself, so a model goes
        // on reading after a temporary FakeDisk, as in opened(FakeDisk(...)), is destroyed. The
        // path argument is ignored.
        return [state = m_state](const QString &, qint64 offset, qint64 length) {
            std::shared_ptr<QSemaphore> gate;
            {
                // The lock covers just the log entry and the gate lookup. Waiting on the gate with
                // the mutex held would deadlock, because release() and requests() need the same
                // mutex.
                QMutexLocker lock(&state->mutex);
                // Logged before the wait, so a held read already counts as requested.
                state->requests.append({ offset, length });
                if (const auto found = state->gates.find(offset); found != state->gates.end())
                    gate = found->second;
            }
            if (gate)
                gate->acquire();
            ChunkReadResult result;
            // A failed read returns early, with neither data nor a size filled in.
            if (state->error) {
                result.errorMessage = state->error;
                return result;
            }
            result.totalSize = state->size;
            // An offset beyond the end is pulled back to the end, which leaves a count of 0: for
            // 10 bytes and offset 4096, start is 10 and count is 0. The result then has no data
            // but still carries the total size.
            const qint64 start = std::clamp<qint64>(offset, 0, state->size);
            const qint64 count = std::min(state->size - start, length);
            if (state->generated) {
                for (qint64 i = 0; i < count; ++i)
                    result.data.append(generatedByte(start + i));
            } else if (count > 0) {
                result.data = state->content.mid(start, count);
            }
            return result;
        };
    }

    // Reads at exactly this offset, whatever their length, block until release(). Call it before
    // the read starts, as a read looks its gate up once; holding the same offset again puts a new,
    // closed gate in place.
    void hold(qint64 offset)
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->gates[offset] = std::make_shared<QSemaphore>(0);
    }
    void release(qint64 offset)
    {
        QMutexLocker lock(&m_state->mutex);
        // The gate stays in the map, so the many permits let later reads at this offset through as
        // well, not just the one waiting. An offset that was never held makes at() throw.
        m_state->gates.at(offset)->release(1000);
    }

    // Returns a copy made under the lock, since a read may append to the list while the test looks
    // at it.
    QList<QPair<qint64, qint64>> requests() const
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->requests;
    }

private:
    struct State
    {
        // Guards requests and gates, the two members that change while reads are running.
        QMutex mutex;
        QByteArray content;
        qint64 size = 0;
        bool generated = false;
        // Empty means that reads succeed.
        std::optional<QString> error;
        QList<QPair<qint64, qint64>> requests;
        std::map<qint64, std::shared_ptr<QSemaphore>> gates;
    };
    std::shared_ptr<State> m_state;
};

// Bytes of 0x01 are not printable, so the filler adds no strings to extract, and the text that a
// test puts in stands alone. The start bytes overwrite the front and leave the size as it is when
// they fit.
QByteArray filled(qsizetype size, const QByteArray &start = {})
{
    QByteArray bytes(size, '\x01');
    bytes.replace(0, start.size(), start);
    return bytes;
}

// Waits for all three flags because they end at different times: a read that a newer one has
// replaced keeps isReading() true after isLoading() is false, and strings are extracted after
// their page is there.
bool settled(const BinaryPreviewModel &model)
{
    return TestSupport::waitFor(
        [&] { return !model.isReading() && !model.isStringsLoading() && !model.isLoading(); });
}

// Returns a model whose first read has ended, in an error or not, so readsStarted() is already 1
// when a test begins to count.
std::unique_ptr<BinaryPreviewModel> opened(const FakeDisk &disk)
{
    auto model = std::make_unique<BinaryPreviewModel>(
        BinaryFile {
            QStringLiteral("/files/x.bin"), QStringLiteral("x.bin"), QStringLiteral("1 KB") },
        disk.reader());
    model->previewAppeared();
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and can't be
    // used in a function that returns one.
    EXPECT_TRUE(settled(*model));
    return model;
}

// Both ends are inclusive, so range(0, 0) is one byte. It is wrapped in an optional to compare
// directly with selectedRange(), which may be empty.
std::optional<BinaryByteRange> range(int lower, int upper)
{
    return BinaryByteRange { lower, upper };
}

// Collects the match starts through the indexed accessor, the same way for hex and text searches.
std::vector<int> matches(const BinaryPreviewModel &model)
{
    std::vector<int> indices;
    for (qint64 i = 0; i < model.searchMatchCount(); ++i)
        indices.push_back(model.searchMatchAt(i));
    return indices;
}

} // namespace

TEST(BinaryPreviewLoading, OpeningReadsTheFirstPageAndItsKind)
{
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    FakeDisk disk(QByteArray("MZ\x90\0\x03\0\0\0\x04\0", 10));
    const auto model = opened(disk);
    // A whole page is asked for although the file has 10 bytes: its size is learned from the same
    // read, so there is no separate request for it.
    EXPECT_EQ(disk.requests(), (QList<QPair<qint64, qint64>> { { 0, 4096 } }));
    EXPECT_EQ(model->totalFileSize(), 10);
    EXPECT_EQ(model->totalPages(), 1);
    EXPECT_EQ(model->pageInputText(), QStringLiteral("1"));
    EXPECT_EQ(model->selectedRange(), range(0, 0));
    EXPECT_EQ(model->selectionAnchor(), 0);
    ASSERT_TRUE(model->detectedSignature());
    EXPECT_EQ(model->detectedSignature()->name, QStringLiteral("PE / MZ 可执行"));
    EXPECT_EQ(model->selectedInspectorValues()->byteHex, QStringLiteral("4D"));
    EXPECT_FALSE(model->errorMessage());
}

TEST(BinaryPreviewLoading, EmptyFilesFailuresAndNoFile)
{
    // An empty file is not an error: it has no selection and no kind, yet still counts as one
    // page, so the page number 1 stays valid.
    const auto empty = opened(FakeDisk(QByteArray()));
    EXPECT_FALSE(empty->errorMessage());
    EXPECT_TRUE(empty->pageData().isEmpty());
    EXPECT_FALSE(empty->selectedRange());
    EXPECT_FALSE(empty->selectionAnchor());
    EXPECT_FALSE(empty->detectedSignature());
    EXPECT_EQ(empty->totalPages(), 1);

    FakeDisk gone(QByteArray("abc"));
    gone.failWith(QStringLiteral("无法获取文件属性"));
    const auto failed = opened(gone);
    EXPECT_EQ(failed->errorMessage(), QStringLiteral("无法获取文件属性"));
    EXPECT_FALSE(failed->selectedRange());
    // Reloading shows the loading state again, then the same error.
    failed->fetchCurrentPage();
    // Checked before any waiting: the reload sets the loading state and drops the old error within
    // the call itself.
    EXPECT_TRUE(failed->isLoading());
    EXPECT_FALSE(failed->errorMessage());
    ASSERT_TRUE(settled(*failed));
    EXPECT_EQ(failed->errorMessage(), QStringLiteral("无法获取文件属性"));
    EXPECT_EQ(failed->readsStarted(), 2);

    // With no file there is nothing to load, so appearing starts no read and sends no change
    // signal.
    BinaryPreviewModel nothing(std::nullopt, FakeDisk(QByteArray("abc")).reader());
    QSignalSpy changed(&nothing, &BinaryPreviewModel::changed);
    nothing.previewAppeared();
    EXPECT_FALSE(nothing.isLoading());
    EXPECT_EQ(nothing.readsStarted(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// A file that shrinks while shown is clamped to the pages it has now, without a word; one that is
// gone shows the read's error.
TEST(BinaryPreviewLoading, AFileThatShrinksIsClampedSilentlyAndAGoneOneShowsTheError)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grow.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(filled(10000));
    file.close();
    // No reader is passed, so the model reads the real file.
    BinaryPreviewModel model(
        BinaryFile { path, QStringLiteral("grow.bin"), QStringLiteral("10 KB") });
    QStringList toasts;
    // The scheduler drops the callbacks it is given, so nothing scheduled through it runs during
    // the test. A toast is caught by the changed handler below at the time it is shown.
    model.setToastScheduler([](int, std::function<void()>) {});
    QObject::connect(&model, &BinaryPreviewModel::changed, &model, [&] {
        if (model.copyToastMessage() && !toasts.contains(*model.copyToastMessage()))
            toasts.append(*model.copyToastMessage());
    });
    model.previewAppeared();
    ASSERT_TRUE(settled(model));
    model.goToLastPage();
    ASSERT_TRUE(settled(model));
    // 10000 bytes fill two pages of 4096 and 1808 bytes of a third.
    EXPECT_EQ(model.currentPage(), 3);

    // Page 3 starts at offset 8192, which no longer exists in 100 bytes, so the reload must end on
    // page 1 with that page's data.
    ASSERT_TRUE(QFile::resize(path, 100));
    model.fetchCurrentPage();
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.currentPage(), 1) << "the page is clamped to what the file has now";
    EXPECT_EQ(model.totalPages(), 1);
    EXPECT_EQ(model.pageInputText(), QStringLiteral("1"));
    EXPECT_EQ(model.pageData().size(), 100);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u',').toStdString();
    EXPECT_FALSE(model.errorMessage());

    ASSERT_TRUE(QFile::remove(path));
    model.fetchCurrentPage();
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.errorMessage(), QStringLiteral("无法获取文件属性"));
}

TEST(BinaryPreviewLoading, ASelectionStaysWhileItFitsTheNewPage)
{
    struct Case
    {
        qsizetype fileSize;
        std::optional<BinaryByteRange> after;
        std::optional<int> anchor;
    };
    // Bytes 100 to 120 are selected before moving to page 2. With 4196 bytes that page has 100
    // bytes, indices 0 to 99, so the selection falls back to the first byte. With 4096 + 121 its
    // last index is 120, the shortest page that still keeps the selection.
    for (const Case &test : { Case { 4196, range(0, 0), 0 }, Case { 8192, range(100, 120), 100 },
             Case { 4096 + 121, range(100, 120), 100 } }) {
        const auto model = opened(FakeDisk(filled(test.fileSize)));
        model->selectByte(100, false);
        model->selectByte(120, true);
        EXPECT_TRUE(model->handleKey(Qt::Key_PageDown, {}));
        ASSERT_TRUE(settled(*model));
        EXPECT_EQ(model->currentPage(), 2);
        EXPECT_EQ(model->selectedRange(), test.after) << test.fileSize;
        EXPECT_EQ(model->selectionAnchor(), test.anchor);
    }
}

TEST(BinaryPreviewLoading, ALateReadNeverReplacesTheNamedPage)
{
    QByteArray content;
    for (char page : { 'a', 'b', 'c' })
        content.append(QByteArray(4096, page));
    FakeDisk disk(content);
    const auto model = opened(disk);

    // Page 2's read comes back after page 3's: page 3 stays.
    disk.hold(4096);
    model->goToNextPage();
    model->goToNextPage();
    // settled() would not do here: the held read keeps isReading() true until it is released.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model->isLoading(); }));
    EXPECT_EQ(model->currentPage(), 3);
    EXPECT_EQ(model->pageData().front(), 'c');
    disk.release(4096);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model->isReading(); }));
    EXPECT_EQ(model->pageData().front(), 'c');
    EXPECT_EQ(model->pageInputText(), QStringLiteral("3"));

    // The latest read is the late one: the page before it is dropped and loading goes on.
    disk.hold(0);
    // Page 2 is read at 4096, whose gate still has permits from the release above, so that read
    // goes through while the one for page 1 waits at offset 0.
    model->goToPreviousPage();
    model->goToFirstPage();
    // One read left in flight means that page 2's has come back. It must not be shown, as page 1
    // has been asked for since, so the bytes on show are still those of page 3.
    ASSERT_TRUE(TestSupport::waitFor([&] { return model->readsInFlight() == 1; }));
    EXPECT_TRUE(model->isLoading());
    EXPECT_EQ(model->pageData().front(), 'c');
    disk.release(0);
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->currentPage(), 1);
    EXPECT_EQ(model->pageData().front(), 'a');
    // The opening, then pages 2 and 3, then pages 2 and 1: a dropped read still counts as started.
    EXPECT_EQ(model->readsStarted(), 5);
}

TEST(BinaryPreviewLoading, TheKindIsFoundOnceAndStringsFollowThePage)
{
    // The three printable letters of the PNG header do not count as a string, so the page has one
    // string, the text put at offset 100.
    QByteArray content = filled(2048, "\x89PNG\r\n\x1A\n");
    content.replace(100, 9, "first one");
    content.replace(1024 + 100, 10, "second one");
    FakeDisk disk(content);
    const auto model = opened(disk);
    // The id is kept, not the name, because finding the same kind afresh would give an equal name.
    const QUuid kind = model->detectedSignature()->id;
    model->pageSizeChanged(PageSizeOption::kb1);
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->detectedSignature()->id, kind);

    model->setViewMode(BinaryViewMode::strings);
    EXPECT_TRUE(model->isStringsLoading());
    ASSERT_TRUE(settled(*model));
    ASSERT_EQ(model->extractedStrings().size(), 1);
    EXPECT_EQ(model->extractedStrings()[0].text, QStringLiteral("first one"));

    // Strings of a page once extracted are not extracted again on the switch back.
    model->setViewMode(BinaryViewMode::hex);
    model->setViewMode(BinaryViewMode::strings);
    EXPECT_FALSE(model->isStringsLoading());

    // In the hex view a new page empties them; back in the strings view they are the new page's.
    model->setViewMode(BinaryViewMode::hex);
    model->goToNextPage();
    ASSERT_TRUE(settled(*model));
    EXPECT_TRUE(model->extractedStrings().isEmpty());
    model->setViewMode(BinaryViewMode::strings);
    ASSERT_TRUE(settled(*model));
    ASSERT_EQ(model->extractedStrings().size(), 1);
    EXPECT_EQ(model->extractedStrings()[0].text, QStringLiteral("second one"));
    // The offset counts from the start of the file, not of the page: 1024 + 100.
    EXPECT_EQ(model->extractedStrings()[0].offset, 1124);

    // In the strings view each page is extracted when it arrives.
    model->goToFirstPage();
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->extractedStrings()[0].text, QStringLiteral("first one"));
}

TEST(BinaryPreviewSearch, MatchesOfHexAndText)
{
    struct Case
    {
        QByteArray page;
        bool hex;
        QString keyword;
        std::vector<int> starts;
        int length = 0;
    };
    // An odd number of hex digits gets a leading zero, so ABC is 0A BC. Spaces are dropped in hex,
    // but a tab or an 0x prefix makes the keyword invalid. Matches may overlap: 4141 is found at 0
    // and 1 in AAA. Text ignores case for ASCII letters alone: é is C3 A9 and É is C3 89, so the
    // second word does not match, and the length of 5 counts bytes, not characters. Text keywords
    // are trimmed at both ends, and a blank one finds nothing.
    const Case cases[] = {
        { QByteArray("MZ\0\0", 4), true, QStringLiteral("4d 5a"), { 0 }, 2 },
        { QByteArray("MZ\0\0", 4), true, QStringLiteral(" 4D5A "), { 0 }, 2 },
        { QByteArray("\x0A\xBC\x0A\xBC", 4), true, QStringLiteral("ABC"), { 0, 2 }, 2 },
        { QByteArray("\x4D\t\x5A", 3), true, QStringLiteral("4D\t5A"), {} },
        { QByteArray("0x4D", 4), true, QStringLiteral("0x4D"), {} },
        { QByteArray("AAA"), true, QStringLiteral("4141"), { 0, 1 }, 2 },
        { QByteArray("MZ Mz mZ"), false, QStringLiteral("mz"), { 0, 3, 6 }, 2 },
        { QByteArray("caf\xC3\xA9 CAF\xC3\x89"), false, QStringLiteral("café"), { 0 }, 5 },
        { QByteArray(" abc "), false, QStringLiteral("  abc\n"), { 1 }, 3 },
        { QByteArray("ab"), false, QStringLiteral("abc"), {} },
        { QByteArray("ab"), false, QStringLiteral("   "), {} },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.keyword.toStdString());
        const auto model = opened(FakeDisk(test.page));
        // A new model searches text, so one toggle brings it to hex.
        if (test.hex)
            model->toggleSearchMode();
        model->setSearchKeyword(test.keyword);
        model->performSearch();
        EXPECT_EQ(matches(*model), test.starts);
        EXPECT_EQ(model->currentSearchMatchCursor(), 0);
        // Without a match the selection stays on byte 0, where opening the file put it.
        const int first = test.starts.empty() ? 0 : test.starts.front();
        EXPECT_EQ(model->selectedRange(), range(first, first));
        for (int start : test.starts) {
            for (int i = start; i < start + test.length; ++i)
                EXPECT_TRUE(model->isSearchMatch(i)) << i;
        }
    }
}

TEST(BinaryPreviewSearch, CountsAndStepsMatchesNotBytes)
{
    // "gnu" 8 times in a page: 1/8, and each step goes to the next match.
    QByteArray page(4096, '\0');
    for (int i = 0; i < 8; ++i)
        page.replace(100 + i * 400, 3, "gnu");
    const auto model = opened(FakeDisk(page));
    model->setSearchKeyword(QStringLiteral("gnu"));
    model->performSearch();
    EXPECT_EQ(model->searchMatchCount(), 8);
    EXPECT_EQ(model->searchCounterText(), QStringLiteral("1/8"));
    model->stepSearchMatch(+1);
    // The matches start 400 bytes apart from 100, so the second one is at 500. Just its first byte
    // is selected, not the whole match.
    EXPECT_EQ(model->selectedRange(), range(500, 500));
    EXPECT_EQ(model->searchCounterText(), QStringLiteral("2/8"));
}

TEST(BinaryPreviewSearch, SteppingWrapsAndClearingKeepsTheSelection)
{
    // MZ is at 0 and 3, and the zero bytes are at 2, 5 and 6. Stepping past either end goes round
    // to the other.
    const auto model = opened(FakeDisk(QByteArray("MZ\0MZ\0\0", 7)));
    model->toggleSearchMode();
    model->setSearchKeyword(QStringLiteral("4d 5a"));
    model->performSearch();
    EXPECT_EQ(model->searchCounterText(), QStringLiteral("1/2"));
    model->stepSearchMatch(+1);
    EXPECT_EQ(model->selectedRange(), range(3, 3));
    EXPECT_EQ(model->searchCounterText(), QStringLiteral("2/2"));
    model->stepSearchMatch(+1);
    EXPECT_EQ(model->selectedRange(), range(0, 0));
    model->stepSearchMatch(-1);
    EXPECT_EQ(model->selectedRange(), range(3, 3));
    EXPECT_EQ(model->selectionAnchor(), 3);

    // Nothing found: the selection stays.
    model->selectByte(5, false);
    model->setSearchKeyword(QStringLiteral("FF"));
    model->performSearch();
    EXPECT_EQ(model->searchMatchCount(), 0);
    EXPECT_EQ(model->searchCounterText(), QString());
    EXPECT_EQ(model->selectedRange(), range(5, 5));

    model->setSearchKeyword(QStringLiteral("00"));
    model->performSearch();
    // The first match of the page is selected, not the one at the current selection: byte 5 was
    // selected and is a match too, but the selection moves to 2.
    EXPECT_EQ(model->selectedRange(), range(2, 2));
    model->clearSearch();
    EXPECT_EQ(model->searchMatchCount(), 0);
    EXPECT_FALSE(model->isSearchMatch(2));
    EXPECT_TRUE(model->searchKeyword().isEmpty());
    EXPECT_EQ(model->selectedRange(), range(2, 2));
    // With no matches left a step does nothing, so the selection stays.
    model->stepSearchMatch(+1);
    EXPECT_EQ(model->selectedRange(), range(2, 2));
}

// Storing each matched byte of each match would take 8193 * 8192 entries, about 67 million, so the
// starts are kept alone and isSearchMatch() has to work from them and the needle's length.
TEST(BinaryPreviewSearch, ALongNeedleOverRepeatedBytesKeepsItsStarts)
{
    const auto model = opened(FakeDisk(QByteArray(16384, 'A')));
    model->pageSizeChanged(PageSizeOption::kb16);
    ASSERT_TRUE(settled(*model));
    model->setSearchKeyword(QString(8192, u'a'));
    model->performSearch();
    // 8193 matches of 8192 bytes each, overlapping, kept as 8193 starts.
    EXPECT_EQ(model->searchMatchStarts().size(), 8193u);
    EXPECT_EQ(model->searchMatchCount(), 8193);
    EXPECT_EQ(model->searchMatchAt(8192), 8192);
    // A step back from the first match wraps to the last one, at 8192, which covers the page up to
    // its last byte: 8192 + 8191 is 16383.
    model->stepSearchMatch(-1);
    EXPECT_EQ(model->selectedRange(), range(8192, 8192));
    EXPECT_EQ(model->searchCounterText(), QStringLiteral("8193/8193"));
    EXPECT_TRUE(model->isSearchMatch(16383));
}

TEST(BinaryPreviewSearch, ANewPageIsSearchedWhenItArrives)
{
    QByteArray content(8192, '\0');
    content[4096 + 10] = 'M';
    content[4096 + 11] = 'Z';
    const auto model = opened(FakeDisk(content));
    model->setSearchKeyword(QStringLiteral("mz"));
    model->performSearch();
    EXPECT_EQ(model->searchMatchCount(), 0);
    model->goToNextPage();
    ASSERT_TRUE(settled(*model));
    // The keyword outlives the page change, and matches are indices within the page: file offset
    // 4106 is found as 10.
    EXPECT_EQ(matches(*model), (std::vector<int> { 10 }));
    EXPECT_EQ(model->selectedRange(), range(10, 10));
}

TEST(BinaryPreviewSearch, HexPairs)
{
    struct Case
    {
        QString text;
        std::optional<QByteArray> bytes;
    };
    // Each pair of digits is read as a signed hex number, which explains the odd cases: +d is 0D,
    // and -0ff splits into -0, which is 0, and FF. A negative pair such as -5 is refused. Empty
    // text gives empty bytes, which is a different result from text that can't be parsed.
    const Case cases[] = {
        { QString(), QByteArray() },
        { QStringLiteral("4d5A"), QByteArray("MZ") },
        { QStringLiteral("ABC"), QByteArray("\x0A\xBC", 2) },
        { QStringLiteral("+d"), QByteArray("\x0D", 1) },
        { QStringLiteral("-0ff"), QByteArray("\0\xFF", 2) },
        { QStringLiteral("-5"), std::nullopt },
        { QStringLiteral("GG"), std::nullopt },
        { QStringLiteral("0x4D"), std::nullopt },
        { QStringLiteral("4D-5A"), std::nullopt },
        { QStringLiteral("4D\t5A"), std::nullopt },
    };
    for (const Case &test : cases)
        EXPECT_EQ(BinaryPreviewModel::parseHexBytes(test.text), test.bytes)
            << test.text.toStdString();
}

TEST(BinaryPreviewPaging, PageInputAndPageSize)
{
    const auto model = opened(FakeDisk(filled(8000)));
    struct Input
    {
        QString text;
        qint64 page;
        QString shown;
    };
    // The inputs run in turn on one model, so the refused ones show that page 2, reached by the
    // first, is kept. 8000 bytes make two pages; a page out of range is refused and not clamped,
    // and the text goes back to the current page. A leading plus is accepted, a leading space is
    // not.
    for (const Input &test : { Input { QStringLiteral("2"), 2, QStringLiteral("2") },
             Input { QStringLiteral("3"), 2, QStringLiteral("2") },
             Input { QStringLiteral("0"), 2, QStringLiteral("2") },
             Input { QString(), 2, QStringLiteral("2") },
             Input { QStringLiteral("abc"), 2, QStringLiteral("2") },
             Input { QStringLiteral(" 1"), 2, QStringLiteral("2") },
             Input { QStringLiteral("99999999999999999999"), 2, QStringLiteral("2") },
             Input { QStringLiteral("+1"), 1, QStringLiteral("1") } }) {
        model->setPageInputText(test.text);
        model->applyPageInput();
        ASSERT_TRUE(settled(*model));
        EXPECT_EQ(model->currentPage(), test.page) << test.text.toStdString();
        EXPECT_EQ(model->pageInputText(), test.shown);
    }

    struct Resize
    {
        qsizetype fileSize;
        qint64 page; // at 1 KB
        PageSizeOption size;
        qint64 pages;
        qint64 shown;
    };
    // The page number is kept through a size change and clamped to the new count; the byte offset
    // is not followed. 10240 bytes make 2.5 pages of 4 KB, so 3, and page 5 becomes 3. 102400
    // bytes make 6.25 pages of 16 KB, so 7. In the last case page 2 still exists and stays, though
    // it now starts at 2048 and not at 1024.
    for (const Resize &test : { Resize { 10240, 5, PageSizeOption::kb4, 3, 3 },
             Resize { 102400, 100, PageSizeOption::kb16, 7, 7 },
             Resize { 102400, 2, PageSizeOption::kb2, 50, 2 } }) {
        const auto resized = opened(FakeDisk(filled(test.fileSize)));
        resized->pageSizeChanged(PageSizeOption::kb1);
        ASSERT_TRUE(settled(*resized));
        resized->setPageInputText(QString::number(test.page));
        resized->applyPageInput();
        ASSERT_TRUE(settled(*resized));
        resized->pageSizeChanged(test.size);
        // Checked before the read is back: the size of the file is already known, so the count and
        // the page change at once.
        EXPECT_EQ(resized->totalPages(), test.pages);
        EXPECT_EQ(resized->currentPage(), test.shown);
        ASSERT_TRUE(settled(*resized));
        EXPECT_EQ(resized->baseOffset(), (test.shown - 1) * PageSizeOptions::bytes(test.size));
    }
}

TEST(BinaryPreviewPaging, ReadOutAndPagerOfAFile)
{
    struct Case
    {
        qsizetype fileSize;
        qint64 page;
        QString range;
        QString counts;
        bool backward;
        bool forward;
    };
    // The range names the last byte itself, not the one after it, so the single byte of page 2 in
    // a file of 4097 has equal ends. An empty file shows zeros at both ends.
    const Case cases[] = {
        { 0, 1, QStringLiteral("0x00000000 - 0x00000000"), QStringLiteral("(0 字节 / 共 0 字节)"),
            false, false },
        { 4097, 2, QStringLiteral("0x00001000 - 0x00001000"),
            QStringLiteral("(1 字节 / 共 4097 字节)"), true, false },
        { 10000, 1, QStringLiteral("0x00000000 - 0x00000FFF"),
            QStringLiteral("(4096 字节 / 共 10000 字节)"), false, true },
    };
    for (const Case &test : cases) {
        const auto model = opened(FakeDisk(filled(test.fileSize)));
        if (test.page > 1) {
            model->goToLastPage();
            ASSERT_TRUE(settled(*model));
        }
        EXPECT_EQ(model->currentPage(), test.page);
        EXPECT_EQ(model->offsetRangeText(), test.range);
        EXPECT_EQ(model->byteCountsText(), test.counts);
        EXPECT_EQ(model->canGoBackward(), test.backward);
        EXPECT_EQ(model->canGoForward(), test.forward);
    }
}

TEST(BinaryPreviewPaging, PagesOfAFileOfTebibytesAre64Bit)
{
    // 5 TiB in pages of 1 KB gives 5 * 2^30 pages, about 5.4 billion, too many for 32 bits, as are
    // the offsets.
    const qint64 size = qint64(5) << 40;
    FakeDisk disk = FakeDisk::huge(size);
    const auto model = opened(disk);
    model->pageSizeChanged(PageSizeOption::kb1);
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->totalPages(), qint64(5) << 30);
    model->goToLastPage();
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(disk.requests().last().first, size - 1024);
    EXPECT_EQ(model->pageInputText(), QString::number(qint64(5) << 30));
    EXPECT_EQ(model->offsetRangeText(), QStringLiteral("0x4FFFFFFFC00 - 0x4FFFFFFFFFF"));
    EXPECT_EQ(model->selectedInspectorValues()->offset, size - 1024);

    model->setGotoOffsetInput(QStringLiteral("0x10000000010"));
    model->performGoto();
    ASSERT_TRUE(settled(*model));
    // The offset is 2^40 + 16. Divided by 1024 it gives 2^30 whole pages before it, so the page,
    // counted from 1, is 2^30 + 1, and the byte is number 16 on it.
    EXPECT_EQ(model->currentPage(), (qint64(1) << 30) + 1);
    EXPECT_EQ(model->selectedRange(), range(16, 16));
    EXPECT_EQ(model->pageData()[16], FakeDisk::generatedByte((qint64(1) << 40) + 16));
}

TEST(BinaryPreviewGoto, OffsetsInAFileOf5000Bytes)
{
    struct Case
    {
        QString input;
        std::optional<qint64> offset; // none: nothing happens
    };
    // An 0x prefix or a hex letter makes the input hex, so 1F is 31 while 100 stays decimal.
    // Spaces around it are ignored, those inside are not. Signs after the prefix, doubled prefixes
    // and values beyond a signed 64-bit number are refused, and so is 5000, one past the last
    // byte.
    const Case cases[] = {
        { QStringLiteral("0x"), std::nullopt },
        { QStringLiteral("   "), std::nullopt },
        { QStringLiteral(" 0X1f "), 31 },
        { QStringLiteral("1F"), 31 },
        { QStringLiteral("ff"), 255 },
        { QStringLiteral("0x100"), 256 },
        { QStringLiteral("100"), 100 },
        { QStringLiteral("256"), 256 },
        { QStringLiteral("+16"), 16 },
        { QStringLiteral("-5"), std::nullopt },
        { QStringLiteral("0x-5"), std::nullopt },
        { QStringLiteral("0x0x5"), std::nullopt },
        { QStringLiteral("99999999999999999999"), std::nullopt },
        { QStringLiteral("0x8000000000000000"), std::nullopt },
        { QStringLiteral("4999"), 4999 },
        { QStringLiteral("5000"), std::nullopt },
        { QStringLiteral("12 34"), std::nullopt },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.input.toStdString());
        FakeDisk disk(filled(5000));
        const auto model = opened(disk);
        // Starting in the strings view makes the switch to hex visible, which a jump must do when
        // it succeeds and must not do when it is refused.
        model->setViewMode(BinaryViewMode::strings);
        ASSERT_TRUE(settled(*model));
        model->setGotoPopoverOpen(true);
        model->setGotoOffsetInput(test.input);
        model->performGoto();
        ASSERT_TRUE(settled(*model));
        if (!test.offset) {
            EXPECT_TRUE(model->isGotoPopoverOpen());
            EXPECT_EQ(model->gotoOffsetInput(), test.input);
            EXPECT_EQ(model->viewMode(), BinaryViewMode::strings);
            EXPECT_EQ(model->readsStarted(), 1);
            continue;
        }
        EXPECT_FALSE(model->isGotoPopoverOpen());
        EXPECT_TRUE(model->gotoOffsetInput().isEmpty());
        EXPECT_EQ(model->viewMode(), BinaryViewMode::hex);
        // For 4999 this gives page 2 and index 903.
        const qint64 page = *test.offset / 4096 + 1;
        const int index = int(*test.offset % 4096);
        EXPECT_EQ(model->currentPage(), page);
        EXPECT_EQ(model->selectedRange(), range(index, index));
        EXPECT_EQ(model->selectionAnchor(), index);
        // A byte of the page shown is selected without a read.
        EXPECT_EQ(model->readsStarted(), page == 1 ? 1 : 2);
    }
}

TEST(BinaryPreviewGoto, AnEmptyFileTakesZeroAlone)
{
    for (const QString &input :
        { QStringLiteral("0"), QStringLiteral("0x0"), QStringLiteral("1") }) {
        const auto model = opened(FakeDisk(QByteArray()));
        model->setGotoPopoverOpen(true);
        model->setGotoOffsetInput(input);
        model->performGoto();
        // Offset 0 is accepted although the file has no byte there. The selection is then set to
        // 0, but the inspector has no value to show for it.
        const bool taken = input != QStringLiteral("1");
        EXPECT_EQ(model->isGotoPopoverOpen(), !taken);
        EXPECT_EQ(model->selectedRange(), taken ? range(0, 0) : std::nullopt);
        EXPECT_FALSE(model->selectedInspectorValues());
    }
}

TEST(BinaryPreviewKeys, KeysOfThePreview)
{
    const auto model = opened(FakeDisk(filled(8192)));
    QSignalSpy closing(model.get(), &BinaryPreviewModel::closeRequested);

    EXPECT_TRUE(model->handleKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(model->selectedRange(), range(0, 4095));
    EXPECT_EQ(model->selectionAnchor(), 0);
    model->selectByte(7, false);
    // Select-all needs Control as the sole modifier; other combinations are left unhandled, and
    // the selection does not change.
    EXPECT_FALSE(model->handleKey(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(model->handleKey(Qt::Key_A, {}));
    EXPECT_EQ(model->selectedRange(), range(7, 7));

    // Page keys count as handled even at the first and last page, where they start no read.
    EXPECT_TRUE(model->handleKey(Qt::Key_PageUp, {}));
    EXPECT_EQ(model->readsStarted(), 1);
    EXPECT_TRUE(model->handleKey(Qt::Key_PageDown, {}));
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->currentPage(), 2);
    EXPECT_TRUE(model->handleKey(Qt::Key_PageDown, {}));
    EXPECT_EQ(model->readsStarted(), 2);
    EXPECT_FALSE(model->handleKey(Qt::Key_Down, {}));
    EXPECT_FALSE(model->handleKey(Qt::Key_Return, {}));

    EXPECT_TRUE(model->handleKey(Qt::Key_Escape, {}));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(model->isClosed());
    // Once closed the model no longer takes Escape, so the close request is sent one time.
    EXPECT_FALSE(model->handleKey(Qt::Key_Escape, {}));
    EXPECT_EQ(closing.count(), 1);

    const auto empty = opened(FakeDisk(QByteArray()));
    EXPECT_TRUE(empty->handleKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_FALSE(empty->selectedRange());
}

TEST(BinaryPreviewSelection, ClicksAndShiftClicks)
{
    const auto model = opened(FakeDisk(filled(100)));
    // Opening left the anchor at byte 0, so a first shift-click already has a start to extend
    // from.
    model->selectByte(20, true);
    EXPECT_EQ(model->selectedRange(), range(0, 20));
    model->selectByte(40, false);
    model->selectByte(10, true);
    EXPECT_EQ(model->selectedRange(), range(10, 40));
    EXPECT_EQ(model->selectionAnchor(), 40);
    // The range is rebuilt from the anchor at 40, not grown from the earlier 10 to 40, so it
    // becomes 40 to 50.
    model->selectByte(50, true);
    EXPECT_EQ(model->selectedRange(), range(40, 50));
    EXPECT_EQ(model->pageHexDump().left(8), QStringLiteral("00000000"));
}
