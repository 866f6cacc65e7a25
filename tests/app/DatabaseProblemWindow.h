#pragma once

// What the window tests of an unusable database share: the window in place of the sidebar and
// the page shows what failed and the file's path, and nothing it does writes to the file.
#include "app/DatabaseProblemView.h"
#include "app/FeatureList.h"
#include "app/LeftSidebarView.h"
#include "app/RootView.h"
#include "core/DatabaseManager.h"
#include "core/DatabaseProblem.h"
#include "core/ui/UniversalTableCapsule.h"
#include "features/memos/MemosViewModel.h"
#include "state/KeloState.h"
#include "support/BadDatabases.h"
#include "support/FileEnvironment.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace DatabaseProblemWindow {

// Puts a bad database of that kind in the test file's HOME before anything opens it.
class BadDatabaseEnvironment final : public ::testing::Environment
{
public:
    explicit BadDatabaseEnvironment(BadDatabases::Kind kind)
        : m_kind(kind)
    { }
    void SetUp() override { BadDatabases::make(m_kind, QDir::homePath()); }

private:
    BadDatabases::Kind m_kind;
};

// The application's window over the database file, shown at its smallest size; before holds the
// file as it was when the window started.
struct OpenedWindow
{
    OpenedWindow()
    {
        root.resize(RootView::minimumWidth, RootView::minimumHeight);
        root.show();
    }

    const QString path = BadDatabases::databasePath(QDir::homePath());
    const QByteArray before = BadDatabases::snapshot(path);
    KeloState state { FeatureList::models() };
    RootView root { state };
};

inline void expectShown(RootView &root, DatabaseProblem::Kind kind)
{
    const std::optional<DatabaseProblem> problem = DatabaseManager::shared().problem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, kind);
    EXPECT_EQ(problem->path, BadDatabases::databasePath(QDir::homePath()));
    EXPECT_EQ(DatabaseManager::shared().db(), nullptr);

    DatabaseProblemView *view = root.databaseProblemView();
    ASSERT_TRUE(TestSupport::waitFor([view] { return view->isVisible(); }));
    EXPECT_FALSE(root.sidebar()->isVisible());
    EXPECT_EQ(view->problem(), *problem);
    EXPECT_EQ(view->look().title, problem->title());
    EXPECT_TRUE(view->look().subtitle.contains(problem->path));
    EXPECT_TRUE(view->retryButton()->isVisible());
}

// Writing through the window's state fails and leaves the file as it was.
inline void expectNothingWritten(RootView &root, const QString &path, const QByteArray &before)
{
    MemosViewModel &memos = root.state().viewModel<MemosViewModel>();
    memos.setNewMemoText(QStringLiteral("typed while the database is unusable"));
    memos.createMemo();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !memos.isWriting(); }));
    EXPECT_EQ(root.state().toastMessage(), QStringLiteral("保存笔记失败"));
    EXPECT_TRUE(memos.allMemos().isEmpty());
    EXPECT_EQ(BadDatabases::snapshot(path), before);
}

// The window shows the problem of that kind (saved as that screenshot) and writes nothing.
inline void expectProblemShownWritingNothing(
    OpenedWindow &window, DatabaseProblem::Kind kind, const QString &screenshotName)
{
    ASSERT_NO_FATAL_FAILURE(expectShown(window.root, kind));
    TestSupport::saveScreenshot(&window.root, screenshotName);
    expectNothingWritten(window.root, window.path, window.before);
}

} // namespace DatabaseProblemWindow
