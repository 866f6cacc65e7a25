// The pages' save dialog: it holds its window while open, adds the default suffix to a name typed
// without one, reports a path only once confirmed, and goes with the page that asked.
#include "core/ui/SaveFileDialog.h"

#include "support/Waiting.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SaveFileDialog, HoldsItsWindowAndReportsOnlyAConfirmedPath)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList chosen;
    const auto ask = [&] {
        return openSaveFileDialog(&window,
            { .title = QStringLiteral("导出"),
                .folder = folder.path(),
                .filter = QStringLiteral("JSON (*.json)"),
                .suggestedName = QStringLiteral("看板.json"),
                .defaultSuffix = QStringLiteral("json") },
            [&chosen](const QString &path) { chosen.append(path); });
    };

    // Cancelled: nothing is reported and the dialog goes.
    QPointer<QFileDialog> dialog = ask();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导出"));
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("看板.json"));
    dialog->reject();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog.isNull(); }));
    EXPECT_TRUE(chosen.isEmpty());

    // A name typed without a suffix gets the default one.
    dialog = ask();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(folder.filePath(QStringLiteral("备份")));
    static_cast<QDialog *>(dialog.data())->accept();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog.isNull(); }));
    EXPECT_EQ(chosen, QStringList { folder.filePath(QStringLiteral("备份.json")) });
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST(SaveFileDialog, GoesWithThePageThatAskedAndNeverReportsAfterIt)
{
    QWidget window;
    window.resize(600, 400);
    auto *page = new QWidget(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool reported = false;
    QPointer<QFileDialog> dialog = openSaveFileDialog(page,
        { .filter = QStringLiteral("PNG (*.png)"), .suggestedName = QStringLiteral("图.png") },
        [&reported](const QString &) { reported = true; });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data()); // it holds the page's window

    delete page;
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(reported);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

} // namespace
