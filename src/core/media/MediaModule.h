#pragma once

#include "core/media/AudioPlayback.h"

#include <memory>

// QtMultimedia and the code that calls it (core/media/MediaPlaybackLibrary.cpp) are built as a
// module of their own, libkelo-media.so beside the program (or one folder up, for the tests),
// opened the first time a preview plays a file: the window maps no multimedia library at start.
namespace MediaModule {

struct PlaybackFunctions
{
    // A player of one QMediaPlayer with its audio output (the system's GStreamer backend).
    AudioPlayback *(*createPlayback)();
    // The same with a video widget.
    VideoPlayback *(*createVideoPlayback)();
};

inline constexpr const char *playbackEntry = "kelo_media_playback";

// The module's functions, or null when the module cannot be opened (logged once). Main thread.
const PlaybackFunctions *playback();

// A new player from the module; null when there is no module.
std::unique_ptr<AudioPlayback> createPlayback();
std::unique_ptr<VideoPlayback> createVideoPlayback();

} // namespace MediaModule
