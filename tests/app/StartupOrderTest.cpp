// The window's start: the memos (the first page) are read while the state is made, everything
// else once the first frame is painted.
#include "app/FirstFrame.h"

#include "state/KeloState.h"

#include "features/memos/MemosFeature.h"
#include "features/memos/MemosViewModel.h"

#include "support/Waiting.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A feature whose view model counts its loads.
class CountingViewModel final : public QObject
{
    Q_OBJECT

public:
    int loads = 0;
    int activationReloads = 0;

signals:
    void changed();
};

FeatureModel countingModel()
{
    FeatureModel model;
    model.name = QStringLiteral("counting");
    model.viewModelType = &CountingViewModel::staticMetaObject;
    model.makeViewModel = [] { return std::make_unique<CountingViewModel>(); };
    model.load = [](QObject &viewModel) { ++static_cast<CountingViewModel &>(viewModel).loads; };
    model.reloadOnActivation = [](QObject &viewModel) {
        ++static_cast<CountingViewModel &>(viewModel).activationReloads;
    };
    return model;
}

// A window that notes whether it was painted when the work ran.
class PaintedWidget final : public QWidget
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        painted = true;
    }
};

} // namespace

TEST(StartupOrder, TheMemosAreReadFirstAndTheRestOnceAsked)
{
    KeloState state({ countingModel(), MemosFeature::model() }, KeloState::InitialLoad::memosFirst);
    auto &counting = state.viewModel<CountingViewModel>();
    EXPECT_EQ(counting.loads, 0);
    EXPECT_TRUE(
        TestSupport::waitFor([&] { return state.viewModel<MemosViewModel>().hasLoadedMemos(); }));

    // Coming back to the application before the rest was read leaves it to that first read.
    state.reloadOnActivation();
    EXPECT_EQ(counting.activationReloads, 0);

    state.loadRemainingData();
    EXPECT_EQ(counting.loads, 1);
    state.loadRemainingData();
    EXPECT_EQ(counting.loads, 1) << "read once";
    state.reloadOnActivation();
    EXPECT_EQ(counting.activationReloads, 1);

    // A full reload before the rest was read reads everything, and the rest is not read again.
    KeloState reloaded(
        { countingModel(), MemosFeature::model() }, KeloState::InitialLoad::memosFirst);
    reloaded.reloadAllData();
    reloaded.loadRemainingData();
    EXPECT_EQ(reloaded.viewModel<CountingViewModel>().loads, 1);

    // The state that reads everything at once.
    KeloState everything({ countingModel(), MemosFeature::model() });
    EXPECT_EQ(everything.viewModel<CountingViewModel>().loads, 1);
    everything.loadRemainingData();
    EXPECT_EQ(everything.viewModel<CountingViewModel>().loads, 1);
}

TEST(StartupOrder, WorkAfterTheFirstFrameWaitsForItsPaint)
{
    PaintedWidget window;
    window.resize(300, 200);
    bool ran = false;
    bool paintedFirst = false;
    FirstFrame::then(&window, [&] {
        ran = true;
        paintedFirst = window.painted;
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran) << "nothing painted yet";
    window.show();
    EXPECT_TRUE(TestSupport::waitFor([&] { return ran; }));
    EXPECT_TRUE(paintedFirst);

    // Later paints run nothing more; a window that goes before its first frame takes its work.
    int runs = 0;
    {
        PaintedWidget gone;
        FirstFrame::then(&gone, [&] { ++runs; });
    }
    window.update();
    TestSupport::settle();
    EXPECT_EQ(runs, 0);
}

#include "StartupOrderTest.moc"
