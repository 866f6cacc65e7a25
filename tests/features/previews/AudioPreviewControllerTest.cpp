/*
 * Drives the audio preview controller through loading, seeking, muting, looping and failing, with
 * a fake player in place of real sound. The controller gets a factory, and each player it makes is
 * entered in two lists: a shared record of what it was told, and a raw pointer through which a
 * test fires the player's callbacks by hand. Files are opened away from the main thread, so tests
 * wait for isOpening() to turn false before they look at the outcome. A record can still be read
 * after its player is gone; the raw pointer cannot be used then.
 */
#include "features/previews/AudioPreviewController.h"

#include "platform/RegularFile.h"
#include "support/Waiting.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A player that only remembers what it was told; the test moves its position and ends it.
struct FakePlayback final : AudioPlayback
{
    // Kept outside the player and shared with the test, so that what a stopped player was told can
    // be checked after the controller has let go of it.
    struct Record
    {
        QString path;
        bool playing = false;
        bool stopped = false;
        double position = 0;
        // No real level is negative, so -1 means the controller has not set the volume yet.
        double volume = -1;
        bool muted = false;
        bool looping = false;
    };

    explicit FakePlayback(std::shared_ptr<Record> record, bool fails)
        : record(std::move(record))
        , fails(fails)
    { }

    // The controller must hand over a file it has already opened; the path comes along so that
    // tests can tell which one.
    void load(std::shared_ptr<QFile> file, const QString &path) override
    {
        EXPECT_TRUE(file && file->isOpen());
        record->path = path;
        // The error comes from inside load(), before the controller gets its call back, so it has
        // to cope with a player that fails that early.
        if (fails && onError)
            onError(QStringLiteral("unsupported format"));
    }
    void play() override { record->playing = true; }
    void pause() override { record->playing = false; }
    void stop() override
    {
        record->playing = false;
        record->stopped = true;
    }
    void setPosition(double seconds) override { record->position = seconds; }
    double position() const override { return record->position; }
    bool isPlaying() const override { return record->playing; }
    void setVolume(double level) override { record->volume = level; }
    void setMuted(bool muted) override { record->muted = muted; }
    void setLooping(bool looping) override { record->looping = looping; }

    std::shared_ptr<Record> record;
    bool fails;
};

class AudioPreviewControllerTest : public ::testing::Test
{
protected:
    // The factory uses members declared below it. That works because it runs on a load and not
    // while the controller is being built.
    AudioPreviewController controller { [this] {
        records.append(std::make_shared<FakePlayback::Record>());
        // failNext is read when the player is made, so a test sets it before the load it is meant
        // for.
        auto player = std::make_unique<FakePlayback>(records.last(), failNext);
        players.append(player.get());
        return player;
    } };
    QList<std::shared_ptr<FakePlayback::Record>> records;
    // Not owned here: the controller holds the players, and a pointer is good only as long as it
    // keeps that one.
    QList<FakePlayback *> players;
    bool failNext = false;

    FakePlayback &player() { return *players.last(); }

    // Loads a file of that name made in the folder, once the controller has opened it.
    void load(const QString &name)
    {
        // An empty file is enough, as the fake never decodes it; it only has to exist and open.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        controller.load(file.fileName());
        // A failed ASSERT in a helper leaves only the helper, so the test itself would go on.
        ASSERT_TRUE(TestSupport::waitFor([this] { return !controller.isOpening(); }));
    }

    QTemporaryDir folder;
    FakePlayback::Record &record() { return *records.last(); }
};

} // namespace

TEST_F(AudioPreviewControllerTest, LoadPlaysAtOnceAndASecondLoadStopsTheFirst)
{
    load(QStringLiteral("a.mp3"));
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_TRUE(controller.isProgressRunning());
    EXPECT_TRUE(record().playing);
    EXPECT_DOUBLE_EQ(record().volume, 1.0);
    // Called by the test as a real player would once it knows the length.
    player().onDurationChanged(180);
    EXPECT_DOUBLE_EQ(controller.duration(), 180);

    // A copy of the shared pointer, because record() will mean the second player after the next
    // load.
    const std::shared_ptr<FakePlayback::Record> first = records.last();
    load(QStringLiteral("b.flac"));
    EXPECT_TRUE(first->stopped);
    EXPECT_EQ(record().path, folder.filePath(QStringLiteral("b.flac")));
    EXPECT_TRUE(controller.isPlaying());

    controller.togglePlayPause();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(record().playing);
    controller.togglePlayPause();
    EXPECT_TRUE(record().playing);

    controller.stop();
    EXPECT_FALSE(controller.hasPlayer());
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(controller.isProgressRunning());
    controller.togglePlayPause(); // no player: only the flag
    EXPECT_TRUE(controller.isPlaying());
}

TEST_F(AudioPreviewControllerTest, SkipsStayWithinTheFile)
{
    load(QStringLiteral("a.mp3"));
    player().onDurationChanged(100);
    const struct
    {
        double from;
        bool forward;
        double to;
    } cases[] = {
        { 3.2, false, 0 },
        { 50, false, 40 },
        { 96, true, 100 }, // 4 s before the end: exactly the end
        { 50, true, 60 },
    };
    // A skip is 10 s, held between 0 and the duration: 3.2 - 10 gives 0 and 96 + 10 gives 100,
    // while 50 moves freely to 40 or 60. Controller and player must agree on the result.
    for (const auto &item : cases) {
        controller.seek(item.from);
        item.forward ? controller.skipForward() : controller.skipBackward();
        EXPECT_DOUBLE_EQ(controller.currentTime(), item.to) << item.from;
        EXPECT_DOUBLE_EQ(record().position, item.to) << item.from;
    }
}

TEST_F(AudioPreviewControllerTest, ForwardWhileTheDurationIsUnknownGoesToZero)
{
    load(QStringLiteral("a.mp3"));
    player().onDurationChanged(0); // not a length
    EXPECT_DOUBLE_EQ(controller.duration(), 0);
    controller.seek(5);
    // With a duration of 0 the upper limit is 0 as well, so 5 + 10 is cut back to 0.
    controller.skipForward();
    EXPECT_DOUBLE_EQ(controller.currentTime(), 0);
}

TEST_F(AudioPreviewControllerTest, MuteKeepsTheChosenVolume)
{
    load(QStringLiteral("a.mp3"));
    controller.setMuted(true);
    EXPECT_TRUE(record().muted);
    // Muting sets the flag and also sends a level of 0; the chosen level is kept in the controller
    // alone.
    EXPECT_DOUBLE_EQ(record().volume, 0);
    controller.setVolume(0.4);
    EXPECT_DOUBLE_EQ(record().volume, 0); // still silent
    EXPECT_DOUBLE_EQ(controller.volume(), 0.4);
    controller.setMuted(false);
    EXPECT_DOUBLE_EQ(record().volume, 0.4);
    EXPECT_FALSE(record().muted);

    // The switches carry over to the next file.
    controller.setMuted(true);
    controller.setLooping(true);
    // The load makes a new player with a blank record, so these values can only come from the
    // controller applying its settings again.
    load(QStringLiteral("b.mp3"));
    EXPECT_TRUE(record().muted);
    EXPECT_DOUBLE_EQ(record().volume, 0);
    EXPECT_TRUE(record().looping);
}

TEST_F(AudioPreviewControllerTest, TheEndRewindsUnlessLooping)
{
    load(QStringLiteral("a.mp3"));
    controller.setLooping(true);
    EXPECT_TRUE(record().looping);
    controller.seek(30);
    // While looping, the end neither stops nor rewinds: the time stays at the 30 sought before.
    player().onEnded();
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_DOUBLE_EQ(controller.currentTime(), 30);

    controller.setLooping(false);
    EXPECT_FALSE(record().looping);
    player().onEnded();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_DOUBLE_EQ(controller.currentTime(), 0);
}

TEST_F(AudioPreviewControllerTest, ProgressFollowsThePlayer)
{
    load(QStringLiteral("a.mp3"));
    // The position moves in the player only; the controller learns of it when updateProgress()
    // asks.
    record().position = 12.5;
    controller.updateProgress();
    EXPECT_DOUBLE_EQ(controller.currentTime(), 12.5);
    // A position that is not a number is ignored and the last good time, 12.5, stays. The playing
    // state is still taken over in the same call.
    record().position = std::numeric_limits<double>::quiet_NaN();
    record().playing = false; // stopped from outside
    controller.updateProgress();
    EXPECT_DOUBLE_EQ(controller.currentTime(), 12.5);
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(AudioPreviewControllerTest, AFileThatCannotBePlayedGivesTheError)
{
    failNext = true;
    load(QStringLiteral("broken.wma"));
    // The person sees a fixed text, not the player's own "unsupported format".
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("无法播放此音频"));
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(record().playing);

    // A new file clears the error.
    failNext = false;
    load(QStringLiteral("good.mp3"));
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    EXPECT_TRUE(controller.isPlaying());
}

// A FIFO named like a song, or one put in its place, never reaches the player nor holds the
// window: it is refused off the main thread with its reason. A name in Latin-1 bytes plays.
TEST_F(AudioPreviewControllerTest, APipeNeverReachesThePlayerAndASongNamedInLatin1Does)
{
    for (const QString &name : { QStringLiteral("pipe.mp3"), QStringLiteral("pipe.mp4") }) {
        const QString path = folder.filePath(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        controller.load(path);
        // load() must return before the open is done: nobody writes to this pipe, and a plain
        // blocking open would wait forever.
        EXPECT_TRUE(controller.isOpening()); // the window goes on meanwhile
        ASSERT_TRUE(TestSupport::waitFor([this] { return !controller.isOpening(); }));
        EXPECT_EQ(controller.errorMessage(), QStringLiteral("不是普通文件")) << name.toStdString();
        EXPECT_FALSE(controller.hasPlayer());
        EXPECT_FALSE(controller.isPlaying());
    }
    // The refusal comes before the factory is called, so neither pipe led to a player.
    EXPECT_TRUE(players.isEmpty());

    // A song named in Latin-1 bytes reaches the player opened.
    const QByteArray native = QFile::encodeName(folder.path()) + "/chanson\xe9.mp3";
    // Made with the system call because the byte E9 on its own is not valid UTF-8, and the name
    // has to reach the disk byte for byte.
    const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    controller.load(RegularFile::decodeName(native));
    ASSERT_TRUE(TestSupport::waitFor([this] { return !controller.isOpening(); }));
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    ASSERT_EQ(players.size(), 1);
    // Turning the path back into bytes must give the same name, so nothing was lost on the way
    // through QString.
    EXPECT_EQ(RegularFile::encodeName(record().path), native);
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
    controller.stop();
    // The stop has ended the player, so its pointer is dropped; the count at the end then covers
    // only what follows.
    players.clear();

    // A file gone before it is opened says the playing text; a stop drops an open in flight.
    controller.load(folder.filePath(QStringLiteral("gone.mp3")));
    ASSERT_TRUE(TestSupport::waitFor([this] { return !controller.isOpening(); }));
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("无法播放此音频"));
    load(QStringLiteral("late.mp3"));
    // Stopped straight after the load, with no turn of the event loop between, so the open is
    // still under way and its result must be thrown away.
    controller.load(folder.filePath(QStringLiteral("late.mp3")));
    controller.stop();
    ASSERT_TRUE(TestSupport::waitFor([this] { return !controller.isOpening(); }));
    EXPECT_FALSE(controller.hasPlayer());
    // Only the first load of late.mp3 made a player; neither the absent file nor the dropped open
    // did.
    EXPECT_EQ(players.size(), 1);
}

TEST(AudioPreviewControllerFormatTime, MinutesAndSecondsWithoutHours)
{
    // Seconds are cut, not rounded, so 59.9 stays at 00:59. Minutes run on past the hour: 4500 /
    // 60 gives 75:00. Negative, infinite and not-a-number input all read as 00:00.
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        { -1, "00:00" },
        { std::numeric_limits<double>::quiet_NaN(), "00:00" },
        { std::numeric_limits<double>::infinity(), "00:00" },
        { 0, "00:00" },
        { 59.9, "00:59" },
        { 60, "01:00" },
        { 3600, "60:00" },
        { 4500, "75:00" },
    };
    for (const auto &item : cases)
        EXPECT_EQ(AudioPreviewController::formatTime(item.seconds), QLatin1String(item.text))
            << item.seconds;
}
