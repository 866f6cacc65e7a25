// The window's start: the memos (the first page) are read while the state is made, everything
// else once the first frame is painted, or when its page first needs it.
#include "app/FeatureList.h"
#include "app/FirstFrame.h"
#include "app/PageFactory.h"

#include "state/DemoData.h"
#include "state/KeloState.h"

#include "features/flowchart/FlowchartFeature.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignViewModel.h"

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

    // A feature that loads with its page is left to the page, and read by a full reload.
    FeatureModel withItsPage = countingModel();
    withItsPage.loadsWithItsPage = true;
    KeloState paged({ withItsPage, MemosFeature::model() }, KeloState::InitialLoad::memosFirst);
    paged.loadRemainingData();
    EXPECT_EQ(paged.viewModel<CountingViewModel>().loads, 0);
    paged.reloadAllData();
    EXPECT_EQ(paged.viewModel<CountingViewModel>().loads, 1);

    // The state that reads everything at once.
    KeloState everything({ countingModel(), MemosFeature::model() });
    EXPECT_EQ(everything.viewModel<CountingViewModel>().loads, 1);
    everything.loadRemainingData();
    EXPECT_EQ(everything.viewModel<CountingViewModel>().loads, 1);
}

// The diagram and UI design pages' lists are read neither before nor after the first frame, but
// on a worker when their page is first made, and once.
TEST(StartupOrder, TheDiagramListsAreReadWhenTheirPageIsFirstMade)
{
    ASSERT_TRUE(DemoData::seedAll(
        { MindMapFeature::model(), FlowchartFeature::model(), UIDesignFeature::model() }));
    struct Case
    {
        NavSection section;
        std::function<bool(KeloState &)> loaded;
        std::function<qsizetype(KeloState &)> listed;
    };
    const QList<Case> cases {
        { NavSection::mindMap,
            [](KeloState &state) {
                return state.viewModel<MindMapViewModel>().hasLoadedDocuments();
            },
            [](KeloState &state) {
                return state.viewModel<MindMapViewModel>().documents().size();
            } },
        { NavSection::flowchart,
            [](KeloState &state) {
                return state.viewModel<FlowchartViewModel>().hasLoadedDocuments();
            },
            [](KeloState &state) {
                return state.viewModel<FlowchartViewModel>().documents().size();
            } },
        { NavSection::uiDesign,
            [](KeloState &state) {
                return state.viewModel<UIDesignViewModel>().hasLoadedDocuments();
            },
            [](KeloState &state) {
                return state.viewModel<UIDesignViewModel>().documents().size();
            } },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(int(each.section));
        KeloState state(FeatureList::models(), KeloState::InitialLoad::memosFirst);
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return state.viewModel<MemosViewModel>().hasLoadedMemos(); }));
        state.loadRemainingData();
        EXPECT_FALSE(each.loaded(state));
        EXPECT_EQ(each.listed(state), 0);
        std::unique_ptr<QWidget> page(PageFactory::createPage(each.section, state, nullptr));
        EXPECT_FALSE(each.loaded(state)) << "read on a worker";
        ASSERT_TRUE(TestSupport::waitFor([&] { return each.loaded(state); }));
        EXPECT_GT(each.listed(state), 0);
    }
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
