#include "core/ui/SidebarBadge.h"
#include "app/FeatureList.h"
#include "app/SidebarBadges.h"
#include "app/SidebarRow.h"
#include "app/TimerChip.h"
#include "state/KeloState.h"

#include "features/systeminfo/SystemMonitorService.h"
#include "features/todos/TodoRepository.h"
#include "features/todos/TodosViewModel.h"

#include "core/Theme.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(SidebarBadgeTest, Texts)
{
    EXPECT_EQ(SidebarBadge::count(0).text, QStringLiteral("0"));
    EXPECT_EQ(SidebarBadge::count(12345).text, QStringLiteral("12345")); // no grouping
    EXPECT_EQ(SidebarBadge::services(0).text, QStringLiteral("已停止"));
    EXPECT_FALSE(SidebarBadge::services(0).active);
    EXPECT_EQ(SidebarBadge::services(2).text, QStringLiteral("2 运行"));
    EXPECT_TRUE(SidebarBadge::services(2).active);
    EXPECT_EQ(SidebarBadge::cpu(0).text, QStringLiteral("0%"));
    EXPECT_EQ(SidebarBadge::cpu(37.9).text, QStringLiteral("37%"));
    EXPECT_EQ(SidebarBadge::cpu(100).text, QStringLiteral("100%"));
}

TEST(SidebarBadgeTest, FiguresComeFromTheStateAndAbsentFeaturesShowNone)
{
    KeloState state(FeatureList::models());
    // An empty store: the memo count shows 0, open to-dos show nothing.
    EXPECT_EQ(SidebarBadges::badge(NavSection::memos, state), SidebarBadge::count(0));
    EXPECT_EQ(SidebarBadges::badge(NavSection::todos, state), std::nullopt);
    // The requirements count shows always, 0 included.
    EXPECT_EQ(SidebarBadges::badge(NavSection::requirements, state), SidebarBadge::count(0));
    // No service runs: "已停止".
    EXPECT_EQ(SidebarBadges::badge(NavSection::services, state), SidebarBadge::services(0));
    // The CPU figure of the window's one system monitor.
    EXPECT_EQ(SidebarBadges::badge(NavSection::systemInfo, state),
        SidebarBadge::cpu(state.viewModel<SystemMonitorService>().cpuMetrics().totalUsage));
    for (NavSection absent : { NavSection::mindMap, NavSection::devTools })
        EXPECT_EQ(SidebarBadges::badge(absent, state), std::nullopt)
            << rawValue(absent).toStdString();

    // Two open to-dos, one of them overdue: the count in the warning colours.
    const Date now = Date::now();
    for (const auto &[title, due] :
        { std::pair { "交房租", std::optional(now.addingSeconds(-86400)) },
            std::pair { "读书", std::optional<Date>() } }) {
        TodoItem todo;
        todo.id = TodoItem::newId();
        todo.title = QString::fromUtf8(title);
        todo.dueDate = due;
        todo.createdAt = todo.updatedAt = now;
        ASSERT_TRUE(TodoRepository::shared().saveTodo(todo));
    }
    state.viewModel<TodosViewModel>().loadData();
    SidebarBadge expected = SidebarBadge::count(2);
    expected.warning = true;
    EXPECT_EQ(SidebarBadges::badge(NavSection::todos, state), expected);
}

TEST(SidebarBadgeTest, RowsWithEveryBadgeStyle)
{
    // A picture of the badge styles, selected and not, so a person can check their colours.
    for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        ThemeManager::shared().setAppearanceMode(mode);
        QCoreApplication::processEvents();
        QWidget sheet;
        sheet.setAutoFillBackground(true);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, Theme::contentBackground());
        sheet.setPalette(palette);
        auto *column = new QVBoxLayout(&sheet);
        column->setSpacing(4);
        SidebarBadge overdue = SidebarBadge::count(3);
        overdue.warning = true;
        const std::vector<std::pair<bool, SidebarBadge>> rows = {
            { false, SidebarBadge::count(0) },
            { true, SidebarBadge::count(12) },
            { false, overdue },
            { true, overdue },
            { false, SidebarBadge::unit("3 库") },
            { false, SidebarBadge::duration("1.5h") },
            { false, SidebarBadge::timer("00:12:05") },
            { false, SidebarBadge::services(0) },
            { true, SidebarBadge::services(2) },
            { false, SidebarBadge::cpu(37.9) },
        };
        for (const auto &[selected, badge] : rows) {
            auto *row
                = new SidebarRow(QStringLiteral("checklist"), QStringLiteral("待办清单"), &sheet);
            row->setSelected(selected);
            row->setBadge(badge);
            column->addWidget(row);
        }
        auto *chipHost = new QWidget(&sheet);
        chipHost->setAutoFillBackground(true);
        QPalette chrome = chipHost->palette();
        chrome.setColor(QPalette::Window, Theme::chromeBackground());
        chipHost->setPalette(chrome);
        auto *chips = new QHBoxLayout(chipHost);
        auto *chip = new TimerChip(chipHost);
        chip->setContent(QStringLiteral("00:00:07"), QString());
        auto *longChip = new TimerChip(chipHost);
        longChip->setContent(QStringLiteral("01:02:03"),
            QStringLiteral("整理季度报告与需求评审的会议纪要并发送给所有相关同事"));
        chips->addWidget(chip);
        chips->addWidget(longChip);
        chips->addStretch();
        column->addWidget(chipHost);
        sheet.resize(420, sheet.sizeHint().height());

        // The description is cut to 160 points; the dot and the clock keep their room.
        EXPECT_LE(longChip->sizeHint().width() - chip->sizeHint().width(),
            TimerChip::maxDescriptionWidth + 6 + 1);
        TestSupport::saveScreenshot(&sheet,
            mode == AppearanceMode::light ? QStringLiteral("sidebar-badges-light")
                                          : QStringLiteral("sidebar-badges-dark"));
    }
}
