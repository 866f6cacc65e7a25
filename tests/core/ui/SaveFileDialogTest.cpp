// The pages' save dialog: it holds its window while open, adds the default suffix to a name typed
// without one, reports a path only once confirmed, and goes with the page that asked.
#include "core/ui/SaveFileDialog.h"

#include "support/Waiting.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Opens the dialog twice over one window, cancelled first and then confirmed. Both runs append to
// the same list, so the final comparison also shows that the cancelled one added nothing.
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
    // The QPointer turns null when the dialog is destroyed, which is how the waits below notice
    // that it has gone.
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导出"));
    // selectedFiles() gives full paths, so only the file name part is compared with the
    // suggestion.
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("看板.json"));
    dialog->reject();
    // The dialog may outlive reject(), its deletion being left to the event loop, hence a wait and
    // not a direct check.
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog.isNull(); }));
    EXPECT_TRUE(chosen.isEmpty());

    // A name typed without a suffix gets the default one.
    dialog = ask();
    // This is the object name Qt gives the name field of its own widget dialog; a native platform
    // dialog has no such child to type into.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(folder.filePath(QStringLiteral("备份")));
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own handling of the typed name still runs.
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
    // No wait here: the dialog has to be gone by the time the page's deletion returns, so no later
    // event can make it report.
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(reported);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST(SaveFileDialog, ItsColumnsAreChineseAndWideEnoughForTheirTexts)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("子文件夹")));
    QFile image(folder.filePath(QStringLiteral("图.png")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    // 33333 / 1024 = 32.55, which gives the 32.6 KiB expected in the size column.
    image.write(QByteArray(33'333, 'x'));
    image.close();
    const QDateTime modified(QDate(2025, 3, 14), QTime(9, 26));
    // Setting a file time needs an open file. ReadWrite keeps the bytes, where WriteOnly alone
    // would truncate them to zero. The time is set after the written data is closed, so that
    // flushing it can't move the time again.
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    ASSERT_TRUE(image.setFileTime(modified, QFileDevice::FileModificationTime));
    image.close();

    QPointer<QFileDialog> dialog = openSaveFileDialog(&window,
        { .folder = folder.path(), .filter = QStringLiteral("PNG (*.png)") },
        [](const QString &) {});
    ASSERT_TRUE(dialog);
    dialog->setViewMode(QFileDialog::Detail);
    auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(details);
    QAbstractItemModel *model = details->model();
    const QModelIndex root = details->rootIndex();
    // The file system model reads folders in the background, so the rows appear later: the
    // subfolder, and the image, which passes the PNG filter.
    ASSERT_TRUE(TestSupport::waitFor([&] { return model->rowCount(root) == 2; }));
    // Finds rows by name, so the checks don't depend on the sort order; -1 means the name isn't
    // listed.
    const auto row = [&](const QString &name) {
        for (int r = 0; r < model->rowCount(root); ++r) {
            if (model->index(r, 0, root).data().toString() == name)
                return r;
        }
        return -1;
    };
    const int folderRow = row(QStringLiteral("子文件夹"));
    const int imageRow = row(QStringLiteral("图.png"));
    ASSERT_GE(folderRow, 0);
    ASSERT_GE(imageRow, 0);
    const auto text
        = [&](int r, int column) { return model->index(r, column, root).data().toString(); };
    QStringList headers;
    for (int column = 0; column < 4; ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
        (QStringList { QStringLiteral("名称"), QStringLiteral("大小"), QStringLiteral("类型"),
            QStringLiteral("修改日期") }));
    EXPECT_EQ(text(folderRow, 2), QStringLiteral("文件夹"));
    EXPECT_EQ(text(imageRow, 2), QStringLiteral("PNG 文件"));
    EXPECT_EQ(text(imageRow, 1), QStringLiteral("32.6 KiB"));
    EXPECT_EQ(text(imageRow, 3), QStringLiteral("2025/03/14 09:26"));

    // Every text fits its column: none is cut to "32.…KiB".
    const QFontMetrics metrics(details->font());
    for (const int r : { folderRow, imageRow }) {
        // Column 0, the name, isn't measured. For the others the strict comparison asks for more
        // than 8 pixels beyond the text's own advance.
        for (int column = 1; column < 4; ++column) {
            SCOPED_TRACE(text(r, column).toStdString());
            EXPECT_LT(metrics.horizontalAdvance(text(r, column)) + 8,
                details->header()->sectionSize(column));
        }
    }
    dialog->reject();
}

} // namespace
