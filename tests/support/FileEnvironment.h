#pragma once

#include <string>
#include <vector>

namespace testing {
class Environment;
}

namespace TestSupport {

// Set-up that runs once before the tests of one test file, in that file's own process and HOME
// (see TestMain.cpp). Use it in place of ::testing::AddGlobalTestEnvironment, which would also
// run before the tests of every other file of the folder's executable:
//
//     [[maybe_unused]] const bool g_environment
//         = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);
bool addFileEnvironment(const char *file, ::testing::Environment *environment);

// The environments registered by the file of that name (no folder, no extension), in order.
std::vector<::testing::Environment *> fileEnvironments(const std::string &fileName);

// "tests/core/DatabaseManagerTest.cpp" -> "DatabaseManagerTest": how a test file is named on the
// command line and in CTest.
std::string testFileName(const char *path);

} // namespace TestSupport
