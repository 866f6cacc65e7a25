// The state of the timestamp converter and the Base64 tool, and the tab table: the texts and
// toasts a person sees, driven without widgets. Time zone UTC+8, C locale.
#include "features/devtools/Base64ToolModel.h"
#include "features/devtools/DevToolTab.h"
#include "features/devtools/DevToolsText.h"
#include "features/devtools/TimestampToolModel.h"

#include "support/Waiting.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <ctime>

namespace {

// Drives the timestamp and Base64 models the way a page would: a test sets fields, calls the
// method behind a button, then reads back the model's texts, the clipboard and the toasts. Models
// report through a callback that appends to the fixture's list, so a list that did not grow shows
// that a step stayed silent. Time comes from a clock function the test supplies, and the zone is
// set again before every test because it belongs to the whole process. Image work finishes later,
// so those steps wait until the model is no longer busy before they look at results.
class DevToolsPageModelsTest : public ::testing::Test
{
protected:
    // TZ with tzset() serves the C library, while ICU keeps a default zone of its own, so both are
    // set. adoptDefault() takes ownership of the zone object. Running this before every test also
    // undoes the switch to Berlin that one test makes.
    void SetUp() override
    {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    }
    // Newest last, and empty at the start of a test because gtest builds a new fixture for each
    // one.
    QStringList toasts;
    // The returned function holds a pointer to the fixture. The models are locals of the test
    // body, so they are gone before the list is.
    std::function<void(const QString &)> recordToasts()
    {
        return [this](const QString &message) { toasts.append(message); };
    }
};

// The clipboard is shared by the whole process and keeps its content between tests, so read it
// right after the copy being checked.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The result of write() is not looked at: without a writer for the format the buffer stays empty,
// and the image test takes empty bytes as the sign to skip that format.
QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

} // namespace

// Pins both the order of the tabs and their raw strings, and checks that text to tab and tab to
// text are inverses.
TEST_F(DevToolsPageModelsTest, TheTabTable)
{
    const QStringList raws { "timestamp", "base64", "hash", "url", "uuid", "json" };
    // Must be an ASSERT, since the loop below indexes up to 5 in the same list.
    ASSERT_EQ(EnumText::values<DevToolTab>().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const DevToolTab tab = EnumText::values<DevToolTab>()[i];
        EXPECT_EQ(EnumText::text(tab), raws[i]);
        EXPECT_EQ(EnumText::value<DevToolTab>(raws[i]), tab);
    }
    EXPECT_EQ(EnumText::label(DevToolTab::timestamp), QStringLiteral("时间戳转换"));
    EXPECT_EQ(DevToolTabs::description(DevToolTab::timestamp),
        QStringLiteral("秒与毫秒智能双向解析、实时时钟与常用时长换算"));
    EXPECT_EQ(EnumText::icon(DevToolTab::uuid), QStringLiteral("number.square.fill"));
    EXPECT_EQ(EnumText::label(DevToolTab::uuid), QStringLiteral("UUID / 随机生成"));
    EXPECT_EQ(DevToolTabs::description(DevToolTab::uuid),
        QStringLiteral("UUID v4 批量生成与密码学安全强随机字符串"));
    // The lookup is case-sensitive, and an empty string matches no tab.
    EXPECT_FALSE(EnumText::value<DevToolTab>(QStringLiteral("Timestamp")));
    EXPECT_FALSE(EnumText::value<DevToolTab>(QString()));
}

TEST_F(DevToolsPageModelsTest, TimestampFieldRowsAndFailureView)
{
    TimestampToolModel model;
    model.onShowToast = recordToasts();
    // A quarter is exact in binary, so the millisecond text is exactly ...250 with no rounding to
    // allow for.
    double now = 1700000000.25;
    // Captures the variable by reference, so changing it later moves the model's time.
    model.clock = [&] { return now; };
    // Emptied first because appear() fills in the current seconds when it finds the field empty.
    model.setInputTimestampText(QString());
    model.appear();
    EXPECT_EQ(model.inputTimestampText(), QStringLiteral("1700000000"));
    EXPECT_EQ(model.clockSecondsText(), QStringLiteral("1700000000"));
    EXPECT_EQ(model.clockMillisecondsText(), QStringLiteral("1700000000250"));
    EXPECT_EQ(model.clockLocalText(), QStringLiteral("2023-11-15 06:13:20"));
    EXPECT_EQ(model.clockUtcText(), QStringLiteral("2023-11-14 22:13:20 UTC"));

    auto parsed = model.parse();
    ASSERT_TRUE(parsed);
    // Rows are checked by position, so reordering them in the model breaks these indexes.
    const auto rows = TimestampToolModel::resultRows(*parsed);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[0].highlighted);
    EXPECT_EQ(rows[0].value, QStringLiteral("2023-11-15 06:13:20"));
    // The first ten months of 2023 have 304 days, and 304 + 15 = 319. The year began on a Sunday,
    // so with Sunday-first weeks day 319 falls in week 46.
    EXPECT_EQ(rows[5].value, QStringLiteral("周三 · 当年第 46 周 · 当年第 319 天"));
    // The field holds whole seconds and the clock is 0.25 s ahead. That difference shows as 0, and
    // 0 takes the "later" wording.
    EXPECT_EQ(rows[4].value, QStringLiteral("0秒钟后"));

    now += 2;
    model.fillCurrentMilliseconds();
    EXPECT_EQ(model.inputTimestampText(), QStringLiteral("1700000002250"));
    // The text now has 13 digits, which makes it milliseconds; the unit follows from the length,
    // not from which button filled the field.
    EXPECT_EQ(model.parse()->unit, QStringLiteral("毫秒 (ms)"));
    model.fillCurrentSeconds();
    EXPECT_EQ(model.inputTimestampText(), QStringLiteral("1700000002"));

    // The last text has eleven digits: one too few for milliseconds, and as seconds it lies beyond
    // the accepted range.
    for (const QString &bad : { QString(), QStringLiteral("abc"), QStringLiteral("99999999999") }) {
        model.setInputTimestampText(bad);
        EXPECT_FALSE(model.parse()) << bad.toStdString();
    }
    // A field emptied on screen is filled again only when the converter comes back.
    model.setInputTimestampText(QString());
    EXPECT_TRUE(model.inputTimestampText().isEmpty());
    model.appear();
    EXPECT_EQ(model.inputTimestampText(), QStringLiteral("1700000002"));

    // The second argument is just the label in the toast; the clipboard gets the value alone.
    model.copy(rows[5].value, QStringLiteral("周与日期"));
    EXPECT_EQ(clipboardText(), rows[5].value);
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 周与日期"));
    // 7 × 86400 = 604800; the next entry, 30 days, gives 2592000. The clipboard receives bare
    // seconds, the toast the duration's name.
    model.copyDuration(TimestampToolModel::commonDurations()[3]);
    EXPECT_EQ(clipboardText(), QStringLiteral("604800"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 7 天 (1周)秒数"));
    model.copyDuration(TimestampToolModel::commonDurations()[4]);
    EXPECT_EQ(clipboardText(), QStringLiteral("2592000"));
}

TEST_F(DevToolsPageModelsTest, DateCardTextModePickerFallbackAndNegativeMoments)
{
    TimestampToolModel model;
    model.clock = [] { return 1700000000.0; };
    // This moment stays set through the manual-text steps below, where it is what the rows fall
    // back to. Its .75 is exact in binary, which keeps the microseconds exact too.
    model.setSelectedDate(1600000000.75);
    // Asks the model for its rows on every call, so each check sees the state after the latest
    // setter.
    const auto values = [&] {
        QStringList list;
        for (const auto &row : model.dateRows())
            list.append(row.value);
        return list;
    };
    EXPECT_EQ(values()[0], QStringLiteral("1600000000")); // the picker's moment
    EXPECT_EQ(values()[1], QStringLiteral("1600000000750"));
    EXPECT_EQ(values()[2], QStringLiteral("1600000000750000"));

    // From here the typed text decides the rows, as long as it can be read.
    model.setUseManualTextForDate(true);
    model.setInputDateText(QStringLiteral("2024-01-01 00:00:00"));
    // Midnight in UTC+8 is 16:00 UTC of the day before. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(values(),
        (QStringList { "1704038400", "1704038400000", "1704038400000000", "2024-01-01 00:00:00",
            "2023-12-31 16:00:00 UTC" }));
    // A date without a time means local midnight, hence the same seconds as above.
    model.setInputDateText(QStringLiteral("2024-01-01"));
    EXPECT_EQ(values()[0], QStringLiteral("1704038400"));
    // Neither empty nor unreadable text blanks the card: the rows return to the picked moment.
    for (const char *fallback : { "", "abc" }) {
        model.setInputDateText(QString::fromLatin1(fallback));
        EXPECT_EQ(values()[0], QStringLiteral("1600000000")) << fallback;
    }
    // Half a second before the epoch in UTC+8. Seconds are cut toward zero, so -0.5 gives 0 where
    // rounding down would give -1; the finer units keep the sign.
    model.setInputDateText(QStringLiteral("1970-01-01 07:59:59.500"));
    EXPECT_EQ(values()[0], QStringLiteral("0"));
    EXPECT_EQ(values()[1], QStringLiteral("-500"));
    EXPECT_EQ(values()[2], QStringLiteral("-500000"));
    EXPECT_TRUE(model.dateTextError().isEmpty());

    // A local time the clocks skipped says so, and the rows keep the picked moment.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
    // On this day Berlin's clocks go from 02:00 straight to 03:00, so 02:30 does not occur. Just
    // ICU's default was changed, and the message names that zone.
    model.setInputDateText(QStringLiteral("2024-03-31 02:30:00"));
    EXPECT_EQ(values()[0], QStringLiteral("1600000000"));
    EXPECT_EQ(model.dateTextError(),
        QStringLiteral(
            "本地时区 (Europe/Berlin) 中不存在这一时刻：夏令时开始时时钟跳过了这段时间"));
    // The unreadable text is still in the field, but it is no error while the picker is in use.
    model.setUseManualTextForDate(false);
    EXPECT_TRUE(model.dateTextError().isEmpty());
    model.setUseManualTextForDate(true);
    // Put back by hand, since the checks below expect UTC+8 and SetUp() does not run again until
    // the next test.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));

    model.fillCurrentDateText();
    EXPECT_EQ(model.inputDateText(), QStringLiteral("2023-11-15 06:13:20"));
    // The filled-in text has no fraction, so reading it back gives whole seconds and the
    // milliseconds end in 000.
    EXPECT_TRUE(model.dateRows()[1].value.endsWith(QStringLiteral("000")));

    // A moment whose microseconds do not fit shows empty values instead of a wrong number.
    EXPECT_FALSE(DevToolsText::timestampNumbers(1e16));
    EXPECT_FALSE(DevToolsText::timestampNumbers(std::nan("")));
    // Manual text has to be off for the picked moment to reach the rows. 1e16 seconds are 1e22
    // microseconds, far above the 64-bit limit of about 9.2e18, and then the formatted rows go
    // empty along with the numbers.
    model.setUseManualTextForDate(false);
    model.setSelectedDate(1e16);
    for (const auto &row : model.dateRows())
        EXPECT_TRUE(row.value.isEmpty());
}

TEST_F(DevToolsPageModelsTest, Base64InitialTextCountsAndEncodings)
{
    Base64ToolModel model;
    model.onShowToast = recordToasts();
    // Encodes the initial text without a toast, as the empty list below confirms.
    model.appear();
    EXPECT_EQ(model.plainText(), QStringLiteral("Hello Kelo! 你好，开发者！"));
    // Characters are counted, not bytes: 12 ASCII and 7 Chinese ones make 19. In UTF-8 these are
    // 12 + 21 = 33 bytes, or 11 groups of three, hence 44 Base64 characters without padding.
    EXPECT_EQ(Base64ToolModel::countText(model.plainText()), QStringLiteral("19 字符"));
    EXPECT_EQ(model.base64Text(), QStringLiteral("SGVsbG8gS2VsbyEg5L2g5aW977yM5byA5Y+R6ICF77yB"));
    EXPECT_EQ(Base64ToolModel::countText(model.base64Text()), QStringLiteral("44 字符"));
    EXPECT_TRUE(toasts.isEmpty());

    struct Case
    {
        const char *text;
        const char *standard;
        const char *urlSafe;
    };
    // "~~~" ends in the six-bit value 62, one of the two where the alphabets differ (+ or -). "a"
    // shows the padding, which the URL-safe form drops.
    for (const Case &c : { Case { "~~~", "fn5+", "fn5-" }, Case { "a", "YQ==", "YQ" } }) {
        EXPECT_EQ(DevToolsText::encodeBase64Text(QString::fromUtf8(c.text), false),
            QString::fromUtf8(c.standard));
        EXPECT_EQ(DevToolsText::encodeBase64Text(QString::fromUtf8(c.text), true),
            QString::fromUtf8(c.urlSafe));
    }
    // The URL-safe switch rewrites the pane silently, live sync or not.
    model.setBase64Text(QStringLiteral("typed by hand"));
    // The pane is encoded anew from the plain text, so what was typed there by hand is lost.
    model.setUrlSafe(true);
    EXPECT_EQ(model.base64Text(), QStringLiteral("SGVsbG8gS2VsbyEg5L2g5aW977yM5byA5Y-R6ICF77yB"));
    model.setUrlSafe(false);
    EXPECT_EQ(model.base64Text(), QStringLiteral("SGVsbG8gS2VsbyEg5L2g5aW977yM5byA5Y+R6ICF77yB"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(DevToolsPageModelsTest, Base64ErrorsAndWhatClearsThem)
{
    Base64ToolModel model;
    model.onShowToast = recordToasts();
    model.appear();
    // Seven characters: the closing "=" is missing, which the standard form does not forgive.
    model.setBase64Text(QStringLiteral("SGVsbG8"));
    model.decodeBase64Text();
    EXPECT_EQ(model.decodeErrorMessage(), QStringLiteral("解码失败: 非合法的 Base64 内容"));
    EXPECT_EQ(toasts.last(), QStringLiteral("解码失败: 非合法的 Base64 内容"));
    // A failed decode leaves the plain pane untouched.
    EXPECT_EQ(model.plainText(), Base64ToolModel::kInitialPlainText);
    // An edit in the Base64 pane drops the message at once, before another decode is tried.
    model.setBase64Text(QStringLiteral("SGVsbG8="));
    EXPECT_FALSE(model.decodeErrorMessage());

    // Brings the error back to show that an edit in the plain pane clears it as well.
    model.setBase64Text(QStringLiteral("SGVsbG8"));
    model.decodeBase64Text();
    model.setPlainText(model.plainText() + QStringLiteral("!"));
    EXPECT_FALSE(model.decodeErrorMessage());

    // The switch has to come before the text is set, because it rewrites the Base64 pane. With it
    // on, the same seven characters are padded and decode.
    model.setUrlSafe(true);
    model.setBase64Text(QStringLiteral("SGVsbG8"));
    model.decodeBase64Text();
    EXPECT_EQ(model.plainText(), QStringLiteral("Hello"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已将 Base64 密文解码为明文"));

    // Empty input on either button: no toast, no error.
    const qsizetype before = toasts.size();
    model.setPlainText(QString());
    model.encodePlainText(false);
    EXPECT_TRUE(model.base64Text().isEmpty());
    // Blanks alone count as empty. The "x" goes in so that an empty plain pane afterwards proves
    // the decode cleared it.
    model.setBase64Text(QStringLiteral(" \n "));
    model.setPlainText(QStringLiteral("x"));
    model.decodeBase64Text();
    EXPECT_TRUE(model.plainText().isEmpty());
    EXPECT_FALSE(model.decodeErrorMessage());
    EXPECT_EQ(toasts.size(), before);
}

TEST_F(DevToolsPageModelsTest, Base64LiveSyncSettlesWithThePartsToasts)
{
    Base64ToolModel model;
    model.onShowToast = recordToasts();
    model.appear();
    model.setRealtimeSync(true);

    // Typing in the plain pane: encoded silently, decoded back once.
    model.setPlainText(QStringLiteral("Hi"));
    EXPECT_EQ(model.base64Text(), QStringLiteral("SGk="));
    EXPECT_EQ(model.plainText(), QStringLiteral("Hi"));
    // Compares the whole list, not just its last entry: exactly one toast shows that the two panes
    // do not keep triggering each other.
    EXPECT_EQ(toasts, QStringList { QStringLiteral("已将 Base64 密文解码为明文") });

    // Typing Base64 with blanks: the plain pane changes, the Base64 pane is rewritten.
    toasts.clear();
    model.setBase64Text(QStringLiteral("SGVs bG8="));
    // The blank is skipped while decoding; encoding the result again is what removes it from the
    // pane.
    EXPECT_EQ(model.plainText(), QStringLiteral("Hello"));
    EXPECT_EQ(model.base64Text(), QStringLiteral("SGVsbG8="));
    EXPECT_EQ(toasts.last(), QStringLiteral("已将 Base64 密文解码为明文"));

    // A failing decode keeps the plain text.
    model.setBase64Text(QStringLiteral("SGVsbG8"));
    EXPECT_EQ(model.plainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(model.decodeErrorMessage());

    // The encode button's toast is replaced by the decoding's.
    model.setPlainText(QStringLiteral("abc"));
    toasts.clear();
    // Leaves "abc" beside a Base64 text that cannot be decoded, so the encode button has something
    // to change. The list is cleared again afterwards so that just the button's toasts are in it.
    model.setBase64Text(QStringLiteral("x"));
    toasts.clear();
    model.encodePlainText(false);
    EXPECT_EQ(toasts.last(), QStringLiteral("已将 Base64 密文解码为明文"));

    // With URL-safe on, pasting YQ== gives a and the pane then reads YQ.
    model.setUrlSafe(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("YQ=="));
    toasts.clear();
    model.pasteBase64();
    EXPECT_EQ(model.plainText(), QStringLiteral("a"));
    EXPECT_EQ(model.base64Text(), QStringLiteral("YQ"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已将 Base64 密文解码为明文"));

    // Clearing either pane clears both.
    model.clearPlain();
    EXPECT_TRUE(model.base64Text().isEmpty());
    // Live sync fills the Base64 pane too, so the next clear starts with content on both sides.
    model.setPlainText(QStringLiteral("q"));
    model.clearBase64();
    EXPECT_TRUE(model.plainText().isEmpty());

    // Live sync off: a clear empties only its own pane; pasting without text does nothing.
    model.setRealtimeSync(false);
    model.setPlainText(QStringLiteral("q"));
    // With live sync off the Base64 pane has to be filled by an explicit encode before the clear
    // can show that it survives.
    model.encodePlainText(true);
    model.clearPlain();
    EXPECT_FALSE(model.base64Text().isEmpty());
    // setMimeData() takes ownership, so the object must not be deleted here. It carries an image
    // and no text.
    auto *data = new QMimeData;
    data->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);
    toasts.clear();
    model.pastePlain();
    EXPECT_TRUE(model.plainText().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());

    model.setPlainText(QStringLiteral("copy me"));
    model.copyPlain();
    EXPECT_EQ(clipboardText(), QStringLiteral("copy me"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 明文"));
    model.copyBase64();
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 Base64 密文"));
}

TEST_F(DevToolsPageModelsTest, Base64ImageModeLoadsDecodesAndCopies)
{
    QTemporaryDir dir;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 30));
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    {
        // The file lives in its own block so that it is closed, and its content written out,
        // before the model opens the path.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    Base64ToolModel model;
    model.onShowToast = recordToasts();
    model.setSubMode(1);
    model.chooseImageFile(jpeg);
    // Both conditions are needed: a model that has not begun is not busy either.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return !model.isImageBusy() && !model.imageDataUri().isEmpty(); }));
    // A JPEG went in, yet the URI says PNG: the picture is encoded anew instead of the file's
    // bytes being passed on.
    EXPECT_TRUE(model.imageDataUri().startsWith(QStringLiteral("data:image/png;base64,")));
    EXPECT_EQ(model.selectedImage().size(), QSize(64, 48));
    EXPECT_EQ(toasts.last(), QStringLiteral("已载入图片并完成 Base64 转换"));

    // Kept to compare with the clipboard texts and to show below that the rejected file changed
    // nothing.
    const QString uri = model.imageDataUri();
    model.copyMarkdown();
    EXPECT_EQ(clipboardText(), QStringLiteral("![image](") + uri + QStringLiteral(")"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 Markdown 语法"));
    model.copyHtml();
    EXPECT_EQ(clipboardText(), QStringLiteral("<img src=\"") + uri + QStringLiteral("\" />"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 HTML img 标签"));
    model.copyDataUri();
    EXPECT_EQ(clipboardText(), uri);
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制 完整 Data URI"));

    // A dropped text file changes nothing and says nothing.
    const qsizetype before = toasts.size();
    model.dropImageFile(text);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isImageBusy(); }));
    EXPECT_EQ(model.imageDataUri(), uri);
    EXPECT_EQ(toasts.size(), before);

    // Pasted data URIs of a GIF and a JPEG, and bare PNG Base64, show their pictures.
    struct Pasted
    {
        const char *format;
        const char *prefix;
        // Differs from case to case, and from the 64 × 48 photo, so a picture left over from the
        // step before cannot pass for the new one.
        QSize size;
    };
    for (const Pasted &p : { Pasted { "gif", "data:image/gif;base64,", QSize(7, 5) },
             Pasted { "jpeg", "data:image/jpeg;base64,", QSize(9, 4) },
             Pasted { "png", "", QSize(3, 8) } }) {
        QImage small(p.size, QImage::Format_RGB32);
        small.fill(Qt::blue);
        const QByteArray bytes = encoded(small, p.format);
        if (bytes.isEmpty())
            continue; // no writer for the format
        model.setImageDataUri(
            QString::fromLatin1(p.prefix) + QString::fromLatin1(bytes.toBase64()));
        ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isImageBusy(); }));
        EXPECT_EQ(model.selectedImage().size(), p.size) << p.format;
    }
    // Text that is no picture keeps the last one.
    model.setImageDataUri(QStringLiteral("hello"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isImageBusy(); }));
    // 3 × 8 is the size of the last case in the list above; changing the order there changes what
    // is expected here.
    EXPECT_EQ(model.selectedImage().size(), QSize(3, 8));

    // Resets the picture and the URI together.
    model.clearImage();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isImageBusy(); }));
    EXPECT_TRUE(model.selectedImage().isNull());
    EXPECT_TRUE(model.imageDataUri().isEmpty());
}
