// A diagram page's picture export: the toasts of each outcome, and the results that are no
// longer wanted (a newer request, no save dialog, the page gone) coming to nothing.
#include "core/diagrams/DiagramPictureExport.h"

#include "support/Waiting.h"

#include <QFileInfo>
#include <QObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The painter fills the whole 40 by 30 area, so at the scale of 2.0 that Page::run passes, the
// exported image comes to 80 by 60 pixels.
DiagramPicture square()
{
    return { QSizeF(40, 30), [](QPainter &painter) { painter.fillRect(0, 0, 40, 30, Qt::red); } };
}

struct Page
{
    // Held by pointer so that a test can destroy it in the middle of an export, as happens when a
    // page closes, while the callbacks' own Page lives on.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    bool current = true;
    DiagramPictureExport::SavePathRequest savePath;
    QStringList toasts;
    // Filled in step with toasts: entry n here is the kind of message n there.
    QList<ToastKind> kinds;

    void run(std::optional<DiagramPicture> picture, bool toClipboard)
    {
        // The callbacks capture this Page, and the save request goes in by address, so the Page
        // has to outlive any export it starts. The title holds a slash on purpose, for the check
        // of the suggested file name.
        DiagramPictureExport::run(std::move(picture),
            { QStringLiteral("流程图"), QStringLiteral("报销/单"), toClipboard, 2.0 },
            context.get(),
            { [this] { return current; }, &savePath,
                [this](const QString &message, ToastKind kind) {
                    toasts << message;
                    kinds << kind;
                } });
    }
};

TEST(DiagramPictureExport, WithoutAPictureItSaysSoAtOnce)
{
    Page page;
    page.run(std::nullopt, false);
    page.run(std::nullopt, true);
    // Read without any wait, so both toasts have to be given before run returns. The wording
    // differs by target: the first is for a file, the second for the clipboard.
    EXPECT_EQ(page.toasts,
        QStringList({ QStringLiteral("导出图片失败: 流程图为空或渲染失败"),
            QStringLiteral("生成图片失败") }));
    EXPECT_EQ(page.kinds, QList<ToastKind>({ ToastKind::warning, ToastKind::warning }));
}

TEST(DiagramPictureExport, WritesThePictureWhereThePageSays)
{
    Page page;
    QTemporaryDir folder;
    QString suggested;
    // Answers inside the request itself, as a dialog closed at once would, and notes the name it
    // was offered.
    page.savePath = [&](const QString &name, std::function<void(const QString &)> chosen) {
        suggested = name;
        chosen(folder.filePath(QStringLiteral("chart.png")));
    };
    page.run(square(), false);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !page.toasts.isEmpty(); }, 10000));
    // The slash of the title has become an underscore; left in, it would make the name a path with
    // a folder in it.
    EXPECT_EQ(suggested, QStringLiteral("报销_单.png"));
    EXPECT_EQ(page.toasts.last(), QStringLiteral("已成功导出图片至: chart.png"));
    EXPECT_EQ(page.kinds.last(), ToastKind::success);
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("chart.png"))).size(), QSize(80, 60));

    // The folder "missing" does not exist, so the write has to fail, and the last check shows that
    // the export does not create it.
    page.savePath = [&](const QString &, std::function<void(const QString &)> chosen) {
        chosen(folder.filePath(QStringLiteral("missing/chart.png")));
    };
    page.run(square(), false);
    // The success toast of the first run is still in the list, so the failure is the second entry.
    ASSERT_TRUE(TestSupport::waitFor([&] { return page.toasts.size() == 2; }, 10000));
    EXPECT_TRUE(page.toasts.last().startsWith(QStringLiteral("导出图片失败: ")));
    EXPECT_EQ(page.kinds.last(), ToastKind::warning);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}

TEST(DiagramPictureExport, AResultNoLongerWantedComesToNothing)
{
    Page page;
    int asked = 0;
    std::function<void(const QString &)> pending;
    // Keeps the answer in pending instead of giving it, so the test decides when the dialog
    // closes.
    const DiagramPictureExport::SavePathRequest dialog
        = [&](const QString &, std::function<void(const QString &)> chosen) {
              ++asked;
              pending = std::move(chosen);
          };

    // A newer request or another open document by the time the picture is ready.
    page.savePath = dialog;
    page.current = false;
    page.run(square(), false);
    // The picture may be ready only after run returns; without this wait, a count of zero could
    // just mean that it was too early.
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(asked, 0);

    // No save dialog: the export ends there.
    page.current = true;
    page.savePath = {};
    page.run(square(), false);
    ASSERT_TRUE(TestSupport::settle());

    // The dialog answers after the page is gone.
    page.savePath = dialog;
    page.run(square(), false);
    // The two earlier runs never reached the dialog, so a count of one belongs to this run alone.
    ASSERT_TRUE(TestSupport::waitFor([&] { return asked == 1; }, 10000));
    page.context.reset();
    QTemporaryDir folder;
    pending(folder.filePath(QStringLiteral("late.png")));
    // No run in this test may leave a toast, so one check at the end covers all three.
    EXPECT_TRUE(page.toasts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("late.png"))));
}

} // namespace
