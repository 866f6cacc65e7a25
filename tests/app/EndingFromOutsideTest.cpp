// Asked to end from outside (a logout's SIGTERM, Ctrl-C's SIGINT, a closed terminal's SIGHUP), the
// program ends its window as 退出 does, without asking: what closing writes is written first, and
// the process ends with 0. Run as a real program: text typed into a memo's edit sheet on an X
// display with a window manager is stored by the SIGTERM that ends it.
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "state/KeloState.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/EditMemoSheet.h"
#include "features/memos/views/MemoCardView.h"
#include "features/memos/views/MemoIconButton.h"

#include "features/memos/MemoTestHelpers.h"

#include "core/DatabaseManager.h"
#include "support/BadDatabases.h"
#include "support/Paths.h"
#include "support/ProbeProcess.h"
#include "support/Waiting.h"
#include "support/WindowManagerDisplay.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using TestSupport::WindowManagerDisplay;

namespace {

QProcessEnvironment traced()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    return environment;
}

// The program's window, once it has painted its first frame.
void startWindow(QProcess &window)
{
    window.setProcessEnvironment(traced());
    window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
    ASSERT_TRUE(TestSupport::waitForLine(window, "first-paint"))
        << window.readAllStandardError().toStdString();
}

// A signal sent to the window ends it with 0.
void endsWithZero(QProcess &window, int signalNumber)
{
    // Never process 0: that would be this test's whole process group.
    ASSERT_GT(window.processId(), 0) << "no window to end";
    ASSERT_EQ(::kill(pid_t(window.processId()), signalNumber), 0);
    ASSERT_TRUE(window.waitForFinished(120000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
}

QString xdotoolOutput(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(60000);
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

// The visible windows of process pid, in the X server's order.
QStringList windowsOf(qint64 pid)
{
    return xdotoolOutput({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(pid) })
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Where the X server has the top-left corner of window.
QPoint originOf(const QString &window)
{
    int x = -1;
    int y = -1;
    for (const QString &line :
        xdotoolOutput({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window })
            .split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("X=")))
            x = line.mid(2).toInt();
        else if (line.startsWith(QStringLiteral("Y=")))
            y = line.mid(2).toInt();
    }
    return QPoint(x, y);
}

// The window of process pid that is not one of known, once it shows.
QString newWindowOf(qint64 pid, const QStringList &known)
{
    QString found;
    TestSupport::waitFor([&] {
        for (const QString &window : windowsOf(pid)) {
            if (!known.contains(window))
                found = window;
        }
        return !found.isEmpty();
    });
    return found;
}

} // namespace

TEST(EndingFromOutside, TerminateInterruptAndHangUpEndTheWindowWithZero)
{
    if (WindowManagerDisplay::isInside())
        GTEST_SKIP();
    for (const int signalNumber : { SIGINT, SIGHUP, SIGTERM }) {
        SCOPED_TRACE(signalNumber);
        QProcess window;
        ASSERT_NO_FATAL_FAILURE(startWindow(window));
        endsWithZero(window, signalNumber);
    }
}

TEST(EndingFromOutside, ALogoutKeepsTheTextTypedIntoAMemosEditSheet)
{
    if (WindowManagerDisplay::isInside())
        GTEST_SKIP();
    WindowManagerDisplay display(WindowManagerDisplay::Manager::openbox);
    ASSERT_TRUE(display.isRunning()) << display.problem().toStdString();
    EXPECT_TRUE(display.runTests(__FILE__, QStringLiteral("EndingFromOutsideOnADesktop.*")));
}

namespace {

// On the display: the program's window beside a copy of it made here, which says where the memo's
// edit button and the sheet's editor lie (the same data, fonts and size give the same layout).
// Text is typed into the sheet of the window's memo, and the window is sent SIGTERM: with
// whileLocked, while another program holds the database, which lets go once the window has tried
// to write the text and failed.
void typeIntoAMemosEditSheetAndLogOut(bool whileLocked)
{
    ApplicationSetup::prepare();
    MemoTest::reset();
    const KeloMemo memo = MemoTest::stored(QStringLiteral("原文"));

    QPoint editButton;
    QPoint cardMiddle;
    QPoint editor;
    {
        KeloState state(FeatureList::models());
        MainWindow copy(state);
        copy.setAttribute(Qt::WA_DontShowOnScreen);
        copy.show();
        MemoCardView *card = nullptr;
        ASSERT_TRUE(TestSupport::waitFor([&] {
            for (MemoCardView *each : copy.findChildren<MemoCardView *>()) {
                if (each->memo().id == memo.id && each->isVisible())
                    card = each;
            }
            return card != nullptr;
        }));
        TestSupport::settle();
        cardMiddle = card->mapTo(&copy, card->rect().center());
        QWidget *button = card->actionButton(MemoCardView::edit);
        editButton = button->mapTo(&copy, button->rect().center());
        state.viewModel<MemosViewModel>().editMemo(memo);
        EditMemoSheet *sheet = nullptr;
        ASSERT_TRUE(TestSupport::waitFor([&] {
            sheet = copy.findChild<EditMemoSheet *>();
            return sheet && sheet->isVisible();
        }));
        TestSupport::settle();
        editor = sheet->contentEditor()->mapTo(sheet, sheet->contentEditor()->rect().center());
        state.viewModel<MemosViewModel>().setEditingMemoSheetOpen(false);
    }

    QProcess window;
    ASSERT_NO_FATAL_FAILURE(startWindow(window));
    const QString main = newWindowOf(window.processId(), {});
    ASSERT_FALSE(main.isEmpty());
    const QPoint origin = originOf(main);
    // Over the card its action buttons show; the edit button opens the sheet.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                  { QStringLiteral("mousemove"), QStringLiteral("--sync"),
                      QString::number(origin.x() + cardMiddle.x()),
                      QString::number(origin.y() + cardMiddle.y()) }),
        0);
    ASSERT_TRUE(
        TestSupport::Desktop::clickAt(origin.x() + editButton.x(), origin.y() + editButton.y()));
    const QString sheet = newWindowOf(window.processId(), { main });
    ASSERT_FALSE(sheet.isEmpty());
    const QPoint sheetOrigin = originOf(sheet);
    ASSERT_TRUE(
        TestSupport::Desktop::clickAt(sheetOrigin.x() + editor.x(), sheetOrigin.y() + editor.y()));
    ASSERT_TRUE(TestSupport::Desktop::key(QStringLiteral("ctrl+End")));
    ASSERT_TRUE(TestSupport::Desktop::type(QStringLiteral(" logout")));
    // A later start comes through the window's event loop after the typed keys.
    QProcess later;
    later.setProcessEnvironment(traced());
    later.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(later.waitForFinished(120000));
    ASSERT_TRUE(TestSupport::waitForLine(window, "request: front"));
    EXPECT_EQ(MemoRepository::shared().fetchMemos().value(0).content, QStringLiteral("原文"))
        << "the sheet holds the text until it closes";

    if (!whileLocked) {
        endsWithZero(window, SIGTERM);
    } else {
        BadDatabases::ExclusiveHolder held(DatabaseManager::shared().databaseURL());
        ASSERT_TRUE(held.isHolding());
        ASSERT_EQ(::kill(pid_t(window.processId()), SIGTERM), 0);
        // The window tried and could not write: it waits on for the lock instead of ending.
        ASSERT_TRUE(TestSupport::waitForLine(
            window, QByteArrayLiteral("❌ [MemoRepository] 更新笔记失败: database is locked")));
        EXPECT_EQ(window.state(), QProcess::Running);
        held.release();
        ASSERT_TRUE(window.waitForFinished(120000));
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
    }
    const QList<KeloMemo> stored = MemoRepository::shared().fetchMemos();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().content, QStringLiteral("原文 logout"))
        << window.readAllStandardOutput().toStdString();
}

} // namespace

TEST(EndingFromOutsideOnADesktop, ALogoutKeepsTheTextTypedIntoAMemosEditSheet)
{
    if (!WindowManagerDisplay::isInside())
        GTEST_SKIP() << "runs on the display of EndingFromOutside";
    typeIntoAMemosEditSheetAndLogOut(false);
}

// Another program holds the database as the session ends: the window waits for it, and writes the
// text as soon as it lets go.
TEST(EndingFromOutsideOnADesktop, ALogoutWaitsForALockedDatabaseAndThenKeepsTheText)
{
    if (!WindowManagerDisplay::isInside())
        GTEST_SKIP() << "runs on the display of EndingFromOutside";
    typeIntoAMemosEditSheetAndLogOut(true);
}
