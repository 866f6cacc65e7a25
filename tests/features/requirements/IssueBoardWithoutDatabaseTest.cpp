// Without a database (the data folder cannot exist) the board reads nothing and says so by an
// empty board; nothing waits for a queue that has no connection.
#include "features/requirements/IssueRepository.h"
#include "features/requirements/RequirementsViewModel.h"

#include "core/DatabaseManager.h"
#include "support/FileEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class NoDatabase : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A plain file takes the name where the data folder belongs, so no directory of that name
        // can be made. It has to be in place before the database manager is first used.
        QFile file(QDir::homePath() + QStringLiteral("/Kelo"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        file.close();
        ::testing::internal::CaptureStdout();
        // The test below relies on this first use leaving db() null.
        DatabaseManager::shared();
        ::testing::internal::GetCapturedStdout();
    }
};

[[maybe_unused]] const bool g_environment
    = TestSupport::addFileEnvironment(__FILE__, new NoDatabase);

} // namespace

TEST(IssueBoardWithoutDatabase, ReadsAnEmptyBoard)
{
    // Stops here if a connection exists after all, since the empty results below would then prove
    // nothing.
    ASSERT_EQ(DatabaseManager::shared().db(), nullptr);
    const IssueBoard board = IssueRepository::shared().readBoard({ QStringLiteral("p") },
        std::nullopt, std::nullopt, std::nullopt, QStringLiteral("a"), QStringLiteral("i"));
    EXPECT_TRUE(board.issues.isEmpty());
    EXPECT_TRUE(board.categories.isEmpty());
    EXPECT_EQ(board.totalIssuesCount, 0);
    EXPECT_FALSE(board.fullIssue);

    // The same through the view model: loading projects, searching and loading issues must each
    // return, leaving no issues, a count of 0 and no rows.
    RequirementsViewModel viewModel;
    viewModel.loadProjects();
    viewModel.setSearchText(QStringLiteral("需"));
    viewModel.loadIssues();
    EXPECT_TRUE(viewModel.issues().isEmpty());
    EXPECT_EQ(viewModel.totalIssuesCount(), 0);
    EXPECT_TRUE(viewModel.buildRows().isEmpty());
}
