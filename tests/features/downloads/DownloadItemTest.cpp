/*
 * Checks how an entry's name and folder flag decide its category and preview kind, when two
 * entries count as equal, and how enum values turn into text and back. The later tests cover how
 * sizes and dates are written and which dates each time filter lets through. Entries come from
 * file(), which fills them in from a name without needing anything on disk. The date tests hand in
 * a fixed "now", so their results do not depend on the day they run. Most checks are tables of
 * cases at or next to a boundary, and the tests share no state.
 */
#include "features/downloads/DownloadItem.h"

#include "core/FileEntryText.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Works out the extension itself: "archive.tar.gz" gives "gz", and a name without a dot gives
// none. Directories keep theirs, so "Tools.app" has "app" and still has to end up among the
// folders.
DownloadItem file(const QString &name, bool isDirectory = false)
{
    DownloadItem item;
    item.id = QStringLiteral("/d/") + name;
    item.url = QUrl::fromLocalFile(item.id);
    item.name = name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The test is "> 0" and not ">= 0", so a name whose only dot comes first, such as ".profile",
    // has no extension.
    item.fileExtension = dot > 0 ? name.mid(dot + 1) : QString();
    item.isDirectory = isDirectory;
    item.category = DownloadEnums::categoryForFile(item.fileExtension, isDirectory);
    return item;
}

} // namespace

TEST(DownloadItem, CategoryAndPreviewKindOfEachKindOfName)
{
    struct Case
    {
        const char *name;
        bool isDirectory;
        DownloadCategory category;
        DownloadPreviewKind kind;
    };
    using C = DownloadCategory;
    using K = DownloadPreviewKind;
    // Category and preview kind are decided separately and need not agree: "clip.ts" is filed as
    // code but previews as video, and "song.aiff" is filed under others but plays as audio.
    // "Makefile" and "LICENSE" have no extension and are known as text by name. Capitals, as in
    // "a.JSON", make no difference.
    const Case cases[] = {
        { "Photo.JPG", false, C::images, K::image },
        { "archive.tar.gz", false, C::archives, K::other },
        { "noextension", false, C::others, K::other },
        { "Tools.app", true, C::folders, K::other },
        { "data.json", true, C::folders, K::other },
        { "clip.ts", false, C::code, K::video },
        { "table.csv", false, C::documents, K::spreadsheet },
        { "notes.txt", false, C::documents, K::text },
        { "Makefile", false, C::others, K::text },
        { "README.md", false, C::documents, K::text },
        { "LICENSE", false, C::others, K::text },
        { "song.aiff", false, C::others, K::audio },
        { "drawing.svg", false, C::images, K::image },
        { "layers.psd", false, C::images, K::image },
        { "a.JSON", false, C::code, K::json },
        { "deck.pptm", false, C::others, K::ppt },
        { "letter.docx", false, C::documents, K::doc },
        { "letter.ODT", false, C::documents, K::doc },
        { "deck.odp", false, C::documents, K::ppt },
        { "budget.ods", false, C::documents, K::other },
        { "book.epub", false, C::documents, K::epub },
        { "paper.pdf", false, C::documents, K::pdf },
        { "setup.exe", false, C::installers, K::other },
        { "movie.mkv", false, C::media, K::video },
        { "old.mpg", false, C::others, K::video },
        { "sheet.TSV", false, C::others, K::spreadsheet },
        { "x.patch", false, C::others, K::text },
    };
    for (const Case &c : cases) {
        const DownloadItem item = file(QString::fromUtf8(c.name), c.isDirectory);
        EXPECT_EQ(item.category, c.category) << c.name;
        EXPECT_EQ(item.previewKind(), c.kind) << c.name;
    }
    // The directory flag also overrides the extension in these helpers, not just in previewKind().
    EXPECT_FALSE(file(QStringLiteral("t.csv"), true).isSpreadsheetFile());
    EXPECT_FALSE(file(QStringLiteral("t.txt"), true).isTextFile());
}

TEST(DownloadItem, EqualityByPathDateAndSizeHashByPath)
{
    DownloadItem a = file(QStringLiteral("a.txt"));
    a.modificationDate = QDateTime::fromSecsSinceEpoch(1000);
    // Starts as an exact copy, so the size set next is the only difference.
    DownloadItem b = a;
    b.fileSize = 5;
    EXPECT_NE(a, b);
    // Unequal items may share a hash, but equal ones must. A hash that used the size or date would
    // also be valid; this pins it to less than equality looks at.
    EXPECT_EQ(qHash(a), qHash(b));
    DownloadItem c = a;
    c.name = QStringLiteral("other");
    c.category = DownloadCategory::code;
    // Name and category are left out of the comparison, so a change in those alone does not make
    // an item count as changed.
    EXPECT_EQ(a, c);
    DownloadItem d = a;
    d.modificationDate = d.modificationDate.addSecs(1);
    EXPECT_NE(a, d);
}

TEST(DownloadEnums, RawValuesRoundTripAndCaseMatters)
{
    // The loops go over the listed values, so an enumerator added to the list is covered without
    // changing the test.
    for (DownloadCategory category : EnumText::values<DownloadCategory>())
        EXPECT_EQ(EnumText::value<DownloadCategory>(EnumText::text(category)), category);
    for (DownloadSortOption option : EnumText::values<DownloadSortOption>())
        EXPECT_EQ(EnumText::value<DownloadSortOption>(EnumText::text(option)), option);
    EXPECT_EQ(
        EnumText::value<DownloadCategory>(QStringLiteral("images")), DownloadCategory::images);
    // Capital "I" matches no value, and the empty result reads as false.
    EXPECT_FALSE(EnumText::value<DownloadCategory>(QStringLiteral("Images")));
    // The loops above cannot notice a value missing from the list; these fixed counts can, and
    // they need updating when an enumerator is added.
    EXPECT_EQ(EnumText::values<DownloadCategory>().size(), 9);
    EXPECT_EQ(EnumText::values<DownloadPreviewKind>().size(), 11);
    EXPECT_EQ(EnumText::label(DownloadTimeFilter::past7Days), QStringLiteral("近 7 天"));
    EXPECT_EQ(EnumText::label(DownloadViewMode::imageGallery), QStringLiteral("图片集中浏览"));
    EXPECT_EQ(DownloadEnums::color(DownloadCategory::folders), QColor(0x02, 0x88, 0xD1));
}

TEST(FileEntryText, SizesAtTheUnitBoundaries)
{
    struct Case
    {
        qint64 bytes;
        const char *text;
    };
    // The unit is chosen from the exact byte count before rounding. 1048575 bytes is one short of
    // a megabyte, so it stays in KB, and 1023.999 is rounded to "1024.0 KB". Gigabytes get two
    // decimals. The LL keeps 5 * 1073741824 in 64 bits, as the product does not fit in 32.
    const Case cases[] = {
        { 0, "0 B" },
        { 1023, "1023 B" },
        { 1024, "1.0 KB" },
        { 1048575, "1024.0 KB" },
        { 1048576, "1.0 MB" },
        { 1073741823, "1024.0 MB" },
        { 1073741824, "1.00 GB" },
        { 5LL * 1073741824 / 2, "2.50 GB" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileEntryText::sizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
    // With the second argument true the number is ignored and dashes are shown.
    EXPECT_EQ(FileEntryText::sizeText(123456, true), QStringLiteral("--"));
    // Totals have no plain byte form: zero is "0.0 KB" here, where sizeText() gives "0 B".
    EXPECT_EQ(FileEntryText::totalSizeText(0), QStringLiteral("0.0 KB"));
    EXPECT_EQ(FileEntryText::totalSizeText(1048575), QStringLiteral("1024.0 KB"));
    EXPECT_EQ(FileEntryText::totalSizeText(1048576), QStringLiteral("1.0 MB"));
    EXPECT_EQ(FileEntryText::totalSizeText(1073741824), QStringLiteral("1.00 GB"));
}

TEST(FileEntryText, TodayYesterdayAndOtherDays)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    // 600 seconds before noon is 11:50 on the same day.
    EXPECT_EQ(FileEntryText::dateText(now.addSecs(-600), now), QStringLiteral("今天 11:50"));
    // "Yesterday" goes by the calendar, not by 24 hours: this moment is only 12 hours and one
    // minute before now.
    EXPECT_EQ(FileEntryText::dateText(QDateTime(QDate(2026, 3, 9), QTime(23, 59)), now),
        QStringLiteral("昨天 23:59"));
    // A date in the future, even tomorrow's, is written out in full.
    EXPECT_EQ(FileEntryText::dateText(QDateTime(QDate(2026, 3, 11), QTime(8, 5)), now),
        QStringLiteral("2026-03-11 08:05"));
    EXPECT_EQ(FileEntryText::dateText(QDateTime(QDate(2026, 3, 8), QTime(0, 0)), now),
        QStringLiteral("2026-03-08 00:00"));
}

TEST(DownloadTimeFilter, BoundariesAroundSevenAndThirtyDays)
{
    using F = DownloadTimeFilter;
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    struct Case
    {
        QDateTime date;
        F filter;
        bool passes;
    };
    // The 7 and 30 day limits run back from the exact moment and include it: 3 March 13:00 is
    // within seven days of 10 March 12:00, while 11:00 is an hour too early. "Today" goes by the
    // calendar instead, so midnight passes and 23:59 the evening before does not. Exactly 30 days
    // back belongs to past30Days and not to older, so no date falls into both.
    const Case cases[] = {
        { now.addDays(-7), F::past7Days, true },
        { now.addDays(-7).addSecs(-1), F::past7Days, false },
        { QDateTime(QDate(2026, 3, 3), QTime(13, 0)), F::past7Days, true },
        { QDateTime(QDate(2026, 3, 3), QTime(11, 0)), F::past7Days, false },
        { now.addDays(-30), F::past30Days, true },
        { now.addDays(-30), F::older, false },
        { now.addDays(-30).addSecs(-1), F::older, true },
        { now.addDays(-30).addSecs(-1), F::past30Days, false },
        { QDateTime(QDate(2026, 3, 10), QTime(0, 0)), F::today, true },
        { QDateTime(QDate(2026, 3, 9), QTime(23, 59)), F::today, false },
        { QDateTime(QDate(1990, 1, 1), QTime(0, 0)), F::all, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DownloadEnums::matches(c.filter, c.date, now), c.passes)
            << EnumText::text(c.filter).toStdString() << " "
            << c.date.toString(Qt::ISODate).toStdString();
}
