#include "features/launcher/views/LauncherScenes.h"

#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/QuickShortcutsViewModel.h"
#include "features/launcher/views/AddShortcutSheet.h"
#include "features/launcher/views/RightShortcutsBarView.h"
#include "features/launcher/views/ShortcutItemRow.h"
#include "state/KeloState.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>

namespace LauncherScenes {

void writeSampleEntries(const QString &folder)
{
    struct Sample
    {
        const char *id;
        const char *name;
        const char *chineseName;
        const char *icon;
    };
    static const Sample samples[] = {
        { "org.gnome.Nautilus", "Files", "文件", "system-file-manager" },
        { "firefox-esr", "Firefox ESR", "Firefox ESR 网络浏览器", "web-browser" },
        { "org.gnome.Terminal", "Terminal", "终端", "utilities-terminal" },
        { "org.gnome.Settings", "Settings", "设置", "preferences-system" },
        { "org.gnome.TextEditor", "Text Editor", "文本编辑器", "accessories-text-editor" },
        { "org.gnome.Calendar", "Calendar", "日历", "x-office-calendar" },
        { "org.gnome.Calculator", "Calculator", "计算器", "accessories-calculator" },
        { "gimp", "GNU Image Manipulation Program", "GNU 图像处理程序", "applications-graphics" },
        { "yelp", "Help", "帮助", "help-browser" },
        { "org.gnome.Software", "Software", "软件", "system-software-install" },
    };
    QDir().mkpath(folder);
    for (const Sample &sample : samples) {
        QFile file(folder + u'/' + QString::fromLatin1(sample.id) + QStringLiteral(".desktop"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nName[zh_CN]=%2\n"
                                  "Icon=%3\nExec=true %U\n")
                       .arg(QString::fromUtf8(sample.name), QString::fromUtf8(sample.chineseName),
                           QString::fromLatin1(sample.icon))
                       .toUtf8());
    }
}

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    QList<ScreenshotScene> scenes;

    // The shortcuts bar with a row under the pointer: its fill, border and delete button.
    const auto shortcutsBar = [&stage]() -> RightShortcutsBarView * {
        return stage.window()->findChild<RightShortcutsBarView *>();
    };
    scenes.append({ QStringLiteral("memos-shortcuts-hover"),
        { stage.showSection(NavSection::memos),
            [shortcutsBar] {
                RightShortcutsBarView *bar = shortcutsBar();
                if (!bar || bar->rows().isEmpty())
                    return;
                ShortcutItemRow *row = bar->rows().first();
                QEnterEvent enter(QPointF(20, 10), row->mapToGlobal(QPointF(20, 10)),
                    row->mapToGlobal(QPointF(20, 10)));
                QCoreApplication::sendEvent(row, &enter);
            } },
        stage.showWindow(), [shortcutsBar] {
            if (RightShortcutsBarView *bar = shortcutsBar()) {
                for (ShortcutItemRow *row : bar->rows()) {
                    QEvent leave(QEvent::Leave);
                    QCoreApplication::sendEvent(row, &leave);
                }
            }
        } });

    // The add-shortcut sheet as it opens (the folder kind), and on the application kind with a
    // path typed, over the memos page.
    for (const bool application : { false, true }) {
        scenes.append({ application ? QStringLiteral("shortcuts-add-sheet-application")
                                    : QStringLiteral("shortcuts-add-sheet"),
            { stage.showSection(NavSection::memos),
                [&stage] {
                    stage.state().viewModel<QuickShortcutsViewModel>().setAddingShortcutSheetOpen(
                        true);
                },
                [&stage, application] {
                    auto *sheet = stage.window()->findChild<AddShortcutSheet *>();
                    if (!sheet || !application)
                        return;
                    sheet->setType(ShortcutType::application);
                    sheet->pathField()->setText(
                        QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop"));
                    sheet->nameField()->setText(QStringLiteral("文件管理器"));
                } },
            stage.showChild<AddShortcutSheet>(), [&stage] {
                if (auto *sheet = stage.window()->findChild<AddShortcutSheet *>())
                    sheet->reject();
            } });
    }

    // The launcher page narrowed by a search.
    scenes.append({ QStringLiteral("allapps-search"),
        { stage.showSection(NavSection::allApps),
            [&stage] {
                stage.state().viewModel<ApplicationsViewModel>().setAppSearchText(
                    QStringLiteral("文"));
            } },
        stage.showWindow(), [&stage] {
            stage.state().viewModel<ApplicationsViewModel>().setAppSearchText(QString());
        } });

    return scenes;
}

} // namespace LauncherScenes
