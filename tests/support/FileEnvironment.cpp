#include "support/FileEnvironment.h"

#include <utility>

namespace TestSupport {

namespace {

std::vector<std::pair<std::string, ::testing::Environment *>> &registry()
{
    static std::vector<std::pair<std::string, ::testing::Environment *>> environments;
    return environments;
}

} // namespace

bool addFileEnvironment(const char *file, ::testing::Environment *environment)
{
    registry().emplace_back(testFileName(file), environment);
    return true;
}

std::vector<::testing::Environment *> fileEnvironments(const std::string &fileName)
{
    std::vector<::testing::Environment *> found;
    for (const auto &[name, environment] : registry()) {
        if (name == fileName)
            found.push_back(environment);
    }
    return found;
}

std::string testFileName(const char *path)
{
    std::string name(path ? path : "");
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace TestSupport
