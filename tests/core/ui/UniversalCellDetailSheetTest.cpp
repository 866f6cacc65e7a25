/*
 * Drives the cell detail sheet through its buttons and methods and checks how a stored value is
 * classified, shown, counted and copied, whether it is JSON, NULL, plain text or very long text.
 * The Sheet fixture builds and shows the dialog in the light appearance and collects its toasts,
 * so a test can read the widgets straight after construction. The clipboard and the theme manager
 * are shared by the whole process: the tests put a known text on the clipboard before comparing
 * it, and the dark screenshot helper returns to light.
 */
#include "core/ui/UniversalCellDetailSheet.h"
#include "support/TextPrinting.h"

#include "core/Theme.h"
#include "core/ui/UniversalTableCapsule.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// Holds a shown sheet together with the toasts it raised. The callback captures this, so a Sheet
// must stay where it was built. toasts is declared before sheet and is therefore destroyed after
// it, which keeps the list valid for as long as the dialog can call back.
struct Sheet
{
    QStringList toasts;
    std::unique_ptr<UniversalCellDetailSheet> sheet;

    explicit Sheet(std::optional<QString> value, std::optional<QString> columnType = std::nullopt,
        bool withToast = true)
    {
        TestSupport::followThemeLikeTheApplication();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        // Without a toast callback this stays an empty std::function, which the sheet has to
        // accept.
        std::function<void(const QString &)> toast;
        if (withToast)
            toast = [this](const QString &text) { toasts.append(text); };
        sheet = std::make_unique<UniversalCellDetailSheet>(
            UniversalCellDetailInfo {
                "订单明细", "payload_json", std::move(value), 42, std::move(columnType) },
            toast);
        sheet->show();
        // Handles the pending show and layout events, so that sizes and click positions are
        // settled before a test uses them.
        QApplication::processEvents();
    }
};

// Waits for the event loop until ms have passed since start.
// The sheet in the dark appearance as well, then back to light.
void saveDarkScreenshot(QWidget *sheet, const QString &name)
{
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    // The widgets need a turn of the event loop to take up the dark colours before they are
    // grabbed.
    QApplication::processEvents();
    TestSupport::saveScreenshot(sheet, name);
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    QApplication::processEvents();
}

} // namespace

TEST(UniversalCellDetailSheet, JsonValueIsPrettyPrintedWithASwitchToTheRawText)
{
    const QString stored
        = QStringLiteral("  {\"name\":\"张三\",\"age\":30,\"tags\":[\"a\",\"b\"]}  ");
    Sheet s(stored, QStringLiteral("TEXT"));
    UniversalCellDetailSheet &sheet = *s.sheet;
    EXPECT_EQ(sheet.title(), "单元格数据详情");
    EXPECT_EQ(sheet.icon(), "doc.text.magnifyingglass");
    EXPECT_EQ(sheet.size(), QSize(660, 540));
    EXPECT_EQ(sheet.kindBadge()->text(), "JSON 数据 (已自动美化)");
    ASSERT_NE(sheet.modeSwitch(), nullptr);
    ASSERT_NE(sheet.footerHint(), nullptr);
    EXPECT_EQ(sheet.footerHint()->text(),
        "💡 提示：双击单元格已自动格式化 JSON，支持在上方切换原始视图。");
    ASSERT_NE(sheet.typeTag(), nullptr);
    EXPECT_EQ(sheet.typeTag()->text(), "TEXT");
    EXPECT_EQ(sheet.viewMode(), CellDetailViewMode::formatted);
    // Keys come out sorted, age before name, with two spaces per level and a space on both sides
    // of the colon. The padding around the stored text is gone.
    const QString pretty = "{\n  \"age\" : 30,\n  \"name\" : \"张三\",\n  \"tags\" : [\n    "
                           "\"a\",\n    \"b\"\n  ]\n}";
    EXPECT_EQ(sheet.shownText(), pretty);
    // The character count belongs to the stored text in either view: 39 characters of JSON plus 4
    // spaces of padding. The line count follows the view, 8 here and 1 for the raw text.
    EXPECT_EQ(sheet.countsLabel()->text(), "共 43 字符 · 8 行");
    // Three points between lines.
    auto *editor = sheet.valueView()->findChild<QTextEdit *>();
    ASSERT_NE(editor, nullptr);
    QAbstractTextDocumentLayout *layout = editor->document()->documentLayout();
    // Each of these blocks is a single line, so the distance between the tops of two neighbours is
    // the line height plus the spacing.
    const QTextBlock first = editor->document()->firstBlock();
    const qreal blockHeight
        = layout->blockBoundingRect(first.next()).top() - layout->blockBoundingRect(first).top();
    EXPECT_NEAR(blockHeight, QFontMetricsF(editor->font()).height() + 3, 1.0);
    TestSupport::saveScreenshot(&sheet, "cell_detail_json_light");

    // Clicking the raw segment shows and copies the stored text; the line count follows.
    const QPoint raw(sheet.modeSwitch()->width() * 3 / 4, sheet.modeSwitch()->height() / 2);
    // Three quarters across lands in the raw segment; the later click, 8 pixels from the left
    // edge, lands in the formatted one.
    QTest::mouseClick(sheet.modeSwitch(), Qt::LeftButton, {}, raw);
    EXPECT_EQ(sheet.viewMode(), CellDetailViewMode::raw);
    EXPECT_EQ(sheet.shownText(), stored);
    EXPECT_EQ(sheet.countsLabel()->text(), "共 43 字符 · 1 行");
    // The copy takes the text of the current view: the stored text with its padding here, the
    // pretty text after switching back.
    sheet.copyCurrentContent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), stored);
    QTest::mouseClick(
        sheet.modeSwitch(), Qt::LeftButton, {}, QPoint(8, sheet.modeSwitch()->height() / 2));
    EXPECT_EQ(sheet.viewMode(), CellDetailViewMode::formatted);
    sheet.copyCurrentContent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pretty);

    saveDarkScreenshot(&sheet, "cell_detail_json_dark");
}

// A missing value differs from an empty string, which still gets counts and a text. Here the
// accessors for the parts left out return null pointers, so a caller has to check them before use.
TEST(UniversalCellDetailSheet, NullCellOffersOnlyClosing)
{
    Sheet s(std::nullopt);
    UniversalCellDetailSheet &sheet = *s.sheet;
    EXPECT_EQ(sheet.kindBadge()->text(), "NULL 空值");
    EXPECT_EQ(sheet.modeSwitch(), nullptr);
    EXPECT_EQ(sheet.countsLabel(), nullptr);
    EXPECT_EQ(sheet.copyButton(), nullptr);
    EXPECT_EQ(sheet.valueView(), nullptr);
    EXPECT_EQ(sheet.footerHint(), nullptr);
    EXPECT_EQ(sheet.typeTag(), nullptr);
    // A known text goes in first, so that an unwanted copy would replace it and be noticed.
    QGuiApplication::clipboard()->setText("before");
    sheet.copyCurrentContent(); // nothing to copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(s.toasts.isEmpty());
    TestSupport::saveScreenshot(&sheet, "cell_detail_null_light");
    saveDarkScreenshot(&sheet, "cell_detail_null_dark");

    // QDialog turns Escape into reject(), which hides the sheet without deleting it, so result()
    // can still be read.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST(UniversalCellDetailSheet, PlainTextValues)
{
    // None of these gets a pretty view: the braces around placeholder are not valid JSON, and a
    // lone quoted string counts as text too. Lines are the newlines plus one, so the empty string
    // has 1 line and a trailing newline opens a second.
    const struct
    {
        QString value;
        QString counts;
    } cases[] = {
        { "", "共 0 字符 · 1 行" },
        { " \n ", "共 3 字符 · 2 行" },
        { "word\n", "共 5 字符 · 2 行" },
        { "{{placeholder}}", "共 15 字符 · 1 行" },
        { "\"quoted\"", "共 8 字符 · 1 行" },
    };
    for (const auto &c : cases) {
        Sheet s(c.value, QString(""));
        EXPECT_EQ(s.sheet->kindBadge()->text(), "纯文本");
        EXPECT_EQ(s.sheet->modeSwitch(), nullptr);
        EXPECT_EQ(s.sheet->footerHint(), nullptr);
        EXPECT_EQ(s.sheet->typeTag(), nullptr); // an empty type shows no tag
        EXPECT_EQ(s.sheet->countsLabel()->text(), c.counts);
        EXPECT_EQ(s.sheet->shownText(), c.value);
        s.sheet->copyCurrentContent();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.value);
    }
    Sheet long_(QStringLiteral("SELECT * FROM orders WHERE status = 'paid' AND amount > 100 ORDER "
                               "BY created_at DESC LIMIT 500;\n第二行：中文内容\n\t缩进的第三行"),
        QStringLiteral("VARCHAR(255)"));
    TestSupport::saveScreenshot(long_.sheet.get(), "cell_detail_text_light");
    saveDarkScreenshot(long_.sheet.get(), "cell_detail_text_dark");

    // Megabyte values go to the plain text editor, which lays them out quickly.
    const QString huge = QString(300000, u'x') + QStringLiteral("\nend");
    // 300000 characters, a newline and the three of "end" make 300004 on 2 lines.
    Sheet big(huge);
    // QPlainTextEdit and QTextEdit are unrelated siblings, so findChild() for one never returns
    // the other.
    EXPECT_NE(big.sheet->valueView()->findChild<QPlainTextEdit *>(), nullptr);
    EXPECT_EQ(big.sheet->shownText(), huge);
    EXPECT_EQ(big.sheet->countsLabel()->text(), "共 300004 字符 · 2 行");
}

TEST(UniversalCellDetailSheet, CopiedStateEndsByItselfAfterCopies)
{
    Sheet s(QStringLiteral("value"));
    UniversalCellDetailSheet &sheet = *s.sheet;
    QTest::mouseClick(sheet.copyButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.isCopied());
    EXPECT_EQ(sheet.copyButton()->capsuleText(), "已复制全文");
    EXPECT_EQ(s.toasts, QStringList { "已复制单元格数据至剪贴板" });
    TestSupport::saveScreenshot(&sheet, "cell_detail_copied_light");
    // A second copy while the first shows says so again and stays copied.
    sheet.copyCurrentContent();
    // Each copy raises its own toast, even while the copied state is still on.
    EXPECT_EQ(s.toasts.size(), 2);
    EXPECT_TRUE(sheet.isCopied());
    // The copied state ends by itself (1.8 s after the first copy).
    ASSERT_TRUE(TestSupport::waitFor([&] { return !sheet.isCopied(); }, 60000));
    // Nothing runs between the wait and this check, so the button's text has to change back
    // together with the flag.
    EXPECT_EQ(sheet.copyButton()->capsuleText(), "复制当前内容");

    Sheet quiet(QStringLiteral("x"), std::nullopt, false);
    quiet.sheet->copyCurrentContent(); // no callback: no toast, still copied
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "x");
    EXPECT_TRUE(quiet.sheet->isCopied());
}

TEST(UniversalCellDetailSheet, CloseButtonDismisses)
{
    Sheet s(QStringLiteral("[1,2]"));
    // A top-level array counts as JSON too, with one element to a line.
    EXPECT_EQ(s.sheet->shownText(), "[\n  1,\n  2\n]");
    QTest::mouseClick(s.sheet->footerCloseButton(), Qt::LeftButton);
    EXPECT_FALSE(s.sheet->isVisible());
}
