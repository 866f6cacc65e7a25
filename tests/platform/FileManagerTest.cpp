// Revealing a file in the file manager returns at once and reports, later, when neither the file
// nor its folder could be opened.
#include "platform/FileManager.h"

#include "support/FileManagerService.h"
#include "support/Waiting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileManager, RevealReportsWhenNeitherTheFileNorItsFolderOpened)
{
    if (TestSupport::fileManagerAnswers())
        GTEST_SKIP() << "a file manager answers on this desktop";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Offscreen, the desktop opens no folder.
    bool failed = false;
    FileManager::revealItem(folder.filePath(QStringLiteral("a.txt")), folder.path(),
        [&] { failed = true; });
    EXPECT_TRUE(TestSupport::waitFor([&] { return failed; }));
}
