// A folder where the database file belongs (tests run as root, whom file modes do not stop):
// the window says it cannot open the file, names it, and writes nothing.
#include "DatabaseProblemWindow.h"

namespace {

class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { BadDatabases::make(BadDatabases::Kind::folder, QDir::homePath()); }
};

[[maybe_unused]] const bool g_environment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

} // namespace

TEST(UnreadableDatabaseWindow, SaysTheFileCannotBeOpenedAndWritesNothing)
{
    const QString path = BadDatabases::databasePath(QDir::homePath());
    const QByteArray before = BadDatabases::snapshot(path);
    KeloState state(FeatureList::models());
    RootView root(state);
    root.resize(RootView::minimumWidth, RootView::minimumHeight);
    root.show();
    DatabaseProblemWindow::expectShown(root, DatabaseProblem::Kind::unreadable);
    TestSupport::saveScreenshot(&root, QStringLiteral("database_unreadable"));
    DatabaseProblemWindow::expectNothingWritten(root, path, before);
    EXPECT_TRUE(QFileInfo(path).isDir());
}
