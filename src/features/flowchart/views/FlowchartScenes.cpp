#include "features/flowchart/views/FlowchartScenes.h"

#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "state/KeloState.h"

#include <memory>

namespace FlowchartScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    const auto flowchart = [&stage]() -> FlowchartViewModel & {
        return stage.state().viewModel<FlowchartViewModel>();
    };
    QList<ScreenshotScene> scenes;

    // Click-to-connect mode with the first node chosen as the source (the banner asks for the
    // target), a selected line in the inspector, and the documents tab.
    const auto inspectorScene = [&stage, &scenes, flowchart](const QString &name,
                                    std::function<void(FlowchartViewModel &)> set) {
        scenes.append({ name,
            { stage.showSection(NavSection::flowchart),
                [flowchart, set] {
                    flowchart().setInspectorOpen(true);
                    set(flowchart());
                },
                stage.animationsEnd() },
            stage.showWindow(), [&stage, flowchart] {
                flowchart().cancelConnectMode();
                flowchart().clearSelection();
                stage.clearToast();
            } });
    };
    inspectorScene(QStringLiteral("flowchart-connect-mode"), [](FlowchartViewModel &vm) {
        if (vm.selectedDocument() && !vm.selectedDocument()->nodes.isEmpty()) {
            vm.toggleConnectMode();
            vm.handleConnectClick(vm.selectedDocument()->nodes.first().id);
        }
    });
    inspectorScene(QStringLiteral("flowchart-line-inspector"), [](FlowchartViewModel &vm) {
        if (!vm.selectedDocument())
            return;
        for (const FlowchartEdge &edge : vm.selectedDocument()->edges) {
            if (edge.label
                && !edge.label->isEmpty()) { // a labelled line: its box takes the accent too
                vm.setSelectedEdgeId(edge.id);
                return;
            }
        }
    });
    // The documents tab beside a selected node with its quick toolbar and handles.
    inspectorScene(QStringLiteral("flowchart-documents"), [](FlowchartViewModel &vm) {
        vm.setSidebarTab(FlowchartSidebarTab::documents);
        if (vm.selectedDocument() && vm.selectedDocument()->nodes.size() > 1)
            vm.setSelectedNodeId(vm.selectedDocument()->nodes.at(1).id);
    });

    // The page before any chart exists: its empty state, and the documents tab saying there are
    // none. The sample charts are stored again after.
    auto storedCharts = std::make_shared<QList<FlowchartDocument>>();
    scenes.append({ QStringLiteral("flowchart-no-document"),
        { stage.showSection(NavSection::flowchart),
            [flowchart, storedCharts] {
                FlowchartViewModel &vm = flowchart();
                *storedCharts = vm.repository().fetchAll();
                for (const FlowchartDocument &chart : std::as_const(*storedCharts))
                    vm.repository().deleteDocument(chart.id);
                vm.loadDocuments();
            },
            stage.animationsEnd() },
        stage.showWindow(), [flowchart, storedCharts] {
            FlowchartViewModel &vm = flowchart();
            for (const FlowchartDocument &chart : std::as_const(*storedCharts))
                vm.repository().save(chart);
            storedCharts->clear();
            vm.loadDocuments();
        } });

    return scenes;
}

} // namespace FlowchartScenes
