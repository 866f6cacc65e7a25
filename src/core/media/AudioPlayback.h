#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QWidget;

// What plays one media file for a preview: the real one is a media player of the system's
// multimedia library (loaded on first use); tests hand in their own. Calls and callbacks are on
// the main thread. The player never opens a path: it reads the file its caller opened and
// checked (platform/RegularFile), so a FIFO named like a song cannot hold the window.
class AudioPlayback
{
public:
    virtual ~AudioPlayback() = default;

    // Plays from file, a regular file open for reading from path (whose name tells the format),
    // which the player keeps while it plays; failing to (now or later) is reported through
    // onError.
    virtual void load(std::shared_ptr<QFile> file, const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void setVolume(double level) = 0;
    virtual void setMuted(bool muted) = 0;
    // Repeats the file endlessly while on.
    virtual void setLooping(bool looping) = 0;
    // What the file holds, once loaded (nothing known before).
    virtual bool hasAudio() const { return false; }
    virtual bool hasVideo() const { return false; }
    // The picture's size in pixels; empty without video or before it is known.
    virtual QSize videoSize() const { return {}; }

    // The length once known, in seconds.
    std::function<void(double seconds)> onDurationChanged;
    // The end of the file was reached (not while looping).
    std::function<void()> onEnded;
    // The file cannot be played, with the library's reason.
    std::function<void(const QString &reason)> onError;
};

// A player that also shows the picture: in its view, the whole frame with its aspect kept, on
// black.
class VideoPlayback : public AudioPlayback
{
public:
    // The player's view, owned by the player until the caller puts it in a layout (then the
    // layout's widget owns it, and the player must go first).
    virtual QWidget *view() = 0;
    // The view over the whole screen, or back in its place (Escape also brings it back).
    virtual void setFullScreen(bool fullScreen) = 0;

    // The first picture of the file loaded is in the view (once per load), on the main thread.
    std::function<void()> onFirstFrame;
};
