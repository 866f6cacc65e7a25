#pragma once

#include <QStringList>

class ImageToolsViewModel;

// The batch studio's pictures: the empty queue ("batch-empty"), a queue with a row in each
// status under JPEG, longest-edge and suffix options ("batch"), and a run half done
// ("batch-running"). The image tools scenes call these after queuing their sample images.
namespace ImageBatchScenes {

QStringList names();
void setUp(ImageToolsViewModel &viewModel, const QString &name);
void leave(ImageToolsViewModel &viewModel);

} // namespace ImageBatchScenes
