// A database file that is not a database (or cut short): the window says it is damaged and
// where it is, and writes nothing to it; once the user moves it away, "重试" starts afresh.
#include "DatabaseProblemWindow.h"

#include <QFile>

namespace {

[[maybe_unused]] const bool g_environment = TestSupport::addFileEnvironment(
    __FILE__, new DatabaseProblemWindow::BadDatabaseEnvironment(BadDatabases::Kind::notADatabase));

} // namespace

TEST(DamagedDatabaseWindow, SaysTheFileIsDamagedAndWritesNothing)
{
    DatabaseProblemWindow::OpenedWindow window;
    DatabaseProblemWindow::expectProblemShownWritingNothing(
        window, DatabaseProblem::Kind::damaged, QStringLiteral("database_damaged"));
    RootView &root = window.root;
    const QString &path = window.path;

    // A retry finds the same file and says the same.
    QTest::mouseClick(root.databaseProblemView()->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(root.databaseProblemView()->isVisible());
    EXPECT_EQ(BadDatabases::snapshot(path), window.before);

    // Moved away, the database starts empty and the window shows its pages.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".damaged")));
    QTest::mouseClick(root.databaseProblemView()->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(DatabaseManager::shared().problem().has_value());
    EXPECT_NE(DatabaseManager::shared().db(), nullptr);
    EXPECT_FALSE(root.databaseProblemView()->isVisible());
    EXPECT_TRUE(root.sidebar()->isVisible());
    EXPECT_EQ(BadDatabases::snapshot(path + QStringLiteral(".damaged")), window.before);
}
