#include "core/ui/SublimeTextViewer.h"

#include "core/Theme.h"
#include "core/ui/SublimeColors.h"
#include "core/ui/SublimeContainerView.h"
#include "core/ui/SublimeInnerTextView.h"
#include "core/ui/SublimeLineNumberGutterView.h"
#include "core/ui/SublimeScrollView.h"
#include "support/Ink.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using TestSupport::settle;
using TestSupport::waitFor;

namespace {

QString numberedLines(int count, const QString &prefix = QStringLiteral("line "))
{
    QString text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + QString::number(i);
        if (i < count)
            text += u'\n';
    }
    return text;
}

// A viewer on a card, shown at a size, its text indexed.
struct Fixture
{
    std::unique_ptr<QWidget> card = std::make_unique<QWidget>();
    SublimeTextViewer *viewer = new SublimeTextViewer(card.get());

    explicit Fixture(QSize size = QSize(480, 240))
    {
        card->resize(size);
        viewer->setGeometry(QRect(QPoint(), size));
        card->show();
    }
    void setText(const QString &text)
    {
        viewer->setText(text);
        EXPECT_TRUE(waitFor([&] { return viewer->isIndexed(); }));
        settle();
    }
    SublimeInnerTextView *text() const { return viewer->textView(); }
    QScrollBar *vertical() const { return viewer->scrollView()->verticalScrollBar(); }
    QScrollBar *horizontal() const { return viewer->scrollView()->horizontalScrollBar(); }
    // Columns wrap at for a viewport width.
    std::pair<qsizetype, qsizetype> selection() const { return text()->selectedRange(); }
};

bool sendKey(QWidget *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST(SublimeLineNumberGutter, WidthFollowsTheDigitsOfTheLineCount)
{
    const struct
    {
        qint64 lines;
        qreal width;
    } cases[] = { { 1, 38 }, { 99, 38 }, { 100, 46 }, { 999, 46 }, { 1000, 54 }, { 99999, 62 },
        { 100000, 70 } };
    for (const auto &c : cases)
        EXPECT_EQ(SublimeLineNumberGutterView::widthForLineCount(c.lines), c.width) << c.lines;

    SublimeLineNumberGutterView gutter;
    int widthChanges = 0;
    gutter.onWidthChanged = [&] { ++widthChanges; };
    EXPECT_EQ(gutter.gutterWidth(), 42);
    gutter.updateLineStarts(
        QList<qint64>(10, 0)); // 42 is no wanted width: the first list changes it
    EXPECT_EQ(gutter.gutterWidth(), 38);
    EXPECT_EQ(widthChanges, 1);
    gutter.updateLineStarts(QList<qint64>(99, 0)); // same digit count: no change
    EXPECT_EQ(widthChanges, 1);
    gutter.updateLineStarts(QList<qint64>(100, 0));
    EXPECT_EQ(gutter.gutterWidth(), 46);
    EXPECT_EQ(widthChanges, 2);
    gutter.updateLineStarts({});
    EXPECT_EQ(gutter.totalLines(), 1);
    EXPECT_EQ(gutter.lineIndexForCharacter(5), 0);
    gutter.updateLineStarts({ 0, 4, 9 });
    EXPECT_EQ(gutter.lineIndexForCharacter(3), 0);
    EXPECT_EQ(gutter.lineIndexForCharacter(4), 1);
    EXPECT_EQ(gutter.lineIndexForCharacter(1000), 2);
}

TEST(SublimeTextViewer, IndexesOnAWorkerAndReportsTheLineCount)
{
    Fixture f;
    QSignalSpy lines(f.viewer, &SublimeTextViewer::totalLinesDetected);
    f.setText(QStringLiteral("a\nb\n"));
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.first().first().toLongLong(), 3);
    EXPECT_EQ(f.viewer->gutterView()->totalLines(), 3);

    // A big text is indexed off the main thread; a newer text wins over a late older index.
    const QString first = numberedLines(200000);
    const QString second = numberedLines(1234);
    f.viewer->setText(first);
    const quint64 firstGeneration = f.viewer->textGeneration();
    EXPECT_FALSE(f.viewer->isIndexed());
    EXPECT_GT(f.text()->rowCount(), 0); // the top draws from the forward scan
    f.viewer->setText(second);
    settle();
    EXPECT_EQ(f.viewer->gutterView()->totalLines(), 1234);
    EXPECT_EQ(lines.last().first().toLongLong(), 1234);

    TextLineIndex::Index late = TextLineIndex::build(first);
    late.generation = firstGeneration;
    f.viewer->applyIndex(late);
    EXPECT_EQ(f.viewer->gutterView()->totalLines(), 1234);
    EXPECT_EQ(f.text()->rowCount(), 1234);
}

TEST(SublimeTextViewer, WrapsLinesIntoCeilingRowsAndRebuildsWhenTheWidthChanges)
{
    Fixture f;
    f.viewer->setSoftWrap(true);
    const qint64 columns = f.text()->columns();
    ASSERT_GT(columns, 8);
    const QString exact(columns, u'x');
    const QString oneMore(columns + 1, u'x');
    const QString cjk(columns / 2 + 1, QChar(u'中')); // columns + 1 or + 2 cells
    const QString tabs
        = QStringLiteral("\t").repeated(int(columns / 4) + 1); // one tab more than fits
    f.setText(exact + u'\n' + oneMore + u'\n' + cjk + u'\n' + tabs + u'\n');
    EXPECT_EQ(f.text()->rowsOfSegment(0), 1); // exact fit
    EXPECT_EQ(f.text()->rowsOfSegment(1), 2);
    EXPECT_EQ(f.text()->rowsOfSegment(2), 2);
    EXPECT_EQ(f.text()->rowsOfSegment(3), 2); // the last tab goes on the next row
    EXPECT_EQ(f.text()->rowsOfSegment(4), 1); // the empty last line
    EXPECT_EQ(f.text()->rowCount(), 8);
    // The second row of the long line starts at its last character.
    const auto span = f.text()->rowSpan(2);
    EXPECT_EQ(span.segment, 1);
    EXPECT_EQ(span.start, exact.size() + 1 + columns);

    f.card->resize(f.card->width() * 2, f.card->height());
    f.viewer->resize(f.card->size());
    settle();
    EXPECT_GT(f.text()->columns(), columns + 1);
    EXPECT_EQ(f.text()->rowCount(), 5);
}

TEST(SublimeTextViewer, ShowsTheHorizontalScrollerOnlyWhenTheEstimateIsWiderThanTheView)
{
    Fixture f(QSize(400, 200));
    const qreal available = f.viewer->scrollView()->viewport()->width();
    const qreal cell = f.text()->cellWidth();
    // Fits: the estimate plus 2 × 8 + 4 stays within the available width.
    const int fitting = int(std::floor((available - 20) / cell));
    f.setText(QString(fitting, u'a'));
    EXPECT_LE(f.text()->estimatedContentWidth(), available);
    EXPECT_EQ(f.horizontal()->maximum(), 0);

    // 40 CJK characters are as wide as 80 ASCII letters.
    f.setText(QString(40, QChar(u'中')));
    const qreal cjkWidth = f.text()->estimatedContentWidth();
    f.setText(QString(80, u'a'));
    EXPECT_EQ(f.text()->estimatedContentWidth(), cjkWidth);

    // Tabs count once in the estimate, but a line of tabs still gets the range it needs.
    const QString tabs = QStringLiteral("\t").repeated(fitting / 2) + QStringLiteral("end");
    f.setText(tabs);
    EXPECT_GE(f.horizontal()->maximum() + available, (fitting / 2 * 4 + 3) * cell + 20 - 1);

    f.setText(QString(fitting + 10, u'a'));
    EXPECT_GT(f.horizontal()->maximum(), 0);
    f.horizontal()->setValue(f.horizontal()->maximum());
    f.viewer->setSoftWrap(true); // wrapping brings the view back to its left edge
    EXPECT_EQ(f.horizontal()->value(), 0);
    EXPECT_EQ(f.horizontal()->maximum(), 0);
}

TEST(SublimeTextViewer, SearchSelectsTheFirstMatchAndKeepsItsRules)
{
    Fixture f;
    f.setText(numberedLines(300) + QStringLiteral("\nThe Needle here\nneedle again"));
    f.viewer->setSearchText(QStringLiteral("NEEDLE"));
    const qsizetype first = f.viewer->text().indexOf(QStringLiteral("Needle"));
    EXPECT_EQ(f.selection(), std::make_pair(first, first + 6));
    EXPECT_TRUE(f.text()->isFindIndicatorShown());
    EXPECT_GT(f.vertical()->value(), 0); // scrolled into view
    EXPECT_TRUE(waitFor([&] { return !f.text()->isFindIndicatorShown(); })); // half a second

    f.viewer->setSearchText(QString()); // empty: the selection stays
    EXPECT_EQ(f.selection(), std::make_pair(first, first + 6));
    f.viewer->setSearchText(QStringLiteral("absent"));
    EXPECT_EQ(f.selection(), std::make_pair(first, first + 6));

    f.viewer->setSearchText(QStringLiteral("line 2"));
    f.setText(QStringLiteral("another line 2 text")); // same search text: not searched again
    EXPECT_EQ(f.selection(), std::make_pair(qsizetype(0), qsizetype(0)));

    // Over 1 MiB the search runs on a worker; a result for an older search is dropped.
    const QString big
        = QString(SublimeTextViewer::kBackgroundSearchLength, u'a') + QStringLiteral("\nfind ME");
    f.setText(big);
    f.viewer->setSearchText(QStringLiteral("find me"));
    const quint64 generation = f.viewer->searchGeneration();
    EXPECT_EQ(f.selection(), std::make_pair(qsizetype(0), qsizetype(0)));
    EXPECT_TRUE(waitFor([&] { return f.selection().first == big.size() - 7; }));
    f.viewer->setSearchText(QStringLiteral("aaa"));
    f.viewer->applySearchResult(generation, 3, 7);
    settle();
    EXPECT_EQ(f.selection(), std::make_pair(qsizetype(0), qsizetype(3)));
}

TEST(SublimeTextViewer, TriggersActOnceForEveryNewValue)
{
    Fixture f;
    f.setText(numberedLines(500));
    const QUuid bottom = QUuid::createUuid();
    f.text()->setSelection(5, 9);
    f.viewer->setScrollToBottomTrigger(bottom);
    EXPECT_EQ(f.vertical()->value(), f.vertical()->maximum());
    EXPECT_GT(f.vertical()->maximum(), 0);
    EXPECT_EQ(
        f.selection(), std::make_pair(qsizetype(5), qsizetype(9))); // bottom leaves the selection

    f.vertical()->setValue(100);
    f.viewer->setScrollToBottomTrigger(bottom); // repeated: nothing
    EXPECT_EQ(f.vertical()->value(), 100);

    const QUuid top = QUuid::createUuid();
    f.viewer->setScrollToTopTrigger(top);
    EXPECT_EQ(f.vertical()->value(), 0);
    EXPECT_EQ(f.selection(), std::make_pair(qsizetype(0), qsizetype(0)));
    f.vertical()->setValue(100);
    f.viewer->setScrollToTopTrigger(top);
    EXPECT_EQ(f.vertical()->value(), 100);
    f.viewer->setScrollToTopTrigger(QUuid()); // absent: nothing
    EXPECT_EQ(f.vertical()->value(), 100);
    f.viewer->setScrollToBottomTrigger(QUuid::createUuid());
    EXPECT_EQ(f.vertical()->value(), f.vertical()->maximum());
}

TEST(SublimeTextViewer, KeysSelectAllAndCopyWithAnyExtraModifierAndPassTheRest)
{
    Fixture f;
    f.setText(QStringLiteral("alpha beta\ngamma"));
    SublimeScrollView *scroll = f.viewer->scrollView();
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
    } cases[] = {
        { Qt::Key_A, Qt::ControlModifier, true },
        { Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, true },
        { Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, true },
        { Qt::Key_C, Qt::ControlModifier | Qt::MetaModifier, true },
        { Qt::Key_F, Qt::ControlModifier, false },
        { Qt::Key_A, Qt::NoModifier, false },
        { Qt::Key_X, Qt::ControlModifier, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sendKey(scroll, QEvent::ShortcutOverride, c.key, c.modifiers), c.handled)
            << c.key;
        EXPECT_EQ(sendKey(scroll, QEvent::KeyPress, c.key, c.modifiers), c.handled) << c.key;
    }

    f.text()->setSelection(0, 0);
    sendKey(scroll, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.selection(), std::make_pair(qsizetype(0), f.viewer->text().size()));
    QGuiApplication::clipboard()->clear();
    f.text()->setSelection(6, 10);
    sendKey(scroll, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("beta"));
}

TEST(SublimeTextViewer, ControlCharactersAreDrawnAsPicturesButCopiedAsThey)
{
    Fixture f;
    const QString binary = QString::fromUtf16(u"PK\0\x03\x1b[0m\x7f\tend", 13);
    f.setText(binary);
    EXPECT_EQ(
        f.text()->index().segmentCells, QList<quint32> { 15 }); // one cell a picture, the tab to 12
    f.text()->selectAll();
    QGuiApplication::clipboard()->clear();
    sendKey(f.viewer->scrollView(), QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), binary);
}

TEST(SublimeTextViewer, LettersAreDrawnAtTheirOwnWidthAndWideCharactersInTwoCells)
{
    // "Müller" is drawn without a gap after the ü: its letters take the cells those of "Muller"
    // take, and its last letter ends where that of "Muller" does, while the ideographs take two
    // cells each.
    Fixture f(QSize(480, 120));
    const QString text = QStringLiteral("Müller\nMuller\n中文ab");
    f.setText(text);
    TestSupport::saveScreenshot(f.card.get(), QStringLiteral("text-viewer-letter-widths"));
    SublimeInnerTextView *view = f.text();
    const qsizetype second = text.indexOf(u'\n') + 1;
    const qsizetype third = text.lastIndexOf(u'\n') + 1;
    // The ü takes one cell, as the u does.
    EXPECT_NEAR(view->xForOffset(2) - view->xForOffset(1), view->cellWidth(), 0.01);
    for (qsizetype i = 1; i <= 6; ++i)
        EXPECT_EQ(view->xForOffset(i), view->xForOffset(second + i)) << i;
    EXPECT_NEAR(view->xForOffset(third + 2) - view->xForOffset(third), 4 * view->cellWidth(), 0.01);

    // The pixels agree: the ink of both names ends in the same column.
    view->repaint();
    const QImage shot = view->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto lastInkedColumn = [&](int row) {
        const int top = int((SublimeInnerTextView::kInset + row * view->rowHeight()) * ratio);
        const int bottom = top + int(view->rowHeight() * ratio);
        int last = -1;
        for (int y = top; y < bottom; ++y) {
            const QColor background = shot.pixelColor(shot.width() - 1, y);
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) != background)
                    last = std::max(last, x);
            }
        }
        return last;
    };
    const int muller = lastInkedColumn(0);
    EXPECT_GT(muller, 0);
    EXPECT_LE(std::abs(muller - lastInkedColumn(1)), 1);
}

// A letter and the combining marks after it are one cluster, drawn together in the letter's cells:
// "xéx" written with U+0301 puts the accent over the e, and its last x where that of "xex" is.
TEST(SublimeTextViewer, ACombiningMarkIsDrawnOnItsLetter)
{
    Fixture f(QSize(480, 200));
    const QStringList rows { QStringLiteral("xe\u0301x"), QStringLiteral("xex"),
        QStringLiteral("xa\u0308\u0301x"), QStringLiteral("x\u00E4x"),
        QStringLiteral("x\u4E2D\u0301x"), QStringLiteral("x\u4E2Dx"), QStringLiteral("xa\u20D7x"),
        QStringLiteral("xax") };
    f.setText(rows.join(u'\n'));
    TestSupport::saveScreenshot(f.card.get(), QStringLiteral("text-viewer-combining-marks"));
    SublimeInnerTextView *view = f.text();
    view->repaint();
    const QImage shot = view->grab().toImage();
    const QColor background = shot.pixelColor(shot.width() - 1, shot.height() - 1);
    const qreal cell = view->cellWidth();
    // The cells of a row (a wide character takes two cells).
    const auto area = [&](int row, int firstCell, int cells) {
        const qreal left = SublimeInnerTextView::kInset + firstCell * cell;
        const int top = int(SublimeInnerTextView::kInset + row * view->rowHeight());
        return QRect(QPoint(int(std::ceil(left)), top),
            QPoint(int(std::floor(left + cells * cell)) - 1, top + int(view->rowHeight()) - 1));
    };
    // The ink of cells, from their top left.
    const auto ink = [&](int row, int firstCell, int cells = 1) {
        const QRect span = area(row, firstCell, cells);
        return TestSupport::inkBounds(shot, span, background).translated(-span.topLeft());
    };
    const QRect plainE = ink(1, 1);
    const QRect x = ink(1, 2);
    ASSERT_FALSE(plainE.isEmpty());
    ASSERT_FALSE(x.isEmpty());
    const QRect accentedE = ink(0, 1);
    EXPECT_LT(accentedE.top(), plainE.top() - 2) << "no accent over the e";
    EXPECT_NEAR(accentedE.center().x(), plainE.center().x(), 1.5);
    // The letters beside it are drawn as in "xex", with no accent beside the e.
    EXPECT_EQ(ink(0, 0), ink(1, 0));
    EXPECT_EQ(ink(0, 2), x);
    // A second mark stacks over the first, on the letter.
    EXPECT_LT(ink(2, 1).top(), ink(3, 1).top() - 1) << "no acute over the diaeresis";
    EXPECT_EQ(ink(2, 2), x);
    // A mark on a wide character is drawn on it.
    EXPECT_GT(TestSupport::inkedPixels(shot, area(4, 1, 2), background),
        TestSupport::inkedPixels(shot, area(5, 1, 2), background) + 3)
        << "no accent on the ideograph";
    const QRect afterIdeograph = ink(4, 3);
    EXPECT_EQ(afterIdeograph.top(), x.top());
    EXPECT_EQ(afterIdeograph.height(), x.height());
    EXPECT_NEAR(afterIdeograph.left(), x.left(), 1);
    EXPECT_NEAR(afterIdeograph.width(), x.width(), 1);
    // A mark the monospaced font lacks is drawn from a fallback font, on its letter too.
    EXPECT_LT(ink(6, 1).top(), ink(7, 1).top() - 2) << "no arrow over the a";
    EXPECT_EQ(ink(6, 2), x);
    // The text is what was given, the marks included.
    view->selectAll();
    EXPECT_EQ(view->selectedText(), rows.join(u'\n'));
}

TEST(SublimeTextViewer, MouseSelectsByDragShiftClickAndDoubleClick)
{
    Fixture f;
    f.setText(QStringLiteral("alpha beta gamma\nsecond line"));
    SublimeInnerTextView *view = f.text();
    const qreal cell = view->cellWidth();
    auto at = [&](int column, int row) {
        return QPoint(int(SublimeInnerTextView::kInset + (column + 0.2) * cell),
            int(SublimeInnerTextView::kInset + (row + 0.5) * view->rowHeight()));
    };
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at(7, 0));
    EXPECT_EQ(view->selectedText(), QStringLiteral("beta"));

    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(0, 0));
    QMouseEvent move(QEvent::MouseMove, at(6, 1), view->mapToGlobal(at(6, 1)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(6, 1));
    EXPECT_EQ(view->selectedText(), QStringLiteral("alpha beta gamma\nsecond"));

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(6, 0));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, at(10, 0));
    EXPECT_EQ(view->selectedText(), QStringLiteral("beta"));
}

TEST(SublimeTextViewer, GutterDrawsOnlyTheVisibleNumbersOnTheFirstRowOfTheirLines)
{
    Fixture f(QSize(420, 200));
    f.viewer->setShowLineNumbers(true);
    f.setText(numberedLines(1000));
    SublimeLineNumberGutterView *gutter = f.viewer->gutterView();
    EXPECT_EQ(gutter->gutterWidth(), 54);
    EXPECT_EQ(f.viewer->scrollView()->x(), 54); // the scroll view starts at the gutter
    EXPECT_EQ(f.viewer->scrollView()->width(), 420 - 54);

    f.vertical()->setValue(int(500 * f.text()->rowHeight()));
    gutter->grab();
    const QList<qint64> drawn = gutter->drawnLineNumbers();
    const qint64 visibleRows
        = qint64(std::ceil(f.viewer->scrollView()->viewport()->height() / f.text()->rowHeight()));
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_LE(drawn.size(), visibleRows + 2);
    EXPECT_GE(drawn.first(), 499);
    EXPECT_LE(drawn.first(), 501);
    for (qsizetype i = 1; i < drawn.size(); ++i)
        EXPECT_EQ(drawn.at(i), drawn.at(i - 1) + 1);

    // A wrapped line shows its number on its first row only.
    f.viewer->setSoftWrap(true);
    f.setText(QStringLiteral("one\ntwo\nthree")); // the gutter narrows to its two-digit width
    const qint64 columns = f.text()->columns();
    f.setText(QStringLiteral("one\n") + QString(columns * 2 + 3, u'w') + QStringLiteral("\nthree"));
    EXPECT_EQ(f.text()->columns(), columns);
    gutter->grab();
    EXPECT_EQ(gutter->drawnLineNumbers(), (QList<qint64> { 1, 2, 3 }));
    EXPECT_EQ(f.text()->yForOffset(f.viewer->text().lastIndexOf(u'\n') + 1),
        SublimeInnerTextView::kInset + 4 * f.text()->rowHeight());

    // Line numbers off: the scroll view takes the whole width.
    f.viewer->setShowLineNumbers(false);
    EXPECT_FALSE(gutter->isVisible());
    EXPECT_EQ(f.viewer->scrollView()->x(), 0);
    EXPECT_EQ(f.viewer->scrollView()->width(), 420);
    // A container of zero size leaves the frames alone.
    const QRect before = f.viewer->scrollView()->geometry();
    f.viewer->containerView()->resize(0, 0);
    f.viewer->containerView()->layoutPanes();
    EXPECT_EQ(f.viewer->scrollView()->geometry(), before);
}

TEST(SublimeTextViewer, ColoursFollowTheAppearanceAndPicturesShowEveryMode)
{
    TestSupport::followThemeLikeTheApplication();
    QString binary = QStringLiteral("PK");
    for (int i = 0; i < 600; ++i)
        binary += QChar(char16_t(
            i % 7 == 0 ? 0x00 : (i % 5 == 0 ? 0x1B : (i % 3 == 0 ? 0x7F : 0x41 + i % 26))));
    binary.insert(120, u'\n');
    binary.insert(300, u'\n');
    QString log;
    for (int i = 1; i <= 40; ++i)
        log += QStringLiteral(
            "2026-12-17 12:%1:03 INFO  worker[%2] 处理请求 /api/v1/items?page=%1 完成，耗时 %3 "
            "ms\tstatus=200 and a long tail that runs past the right edge of the view\n")
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i % 4)
                   .arg(i * 7);

    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        const bool dark = mode == AppearanceMode::dark;
        const SublimeColors colors = SublimeColors::forAppearance(dark);
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        Fixture f(QSize(560, 300));
        f.card->setAutoFillBackground(true);
        QPalette palette = f.card->palette();
        palette.setColor(QPalette::Window, Theme::cardBackground());
        f.card->setPalette(palette);
        EXPECT_EQ(f.text()->textColor(), colors.text);
        EXPECT_EQ(f.viewer->gutterView()->backgroundColor(), colors.gutterBackground);
        EXPECT_EQ(f.viewer->gutterView()->numberColor(), colors.gutterNumbers);

        f.viewer->setShowLineNumbers(true);
        f.setText(log);
        f.viewer->setSearchText(QStringLiteral("page=03"));
        TestSupport::saveScreenshot(
            f.card.get(), QStringLiteral("sublime-viewer-numbers-nowrap-") + suffix);
        EXPECT_EQ(TestSupport::pixel(f.card.get(), QPoint(3, 150)), colors.gutterBackground);
        // No background of its own: the card shows beside the text.
        EXPECT_EQ(TestSupport::pixel(f.card.get(), QPoint(300, 3)), Theme::cardBackground());
        f.viewer->setSoftWrap(true);
        settle();
        TestSupport::saveScreenshot(
            f.card.get(), QStringLiteral("sublime-viewer-numbers-wrap-") + suffix);
        f.viewer->setShowLineNumbers(false);
        settle();
        TestSupport::saveScreenshot(
            f.card.get(), QStringLiteral("sublime-viewer-plain-wrap-") + suffix);
        f.viewer->setShowLineNumbers(true);
        f.setText(binary);
        TestSupport::saveScreenshot(
            f.card.get(), QStringLiteral("sublime-viewer-binary-") + suffix);
    }
    // The colours change with the appearance while the viewer is shown.
    Fixture f;
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    EXPECT_EQ(f.text()->textColor(), SublimeColors::forAppearance(false).text);
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    EXPECT_EQ(f.text()->textColor(), SublimeColors::forAppearance(true).text);
    EXPECT_EQ(f.viewer->gutterView()->separatorColor(),
        SublimeColors::forAppearance(true).gutterSeparator);
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

} // namespace
