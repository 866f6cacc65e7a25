/*
 * Hands out media players made by a separately loaded module. Both factories go through one
 * function table that is looked up on the first call and cached, so a failed load is remembered
 * too and they keep returning null.
 */
#include "core/media/MediaModule.h"

#include "platform/SharedLibrary.h"

namespace MediaModule {

const PlaybackFunctions *playback()
{
    static void *const module = SharedLibrary::openModule("libkelo-media.so", "MediaModule");
    static const auto *const functions = module
        ? static_cast<const PlaybackFunctions *>(
            SharedLibrary::entry(module, playbackEntry, "MediaModule"))
        : nullptr;
    return functions;
}

std::unique_ptr<AudioPlayback> createPlayback()
{
    const PlaybackFunctions *functions = playback();
    // The module returns a bare pointer; ownership starts here.
    return functions ? std::unique_ptr<AudioPlayback>(functions->createPlayback()) : nullptr;
}

std::unique_ptr<VideoPlayback> createVideoPlayback()
{
    const PlaybackFunctions *functions = playback();
    return functions ? std::unique_ptr<VideoPlayback>(functions->createVideoPlayback()) : nullptr;
}

} // namespace MediaModule
