#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class KeloState;
enum class NavSection;

// One state the screenshot mode pictures beside the sections' pages: what a person only reaches by
// acting on a page (a drawer, a sheet, a popover, a mode, an edge case of the data).
struct ScreenshotScene
{
    QString name; // the picture's name before "-light" / "-dark"
    // Set the state up, one after the other; the page settles after each.
    QList<std::function<void()>> steps;
    // What to picture once settled: the window, or a sheet or popup of its own.
    std::function<QWidget *()> subject;
    // Puts everything back as the pages' pictures expect it.
    std::function<void()> leave;
};

// The window the screenshot mode pictures, as scenes reach it: each feature's views folder makes
// its own scenes from it (FeatureScenes::scenes(stage)) without the application's types, and the
// application lists them in the order they are pictured. The stage outlives its scenes.
class ScreenshotStage
{
public:
    virtual ~ScreenshotStage() = default;

    virtual QWidget *window() const = 0;
    virtual KeloState &state() const = 0;
    // The shown section's own page (without the columns beside it), or nullptr.
    virtual QWidget *page() const = 0;
    // The window's size for the pages' pictures, and its smallest size.
    virtual QSize defaultSize() const = 0;
    virtual QSize minimumSize() const = 0;
    // The newest sheet hanging off the window, or nullptr.
    virtual QWidget *topSheet() const = 0;
    // The newest preview laid over the window, or nullptr.
    virtual QWidget *topOverlay() const = 0;
    virtual void selectSection(NavSection section) = 0;
    // Shows the settings page's tab of this raw value with its fade finished: a feature whose
    // section the settings page shows reaches it without the settings views.
    virtual void showSettingsTab(const QString &tab) = 0;
    // Hides the toast at once: a scene that must not picture one, or leaves none behind.
    virtual void clearToast() = 0;

    // The shown section's page as its type, or nullptr.
    template<typename Page> Page *pageAs() const { return qobject_cast<Page *>(page()); }

    // Steps and subjects that scenes share.
    std::function<void()> showSection(NavSection section);
    std::function<void()> resizeTo(QSize size);
    // Waiting for a quiet page does not wait for its slides and fades: this does.
    std::function<void()> animationsEnd();
    std::function<QWidget *()> showWindow();
    // The newest sheet hanging off the window, else the window.
    std::function<QWidget *()> showTopSheet();
    // The open sheet or popup of type Widget when there is one, else the window.
    template<typename Widget> std::function<QWidget *()> showChild()
    {
        return [this]() -> QWidget * {
            if (auto *child = window()->findChild<Widget *>())
                return child;
            return window();
        };
    }

    // Runs the event loop until done() holds, at most a few seconds (or limitMs).
    static void waitUntil(const std::function<bool()> &done, int limitMs = 3000);
    // Runs the event loop until no animation under root runs any more (a drawer's slide, a
    // switch's chip); endless ones (spinners) are not waited for. Events already posted run
    // first, so a slide that a coalesced refresh starts is waited for too.
    static void waitForAnimationsUnder(QObject *root);
};
