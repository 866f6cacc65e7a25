#include "features/mindmap/views/MindMapScenes.h"

#include "features/mindmap/MindMapViewModel.h"
#include "state/KeloState.h"

namespace MindMapScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // The inspector of a branch in a window 1200 wide: swatches, fields and themes inside the
    // panel, the canvas's controls apart.
    return { { QStringLiteral("mindmap-inspector-1200"),
        { stage.resizeTo(QSize(1200, stage.defaultSize().height())),
            stage.showSection(NavSection::mindMap),
            [&stage] {
                MindMapViewModel &vm = stage.state().viewModel<MindMapViewModel>();
                vm.setInspectorOpen(true);
                vm.setInspectorTab(MindMapInspectorTab::properties);
                // The sample's third branch, cut by the canvas's right edge: its action bar keeps
                // inside the canvas.
                if (vm.selectedDocument() && vm.selectedDocument()->rootNode.children.size() > 2)
                    vm.setSelectedNodeId(vm.selectedDocument()->rootNode.children.at(2).id);
            },
            stage.animationsEnd() },
        stage.showWindow(), [&stage] {
            MindMapViewModel &vm = stage.state().viewModel<MindMapViewModel>();
            vm.clearSelection();
            vm.setInspectorOpen(false);
            ScreenshotStage::waitForAnimationsUnder(stage.window());
            stage.window()->resize(stage.defaultSize());
        } } };
}

} // namespace MindMapScenes
