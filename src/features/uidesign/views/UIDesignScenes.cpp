/*
 * Builds a list of scenes, each made of a name, set-up steps, a showWindow() step and a clean-up
 * step. Nothing here touches the page while the list is built: the steps are lambdas that run
 * later and ask the stage for the view model at that time. All scenes work on that one view model,
 * so each clean-up has to take back the selection, edits, tab or stored designs its set-up
 * changed, or the next picture starts from them. Where a clean-up needs a value from its set-up,
 * the two share it through a shared_ptr.
 */
#include "features/uidesign/views/UIDesignScenes.h"

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignCanvasView.h"
#include "features/uidesign/views/UIDesignMainView.h"
#include "state/KeloState.h"

#include <QSet>

#include <memory>

namespace UIDesignScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Holds the stage by reference and is copied into the steps, so the stage has to outlive the
    // returned list.
    const auto design = [&stage]() -> UIDesignViewModel & {
        return stage.state().viewModel<UIDesignViewModel>();
    };
    QList<ScreenshotScene> scenes;

    // The canvas mid-drag: the demo's button within snapping range of its frame's left edge and of
    // another element's centre (the pink guides; the last match places it) with Option held over
    // the frame (the spacing measurements). The view is panned so the button sits in the canvas
    // between the panels, and the press lands on the button itself (its label lies over its
    // middle).
    auto dragMeasurePan = std::make_shared<QPointF>();
    scenes.append({ QStringLiteral("uidesign-drag-measure"),
        { stage.showSection(NavSection::uiDesign),
            [&stage, design, dragMeasurePan] {
                auto *page = stage.pageAs<UIDesignMainView>();
                UIDesignViewModel &vm = design();
                if (!page || !vm.selectedDocument())
                    return;
                const UIDesignElement *button = nullptr;
                for (const UIDesignElement &e : vm.selectedDocument()->elements) {
                    if (e.name == QStringLiteral("CTA 主操作按钮"))
                        button = &e;
                }
                if (!button)
                    return;
                // The pan is remembered before the lines below overwrite it; the clean-up writes
                // it back.
                stage.clearToast();
                *dragMeasurePan = vm.panOffset();
                const QSizeF view = page->canvas()->size();
                const QPointF centre = button->box().center();
                vm.setZoom(1);
                // At zoom 1 the centre can be subtracted unscaled. In a 1000 by 800 view, a button
                // centred at (200, 300) gives (500, 496) - (200, 300), a pan of (300, 196).
                vm.setPanOffset(QPointF(view.width() / 2, view.height() * 0.62) - centre);
                const QPointF grip(button->x + 12, centre.y());
                UIDesignCanvasController &canvas = page->canvas()->controller();
                vm.setSelectedElementIds({ button->id });
                canvas.mouseMove(canvas.viewPoint(QPointF(110, 90)), Qt::AltModifier);
                canvas.mousePress(canvas.viewPoint(grip), Qt::NoModifier);
                // The drag ends 27 units left of the grip, at the button's x - 15. No release
                // follows, so the drag is still open when the window is shown.
                canvas.mouseDrag(canvas.viewPoint(grip - QPointF(27, 0)), Qt::NoModifier);
            } },
        stage.showWindow(), [&stage, design, dragMeasurePan] {
            auto *page = stage.pageAs<UIDesignMainView>();
            if (!page)
                return;
            UIDesignViewModel &vm = design();
            UIDesignCanvasController &canvas = page->canvas()->controller();
            // The release ends the drag before undo() runs, so the undo does not meet a drag in
            // progress.
            canvas.mouseRelease();
            canvas.modifiersChanged(Qt::NoModifier);
            vm.undo();
            vm.setSelectedElementIds({});
            vm.setPanOffset(*dragMeasurePan);
            stage.clearToast();
        } });

    // The panels: the inspector for each kind of selection, and the sidebar's other two tabs (the
    // page's own picture shows the layers tab and the canvas settings).
    const auto panelScene
        = [&stage, &scenes, design](const QString &name,
              std::function<void(UIDesignViewModel &)> setUp, bool slides = false) {
              // The scene is appended at once, while the local list still exists. The inner steps
              // run after scenes() has returned, so they must not capture that list; they hold
              // their own copies of design, setUp and slides.
              scenes.append({ name,
                  { stage.showSection(NavSection::uiDesign),
                      [design, setUp] {
                          // selectNamed dereferences the selected document without a check and
                          // relies on this guard.
                          if (design().selectedDocument())
                              setUp(design());
                      },
                      [&stage, slides] {
                          if (slides)
                              ScreenshotStage::waitForAnimationsUnder(
                                  stage.window()); // the tab card's slide
                      } },
                  stage.showWindow(), [&stage, design] {
                      UIDesignViewModel &vm = design();
                      // Unwinds the whole undo stack, not just one step, so a set-up may make
                      // several edits. The loop ends only because each undo() is expected to
                      // shorten the stack.
                      while (!vm.undoStack().isEmpty())
                          vm.undo();
                      vm.setSelectedElementIds({});
                      vm.setSidebarTab(UIDesignSidebarTab::layers);
                      stage.clearToast();
                  } });
          };
    // Every element bearing one of the names is selected; a name that matches nothing is passed
    // over silently, leaving a smaller selection.
    const auto selectNamed = [](UIDesignViewModel &vm, const QStringList &names) {
        QSet<QString> ids;
        for (const UIDesignElement &e : vm.selectedDocument()->elements) {
            if (names.contains(e.name))
                ids.insert(e.id);
        }
        vm.setSelectedElementIds(ids);
    };
    panelScene(
        QStringLiteral("uidesign-inspector-rectangle"), [selectNamed](UIDesignViewModel &vm) {
            selectNamed(vm, { QStringLiteral("CTA 主操作按钮") });
        });
    panelScene(QStringLiteral("uidesign-inspector-text"),
        [selectNamed](UIDesignViewModel &vm) { selectNamed(vm, { QStringLiteral("页面标题") }); });
    panelScene(QStringLiteral("uidesign-inspector-star"), [selectNamed](UIDesignViewModel &vm) {
        selectNamed(vm, { QStringLiteral("卡片高光星形") });
    });
    // Grouping works on the current selection, so the two elements are selected first. The
    // clean-up's undo loop removes the group again.
    panelScene(QStringLiteral("uidesign-inspector-group"), [selectNamed](UIDesignViewModel &vm) {
        selectNamed(vm, { QStringLiteral("选项标题"), QStringLiteral("选项描述") });
        vm.groupSelection();
    });
    panelScene(QStringLiteral("uidesign-inspector-multi"), [selectNamed](UIDesignViewModel &vm) {
        selectNamed(vm,
            { QStringLiteral("页面标题"), QStringLiteral("页面副标题"),
                QStringLiteral("CTA 主操作按钮") });
    });
    panelScene(
        QStringLiteral("uidesign-sidebar-assets"),
        [](UIDesignViewModel &vm) { vm.setSidebarTab(UIDesignSidebarTab::assets); }, true);
    panelScene(
        QStringLiteral("uidesign-sidebar-documents"),
        [](UIDesignViewModel &vm) { vm.setSidebarTab(UIDesignSidebarTab::documents); }, true);

    // The page before the first design: its empty state. The stored designs are put aside for the
    // picture and stored again afterwards.
    auto setAsideDesigns = std::make_shared<QList<UIDesignDocument>>();
    scenes.append({ QStringLiteral("uidesign-no-document"),
        { stage.showSection(NavSection::uiDesign),
            [design, setAsideDesigns] {
                UIDesignViewModel &vm = design();
                // An edit still waiting to be saved is written first, so that fetchAll() includes
                // it. The fetch in turn has to come before deleteAll(), because the clean-up
                // restores from that list.
                vm.flushPendingSave();
                *setAsideDesigns = vm.repository().fetchAll();
                vm.repository().deleteAll();
                vm.loadDocuments();
            } },
        stage.showWindow(), [design, setAsideDesigns] {
            UIDesignViewModel &vm = design();
            // The designs go back into the repository before loadDocuments(), which makes the view
            // model read them again.
            for (const UIDesignDocument &document : std::as_const(*setAsideDesigns))
                vm.repository().save(document);
            setAsideDesigns->clear();
            vm.loadDocuments();
        } });

    return scenes;
}

} // namespace UIDesignScenes
