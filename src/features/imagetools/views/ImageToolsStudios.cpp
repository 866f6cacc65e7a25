/*
 * Creates each studio widget behind one common signature, so a caller can pick a studio by tab
 * without including the studios' own headers.
 */
#include "features/imagetools/views/ImageToolsStudios.h"

#include "features/imagetools/views/ImageBatchStudioView.h"
#include "features/imagetools/views/ImageEditorStudioView.h"
#include "features/imagetools/views/ImageStitchStudioView.h"

namespace ImageToolsStudios {

QWidget *makeBatchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent)
{
    return new ImageBatchStudioView(viewModel, state, parent);
}

// The state stays unnamed because the editor studio is built from the view model alone; the
// parameter keeps the three signatures alike.
QWidget *makeEditorStudio(ImageToolsViewModel &viewModel, KeloState &, QWidget *parent)
{
    return new ImageEditorStudioView(viewModel, parent);
}

QWidget *makeStitchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent)
{
    return new ImageStitchStudioView(viewModel, state, parent);
}

} // namespace ImageToolsStudios
