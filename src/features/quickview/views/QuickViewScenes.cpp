/*
 * Lists the quick view's screenshot scenes. Each scene has a name, the steps that bring the app
 * into the wanted state, what to picture, and a function that puts the state back. The scenes
 * share one view model, so that last function must undo what the steps changed, or the next
 * picture shows it. The lambdas keep a reference to the stage, which must therefore outlive the
 * returned list.
 */
#include "features/quickview/views/QuickViewScenes.h"

#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/QuickFileContentView.h"
#include "features/quickview/views/QuickViewMainView.h"
#include "state/KeloState.h"

#include "platform/Date.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace QuickViewScenes {

namespace {

// About 200 MB of gateway log lines, one a second from midnight, written in a second or so.
void writeLargeGatewayLog(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Each format takes exactly three int arguments, because a single snprintf call below fills
    // whichever one is chosen; a new message has to do the same.
    static const char *const messages[] = {
        "INFO  [http-nio-8080-exec-%d] GET /api/v1/orders?page=%d 200 %d ms",
        "INFO  [http-nio-8080-exec-%d] 用户 u%d 登录成功，耗时 %d ms",
        "WARN  [scheduler-%d] 库存同步延迟 %d 秒，重试第 %d 次",
        "DEBUG [kafka-consumer-%d] offset=%d partition=%d lag=0",
        "ERROR [http-nio-8080-exec-%d] 上游支付服务超时 order=%d after %d ms",
    };
    QByteArray block;
    block.reserve(4 << 20);
    char line[256];
    const qint64 target = 200LL * 1000 * 1000;
    // The total grows when a block is written, not per line, so the file ends on a block boundary:
    // 48 blocks of a little over 4 MiB make about 201 MB.
    for (qint64 written = 0, i = 0; written < target; ++i) {
        const int second = int(i % 86400);
        int length = std::snprintf(line, sizeof line, "2026-12-17 %02d:%02d:%02d.%03d ",
            second / 3600, second / 60 % 60, second % 60, int(i * 7 % 1000));
        length += std::snprintf(line + length, sizeof line - size_t(length), messages[i % 5],
            int(i % 16), int(i % 100000), int(i * 13 % 900));
        // The newline replaces the terminating zero of snprintf; append() is given the length, so
        // no terminator is needed.
        line[length++] = '\n';
        block.append(line, length);
        if (block.size() >= (4 << 20)) {
            file.write(block);
            written += block.size();
            block.clear();
        }
    }
    file.write(block);
}

} // namespace

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Looks the view model up at each call, so the scenes hold no reference to it themselves.
    const auto quickView = [&stage]() -> QuickViewViewModel & {
        return stage.state().viewModel<QuickViewViewModel>();
    };
    QList<ScreenshotScene> scenes;

    // The hosts file with line numbers, wrap and a search.
    scenes.append({ QStringLiteral("quickview-hosts-search"),
        { stage.showSection(NavSection::quickView),
            [quickView] {
                // Without an entry for this path the selection stays as it was.
                for (const QuickFileSource &file : quickView().quickFiles()) {
                    if (file.filePath == QStringLiteral("/etc/hosts"))
                        quickView().selectQuickFile(file.id);
                }
                quickView().setShowLineNumbers(true);
                quickView().setSoftWrap(true);
            },
            [&stage] {
                if (auto *page = stage.pageAs<QuickViewMainView>()) {
                    // This toggles, so the scene's last function must call it once more to close
                    // the bar.
                    page->contentView()->toggleSearchBar();
                    page->contentView()->setSearchText(QStringLiteral("localhost"));
                    // Jumps to the end of the animation so that the picture does not catch the bar
                    // halfway.
                    page->contentView()->finishAnimations();
                }
            } },
        stage.showWindow(), [&stage, quickView] {
            if (auto *page = stage.pageAs<QuickViewMainView>()) {
                page->contentView()->setSearchText(QString());
                page->contentView()->toggleSearchBar();
                page->contentView()->finishAnimations();
            }
            quickView().setShowLineNumbers(false);
            quickView().setSoftWrap(false);
            if (!quickView().quickFiles().isEmpty())
                quickView().selectQuickFile(quickView().quickFiles().first().id);
        } });
    // A 200 MB log read whole, scrolled to its last line (line numbers on). The file is written
    // into the scratch home once.
    scenes.append({ QStringLiteral("quickview-large-log-end"),
        { stage.showSection(NavSection::quickView),
            [quickView] {
                const QString path = QDir::homePath() + QStringLiteral("/logs/gateway-200MB.log");
                // The file is left in place afterwards, so later runs skip the slow writing; the
                // record alone is removed.
                if (!QFileInfo::exists(path))
                    writeLargeGatewayLog(path);
                const Date now = Date::now();
                // Goes straight into the repository, past the view model, which therefore has to
                // load again before the new id can be selected. With 2 files registered the sort
                // order becomes 3, placing the log last.
                quickView().repository().insert(
                    { QStringLiteral("SCENE-LARGE-LOG"), QStringLiteral("网关日志"),
                        QStringLiteral("~/logs/gateway-200MB.log"), QStringLiteral("日志"),
                        QStringLiteral("D97B29"), quickView().quickFiles().size() + 1, now, now });
                quickView().loadQuickFiles();
                quickView().selectQuickFile(QStringLiteral("SCENE-LARGE-LOG"));
                quickView().setShowLineNumbers(true);
            },
            [quickView] { quickView().requestScrollToBottom(); } },
        stage.showWindow(), [quickView] {
            quickView().repository().remove(QStringLiteral("SCENE-LARGE-LOG"));
            quickView().setShowLineNumbers(false);
            quickView().loadQuickFiles();
            // Selects a file that still exists, as the one selected by the scene has just been
            // removed.
            if (!quickView().quickFiles().isEmpty())
                quickView().selectQuickFile(quickView().quickFiles().first().id);
        } });
    // Its three sheets: adding a file, managing them, editing the selected one.
    for (const char *sheet : { "add", "manage", "edit" }) {
        const QString kind = QString::fromLatin1(sheet);
        // One function opens and closes, so each scene undoes itself with the same branch it used.
        // For "edit" the state is a record, not a flag: without a selected file it stays empty and
        // no sheet opens.
        const auto present = [quickView, kind](bool open) {
            if (kind == u"add")
                quickView().setAddingQuickFileSheetOpen(open);
            else if (kind == u"manage")
                quickView().setManagingQuickFilesSheetOpen(open);
            else
                quickView().setEditingQuickFile(
                    open ? quickView().selectedQuickFile() : std::nullopt);
        };
        scenes.append({ QStringLiteral("quickview-%1-sheet").arg(kind),
            { stage.showSection(NavSection::quickView), [present] { present(true); } },
            stage.showTopSheet(), [present] { present(false); } });
    }

    return scenes;
}

} // namespace QuickViewScenes
