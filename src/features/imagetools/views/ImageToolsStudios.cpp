#include "features/imagetools/views/ImageToolsStudios.h"

#include "features/imagetools/ImageToolRecords.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchStudioView.h"
#include "features/imagetools/views/ImageEditorStudioView.h"
#include "features/imagetools/views/ImageStitchStudioView.h"

#include "core/Theme.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPointer>

namespace {

QWidget *emptyStudio(ImageToolTab tab, QWidget *parent)
{
    auto *view = new EmptyStateView(
        [tab] { return EmptyStateView::pageLook(iconName(tab), displayName(tab), QString()); },
        parent);
    return view;
}

} // namespace

namespace ImageToolsStudios {

QWidget *makeBatchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent)
{
    return new ImageBatchStudioView(viewModel, state, parent);
}

QWidget *makeEditorStudio(ImageToolsViewModel &viewModel, KeloState &, QWidget *parent)
{
    return new ImageEditorStudioView(viewModel, parent);
}

QWidget *makeStitchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent)
{
    return new ImageStitchStudioView(viewModel, state, parent);
}

} // namespace ImageToolsStudios
