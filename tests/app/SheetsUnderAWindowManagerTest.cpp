// The window's sheets met as a person meets them on a desktop: on an X display with a real window
// manager, clicked and typed into through the X server (xdotool), not through Qt's own events.
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/OutsideClickFilter.h"
#include "state/KeloState.h"

#include "features/launcher/QuickShortcutsViewModel.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/NewIssueSheet.h"
#include "features/requirements/views/NewProjectSheet.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include "core/ui/MemoNativeEditor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/SheetModalTemplate.h"
#include "core/ui/StandardModalFooter.h"
#include "support/Waiting.h"
#include "support/WindowManagerDisplay.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using TestSupport::WindowManagerDisplay;
namespace Desktop = TestSupport::Desktop;

namespace {

// The text a field shows, whatever kind of text field it is.
QString fieldText(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return text->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        return plain->toPlainText();
    return QString();
}

// Every text field a person can type into on the sheet, top to bottom.
QList<QWidget *> textFields(SheetModalTemplate *sheet)
{
    QList<QWidget *> fields;
    for (QWidget *widget : sheet->findChildren<QWidget *>()) {
        const bool editable
            = (qobject_cast<QLineEdit *>(widget) && !static_cast<QLineEdit *>(widget)->isReadOnly())
            || (qobject_cast<QTextEdit *>(widget)
                && !static_cast<QTextEdit *>(widget)->isReadOnly())
            || (qobject_cast<QPlainTextEdit *>(widget)
                && !static_cast<QPlainTextEdit *>(widget)->isReadOnly());
        // A combo box's own line edit belongs to the combo box.
        if (editable && widget->isVisible() && widget->isEnabled()
            && !qobject_cast<QComboBox *>(widget->parentWidget()))
            fields.append(widget);
    }
    return fields;
}

class SheetsOnADesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!WindowManagerDisplay::isInside())
            GTEST_SKIP() << "runs on the display of SheetsUnderAWindowManager";
        ApplicationSetup::prepare();
        OutsideClickFilter::install();
        m_state = std::make_unique<KeloState>(FeatureList::models());
        m_window = std::make_unique<MainWindow>(*m_state);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_TRUE(TestSupport::waitFor([this] { return m_window->isActiveWindow(); }));
    }

    // The sheet presented last once it is shown and active.
    template<typename Sheet = SheetModalTemplate> Sheet *presentedSheet(const QString &title)
    {
        Sheet *found = nullptr;
        TestSupport::waitFor([&] {
            for (Sheet *sheet : m_window->findChildren<Sheet *>()) {
                if (sheet->isVisible() && sheet->title() == title && sheet->isActiveWindow())
                    found = sheet;
            }
            return found != nullptr;
        });
        return found;
    }

    // Clicks each text field of the sheet through the X server and types into it; the text
    // arrives in the field, and a click on the next field moves the caret there.
    void typeIntoEveryField(SheetModalTemplate *sheet)
    {
        const QList<QWidget *> fields = textFields(sheet);
        ASSERT_FALSE(fields.isEmpty()) << sheet->title().toStdString();
        int index = 0;
        for (QWidget *field : fields) {
            const QString typed = QStringLiteral("k%1x").arg(index++);
            ASSERT_TRUE(Desktop::click(field));
            EXPECT_TRUE(TestSupport::waitFor([field] { return field->hasFocus(); }, 10000))
                << sheet->title().toStdString() << ": field " << index << " has no caret";
            ASSERT_TRUE(Desktop::type(typed));
            EXPECT_TRUE(TestSupport::waitFor(
                [field, typed] { return fieldText(field).contains(typed); }, 10000))
                << sheet->title().toStdString() << ": field " << index << " shows \""
                << fieldText(field).toStdString() << "\"";
        }
    }

    std::unique_ptr<KeloState> m_state;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(SheetsOnADesktop, TheServiceSheetTakesTypedText)
{
    m_state->viewModel<ServiceMonitorViewModel>().setAddingServiceSheetOpen(true);
    SheetModalTemplate *sheet = presentedSheet(QStringLiteral("添加后台监控服务"));
    ASSERT_NE(sheet, nullptr);
    typeIntoEveryField(sheet);
}

TEST_F(SheetsOnADesktop, TheShortcutSheetTakesTypedTextAndPastedText)
{
    m_state->viewModel<QuickShortcutsViewModel>().setAddingShortcutSheetOpen(true);
    SheetModalTemplate *sheet = presentedSheet(QStringLiteral("添加快捷方式"));
    ASSERT_NE(sheet, nullptr);
    typeIntoEveryField(sheet);

    QLineEdit *name = qobject_cast<QLineEdit *>(textFields(sheet).constLast());
    ASSERT_NE(name, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    ASSERT_TRUE(Desktop::click(name));
    ASSERT_TRUE(TestSupport::waitFor([name] { return name->hasFocus(); }, 10000));
    ASSERT_TRUE(Desktop::key(QStringLiteral("ctrl+v")));
    EXPECT_TRUE(TestSupport::waitFor([name] { return name->text().contains(u"pasted"); }, 10000))
        << name->text().toStdString();
}

TEST_F(SheetsOnADesktop, TheIssueSheetAndTheProjectSheetOpenedFromItTakeTypedText)
{
    SheetModalTemplate *issue = nullptr;
    m_state->viewModel<RequirementsViewModel>().setNewIssueSheetOpen(true);
    issue = presentedSheet(QStringLiteral("新建需求"));
    ASSERT_NE(issue, nullptr);
    typeIntoEveryField(issue);

    // No project yet: the sheet offers to make one, in a sheet over it.
    auto *newIssue = qobject_cast<NewIssueSheet *>(issue);
    ASSERT_NE(newIssue, nullptr);
    ASSERT_TRUE(newIssue->newProjectButton()->isVisible());
    ASSERT_TRUE(Desktop::click(newIssue->newProjectButton()));
    SheetModalTemplate *project = presentedSheet(QStringLiteral("新建项目 (Project)"));
    ASSERT_NE(project, nullptr);
    typeIntoEveryField(project);
}

TEST_F(SheetsOnADesktop, ADropDownInASheetOpensAtItsButton)
{
    auto &requirements = m_state->viewModel<RequirementsViewModel>();
    ASSERT_TRUE(requirements.createProject(
        QStringLiteral("WM"), QStringLiteral("桌面"), QString(), QStringLiteral("#3B82F6")));
    requirements.setNewIssueSheetOpen(true);
    SheetModalTemplate *issue = presentedSheet(QStringLiteral("新建需求"));
    ASSERT_NE(issue, nullptr);
    QComboBox *picker = nullptr;
    for (QComboBox *combo : issue->findChildren<QComboBox *>()) {
        if (combo->isVisible() && !picker)
            picker = combo;
    }
    ASSERT_NE(picker, nullptr);
    TestSupport::settle();
    ASSERT_TRUE(Desktop::click(picker));
    QWidget *list = picker->view()->window();
    ASSERT_TRUE(TestSupport::waitFor([list] { return list->isVisible(); }, 10000));
    TestSupport::settle();
    int pickerX = 0, pickerY = 0, listX = 0, listY = 0;
    ASSERT_TRUE(Desktop::windowOrigin(picker, &pickerX, &pickerY));
    ASSERT_TRUE(Desktop::windowOrigin(list, &listX, &listY));
    const QPoint at = picker->mapTo(picker->window(), QPoint(0, 0)) + QPoint(pickerX, pickerY);
    // The list opens over or under its button, not elsewhere on the screen.
    EXPECT_LE(std::abs(listX - at.x()), 40) << listX << " vs " << at.x();
    EXPECT_LE(std::abs(listY - at.y()), picker->height() + list->height())
        << listY << " vs " << at.y();
    QTest::keyClick(list, Qt::Key_Escape);
}

TEST_F(SheetsOnADesktop, EscapeInAnOpenDropDownClosesOnlyTheDropDown)
{
    auto &requirements = m_state->viewModel<RequirementsViewModel>();
    ASSERT_TRUE(requirements.createProject(
        QStringLiteral("ESC"), QStringLiteral("键盘"), QString(), QStringLiteral("#3B82F6")));
    requirements.setNewIssueSheetOpen(true);
    const QPointer<NewIssueSheet> issue = presentedSheet<NewIssueSheet>(QStringLiteral("新建需求"));
    ASSERT_TRUE(issue);
    ASSERT_TRUE(Desktop::click(issue->titleField()));
    ASSERT_TRUE(TestSupport::waitFor([&] { return issue->titleField()->hasFocus(); }, 10000));
    ASSERT_TRUE(Desktop::type(QStringLiteral("typed title")));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return issue->titleField()->text() == QStringLiteral("typed title"); }, 10000));

    for (QComboBox *picker : { issue->statusPicker(), issue->priorityPicker() }) {
        TestSupport::settle();
        ASSERT_TRUE(Desktop::click(picker));
        QAbstractItemView *view = picker->view();
        QWidget *list = view->window();
        ASSERT_TRUE(TestSupport::waitFor([list] { return list->isVisible(); }, 10000));
        TestSupport::settle();
        // Every entry fits the list: none is cut short.
        for (int row = 0; row < picker->count(); ++row) {
            const QModelIndex index = picker->model()->index(row, 0);
            EXPECT_LE(view->sizeHintForIndex(index).width(), view->viewport()->width())
                << picker->itemText(row).toStdString();
        }
        ASSERT_TRUE(Desktop::key(QStringLiteral("Escape")));
        ASSERT_TRUE(TestSupport::waitFor([list] { return !list->isVisible(); }, 10000));
        // The keyboard comes back to the sheet, which is still there.
        ASSERT_TRUE(TestSupport::waitFor([&] { return !issue || issue->isActiveWindow(); }, 10000));
        TestSupport::settle();
        ASSERT_TRUE(issue) << "Escape in the drop-down closed the sheet";
        EXPECT_TRUE(issue->isVisible());
        EXPECT_TRUE(requirements.isNewIssueSheetOpen());
        EXPECT_EQ(issue->titleField()->text(), QStringLiteral("typed title"));
    }

    // With no drop-down open, Escape closes the sheet.
    ASSERT_TRUE(TestSupport::waitFor([&] { return issue->isActiveWindow(); }, 10000));
    ASSERT_TRUE(Desktop::key(QStringLiteral("Escape")));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !requirements.isNewIssueSheetOpen(); }, 10000));
}

// A click on the window under an open sheet, or the window activated from code (a later start
// bringing it forward), leaves the keyboard with the sheet: what is typed reaches the sheet's
// field, and Escape still closes the sheet. Keys typed at once after the manager focused the window
// under the sheet, before the sheet had the focus back, reach the sheet too.
TEST_F(SheetsOnADesktop, TheWindowUnderASheetGivesTheKeyboardBackToIt)
{
    auto &services = m_state->viewModel<ServiceMonitorViewModel>();
    services.setAddingServiceSheetOpen(true);
    const QPointer<SheetModalTemplate> sheet = presentedSheet(QStringLiteral("添加后台监控服务"));
    ASSERT_TRUE(sheet);
    QWidget *field = textFields(sheet).value(0);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(Desktop::click(field));
    ASSERT_TRUE(TestSupport::waitFor([&] { return field->hasFocus(); }, 10000));

    int windowX = 0, windowY = 0;
    ASSERT_TRUE(Desktop::windowOrigin(m_window.get(), &windowX, &windowY));
    // Where a person clicks beside the sheet: the page, the sidebar, the top bar; then the window
    // is activated from code.
    const QList<QPoint> clicks { QPoint(m_window->width() - 60, m_window->height() / 2),
        QPoint(40, m_window->height() - 40), QPoint(m_window->width() / 2, 20) };
    for (const QPoint &at : clicks)
        ASSERT_FALSE(sheet->geometry().contains(m_window->mapToGlobal(at)));
    for (int round = 0; round <= clicks.size(); ++round) {
        SCOPED_TRACE(round);
        if (round < clicks.size())
            ASSERT_TRUE(
                Desktop::clickAt(windowX + clicks.at(round).x(), windowY + clicks.at(round).y()));
        else
            m_window->activateWindow();
        TestSupport::settle();
        ASSERT_TRUE(TestSupport::waitFor([&] { return sheet->isActiveWindow(); }, 10000));
        const QString typed = QStringLiteral("w%1").arg(round);
        ASSERT_TRUE(Desktop::key(QStringLiteral("End")));
        const QString expected = fieldText(field) + typed;
        ASSERT_TRUE(Desktop::type(typed));
        EXPECT_TRUE(TestSupport::waitFor([&] { return fieldText(field) == expected; }, 10000))
            << fieldText(field).toStdString();
    }

    // The X focus put on the window under the sheet, as the manager puts it there for a click,
    // and the keys right behind it: the window does not run in between, so they arrive before
    // the sheet could have taken the focus back.
    const QString expected = fieldText(field) + QStringLiteral("wf");
    ASSERT_TRUE(Desktop::focus(m_window.get()));
    ASSERT_TRUE(Desktop::key(QStringLiteral("End")));
    ASSERT_TRUE(Desktop::type(QStringLiteral("wf")));
    EXPECT_TRUE(TestSupport::waitFor([&] { return fieldText(field) == expected; }, 10000))
        << fieldText(field).toStdString();
    EXPECT_TRUE(TestSupport::waitFor([&] { return sheet->isActiveWindow(); }, 10000));
    ASSERT_TRUE(Desktop::key(QStringLiteral("Escape")));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !services.isAddingServiceSheetOpen(); }, 10000));
}

// The memo field has the keyboard; a sheet opens over the window and closes by Escape or by 取消:
// what is typed next reaches the memo field again.
TEST_F(SheetsOnADesktop, AClosedSheetGivesTheKeyboardBackToTheFieldThatHadIt)
{
    MemoNativeEditor *memo = m_window->findChild<MemoNativeEditor *>();
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(Desktop::click(memo));
    ASSERT_TRUE(TestSupport::waitFor([&] { return memo->textView()->hasFocus(); }, 10000));
    ASSERT_TRUE(Desktop::type(QStringLiteral("m")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return memo->text() == QStringLiteral("m"); }, 10000));

    auto &services = m_state->viewModel<ServiceMonitorViewModel>();
    QString expected = memo->text();
    int windowX = 0, windowY = 0;
    ASSERT_TRUE(Desktop::windowOrigin(m_window.get(), &windowX, &windowY));
    for (const bool byEscape : { true, false }) {
        for (const bool clickedBeside : { false, true }) {
            SCOPED_TRACE(byEscape ? "Escape" : "取消");
            SCOPED_TRACE(clickedBeside ? "after a click on the page beside the sheet" : "at once");
            services.setAddingServiceSheetOpen(true);
            const QPointer<SheetModalTemplate> sheet
                = presentedSheet(QStringLiteral("添加后台监控服务"));
            ASSERT_TRUE(sheet);
            if (clickedBeside) {
                ASSERT_TRUE(Desktop::clickAt(
                    windowX + m_window->width() - 60, windowY + m_window->height() / 2));
                TestSupport::settle();
                ASSERT_TRUE(TestSupport::waitFor([&] { return sheet->isActiveWindow(); }, 10000));
            }
            if (byEscape) {
                ASSERT_TRUE(Desktop::key(QStringLiteral("Escape")));
            } else {
                auto *footer = qobject_cast<StandardModalFooter *>(sheet->footer());
                ASSERT_NE(footer, nullptr);
                ASSERT_TRUE(Desktop::click(footer->cancelButton()));
            }
            ASSERT_TRUE(TestSupport::waitFor([&] { return !sheet || !sheet->isVisible(); }, 10000));
            const QString typed = byEscape ? QStringLiteral("e") : QStringLiteral("c");
            expected += typed;
            ASSERT_TRUE(Desktop::type(typed));
            EXPECT_TRUE(TestSupport::waitFor([&] { return memo->text() == expected; }, 10000))
                << memo->text().toStdString();
            EXPECT_TRUE(memo->textView()->hasFocus());
            expected = memo->text();
        }
    }
}

// Stops the window manager while it lives, as a loaded machine leaves it unscheduled for a while:
// whatever the manager would do for the application then waits.
class HeldManager final
{
public:
    HeldManager() { m_held = WindowManagerDisplay::holdManager(true); }
    ~HeldManager() { WindowManagerDisplay::holdManager(false); }
    bool isHeld() const { return m_held; }

private:
    bool m_held = false;
};

// A person opens the project sheet from the issue sheet, types at once, presses Return and goes
// on typing the issue's title as soon as the project sheet is gone, the mouse resting on the
// window. Nothing waits for the manager: the open sheet has its first field focused when it
// shows, and the closing sheet hands the keyboard to the sheet under it itself, also while the
// manager has not got round to moving the focus.
TEST_F(SheetsOnADesktop, TextTypedRightAfterTheNestedProjectSheetOpensOrClosesReachesTheField)
{
    auto &requirements = m_state->viewModel<RequirementsViewModel>();
    requirements.setNewIssueSheetOpen(true);
    const QPointer<NewIssueSheet> issue = presentedSheet<NewIssueSheet>(QStringLiteral("新建需求"));
    ASSERT_TRUE(issue);
    QLineEdit *title = issue->titleField();
    ASSERT_TRUE(Desktop::click(title));
    ASSERT_TRUE(TestSupport::waitFor([&] { return title->hasFocus(); }, 10000));
    int windowX = 0, windowY = 0;
    ASSERT_TRUE(Desktop::windowOrigin(m_window.get(), &windowX, &windowY));
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(windowX + 40),
                QString::number(windowY + m_window->height() - 40) }),
        0);

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        requirements.setNewProjectSheetOpen(true);
        QPointer<NewProjectSheet> project;
        ASSERT_TRUE(TestSupport::waitFor([&] {
            for (NewProjectSheet *sheet : m_window->findChildren<NewProjectSheet *>()) {
                if (sheet->isVisible() && sheet->windowHandle()->isExposed())
                    project = sheet;
            }
            return !project.isNull();
        }));
        // Typed as soon as the sheet shows, without a click: the key field has the keyboard.
        const QString key = QStringLiteral("k%1").arg(round);
        ASSERT_TRUE(Desktop::type(key));
        ASSERT_TRUE(Desktop::key(QStringLiteral("Tab")));
        ASSERT_TRUE(Desktop::type(QStringLiteral("n")));
        EXPECT_TRUE(TestSupport::waitFor(
            [&] { return project->nameField()->text() == QStringLiteral("n"); }, 5000));
        EXPECT_EQ(project->keyField()->text(), key);
        if (project->isIncomplete()) {
            project->keyField()->setText(key);
            project->nameField()->setText(QStringLiteral("n"));
        }

        const QString expected = title->text() + QStringLiteral("r%1.").arg(round);
        {
            const HeldManager manager;
            ASSERT_TRUE(manager.isHeld());
            ASSERT_TRUE(Desktop::key(QStringLiteral("Return")));
            ASSERT_TRUE(TestSupport::waitFor([&] { return !project || !project->isVisible(); }));
            // Typed while the window goes on running, right after the sheet closed.
            QProcess typing;
            typing.start(QStringLiteral("xdotool"),
                { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                    QStringLiteral("r%1.").arg(round) });
            ASSERT_TRUE(
                TestSupport::waitFor([&] { return typing.state() == QProcess::NotRunning; }));
            TestSupport::waitFor([&] { return title->text() == expected; }, 3000);
        }
        EXPECT_EQ(title->text(), expected);
        title->setText(expected);
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return issue->isActiveWindow() && title->hasFocus(); }, 10000));
    }
}

} // namespace

TEST(SheetsUnderAWindowManager, TakeClicksAndTypedTextUnderOpenbox)
{
    if (WindowManagerDisplay::isInside())
        GTEST_SKIP();
    WindowManagerDisplay display(WindowManagerDisplay::Manager::openbox);
    ASSERT_TRUE(display.isRunning()) << display.problem().toStdString();
    EXPECT_TRUE(display.runTests(__FILE__, QStringLiteral("SheetsOnADesktop.*")));
}

TEST(SheetsUnderAWindowManager, TakeClicksAndTypedTextUnderMetacity)
{
    if (WindowManagerDisplay::isInside())
        GTEST_SKIP();
    WindowManagerDisplay display(WindowManagerDisplay::Manager::metacity);
    ASSERT_TRUE(display.isRunning()) << display.problem().toStdString();
    EXPECT_TRUE(display.runTests(__FILE__,
        QStringLiteral("SheetsOnADesktop.TheIssueSheetAndTheProjectSheet*:"
                       "SheetsOnADesktop.EscapeInAnOpenDropDown*:"
                       "SheetsOnADesktop.TextTypedRightAfter*:"
                       "SheetsOnADesktop.TheWindowUnderASheet*:"
                       "SheetsOnADesktop.AClosedSheetGivesTheKeyboardBack*")));
}
