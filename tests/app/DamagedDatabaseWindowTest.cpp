// A database file that is not a database (or cut short): the window says it is damaged and
// where it is, and writes nothing to it; once the user moves it away, "重试" starts afresh.
#include "DatabaseProblemWindow.h"

#include <QFile>

namespace {

class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { BadDatabases::make(BadDatabases::Kind::notADatabase, QDir::homePath()); }
};

[[maybe_unused]] const bool g_environment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

} // namespace

TEST(DamagedDatabaseWindow, SaysTheFileIsDamagedAndWritesNothing)
{
    const QString path = BadDatabases::databasePath(QDir::homePath());
    const QByteArray before = BadDatabases::snapshot(path);
    KeloState state(FeatureList::models());
    RootView root(state);
    root.resize(RootView::minimumWidth, RootView::minimumHeight);
    root.show();
    DatabaseProblemWindow::expectShown(root, DatabaseProblem::Kind::damaged);
    TestSupport::saveScreenshot(&root, QStringLiteral("database_damaged"));
    DatabaseProblemWindow::expectNothingWritten(root, path, before);

    // A retry finds the same file and says the same.
    QTest::mouseClick(root.databaseProblemView()->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(root.databaseProblemView()->isVisible());
    EXPECT_EQ(BadDatabases::snapshot(path), before);

    // Moved away, the database starts empty and the window shows its pages.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".damaged")));
    QTest::mouseClick(root.databaseProblemView()->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(DatabaseManager::shared().problem().has_value());
    EXPECT_NE(DatabaseManager::shared().db(), nullptr);
    EXPECT_FALSE(root.databaseProblemView()->isVisible());
    EXPECT_TRUE(root.sidebar()->isVisible());
    EXPECT_EQ(BadDatabases::snapshot(path + QStringLiteral(".damaged")), before);
}
