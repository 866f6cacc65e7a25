/*
 * Drives the calendar page and its sheets the way a user does: clicks, keys and wheel turns go to
 * real widgets, and the view model, texts, geometry, toasts and some pixels are read back. The
 * fixture stores two categories and four events, then builds the application state and the page on
 * top of them. Records written straight to the repository later need a reload of the view model,
 * and widgets get time to settle before they are checked. Pictures in light and dark are saved
 * along the way, but no expectation here depends on them.
 */
#include "features/calendar/views/CalendarMainView.h"

#include "app/GlobalSheets.h"
#include "app/LeftSidebarView.h"
#include "app/RootView.h"
#include "features/calendar/CalendarFeature.h"
#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/AddCalendarEventSheet.h"
#include "features/calendar/views/CalendarDayInspectorView.h"
#include "features/calendar/views/CalendarFeatureViews.h"
#include "features/calendar/views/ManageCalendarCategoriesSheet.h"
#include "features/calendar/views/MonthCardView.h"

#include "features/calendar/CalendarTestHelpers.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/CrossFade.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using CalendarTest::category;
using TestSupport::settle;

namespace {

// Two of the four stored events, r1 and m1, fall on this day, which is a Thursday.
const QDate kToday(2026, 3, 5);

// Holds one state and one page for each test. The page works on the state by reference, so the
// state has to outlive it.
class CalendarViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CalendarTest::reset();
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
        CalendarEventCategory release = category(QStringLiteral("cat-release"), 1);
        release.name = QStringLiteral("发版日历");
        release.colorHex = QStringLiteral("D97B29");
        release.iconName = QStringLiteral("shippingbox.fill");
        CalendarEventCategory meeting = category(QStringLiteral("cat-meeting"), 2);
        meeting.name = QStringLiteral("会议协同");
        meeting.colorHex = QStringLiteral("0288D1");
        meeting.iconName = QStringLiteral("bell.fill");
        for (const auto &each : { release, meeting })
            ASSERT_TRUE(repository.upsertCategory(each));
        // The detail is 51 characters long, one more than fits unexpanded, and the inspector test
        // relies on that.
        store(QStringLiteral("r1"), QStringLiteral("Kelo v2.0 发版"), QStringLiteral("2026-03-05"),
            QStringLiteral("cat-release"), std::nullopt,
            QStringLiteral("完成全模块功能验收，测试多端渲染性能与离线数据持久化，并整理发版说明与"
                           "回滚预案，确保每个模块都通过回归"));
        store(QStringLiteral("m1"), QStringLiteral("周会"), QStringLiteral("2026-03-05"),
            QStringLiteral("cat-meeting"), QStringLiteral("09:00"), QStringLiteral("对齐进度"));
        store(QStringLiteral("m2"), QStringLiteral("架构评审"), QStringLiteral("2026-03-12"),
            QStringLiteral("cat-meeting"), QStringLiteral("14:30"), QString());
        store(QStringLiteral("r2"), QStringLiteral("核心稳定版"), QStringLiteral("2026-06-18"),
            QStringLiteral("cat-release"), std::nullopt, QString());
        // Comes after the storing: no reload is asked for here, so the new state has to find the
        // records already in the tables.
        makePage();
    }

    void TearDown() override
    {
        // The page goes first because it refers to the state; the tables are cleared when neither
        // is left.
        page.reset();
        state.reset();
        CalendarTest::reset();
    }

    void store(const QString &id, const QString &title, const QString &date,
        const QString &categoryId, const std::optional<QString> &start, const QString &detail)
    {
        CalendarEvent event = CalendarTest::event(id, date, categoryId, start);
        event.title = title;
        event.detail = detail;
        if (start)
            event.endTime = QStringLiteral("10:00");
        // Gives r1 a link, the one among the stored events that has any.
        if (id == QLatin1String("r1"))
            event.url = QStringLiteral("https://github.com/kelo/releases");
        ASSERT_TRUE(repository.upsertEvent(event));
    }

    void makePage()
    {
        // An earlier page has to be gone before the assignment below destroys the state it refers
        // to.
        page.reset();
        state = std::make_unique<KeloState>(QList<FeatureModel> { CalendarFeature::model() });
        // Day and clock are fixed before the page exists, so it is built with 2026-03-05 as today
        // from the start.
        viewModel().setToday([] { return kToday; });
        viewModel().setClock([] { return 9000.0; });
        page = std::make_unique<CalendarMainView>(*state);
        page->resize(1280, 820);
        page->show();
        settle();
    }

    CalendarViewModel &viewModel() { return state->viewModel<CalendarViewModel>(); }
    CalendarDayInspectorView &inspector()
    {
        // The cast is not checked at run time; it holds as long as the page's inspector is this
        // view.
        return *static_cast<CalendarDayInspectorView *>(page->inspector());
    }
    // Months count from 1 and the list of cards from 0, so March is the card at index 2.
    MonthCardView &card(int month) { return *page->monthCards().at(month - 1); }

    // Clicks the middle of the day's cell in the card of its own month, then lets the page catch
    // up. Calling it twice with the same day selects the day and clears it again.
    void clickDay(QDate day)
    {
        const QPoint point = card(day.month()).dayRect(day).center().toPoint();
        QTest::mouseClick(&card(day.month()), Qt::LeftButton, {}, point);
        settle();
    }

    CalendarRepository &repository = CalendarRepository::shared();
    std::unique_ptr<KeloState> state;
    std::unique_ptr<CalendarMainView> page;
};

// Saves the widget once in light and once in dark and leaves the application in light, which is
// what the fixture starts with.
void pictureInBothAppearances(QWidget *widget, const QString &name)
{
    // Ends a fade that is still running, so that the picture does not catch two states mixed.
    CrossFade::finish(widget);
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    settle();
    TestSupport::saveScreenshot(widget, name + QStringLiteral("-light"));
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    settle();
    TestSupport::saveScreenshot(widget, name + QStringLiteral("-dark"));
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    settle();
}

} // namespace

TEST_F(CalendarViewsTest, DaysAreClickedSelectedAndClearedByEmptySpace)
{
    ASSERT_EQ(page->monthCards().size(), 12);
    // Clicks directly instead of through the helper, which would settle first: the fade has to be
    // seen right after the click.
    QTest::mouseClick(
        &card(3), Qt::LeftButton, {}, card(3).dayRect(QDate(2026, 3, 12)).center().toPoint());
    EXPECT_TRUE(CrossFade::isFading(page.get())) << "picking a day changes softly";
    EXPECT_EQ(viewModel().selectedDateKey(), QStringLiteral("2026-03-12"));
    clickDay(QDate(2026, 5, 1));
    EXPECT_EQ(viewModel().selectedDateKey(), QStringLiteral("2026-05-01"))
        << "another card moves the selection";

    // The card's title is empty space: the page clears the day.
    QTest::mouseClick(&card(5), Qt::LeftButton, {}, QPoint(20, 14));
    settle();
    EXPECT_FALSE(viewModel().selectedCalendarDate());
    // Selects the day that the click on empty space had just cleared, so the second click is the
    // one that clears it here.
    clickDay(QDate(2026, 5, 1));
    clickDay(QDate(2026, 5, 1));
    EXPECT_FALSE(viewModel().selectedCalendarDate()) << "a second click clears";

    // A tap on the inspector never clears.
    clickDay(QDate(2026, 5, 1));
    QTest::mouseClick(inspector().footer(), Qt::LeftButton, {}, QPoint(40, 10));
    settle();
    EXPECT_TRUE(viewModel().selectedCalendarDate());
}

TEST_F(CalendarViewsTest, TheToolbarStepsYearsFiltersAndSearches)
{
    QTest::mouseClick(page->nextYearButton(), Qt::LeftButton);
    EXPECT_EQ(viewModel().selectedCalendarYear(), 2027);
    // From 2027 this both returns to the year 2026 and selects the day itself.
    QTest::mouseClick(page->todayButton(), Qt::LeftButton);
    EXPECT_EQ(viewModel().selectedCalendarYear(), 2026);
    EXPECT_EQ(viewModel().selectedDateKey(), QStringLiteral("2026-03-05"));
    EXPECT_FALSE(CrossFade::isFading(page.get())) << "the year steps and 今天 change at once";

    // At the lowest year there is nothing to step back to, so the button is switched off.
    viewModel().setSelectedCalendarYear(1);
    settle();
    EXPECT_FALSE(page->previousYearButton()->isEnabled());
    viewModel().setSelectedCalendarYear(2026);
    settle();

    page->chipRow()->clickChip(2); // 会议协同
    EXPECT_EQ(viewModel().selectedCalendarCategoryId(), QStringLiteral("cat-meeting"));
    EXPECT_TRUE(CrossFade::isFading(page.get()));
    // The day picked by the today button is dropped as soon as a filter is set.
    EXPECT_FALSE(viewModel().selectedCalendarDate());
    // Both meetings, on 5 and 12 March, pass the filter; the release on 5 March does not.
    EXPECT_EQ(viewModel().monthEventCount(3), 2);
    page->chipRow()->clickChip(2);
    EXPECT_FALSE(viewModel().selectedCalendarCategoryId());

    // A narrow window: the chips scroll sideways with the wheel.
    page->resize(1000, 820);
    settle();
    // A scroll area keeps its content inside a viewport, so the row's parent is the viewport and
    // the parent of that the scroll area.
    auto *chipScroll = qobject_cast<QScrollArea *>(page->chipRow()->parentWidget()->parentWidget());
    ASSERT_TRUE(chipScroll);
    // The chips must be wider than their space here, otherwise the wheel would have nothing to
    // move.
    ASSERT_GT(chipScroll->horizontalScrollBar()->maximum(), 0);
    // One notch of an ordinary wheel, turned downwards. The movement is vertical, and the row has
    // to turn it into a sideways one.
    QWheelEvent wheel(QPointF(10, 10), page->chipRow()->mapToGlobal(QPointF(10, 10)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->chipRow(), &wheel);
    EXPECT_GT(chipScroll->horizontalScrollBar()->value(), 0);
    page->resize(1280, 820);
    settle();

    // Typed in capitals, it still finds "Kelo v2.0 发版", the one stored event with this text. No
    // filter is set at this point.
    QTest::keyClicks(page->searchField()->field(), QStringLiteral("V2"));
    EXPECT_EQ(viewModel().calendarSearchText(), QStringLiteral("V2"));
    EXPECT_EQ(viewModel().filteredEvents().size(), 1);
}

// At the smallest window the header bar still shows the whole year, "今天", the whole "全部" chip
// with its count, "分类管理" (its symbol alone there) and the search field, side by side inside the
// bar; at the usual size everything has its full size.
TEST_F(CalendarViewsTest, TheHeaderFitsTheSmallestWindow)
{
    // The width left for the page when the window is at its smallest and the sidebar takes its
    // share.
    const int smallest = RootView::minimumWidth - LeftSidebarView::sidebarWidth;
    // The page as the window holds it: given the width, whatever its layout would like.
    QWidget host;
    // With a minimum of its own the host does not take over the one its layout asks for, so it can
    // be made as narrow as the cases want.
    host.setMinimumSize(1, 1);
    auto *hostLayout = new QVBoxLayout(&host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // A second page on the same state as the fixture's; the host owns it.
    auto *shown = new CalendarMainView(*state, &host);
    hostLayout->addWidget(shown);
    host.show();
    // The number of events sets how wide the count in the first chip gets: one digit for 0 and 7,
    // four for 1234. The last case is wide enough for the full header.
    const struct
    {
        int pageWidth;
        int events;
        bool compact;
    } cases[] = { { smallest, 0, true }, { smallest, 7, true }, { smallest, 1234, true },
        { 1060, 7, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageWidth << " wide, " << c.events << " events");
        // Empties the tables underneath a view model that is already running, so the old lists
        // stay in it until the reload below.
        CalendarTest::reset();
        ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("cat-release"), 1)));
        for (int i = 0; i < c.events; ++i) {
            ASSERT_TRUE(repository.upsertEvent(CalendarTest::event(QStringLiteral("e%1").arg(i),
                QStringLiteral("2026-03-05"), QStringLiteral("cat-release"))));
        }
        viewModel().setSelectedCalendarYear(2026);
        viewModel().loadData();
        host.resize(c.pageWidth, RootView::minimumHeight - 48);
        settle();
        const QWidget *header = shown->yearLabel()->parentWidget();
        EXPECT_EQ(shown->isHeaderCompact(), c.compact);
        // Measures the text in the label's font and asks for at least that width, so that the year
        // is not cut off.
        EXPECT_GE(shown->yearLabel()->width(),
            Painting::textSize(shown->yearLabel()->text(), Painting::font(15, QFont::Bold))
                .width());
        // The right edge of the first chip must lie within the visible part of the scroll area;
        // the chips after it may be scrolled out of sight.
        EXPECT_GE(
            shown->chipScroll()->viewport()->width(), shown->chipRow()->chipRects().first().right())
            << "the whole 全部 chip with its count";
        const QList<const QWidget *> inOrder { shown->previousYearButton(), shown->yearLabel(),
            shown->nextYearButton(), shown->todayButton(), shown->chipScroll(),
            shown->manageCategoriesButton(), shown->searchField() };
        // Each widget has to end before the next one begins, which rules out overlaps as well as a
        // wrong order.
        for (qsizetype i = 1; i < inOrder.size(); ++i)
            EXPECT_LT(inOrder[i - 1]->geometry().right(), inOrder[i]->x()) << i;
        EXPECT_LE(shown->searchField()->geometry().right(), header->width() - 16);
        // These keep their preferred width in both forms. Left out are the chips at index 4 and
        // the search field at index 6, the two that give way when space is short.
        for (const QWidget *fixed : { inOrder[0], inOrder[1], inOrder[2], inOrder[3], inOrder[5] })
            EXPECT_EQ(fixed->width(), fixed->sizeHint().width())
                << fixed->metaObject()->className();
        // Compares two truths, so it fails in both directions: a narrow button in the full header
        // as well as a wide one in the compact header.
        EXPECT_EQ(shown->manageCategoriesButton()->width() == 26, c.compact);
        EXPECT_GE(shown->searchField()->width(), CalendarMainView::narrowestSearchWidth);
        if (!c.compact) {
            EXPECT_EQ(shown->searchField()->width(), CalendarMainView::searchWidth);
        }
        // One picture is enough; the case with a single-digit count is the one taken.
        if (c.pageWidth == smallest && c.events == 7)
            pictureInBothAppearances(&host, QStringLiteral("calendar-header-smallest-window"));
    }
}

TEST_F(CalendarViewsTest, DeletingFromAChipDeletesAtOnce)
{
    viewModel().tapCategoryChip(QStringLiteral("cat-release"));
    // Chip 0 stands for all events, so the first category is at index 1. The menu belongs to the
    // caller, who deletes it at the end.
    QMenu *menu = page->chipRow()->menuForChip(1);
    ASSERT_TRUE(menu);
    // Separators are actions without text and show up as empty strings in the expected list.
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("前移次序"), QStringLiteral("后移次序"), QString(),
            QStringLiteral("重命名 / 管理分类..."), QString(),
            QStringLiteral("删除分类“发版日历”") }));
    menu->actions().last()->trigger();
    settle();
    EXPECT_TRUE(page->window()->findChildren<ConfirmationSheet *>().isEmpty()) << "nothing asked";
    // The release category goes together with r1 and r2, which leaves one category and the two
    // meetings.
    EXPECT_EQ(viewModel().calendarCategories().size(), 1);
    EXPECT_EQ(viewModel().calendarEvents().size(), 2);
    EXPECT_FALSE(viewModel().selectedCalendarCategoryId()) << "the filter returns to all";
    delete menu;
}

TEST_F(CalendarViewsTest, PictureOfAFilteredGridWithTodayAndASelectedDay)
{
    viewModel().tapCategoryChip(QStringLiteral("cat-release"));
    // The day of r2, which passes the release filter, so the grid shows today and a selected day
    // that both have matching events.
    clickDay(QDate(2026, 6, 18));
    settle();
    // Today has a release under the release filter: tinted and framed in the success colour.
    const QRectF today = card(3).dayRect(kToday);
    // Takes a pixel a little way in from the corner, so that the fill is read and not the frame.
    const QColor inside = TestSupport::pixel(&card(3), today.topLeft().toPoint() + QPoint(4, 4));
    // The release colour D97B29 has far more red than blue, while the meeting colour 0288D1 is the
    // other way round, so the test tells the two tints apart.
    EXPECT_GT(inside.red(), inside.blue()) << "the orange release tint";
    const QRectF selected = card(6).dayRect(QDate(2026, 6, 18));
    const QColor selectedFill
        = TestSupport::pixel(&card(6), selected.topLeft().toPoint() + QPoint(4, 4));
    EXPECT_NE(selectedFill, Theme::cardBackground());
    pictureInBothAppearances(page.get(), QStringLiteral("calendar-filtered-grid"));
}

TEST_F(CalendarViewsTest, TheInspectorShowsTheDayOrTheTimeline)
{
    // No day is selected yet, so the inspector starts with the timeline of the year.
    EXPECT_EQ(inspector().heading()->title(), QStringLiteral("全部事件"));
    EXPECT_EQ(inspector().heading()->subtitle(), QStringLiteral("2026 年 · 共 4 项"));
    EXPECT_EQ(inspector().footer()->text(), QStringLiteral("共 4 项时间线事件"));
    auto *list = inspector().eventList();
    ASSERT_EQ(list->events().size(), 4);
    // The timeline begins with the latest day, which is 18 June.
    EXPECT_EQ(list->events().first().id, QStringLiteral("r2"));
    pictureInBothAppearances(page.get(), QStringLiteral("calendar-inspector-timeline"));

    // The date pill of the March release selects its day.
    int index = 0;
    // The four events counted above include m2, so the search ends within the list.
    while (list->events()[index].id != QLatin1String("m2"))
        ++index;
    // Entries are painted and not widgets, so the click goes to the list's viewport at the place
    // where the entry's date pill is drawn.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        list->actionRect(index, CalendarInspector::EntryAction::datePill).center().toPoint());
    settle();
    EXPECT_EQ(viewModel().selectedDateKey(), QStringLiteral("2026-03-12"));
    EXPECT_EQ(inspector().footer()->text(), QStringLiteral("共 1 项事件"));

    viewModel().jumpToToday();
    settle();
    EXPECT_TRUE(inspector().heading()->showsTodayBadge());
    EXPECT_EQ(inspector().heading()->title(), QStringLiteral("3月5日"));
    EXPECT_EQ(inspector().heading()->subtitle(), QStringLiteral("2026年 星期四"));
    ASSERT_EQ(list->events().size(), 2);
    EXPECT_EQ(list->events()[0].id, QStringLiteral("r1")) << "all day first";
    EXPECT_FALSE(list->isExpanded(QStringLiteral("r1")));
    // The detail of r1 is one character over the limit and can be opened. The one of m1 has four
    // characters, so the same action on it changes nothing.
    list->activate(0, CalendarInspector::EntryAction::toggleDetail);
    EXPECT_TRUE(list->isExpanded(QStringLiteral("r1")));
    list->activate(1, CalendarInspector::EntryAction::toggleDetail);
    EXPECT_FALSE(list->isExpanded(QStringLiteral("m1"))) << "a short detail does not expand";
    pictureInBothAppearances(page.get(), QStringLiteral("calendar-inspector-day"));

    // Nothing is stored for this day, so the notice takes the place of the list.
    clickDay(QDate(2026, 3, 20));
    EXPECT_EQ(inspector().currentContent(), inspector().emptyNotice());
    EXPECT_EQ(inspector().emptyNotice()->title(), QStringLiteral("当天暂无排期事件"));
    // The way back from an empty day is to clear the selection, which returns to the timeline.
    QTest::mouseClick(inspector().emptyNotice()->backButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(viewModel().selectedCalendarDate());

    // An empty timeline uses the same notice as an empty day, with a text that names the year; the
    // footer counts timeline events again.
    viewModel().setCalendarSearchText(QStringLiteral("无此事件"));
    settle();
    EXPECT_EQ(inspector().currentContent(), inspector().emptyNotice());
    EXPECT_EQ(inspector().emptyNotice()->title(), QStringLiteral("当前分类在 2026 年暂无事件"));
    EXPECT_EQ(inspector().footer()->text(), QStringLiteral("共 0 项时间线事件"));
    pictureInBothAppearances(inspector().window(), QStringLiteral("calendar-inspector-empty"));
}

TEST_F(CalendarViewsTest, DeletingAnEventAsksFirst)
{
    auto *list = inspector().eventList();
    int index = 0;
    while (list->events()[index].id != QLatin1String("m1"))
        ++index;
    // Carries out the entry's action without a click. It asks the question and deletes nothing
    // yet.
    list->activate(index, CalendarInspector::EntryAction::remove);
    settle();
    ConfirmationSheet *alert = inspector().deleteAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("确认删除事件"));
    EXPECT_EQ(alert->message(), QStringLiteral("确定要删除事件“周会”吗？该操作不可撤销。"));
    QTest::mouseClick(alert->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel().calendarEvents().size(), 4);
    // The index still points to m1, because cancelling left the list as it was.
    list->activate(index, CalendarInspector::EntryAction::remove);
    settle();
    // Asks for the alert again instead of reusing the pointer from above, which belongs to the
    // question already cancelled.
    QTest::mouseClick(inspector().deleteAlert()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel().calendarEvents().size(), 3);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已删除日历事件: 周会"));
}

TEST_F(CalendarViewsTest, AThousandsLongTimelineBuildsOnlyWhatIsInView)
{
    // Counted before the events are added, to be compared after: the number must not grow with the
    // length of the list.
    const int widgetsBefore = int(inspector().findChildren<QWidget *>().size());
    for (int i = 0; i < 3000; ++i) {
        // Spreads the events over the 365 days of 2026 and over the hours from 8 to 17, so that i
        // = 9 starts at "17:00" and i = 10 at "08:00" again. Every third one has a detail of two
        // lines, which makes the entries differ in height.
        CalendarEvent event = CalendarTest::event(QStringLiteral("bulk-%1").arg(i),
            CalendarDateKey::key(QDate(2026, 1, 1).addDays(i % 365)), QStringLiteral("cat-meeting"),
            QStringLiteral("%1:00").arg(8 + i % 10, 2, 10, QLatin1Char('0')));
        event.title = QStringLiteral("第 %1 项").arg(i);
        event.detail = i % 3 == 0 ? QStringLiteral("说明\n第二行") : QString();
        ASSERT_TRUE(repository.upsertEvent(event));
    }
    viewModel().loadData();
    settle();
    auto *list = inspector().eventList();
    // The 3000 new events and the four of the fixture.
    ASSERT_EQ(list->events().size(), 3004);
    EXPECT_EQ(int(inspector().findChildren<QWidget *>().size()), widgetsBefore);
    EXPECT_GT(list->paintedEntryCount(), 0);
    EXPECT_LT(list->paintedEntryCount(), 20);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Paints at once, so that the count read next belongs to the end of the list and not to its
    // beginning.
    list->viewport()->repaint();
    EXPECT_LT(list->paintedEntryCount(), 20);
    // More than 180000 pixels to scroll, over 60 for each entry: the range covers the whole list
    // although a handful of entries are painted.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 3000 * 60);
}

TEST_F(CalendarViewsTest, TheEventSheetCreatesAndEdits)
{
    // The selected day is the one the new event will be offered for.
    clickDay(QDate(2026, 3, 12));
    // Prepares the view model for a new event before the sheet is built on it; the sheet itself is
    // created by hand here.
    viewModel().showNewEventSheet();
    AddCalendarEventSheet sheet(*state, page.get());
    sheet.show();
    settle();
    EXPECT_EQ(sheet.title(), QStringLiteral("新建日历事件"));
    EXPECT_EQ(sheet.dateField()->date(), QDate(2026, 3, 12));
    EXPECT_FALSE(sheet.timeRow()->isVisible());
    // Without a title there is nothing to confirm. Setting one below is enough, as date and
    // category are already filled in.
    EXPECT_TRUE(sheet.footerButtons()->isConfirmDisabled());
    sheet.titleField()->setText(QStringLiteral("新版本发布"));
    // A new event starts as an all-day one; switching that off brings up the row with the times.
    QTest::mouseClick(sheet.allDaySwitch(), Qt::LeftButton);
    EXPECT_TRUE(sheet.timeRow()->isVisible());
    EXPECT_FALSE(sheet.footerButtons()->isConfirmDisabled());
    // The spaces around the address are there on purpose: the stored event must come out without
    // them.
    sheet.urlField()->setText(QStringLiteral(" https://example.com "));
    pictureInBothAppearances(&sheet, QStringLiteral("calendar-event-sheet-new"));
    EXPECT_EQ(sheet.footerButtons()->confirmButton()->text(), QStringLiteral("确认添加"));
    QTest::mouseClick(sheet.footerButtons()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已保存日历事件: 新版本发布"));

    // The day already holds m2 at 14:30. The new event took the offered start of 09:00, so it
    // sorts before m2 and is the first of the day.
    const CalendarEvent stored = viewModel().selectedDayEvents().first();
    EXPECT_EQ(stored.url, QStringLiteral("https://example.com"));
    viewModel().editCalendarEvent(stored);
    AddCalendarEventSheet edit(*state, page.get());
    edit.show();
    settle();
    EXPECT_EQ(edit.title(), QStringLiteral("编辑日历事件"));
    EXPECT_EQ(edit.footerButtons()->confirmButton()->text(), QStringLiteral("保存修改"));
    EXPECT_EQ(edit.startField()->text(), QStringLiteral("09:00"));
    pictureInBothAppearances(&edit, QStringLiteral("calendar-event-sheet-edit"));
}

TEST_F(CalendarViewsTest, TheEventSheetStaysOpenWhenNothingWasStored)
{
    // No categories: nothing to file the event under.
    CalendarTest::reset();
    viewModel().loadData();
    viewModel().showNewEventSheet();
    {
        // Lives in a block of its own, so the first sheet is gone before the second one is
        // created.
        AddCalendarEventSheet sheet(*state, page.get());
        sheet.show();
        settle();
        sheet.titleField()->setText(QStringLiteral("发版"));
        EXPECT_TRUE(sheet.categoryChips().isEmpty());
        ASSERT_TRUE(sheet.emptyCategoriesNote());
        // A title has been entered, so the missing category alone is what blocks the confirmation.
        EXPECT_TRUE(sheet.footerButtons()->isConfirmDisabled());
    }

    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c1"))));
    viewModel().loadData();
    // Stays switched on to the end of the test; the reset after it allows writes again.
    TestSupport::failWrites("calendar_events", "INSERT");
    AddCalendarEventSheet sheet(*state, page.get());
    sheet.show();
    settle();
    sheet.titleField()->setText(QStringLiteral("发版"));
    // Submits without the button. The event is complete, so what fails is the write itself.
    sheet.submit();
    settle();
    EXPECT_TRUE(sheet.isVisible()) << "the sheet keeps what was typed";
    EXPECT_EQ(sheet.titleField()->text(), QStringLiteral("发版"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("保存日历事件失败: 发版"));
    EXPECT_EQ(state->toastKind(), ToastKind::warning);
}

// Without any category the event sheet offers "分类管理" beside its note: the category sheet opens
// over it, and once a category is added the event sheet is there again with what was typed, the
// new category chosen.
TEST_F(CalendarViewsTest, TheEventSheetWithoutCategoriesLeadsToTheCategorySheet)
{
    // Removes the fixture's categories, and the reload tells the view model, so the sheet opens
    // with nothing to choose from.
    CalendarTest::reset();
    viewModel().loadData();
    QWidget host;
    host.resize(1000, 700);
    host.show();
    // Presents the sheets on the host as the view model opens them, which is why no sheet is built
    // by hand in this test. Declared after the host, it is destroyed before it.
    GlobalSheets sheets(*state, &host, CalendarFeatureViews::feature().sheets);
    viewModel().showNewEventSheet();
    settle();
    auto *sheet = host.findChild<AddCalendarEventSheet *>();
    ASSERT_TRUE(sheet);
    sheet->titleField()->setText(QStringLiteral("发版"));
    sheet->detailField()->setPlainText(QStringLiteral("说明"));
    ASSERT_TRUE(sheet->emptyCategoriesNote());
    ASSERT_TRUE(sheet->manageCategoriesButton());
    EXPECT_TRUE(sheet->manageCategoriesButton()->isVisible());
    EXPECT_TRUE(sheet->footerButtons()->isConfirmDisabled());
    pictureInBothAppearances(sheet, QStringLiteral("calendar-event-sheet-no-category"));

    QTest::mouseClick(sheet->manageCategoriesButton(), Qt::LeftButton);
    settle();
    auto *categories = host.findChild<ManageCalendarCategoriesSheet *>();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->parentWidget(), sheet) << "presented over the event sheet";
    // Setting the text from code does not emit the signal for typed text, so it is emitted by hand
    // for the sheet to take up the name.
    categories->nameField()->setText(QStringLiteral("里程碑"));
    emit categories->nameField()->textEdited(categories->nameField()->text());
    QTest::mouseClick(categories->saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(viewModel().calendarCategories().size(), 1);
    // Closing the sheet must also reach the view model, or it would still count the sheet as open.
    categories->reject();
    settle();
    EXPECT_FALSE(viewModel().isManageCalendarCategoriesSheetOpen());

    // The same object as before: the event sheet was covered and not built anew, which is how the
    // typed text survives.
    ASSERT_EQ(host.findChild<AddCalendarEventSheet *>(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("发版"));
    EXPECT_EQ(sheet->detailField()->toPlainText(), QStringLiteral("说明"));
    ASSERT_EQ(sheet->categoryChips().size(), 1);
    EXPECT_FALSE(sheet->emptyCategoriesNote());
    // The one category there is has been chosen without a click on its chip.
    EXPECT_EQ(sheet->draft().categoryId, viewModel().calendarCategories().first().id);
    EXPECT_FALSE(sheet->footerButtons()->isConfirmDisabled());
    sheet->submit();
    settle();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已保存日历事件: 发版"));
    ASSERT_EQ(viewModel().calendarEvents().size(), 1);
    EXPECT_EQ(viewModel().calendarEvents().first().categoryId,
        viewModel().calendarCategories().first().id);
}

TEST_F(CalendarViewsTest, TheEventSheetFollowsCategoriesChangedWhileItIsOpen)
{
    viewModel().showNewEventSheet();
    AddCalendarEventSheet sheet(*state, page.get());
    sheet.show();
    settle();
    sheet.titleField()->setText(QStringLiteral("周会"));
    ASSERT_EQ(sheet.categoryChips().size(), 2);
    // Picks the second category, so that keeping the choice can be told from falling back to the
    // first.
    QTest::mouseClick(sheet.categoryChips()[1], Qt::LeftButton);
    const QString chosen = sheet.draft().categoryId;

    // Added elsewhere (the category sheet over this one): a chip appears, the choice stays.
    ASSERT_TRUE(viewModel().saveCategory(category(QStringLiteral("user-cat-NEW"), 9)));
    settle();
    ASSERT_EQ(sheet.categoryChips().size(), 3);
    EXPECT_EQ(sheet.categoryChips()[2]->objectName(), QStringLiteral("user-cat-NEW"));
    EXPECT_EQ(sheet.draft().categoryId, chosen);

    // The chosen one deleted: the first takes its place and the event can still be filed.
    ASSERT_TRUE(viewModel().deleteCategory(*viewModel().categoryWithId(chosen)));
    settle();
    EXPECT_EQ(sheet.categoryChips().size(), 2);
    EXPECT_EQ(sheet.draft().categoryId, viewModel().calendarCategories().first().id);
    EXPECT_FALSE(sheet.footerButtons()->isConfirmDisabled());

    // None left: the note, and nothing to confirm.
    for (const CalendarEventCategory &each : QList(viewModel().calendarCategories()))
        ASSERT_TRUE(viewModel().deleteCategory(each));
    settle();
    EXPECT_TRUE(sheet.categoryChips().isEmpty());
    ASSERT_TRUE(sheet.emptyCategoriesNote());
    EXPECT_TRUE(sheet.footerButtons()->isConfirmDisabled());
}

TEST_F(CalendarViewsTest, TheCategorySheetEditsAddsAndDeletes)
{
    ManageCalendarCategoriesSheet sheet(*state, page.get());
    sheet.show();
    settle();
    ASSERT_EQ(sheet.rows().size(), 2);
    // With two rows the first cannot move up and the last cannot move down.
    EXPECT_FALSE(sheet.rows()[0]->upButton()->isEnabled());
    EXPECT_FALSE(sheet.rows()[1]->downButton()->isEnabled());
    // The releases r1 and r2 are filed under the first category.
    EXPECT_EQ(sheet.rows()[0]->countText(), QStringLiteral("2 个事件"));
    EXPECT_FALSE(sheet.saveButton()->isEnabled());

    QTest::mouseClick(sheet.rows()[0]->editButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(sheet.rows()[0]->isEdited());
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("发版日历"));
    pictureInBothAppearances(&sheet, QStringLiteral("calendar-category-sheet-editing"));
    // Leaving the edit puts the whole form back to its initial state, the name included.
    QTest::mouseClick(sheet.cancelEditButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.form(), CalendarCategoryForm::resetForm());

    sheet.nameField()->setText(QStringLiteral("值班"));
    // Stands in for typing: text set from code does not send this signal, and the save button
    // takes the click below when it knows of the name.
    emit sheet.nameField()->textEdited(sheet.nameField()->text());
    QTest::mouseClick(sheet.swatches()[5], Qt::LeftButton);
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(sheet.rows().size(), 3);
    EXPECT_EQ(sheet.title(), QStringLiteral("管理事件分类 (3)")); // the header counts what it shows
    EXPECT_EQ(sheet.nameField()->text(), QString());
    EXPECT_EQ(sheet.form().colorHex, QStringLiteral("ED6C02"));
    // The new category is put at the end, after the fixture's 1 and 2.
    EXPECT_EQ(viewModel().calendarCategories().last().sortOrder, 3);

    // From this sheet a deletion asks first and names the number of events that go with the
    // category, whereas the chip's menu deletes at once.
    QTest::mouseClick(sheet.rows()[0]->deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(sheet.deleteAlert());
    EXPECT_EQ(sheet.deleteAlert()->message(),
        QStringLiteral(
            "确定要删除分类“发版日历”吗？该分类下的 2 个事件也将被同步移除，此操作不可撤销。"));
    QTest::mouseClick(sheet.deleteAlert()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sheet.rows().size(), 2);
    EXPECT_EQ(sheet.title(), QStringLiteral("管理事件分类 (2)"));
}
