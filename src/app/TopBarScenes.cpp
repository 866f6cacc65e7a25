/*
 * Builds the one scene from three steps: open the picker, find it as a child widget, close it
 * again.
 */
#include "app/TopBarScenes.h"

#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TopBarView.h"

#include "core/ui/ThemePickerPopover.h"

namespace TopBarScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Makes a deferred action. It refers to the stage, which must therefore outlive the returned
    // scenes.
    const auto presentPicker = [&stage](bool presented) {
        return [&stage, presented] {
            if (auto *window = qobject_cast<MainWindow *>(stage.window()))
                window->rootView()->topBar()->setThemePickerPresented(presented);
        };
    };
    // The palette picker: every row's three dots, the first one edged.
    return { { QStringLiteral("theme-picker"), { presentPicker(true) },
        stage.showChild<ThemePickerPopover>(), presentPicker(false) } };
}

} // namespace TopBarScenes
