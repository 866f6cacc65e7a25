// "~" paths as the shells read them: the home folder, a named user's home, and everything else
// unchanged.
#include "platform/TildePath.h"

#include <gtest/gtest.h>

#include <pwd.h>

TEST(TildePath, ExpandsTheHomeFolderAndNamedUsers)
{
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    const passwd *root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    const QString rootHome = QString::fromLocal8Bit(root->pw_dir);
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("~"), home },
        { QStringLiteral("~/"), home + QStringLiteral("/") },
        { QStringLiteral("~/Kelo/kelo.sqlite"), home + QStringLiteral("/Kelo/kelo.sqlite") },
        { QStringLiteral("~root"), rootHome },
        { QStringLiteral("~root/a b.db"), rootHome + QStringLiteral("/a b.db") },
        { QStringLiteral("~no_such_user_kelo/x.db"), QStringLiteral("~no_such_user_kelo/x.db") },
        { QStringLiteral("/tmp/~/x"), QStringLiteral("/tmp/~/x") },
        { QStringLiteral("data/x.db"), QStringLiteral("data/x.db") },
        { QString(), QString() },
    };
    for (const auto &[path, expanded] : cases)
        EXPECT_EQ(TildePath::expand(path), expanded) << path.toStdString();
}
