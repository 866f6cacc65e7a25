#include "app/RootViewScenes.h"

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "state/KeloState.h"

#include "core/ui/ToastView.h"

namespace RootViewScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // A toast that reports a failure carries the warning symbol.
    return { { QStringLiteral("toast-warning"),
        { stage.showSection(NavSection::memos),
            [&stage] {
                stage.state().showToast(QStringLiteral("保存笔记失败"), ToastKind::warning);
            },
            [&stage] {
                if (auto *window = qobject_cast<MainWindow *>(stage.window()))
                    window->rootView()->toast()->finishTransition();
            } },
        stage.showWindow(), [&stage] { stage.clearToast(); } } };
}

} // namespace RootViewScenes
