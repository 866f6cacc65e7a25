// Shown components repaint by themselves when the palette or the appearance changes. This
// executable leaves the application palette alone, so a palette change reaching the widgets
// cannot stand in for a component's own reaction to the theme.
#include "features/requirements/views/PriorityBadge.h"
#include "features/requirements/views/StatusBadge.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/SheetModalTemplate.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/ThemePickerPopover.h"
#include "core/ui/ToastView.h"
#include "core/ui/UniversalCellDetailSheet.h"
#include "core/ui/UniversalDataTableView.h"
#include "core/ui/UniversalTableGrid.h"
#include "support/ThemeFollowing.h"

#include <QApplication>
#include <QBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// A shown component repaints by itself when the palette or the appearance changes, without its
// page rebuilding it, so colours read at paint time show at once.
TEST(ComponentsRedraw, OnPaletteAndAppearanceChanges)
{
    TestSupport::useAppearance(AppearanceMode::light);
    QWidget window;
    window.resize(900, 700);
    auto *layout = new QVBoxLayout(&window);
    // The toast covers its parent and is not opaque: its own window, so its repaints do not
    // repaint the components beneath it.
    QWidget toastWindow;
    toastWindow.resize(400, 200);
    auto *toast = new ToastView(&toastWindow);
    auto *detail = new UniversalDataTableView(QStringLiteral("表"), { QStringLiteral("id") },
        { { { QStringLiteral("id"), QStringLiteral("1") } } });
    auto *markdown = new MarkdownContentView(QStringLiteral("# 标题\n\n正文"));
    auto *footer = new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("保存"));
    const QList<QWidget *> components { new CloseButton,
        new DetailModeSwitchPicker(true, "预览", "编辑"), new PriorityBadge(IssuePriority::high),
        new StatusBadge(IssueStatus::inProgress), footer, markdown, detail };
    for (QWidget *component : components)
        layout->addWidget(component);
    auto *picker = new ThemePickerPopover;
    SheetModalTemplate sheet(
        { .title = QStringLiteral("编辑"), .width = 440, .height = 360 }, &window);
    UniversalCellDetailSheet cell({ QStringLiteral("表"), QStringLiteral("payload"),
                                      QStringLiteral("{\"a\":1}"), 1, std::nullopt },
        {}, &window);
    window.show();
    toastWindow.show();
    sheet.show();
    cell.show();
    picker->show(); // last: a popup closes when another window opens
    toast->setState(QStringLiteral("已保存笔记"), true);
    toast->finishTransition();
    QApplication::processEvents();
    ASSERT_TRUE(picker->isVisible());

    QList<QWidget *> watched = components;
    watched << toast << picker << &sheet << &cell << cell.valueView() << detail->grid()->viewport();
    for (const auto &change :
        std::initializer_list<std::pair<const char *, std::function<void()>>> {
            { "palette", [] { ThemeManager::shared().setCurrentTheme(AppThemeType::cyberBlue); } },
            { "appearance", [] { TestSupport::useAppearance(AppearanceMode::dark); } },
        }) {
        SCOPED_TRACE(change.first);
        std::vector<std::unique_ptr<PaintCounter>> counters;
        for (QWidget *widget : watched)
            counters.push_back(std::make_unique<PaintCounter>(widget));
        change.second();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (size_t i = 0; i < counters.size(); ++i)
            EXPECT_GT(counters[i]->count, 0) << watched[int(i)]->metaObject()->className();
    }
    delete picker;
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    TestSupport::useAppearance(AppearanceMode::light);
}
