#pragma once

#include "core/ui/ScreenshotStage.h"

class MainWindow;

// The states the screenshot mode pictures beside every page: each feature's views folder (and the
// window's own views) makes its scenes from the stage, and this lists them in the order they are
// pictured.
namespace ScreenshotScenes {

// The window as the scenes reach it; its default size is the window's size when it is made.
class WindowStage final : public ScreenshotStage
{
public:
    explicit WindowStage(MainWindow &window);

    QWidget *window() const override;
    KeloState &state() const override;
    QWidget *page() const override;
    QSize defaultSize() const override { return m_defaultSize; }
    QSize minimumSize() const override;
    QWidget *topSheet() const override;
    QWidget *topOverlay() const override;
    void selectSection(NavSection section) override;
    void showSettingsTab(const QString &tab) override;
    void clearToast() override;

private:
    MainWindow &m_window;
    QSize m_defaultSize;
};

QList<ScreenshotScene> all(ScreenshotStage &stage);

} // namespace ScreenshotScenes
