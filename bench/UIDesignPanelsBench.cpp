// The two UI design panels on a 2,000-element design (20 frames of 99 elements each).
// Setter and refresh: one property change of the selected element followed by the refresh of the
// inspector and of the layers panel, and the paint of the layer tree. Target: within 16 ms. The
// "rows" counter is how many tree rows that paint drew: only those on screen.
// Run: build/bench/UIDesignPanelsBench
#include "ScratchHome.h"

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignInspectorView.h"
#include "features/uidesign/views/UIDesignLayerTreeView.h"
#include "features/uidesign/views/UIDesignLayersSidebarView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrames = 20;
constexpr int kChildren = 99;

UIDesignDocument bigDesign()
{
    UIDesignDocument document;
    document.id = QStringLiteral("bench");
    document.title = QStringLiteral("Bench");
    const QList<UIElementType> kinds { UIElementType::rectangle, UIElementType::ellipse,
        UIElementType::text, UIElementType::star, UIElementType::line, UIElementType::polygon };
    for (int f = 0; f < kFrames; ++f) {
        UIDesignElement frame = UIDesignElement::defaultElement(UIElementType::frame, f * 420.0, 0);
        frame.id = QStringLiteral("f%1").arg(f);
        frame.width = 400;
        frame.height = 900;
        document.elements.append(frame);
        for (int i = 0; i < kChildren; ++i) {
            UIDesignElement e = UIDesignElement::defaultElement(
                kinds.at(i % kinds.size()), f * 420.0 + (i % 10) * 38, (i / 10) * 80.0);
            e.id = QStringLiteral("e%1-%2").arg(f).arg(i);
            e.parentId = frame.id;
            e.width = 30;
            e.height = 30;
            document.elements.append(e);
        }
    }
    return document;
}

void BM_SetterAndRefresh(benchmark::State &state)
{
    UIDesignRepository::shared().save(bigDesign());
    UIDesignViewModel vm(UIDesignRepository::shared());
    UIDesignInspectorView inspector(vm);
    inspector.resize(UIDesignInspectorView::panelWidth, 900);
    inspector.show();
    UIDesignLayersSidebarView sidebar(vm);
    sidebar.resize(UIDesignLayersSidebarView::panelWidth, 900);
    sidebar.show();
    vm.setSelectedElementIds({ QStringLiteral("e0-5") });
    inspector.refreshNow();
    sidebar.refreshNow();
    QApplication::processEvents();
    double x = 0;
    for (auto _ : state) {
        vm.setSelectedPosition(x, std::nullopt);
        inspector.refreshNow();
        sidebar.refreshNow();
        sidebar.tree()->viewport()->repaint();
        x += 1;
    }
    state.counters["rows"] = sidebar.tree()->paintedRowCount();
    state.counters["listed"] = double(sidebar.tree()->rows().size());
    vm.flushPendingSave();
}
BENCHMARK(BM_SetterAndRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
