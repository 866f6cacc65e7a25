// Renders Markdown in the light and the dark appearance (build/screenshots/markdown-*.png) and
// checks what the view shows, copies and opens.
#include "core/ui/MarkdownContentView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using ShownText = MarkdownPainter::ShownText;

// The tests depend on this exact text. It parses into 16 blocks: four headings, one paragraph, one
// table, three numbered items, four bullet or task items, one quote, one rule and one code block.
// The jump from 2. to 10. shows that numbers are displayed as written rather than recounted, and
// the fence holds emphasis and link syntax that has to survive literally. Adding or removing a
// block changes the expected count.
const QString kSample = QStringLiteral(R"(# 接口文档 Kelo

一段**加粗**、*斜体*、~~删除~~和 `inline code` 的文字，带一个[链接](https://example.com)。
第二行紧跟在后面。<b>HTML 原样显示</b>

## 参数说明

| 字段名称 | 类型 | 必填 | 说明 |
|:---|:---:|---|---|
| id | String | 是 | 记录的**唯一**标识 |
| title | String | 否 | 标题 |
| createdAt | Double |  | 创建时间（秒） |

### 步骤

1. 打开设置
2. 选择主题
10. 完成

- 第一项
    - 缩进两级的子项
- [x] 已完成的任务
- [ ] 未完成的任务

> 引用的文字，**强调**也能显示。
> 第二行引用

---

```swift
let greeting = "Hello, **world**"
    print(greeting) // [not a link](https://x.y)
```

#### 小标题四级
)");

// The page behind the view: the content background with a margin.
class MarkdownContentViewPage final : public QWidget
{
public:
    // The view starts without a parent; adding it to the page's layout makes it a child of the
    // page, which then deletes it.
    explicit MarkdownContentViewPage(const QString &markdown)
        : view(new MarkdownContentView(markdown))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(view);
    }

    // The page takes its height from its layout, which adds the margins to what the view asks for.
    // At width 560 the view gets 560 - 2 × 16 = 528, and the page is 32 points taller than the
    // view needs at 528. Processing events after show() delivers the pending resize and paint
    // before a test measures anything.
    void showAtWidth(int width)
    {
        resize(width, heightForWidth(width));
        show();
        QApplication::processEvents();
    }

    MarkdownContentView *view;

protected:
    // The colour is read from the theme at each paint, so the same page class serves both
    // appearances.
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Theme::contentBackground());
    }
};

// Returns the texts of the block at index block, in the order the painter lists them. Callers pick
// entries by position, so that order matters: for a table it is the header cells first, then row
// after row.
QList<ShownText> textsOfBlock(MarkdownPainter &painter, int block)
{
    QList<ShownText> texts;
    for (const ShownText &text : painter.shownTexts()) {
        if (text.block == block)
            texts.append(text);
    }
    return texts;
}

// Compares the whole text of an item, not a part of it, so a paragraph is found only by its
// complete text with the markup removed. With duplicates, such as the two "String" cells of the
// sample, the first one is returned; no match gives nullopt.
std::optional<ShownText> shown(MarkdownPainter &painter, const QString &text)
{
    for (const ShownText &item : painter.shownTexts()) {
        if (item.text == text)
            return item;
    }
    return std::nullopt;
}

// Returns the index of the first block of that kind, or -1. The caller passes the result straight
// to blockRects().at(), so the sample has to keep a block of each kind asked for.
int indexOfKind(MarkdownPainter &painter, MarkdownBlock::Kind kind)
{
    for (int i = 0; i < painter.blocks().size(); ++i) {
        if (painter.blocks().at(i).kind() == kind)
            return i;
    }
    return -1;
}

// The button is fixed to the left one, while buttons is the state after the event: left still held
// for a press or a move, none for a release. sendEvent delivers synchronously, so the effect can
// be checked as soon as this returns.
void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &point, Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press and release share one point with no move between them, which keeps this a click and not a
// drag selection.
void click(QWidget *widget, const QPointF &point)
{
    sendMouse(widget, QEvent::MouseButtonPress, point, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, point, Qt::NoButton);
}

TEST(MarkdownContentViewTest, RendersEveryBlockKindInLightAndDark)
{
    for (const auto &[mode, name] : { std::pair { AppearanceMode::light, "light" },
             std::pair { AppearanceMode::dark, "dark" } }) {
        // The appearance is set before the page is built, so the texts the painter reports already
        // carry the colours of that mode.
        TestSupport::useAppearanceLikeTheApplication(mode);
        MarkdownContentViewPage page(kSample);
        page.showAtWidth(560);
        TestSupport::saveScreenshot(&page, QStringLiteral("markdown-%1").arg(name));

        MarkdownContentView *view = page.view;
        // The layout must hand the view exactly the height it asked for at its final width,
        // neither cutting nor stretching it.
        EXPECT_EQ(view->height(), view->heightForWidth(view->width())) << name;
        MarkdownPainter &painter = view->painter();
        EXPECT_EQ(painter.blocks().size(), 16);

        // Inline Markdown is rendered outside code and shown literally inside it.
        for (const char *text : { "接口文档 Kelo", "参数说明", "步骤", "id", "String",
                 "记录的唯一标识", "SWIFT", "1.", "10.", "完成", "缩进两级的子项", "已完成的任务",
                 "引用的文字，强调也能显示。\n第二行引用", "小标题四级" })
            EXPECT_TRUE(shown(painter, QString::fromUtf8(text))) << text;
        const auto paragraph = shown(painter,
            QStringLiteral("一段加粗、斜体、删除和 inline code "
                           "的文字，带一个链接。\n第二行紧跟在后面。<b>HTML 原样显示</b>"));
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(paragraph->color, Theme::textPrimary());
        EXPECT_TRUE(shown(painter,
            QStringLiteral("let greeting = \"Hello, **world**\"\n    print(greeting) "
                           "// [not a link](https://x.y)")));
        EXPECT_EQ(painter.linkAt(paragraph->rect.center()), QString()); // the text, not the link

        // Every block lies inside the view, in order, 12 points apart.
        const QList<QRectF> blocks = painter.blockRects();
        for (int i = 1; i < blocks.size(); ++i)
            EXPECT_DOUBLE_EQ(blocks[i].top(), blocks[i - 1].bottom() + 12) << i;
        EXPECT_LE(blocks.last().bottom(), view->height());
    }
    // The appearance outlives the page, so it is put back to light for the tests that run after
    // this one.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

TEST(MarkdownContentViewTest, NarrowViewWrapsTextAndScrollsWideBlocksSideways)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    MarkdownContentViewPage page(kSample);
    page.showAtWidth(320);
    TestSupport::saveScreenshot(&page, QStringLiteral("markdown-narrow"));
    MarkdownPainter &painter = page.view->painter();
    const int tableBlock = indexOfKind(painter, MarkdownBlock::Kind::table);
    const int codeBlock = indexOfKind(painter, MarkdownBlock::Kind::codeBlock);

    for (const ShownText &text : painter.shownTexts()) {
        if (text.block == tableBlock || text.block == codeBlock) // these scroll instead
            continue;
        // Text rectangles have fractional coordinates while the widget width is a whole number;
        // half a point absorbs that difference.
        EXPECT_LE(text.rect.right(), page.view->width() + 0.5) << text.text.toStdString();
    }
    // The table is wider than the view: its area scrolls with a sideways wheel only.
    const QRectF table = painter.blockRects().at(tableBlock);
    // A negative result means that no scroll area lies there. The assertion stops the test before
    // the value is used as an area index.
    const int area = painter.scrollAreaAt(table.center());
    ASSERT_GE(area, 0);
    EXPECT_GT(painter.scrollRange(area), 0);
    // One wheel notch is an angle delta of 120. The event starts out accepted, so the view has to
    // ignore it actively; it then passes to the parent, which is how a page around the view can
    // still scroll when the pointer rests on a table.
    QWheelEvent vertical(table.center(), page.view->mapToGlobal(table.center()), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page.view, &vertical);
    EXPECT_EQ(painter.scrollOffset(area), 0);
    EXPECT_FALSE(vertical.isAccepted());
    QWheelEvent sideways(table.center(), page.view->mapToGlobal(table.center()), QPoint(),
        QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page.view, &sideways);
    EXPECT_GT(painter.scrollOffset(area), 0);
    page.view->repaint();
    TestSupport::saveScreenshot(&page, QStringLiteral("markdown-narrow-scrolled"));
}

TEST(MarkdownContentViewTest, BlankTextShowsTheNotice)
{
    // Both an empty string and one made only of spaces, tabs and line breaks count as blank.
    for (const QString &markdown : { QString(), QStringLiteral("  \n\t\n") }) {
        MarkdownContentView view(markdown);
        const int height = view.heightForWidth(300);
        const QList<ShownText> texts = view.painter().shownTexts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].text, QStringLiteral("暂无内容"));
        EXPECT_EQ(texts[0].color, Theme::textTertiary());
        EXPECT_FALSE(texts[0].selectable);
        EXPECT_EQ(texts[0].rect.top(), 8);
        // Eight points above and below the notice, rounded up to a whole pixel: a text 17.3 points
        // high gives 33.3 and thus a height of 34.
        EXPECT_EQ(height, int(std::ceil(8 + texts[0].rect.height() + 8)));
    }
}

TEST(MarkdownContentViewTest, CodeBlockShowsItsLanguageAndCopiesExactlyTheCode)
{
    // A fence without a language gets the label CODE; a named one shows its name in capitals, as
    // python does below.
    MarkdownContentView plain(QStringLiteral("```\nx\n```"));
    // Called for the layout it makes at this width; the returned height is not needed.
    plain.heightForWidth(300);
    EXPECT_TRUE(shown(plain.painter(), QStringLiteral("CODE")));

    // Leading spaces, an empty line and emphasis marks must all reach the clipboard unchanged. The
    // line break before the closing fence is not part of the code.
    const QString code = QStringLiteral("  indented\n\nlast **line**");
    MarkdownContentView view(QStringLiteral("```python\n") + code + QStringLiteral("\n```\n"));
    view.resize(400, view.heightForWidth(400));
    view.show();
    QApplication::processEvents();
    const auto label = shown(view.painter(), QStringLiteral("PYTHON"));
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->selectable);
    EXPECT_TRUE(label->font.fixedPitch());

    // Known other content ensures that the final comparison can only pass if the click really
    // copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    const QList<QRectF> buttons = view.painter().copyButtonRects();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_GT(buttons[0].left(), label->rect.right()); // at the trailing edge
    click(&view, buttons[0].center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
}

TEST(MarkdownContentViewTest, TableCellsFollowTheHeaders)
{
    MarkdownContentView view(QStringLiteral("| Name | Type | Desc | Note |\n|---|---|---|---|\n"
                                            "| a | b |\n| 1 | 2 | 3 | 4 | 5 |"));
    view.resize(700, view.heightForWidth(700));
    const QList<ShownText> texts = textsOfBlock(view.painter(), 0);
    ASSERT_EQ(texts.size(), 12); // 4 headers + 2 rows of 4 cells: the fifth cell is dropped
    // Cells are listed row by row: 0 to 3 are the headers, 4 to 7 the row "a, b", 8 to 11 the row
    // "1, 2, 3, 4". Entries 6 and 7 are therefore the two cells the short row lacks.
    EXPECT_EQ(texts[6].text, QString()); // the short row is padded with empty cells
    EXPECT_EQ(texts[7].text, QString());
    EXPECT_EQ(texts[11].text, QStringLiteral("4"));

    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(texts[c].font.fixedPitch()) << "header " << c;
        // The cells 1, 2 and 3 use a fixed-pitch font and the one under Note a proportional one,
        // while the headers are proportional throughout.
        EXPECT_EQ(texts[8 + c].font.fixedPitch(), c < 3) << "cell " << c;
        EXPECT_EQ(texts[8 + c].rect.left(), texts[c].rect.left()) << "columns line up";
    }
    // Columns are at least as wide as their headers ask: Name 110, Type 85, Desc 160.
    EXPECT_GE(texts[1].rect.left() - texts[0].rect.left(), 110 + 1);
    // Distances between the left edges of neighbouring headers, so a column's full width plus one
    // more point: at least 86 here and 161 below.
    EXPECT_GE(texts[2].rect.left() - texts[1].rect.left(), 85 + 1);
    EXPECT_GE(texts[3].rect.left() - texts[2].rect.left(), 160 + 1);
}

TEST(MarkdownContentViewTest, ColumnWidthsComeFromHeaderKeywords)
{
    // Keywords match inside a longer header and are case-sensitive: "Name" gives 110 but "name"
    // falls back to 90. "Type Name" contains two keywords and gets 110, not 85, so the name rule
    // has to win over the type rule. An empty or unknown header also gets the fallback of 90.
    const QList<std::pair<QString, qreal>> cases = {
        { "字段", 110 },
        { "参数名", 110 },
        { "Name", 110 },
        { "Type Name", 110 },
        { "name", 90 },
        { "类型", 85 },
        { "Type", 85 },
        { "必填", 55 },
        { "Required", 55 },
        { "含义", 160 },
        { "说明", 160 },
        { "注释", 160 },
        { "Description", 160 },
        { "值", 90 },
        { "", 90 },
    };
    for (const auto &[header, width] : cases)
        EXPECT_EQ(MarkdownContentView::columnWidth(header), width) << header.toStdString();
}

TEST(MarkdownContentViewTest, HeadingsItemsAndQuotesKeepTheirLook)
{
    MarkdownContentView view(
        QStringLiteral("# One\n## Two\n### Three\n- a\n    - b\n- [x] done\n- [ ] open\n> quote"));
    view.resize(400, view.heightForWidth(400));
    MarkdownPainter &painter = view.painter();
    const QList<QRectF> blocks = painter.blockRects();
    ASSERT_EQ(blocks.size(), 8);

    // Levels 1 and 2 have a rule under them (4 points of spacing and the line); level 3 none.
    const auto headingHeight = [&](int block, qreal top) {
        // Space above the text plus the text itself. The space shrinks with the level, 8, 6 and 4
        // points, and the rule adds 4 + 1 = 5: a level 1 text 30 points high makes a block of 8 +
        // 30 + 5 = 43.
        return top + textsOfBlock(painter, block).first().rect.height();
    };
    EXPECT_DOUBLE_EQ(blocks[0].height(), headingHeight(0, 8) + 5);
    EXPECT_DOUBLE_EQ(blocks[1].height(), headingHeight(1, 6) + 5);
    EXPECT_DOUBLE_EQ(blocks[2].height(), headingHeight(2, 4));
    EXPECT_TRUE(textsOfBlock(painter, 0).first().font.bold());

    // A bullet indented twice moves 2 × 14 points plus the row spacing.
    EXPECT_DOUBLE_EQ(
        textsOfBlock(painter, 4).first().rect.left() - textsOfBlock(painter, 3).first().rect.left(),
        28 + 8);

    const ShownText done = textsOfBlock(painter, 5).first();
    const ShownText open = textsOfBlock(painter, 6).first();
    EXPECT_TRUE(done.font.strikeOut());
    EXPECT_EQ(done.color, Theme::textTertiary());
    EXPECT_FALSE(open.font.strikeOut());
    EXPECT_EQ(open.color, Theme::textPrimary());

    EXPECT_EQ(textsOfBlock(painter, 7).first().color, Theme::textSecondary());
}

// Records the URLs that QDesktopServices hands to the desktop.
class UrlRecorder final : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival, since the test compares the complete list.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by name through the meta-object system, so it must remain a slot
    // whose name matches the string given to setUrlHandler.
    void open(const QUrl &url) { opened.append(url); }
};

TEST(MarkdownContentViewTest, LinksOpenOnlyForWebAndMail)
{
    UrlRecorder recorder;
    // The schemes that must not open are registered too: a wrongly opened link then lands in the
    // recorder, where the comparison catches it, instead of starting a program on the machine.
    const QStringList schemes = { "http", "https", "mailto", "file", "javascript", "ftp" };
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");

    MarkdownContentView view(QStringLiteral(
        "[web](https://example.com/a) [mail](mailto:me@example.com) [file](file:///etc/passwd) "
        "[js](javascript:alert(1)) [ftp](ftp://example.com)"));
    view.resize(600, view.heightForWidth(600));
    view.show();
    QApplication::processEvents();
    QSignalSpy activated(&view, &MarkdownContentView::linkActivated);

    // The five links form one short paragraph, so a single text holds them. At width 600 it has to
    // stay on one line, because the scan below runs only along the middle of its rectangle.
    const ShownText text = view.painter().shownTexts().first();
    const QStringList destinations = { "https://example.com/a", "mailto:me@example.com",
        "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com" };
    for (const QString &destination : destinations) {
        std::optional<QPointF> where;
        // Walks right in steps of one point and stops at the first position that hits the wanted
        // link, its left edge.
        for (qreal x = text.rect.left(); x < text.rect.right() && !where; x += 1) {
            const QPointF point(x, text.rect.top() + text.rect.height() / 2);
            if (view.painter().linkAt(point) == destination)
                where = point;
        }
        ASSERT_TRUE(where) << destination.toStdString();
        // Two points further right is clear of the link's edge.
        click(&view, *where + QPointF(2, 0));
    }
    // The signal fires for all five clicks, whatever the scheme; only handing the URL to the
    // desktop is restricted, here to the https and mailto links.
    EXPECT_EQ(activated.count(), 5);
    EXPECT_EQ(recorder.opened,
        (QList<QUrl> { QUrl("https://example.com/a"), QUrl("mailto:me@example.com") }));

    // Handlers are registered for the whole process while the recorder is a local object, so they
    // are removed before it is destroyed.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST(MarkdownContentViewTest, DraggingSelectsTextThatCtrlCCopies)
{
    MarkdownContentView view(QStringLiteral("first **para**graph\n\nsecond one\n\n1. item"));
    view.resize(400, view.heightForWidth(400));
    view.show();
    QApplication::processEvents();
    const QList<ShownText> texts = view.painter().shownTexts();
    const QPointF start(texts[0].rect.left() + 1, texts[0].rect.center().y());
    // Ends 40 points past the last character; a drag beyond the end of a line still selects up to
    // that end.
    const QPointF end(texts[1].rect.right() + 40, texts[1].rect.center().y());

    sendMouse(&view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, end, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, end, Qt::NoButton);
    // Blocks are joined by one line break, although an empty line separates them in the source,
    // and the emphasis marks are gone.
    EXPECT_EQ(view.painter().selectedText(), QStringLiteral("first paragraph\nsecond one"));
    view.repaint();
    TestSupport::saveScreenshot(&view, QStringLiteral("markdown-selection"));

    // Emptied first, so the text found afterwards must come from Ctrl+C.
    QGuiApplication::clipboard()->clear();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first paragraph\nsecond one"));

    // Select all leaves out the item number, which is not selectable.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.painter().selectedText(), QStringLiteral("first paragraph\nsecond one\nitem"));
}

TEST(MarkdownContentViewTest, GrowsInAScrollArea)
{
    QScrollArea area;
    // Lets the area give the view the width of its viewport. The view may be stretched to fill the
    // viewport, hence "at least" in the height check, but it must not be squeezed into it.
    area.setWidgetResizable(true);
    auto *view = new MarkdownContentView(kSample);
    // The scroll area takes ownership of the view.
    area.setWidget(view);
    area.resize(500, 300);
    area.show();
    QApplication::processEvents();
    EXPECT_GE(view->height(), view->heightForWidth(view->width()));
    EXPECT_GT(view->height(), 300);
}

TEST(MarkdownContentViewTest, PainterDrawsIntoAGivenRectangleOnly)
{
    MarkdownPainter painter(kSample);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks untouched pixels: whatever still has this colour afterwards was not drawn on.
    image.fill(Qt::magenta);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&image);
        painter.paint(p, QRectF(20, 30, 300, 200));
    }
    EXPECT_EQ(painter.layout(300).width(), 300);
    EXPECT_GT(painter.layout(300).height(), 200); // taller than the card: cut at its edge
    // The card covers x from 20 to 319 and y from 30 to 229; each point lies about ten pixels
    // beyond a different side.
    for (const QPoint outside :
        { QPoint(10, 100), QPoint(330, 100), QPoint(100, 20), QPoint(100, 240) })
        EXPECT_EQ(image.pixelColor(outside), QColor(Qt::magenta))
            << outside.x() << "," << outside.y();
    int changed = 0;
    // Samples every second pixel of the card, 100 rows of 150, and expects more than 100 of these
    // 15000 to have been drawn.
    for (int y = 30; y < 230; y += 2) {
        for (int x = 20; x < 320; x += 2)
            changed += image.pixelColor(x, y) != QColor(Qt::magenta) ? 1 : 0;
    }
    EXPECT_GT(changed, 100);
}

TEST(MarkdownContentViewTest, LaysOutRealMarkdownFiles)
{
    int laidOut = 0;
    QDirIterator it(QStringLiteral("/usr/share/doc"), { QStringLiteral("*.md") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext() && laidOut < 40) {
        QFile file(it.next());
        // Unreadable files and those above 200 KiB are passed over without counting towards the
        // limit of 40, which keeps the running time bounded.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 200 * 1024)
            continue;
        MarkdownPainter painter(QString::fromUtf8(file.readAll()));
        const QSizeF size = painter.layout(480);
        EXPECT_GT(size.height(), 0) << file.fileName().toStdString();
        QImage image(480, 400, QImage::Format_ARGB32_Premultiplied);
        // Declared after the image, so it is destroyed first; a painter must not outlive the
        // device it draws on.
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 480, 400));
        ++laidOut;
    }
    // A missing directory simply yields no files, so such a machine reports a skipped test rather
    // than a failure or an empty pass.
    if (laidOut == 0)
        GTEST_SKIP() << "no Markdown files on this machine";
}

} // namespace

#include "MarkdownContentViewTest.moc"
