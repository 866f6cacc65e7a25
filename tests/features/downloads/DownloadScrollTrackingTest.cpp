// The scroll position tracker's decisions: what it reports, when it restores, and that one
// (folder, target) pair is restored once.
#include "features/downloads/DownloadScrollTracking.h"

#include <gtest/gtest.h>

namespace {

// One row of a scenario, filled by position, so the order of the members is part of the table
// format. A row does one thing: an update if folder is set, else a move if bounds is not negative,
// else the named event. The last two members are what is expected from it.
struct Step
{
    const char *what;
    // update: folder (nullptr: none of this step), target (< 0: none), loading
    const char *folder = nullptr;
    double target = -1;
    bool loading = false;
    // or bounds: a position reached (-1: none of this step), or detach/attach/end
    double bounds = -1;
    // Compared as a string when the row has neither a folder nor a position, so such a row must
    // name an event.
    const char *event = nullptr;
    // expected
    double scheduled = -1; // -1: nothing scheduled
    bool reported = false;
};

struct Case
{
    const char *name;
    std::vector<Step> steps;
};

// Plays the rows of a case in order against one tracker, so each row builds on the state left by
// those before it. Both results are checked after every row, which also proves that an event such
// as "end" schedules and reports nothing.
void run(const Case &c)
{
    DownloadScrollTracking tracking;
    // A detached tracker neither restores nor reports, as the last case shows, so each case starts
    // attached.
    tracking.attach();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step &step = c.steps[i];
        // A failed check names the case, the index of the step and its label, since the same few
        // lines run for the whole table.
        SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(i) + " " + step.what);
        std::optional<double> scheduled;
        bool reported = false;
        // The test is for a null pointer and not for an empty string: the row with the folder ""
        // is still an update and reaches the tracker.
        if (step.folder) {
            scheduled = tracking.update(QString::fromUtf8(step.folder),
                step.target < 0 ? std::nullopt : std::optional<double>(step.target), step.loading);
        } else if (step.bounds >= 0) {
            const auto report = tracking.boundsChanged(step.bounds);
            reported = report.has_value();
            if (report) {
                // A report pairs the position with the folder last given to update(), so that a
                // position can't be stored under another folder.
                EXPECT_EQ(report->first, tracking.folderPath());
                EXPECT_EQ(report->second, step.bounds);
            }
        } else if (step.event == std::string("detach")) {
            tracking.detach();
        } else if (step.event == std::string("attach")) {
            scheduled = tracking.attach();
        } else if (step.event == std::string("end")) {
            tracking.restoreEnded();
        }
        // Minus one means nothing scheduled, which works because the targets in the table are not
        // negative.
        EXPECT_EQ(scheduled.value_or(-1), step.scheduled);
        EXPECT_EQ(reported, step.reported);
    }
}

} // namespace

TEST(DownloadScrollTracking, EdgeCases)
{
    // Read a row such as { "update", "/a", 300, false, -1, nullptr, 300 } as: folder /a with
    // target 300, not loading, no movement, no event, and a restore to 300 expected. Rows that
    // only move or send an event leave folder null and target at -1.
    const std::vector<Case> cases {
        { "updates after a restore schedule nothing and the user's scrolling stays",
            { { "update", "/a", 300, false, -1, nullptr, 300 },
                { "end", nullptr, -1, false, -1, "end" },
                { "update again", "/a", 300, false, -1, nullptr, -1 },
                { "user scrolls", nullptr, -1, false, 120, nullptr, -1, true },
                { "update again", "/a", 300, false, -1, nullptr, -1 } } },
        { "a new target or another folder restores again",
            { { "update", "/a", 300, false, -1, nullptr, 300 },
                { "end", nullptr, -1, false, -1, "end" },
                { "new target", "/a", 40, false, -1, nullptr, 40 },
                { "end", nullptr, -1, false, -1, "end" },
                { "other folder", "/b", 40, false, -1, nullptr, 40 } } },
        { "the same pair as the last restore, nothing between, schedules nothing",
            { { "update", "/a", 300, false, -1, nullptr, 300 },
                { "end", nullptr, -1, false, -1, "end" },
                { "elsewhere, no target", "/b", -1, false, -1, nullptr, -1 },
                { "back", "/a", 300, false, -1, nullptr, -1 } } },
        { "without a target nothing is restored but positions are reported",
            { { "update", "/a", -1, false, -1, nullptr, -1 },
                { "scroll", nullptr, -1, false, 80, nullptr, -1, true } } },
        { "while loading nothing is reported or restored; the restore waits for the load's end",
            { { "loading", "/a", 300, true, -1, nullptr, -1 },
                { "scroll", nullptr, -1, false, 80, nullptr, -1, false },
                { "loaded", "/a", 300, false, -1, nullptr, 300 } } },
        { "positions within the restore window are not reported",
            { { "update", "/a", 300, false, -1, nullptr, 300 },
                { "restore step", nullptr, -1, false, 300, nullptr, -1, false },
                { "user in the window", nullptr, -1, false, 250, nullptr, -1, false },
                { "end", nullptr, -1, false, -1, "end" },
                { "after", nullptr, -1, false, 260, nullptr, -1, true } } },
        { "an empty folder path switches both off",
            { { "update", "", 300, false, -1, nullptr, -1 },
                { "scroll", nullptr, -1, false, 80, nullptr, -1, false } } },
        { "detached, nothing; attaching starts a restore already asked for",
            { { "detach", nullptr, -1, false, -1, "detach" },
                { "update", "/a", 300, false, -1, nullptr, -1 },
                { "scroll", nullptr, -1, false, 80, nullptr, -1, false },
                { "attach", nullptr, -1, false, -1, "attach", 300 } } },
    };
    // Each case gets a tracker of its own inside run(), so the order of the cases doesn't matter.
    for (const Case &c : cases)
        run(c);
}

TEST(DownloadScrollTracking, AStepMovesOnlyBeyondHalfAPoint)
{
    // The limit is exclusive and holds in both directions: a distance of exactly 0.5 is no move,
    // 0.51 is. The value 100.5 has an exact binary form, so the check really hits the limit.
    EXPECT_FALSE(DownloadScrollTracking::moves(100, 100.5));
    EXPECT_FALSE(DownloadScrollTracking::moves(100.5, 100));
    EXPECT_TRUE(DownloadScrollTracking::moves(100, 100.51));
    // A target beyond a short listing's end is handed on as it is.
    EXPECT_TRUE(DownloadScrollTracking::moves(40, 5000));
}
