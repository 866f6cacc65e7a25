/*
 * Describes the mind-map feature to the window as a set of callbacks: one for the badge, one that
 * makes the page and three for each sheet. A sheet's callbacks tell from the view model whether it
 * is wanted, build its dialog and withdraw the request. The sheets keep no state here; the view
 * model's flags decide.
 */
#include "features/mindmap/views/MindMapFeatureViews.h"

#include "features/mindmap/MindMapFeature.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapImportSheet.h"
#include "features/mindmap/views/MindMapMainView.h"

#include "core/ui/ConfirmationSheet.h"
#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace MindMapFeatureViews {

namespace {

// The stored documents: counted after the first frame, then listed when the page is first made.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::countUnlessZero(state.viewModel<MindMapViewModel>().documentCount());
}

Feature::Sheet importSheet()
{
    return {
        [](const KeloState &state) {
            // The text is the key of the wanted sheet; an empty one means that none is wanted.
            return state.viewModel<MindMapViewModel>().isImportSheetOpen()
                ? QStringLiteral("import")
                : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new MindMapImportSheet(state.viewModel<MindMapViewModel>(), parent);
        },
        [](KeloState &state) { state.viewModel<MindMapViewModel>().setImportSheetOpen(false); },
    };
}

Feature::Sheet deleteBranchSheet()
{
    return {
        [](const KeloState &state) {
            const MindMapViewModel &viewModel = state.viewModel<MindMapViewModel>();
            if (!viewModel.isDeleteNodeConfirmOpen())
                return QString();
            // The node's id is part of the key, so questions about two nodes differ: "a" gives
            // "delete_a" and "b" gives "delete_b".
            return QStringLiteral("delete_")
                + (viewModel.nodeToDelete() ? viewModel.nodeToDelete()->id : QString());
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            MindMapViewModel &viewModel = state.viewModel<MindMapViewModel>();
            auto *sheet = new ConfirmationSheet(
                { .title = QStringLiteral("确定删除该分支节点吗？"),
                    .message = MindMapMainView::deleteBranchMessage(viewModel.nodeToDelete()),
                    .confirmTitle = QStringLiteral("确认删除") },
                parent);
            // With the view model as context the connection ends when it is destroyed, so the
            // captured reference is not used after that.
            QObject::connect(sheet, &ConfirmationSheet::confirmed, &viewModel, [&viewModel] {
                // Works on a copy, so the id does not depend on what deleteNode() does to the
                // pending request.
                const std::optional<MindMapNode> node = viewModel.nodeToDelete();
                if (node)
                    viewModel.deleteNode(node->id);
                // Withdraws the request even when there was no node to delete.
                viewModel.dismissDeleteRequest();
            });
            return sheet;
        },
        [](KeloState &state) { state.viewModel<MindMapViewModel>().dismissDeleteRequest(); },
    };
}

} // namespace

Feature feature()
{
    return { NavSection::mindMap, MindMapFeature::model(), &Feature::makePage<MindMapMainView>,
        &badge, { importSheet(), deleteBranchSheet() } };
}

} // namespace MindMapFeatureViews
