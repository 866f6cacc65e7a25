#pragma once

class ImageToolsViewModel;
class KeloState;
class QWidget;

// The three studios of the image tools page, made anew each time their tab is shown.
namespace ImageToolsStudios {

QWidget *makeBatchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent);
QWidget *makeEditorStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent);
QWidget *makeStitchStudio(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent);

} // namespace ImageToolsStudios
