// A folder where the database file belongs (tests run as root, whom file modes do not stop):
// the window says it cannot open the file, names it, and writes nothing.
#include "DatabaseProblemWindow.h"

namespace {

[[maybe_unused]] const bool g_unreadableDatabaseEnvironment = TestSupport::addFileEnvironment(
    __FILE__, new DatabaseProblemWindow::BadDatabaseEnvironment(BadDatabases::Kind::folder));

} // namespace

TEST(UnreadableDatabaseWindow, SaysTheFileCannotBeOpenedAndWritesNothing)
{
    DatabaseProblemWindow::OpenedWindow window;
    DatabaseProblemWindow::expectProblemShownWritingNothing(
        window, DatabaseProblem::Kind::unreadable, QStringLiteral("database_unreadable"));
    EXPECT_TRUE(QFileInfo(window.path).isDir());
}
