#include "features/downloads/views/DownloadsScenes.h"

#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadImageGalleryView.h"
#include "state/KeloState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>

namespace {

void writeFile(const QString &path, const QByteArray &content, int ageHours)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(content);
    file.flush();
    file.setFileTime(
        QDateTime::currentDateTime().addSecs(-ageHours * 3600), QFileDevice::FileModificationTime);
}

void writeImage(const QString &path, const QColor &from, const QColor &to, int ageHours)
{
    QImage image(640, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 420);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(430, 150), 110, 110);
    painter.end();
    image.save(path);
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(-ageHours * 3600),
            QFileDevice::FileModificationTime);
}

void writePdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("季度报告"));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 24));
    painter.drawText(QRect(400, 400, 8000, 1200), QStringLiteral("季度报告 2026 Q4"));
}

QString sampleFolder(const QString &root)
{
    return root + QStringLiteral("/项目资料/设计稿");
}

} // namespace

namespace DownloadsScenes {

void writeSampleFiles(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/项目资料/设计稿/终稿"));
    QDir().mkpath(folder + QStringLiteral("/项目资料/会议纪要"));
    writeImage(
        folder + QStringLiteral("/海边日落.png"), QColor(255, 149, 0), QColor(175, 82, 222), 2);
    writeImage(
        folder + QStringLiteral("/山间晨雾.jpg"), QColor(52, 199, 89), QColor(0, 122, 255), 5);
    writeImage(
        folder + QStringLiteral("/城市夜景.png"), QColor(20, 30, 80), QColor(255, 45, 85), 30);
    writeImage(folder + QStringLiteral("/screenshot-0412.png"), QColor(230, 230, 235),
        QColor(140, 140, 160), 80);
    writePdf(folder + QStringLiteral("/季度报告.pdf"));
    writeFile(folder + QStringLiteral("/会议记录.txt"),
        QStringLiteral("周会记录\n1. 下载管理页面的网格视图\n2. 图片批量处理\n").toUtf8(), 26);
    writeFile(folder + QStringLiteral("/config.json"),
        "{\n  \"name\": \"kelo\",\n  \"version\": \"1.0.0\",\n  \"features\": [\"downloads\", "
        "\"memos\"]\n}\n",
        50);
    writeFile(folder + QStringLiteral("/销售数据.csv"),
        QStringLiteral("月份,销售额,增长\n一月,12000,3%\n二月,13500,12%\n三月,15800,17%\n")
            .toUtf8(),
        200);
    // An empty zip archive: its end-of-directory record alone.
    writeFile(folder + QStringLiteral("/素材包.zip"),
        QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), 400);
    writeImage(sampleFolder(folder) + QStringLiteral("/首页草图.png"), QColor(90, 200, 250),
        QColor(88, 86, 214), 3);
    writeFile(
        sampleFolder(folder) + QStringLiteral("/设计说明.md"), "# 设计说明\n\n配色与排版。\n", 4);
    writeFile(folder + QStringLiteral("/项目资料/会议纪要/纪要.txt"), "纪要\n", 10);
}

namespace {

QStringList names()
{
    return { QStringLiteral("folder"), QStringLiteral("grid"), QStringLiteral("list"),
        QStringLiteral("drawer-image"), QStringLiteral("gallery") };
}

void setUp(KeloState &state, const QString &name)
{
    DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    if (name == QLatin1String("folder")) {
        vm.navigateToFolder(QUrl::fromLocalFile(sampleFolder(vm.rootFolder())));
        return;
    }
    if (name == QLatin1String("list") || name == QLatin1String("drawer-image")) {
        const QString shown = name == QLatin1String("list") ? QStringLiteral("会议记录.txt")
                                                            : QStringLiteral("海边日落.png");
        vm.setDownloadViewMode(DownloadViewMode::list);
        for (const DownloadItem &item : vm.filteredDownloadFiles()) {
            if (item.name == shown)
                vm.setSelectedDownloadItem(item);
        }
        return;
    }
    if (name == QLatin1String("gallery")) {
        vm.setDownloadViewMode(DownloadViewMode::imageGallery);
        return;
    }
    if (name == QLatin1String("grid")) {
        vm.setDownloadViewMode(DownloadViewMode::grid);
        int selected = 0;
        for (const DownloadItem &item : vm.filteredDownloadFiles()) {
            if (item.category != DownloadCategory::images || selected == 3)
                continue;
            vm.toggleMultiSelect(item.url);
            ++selected;
        }
    }
}

// What a scene sets up in the page itself once it is shown (the gallery's own selection).
void setUpPage(QWidget *page, const QString &name)
{
    if (name != QLatin1String("gallery") || !page)
        return;
    auto *gallery = page->findChild<DownloadImageGalleryView *>();
    if (!gallery)
        return;
    // Two of the images selected through the gallery's own selection: the bar shows.
    int selected = 0;
    for (const DownloadItem &item : gallery->grid()->items()) {
        if (selected == 2)
            break;
        gallery->toggleFromCard(item, false);
        ++selected;
    }
}

void leave(KeloState &state)
{
    DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    vm.clearSelection();
    vm.setSelectedDownloadItem(std::nullopt);
    vm.setDownloadViewMode(DownloadViewMode::list);
    vm.navigateToRootFolder();
}

} // namespace

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // The page two folders down, in the grid with three images selected, in the list with a
    // drawer and in the gallery with two images selected.
    QList<ScreenshotScene> scenes;
    for (const QString &name : names()) {
        scenes.append({ QStringLiteral("downloads-") + name,
            { stage.showSection(NavSection::downloads),
                [&stage, name] { setUp(stage.state(), name); },
                [&stage, name] { setUpPage(stage.page(), name); }, stage.animationsEnd() },
            stage.showWindow(), [&stage] { leave(stage.state()); } });
    }
    return scenes;
}

} // namespace DownloadsScenes
