// The UI design view model: designs, autosave, undo, creating, editing and arranging elements,
// image insertion, and what it does with unreadable rows and failed writes.
#include "features/uidesign/UIDesignViewModel.h"

#include "features/uidesign/UIDesignRepository.h"

#include "UIDesignTestHelpers.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace UIDesignTest;

namespace {

// Drives the view model through its methods and checks the open design, the toasts, the undo and
// redo stacks and the rows that reach SQLite. A test stores designs, opens a view model with open
// or openWith and then edits. Element edits change the design in memory and leave a save pending,
// which runs after a pause, on an explicit save or flush, on a change of design, or when the view
// model is destroyed. Canvas setters write at once. Checks of stored data therefore read the table
// again through the repository or rawRow.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The toast callback writes into this fixture's lists through a captured this, so a view model
// must not outlive its test. The tests hold it in a local unique_ptr, which is gone before the
// fixture is.
class UIDesignViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        TestSupport::allowWrites("ui_design_documents");
    }
    // Runs even when an ASSERT ends a test early, so failures set with failWrites do not carry
    // over to the next test.
    void TearDown() override { TestSupport::allowWrites("ui_design_documents"); }

    // A view model over the stored designs whose toasts are kept.
    std::unique_ptr<UIDesignViewModel> open()
    {
        // Starts the lists afresh, so they hold toasts from this view model's loading onwards.
        // When the result is assigned over an older view model, the older one is destroyed after
        // this returns; a test that needs its last save first must reset the pointer beforehand.
        toasts.clear();
        kinds.clear();
        auto viewModel = std::make_unique<UIDesignViewModel>(
            UIDesignRepository::shared(), [this](const QString &text, ToastKind kind) {
                toasts << text;
                kinds << kind;
            });
        viewModel->loadDocuments();
        return viewModel;
    }
    // A view model with one stored design holding the elements, open.
    std::unique_ptr<UIDesignViewModel> openWith(const QList<UIDesignElement> &elements)
    {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. The design gets the helper's default time of 1000, later than the 10
        // or 100 other tests give their second design, so D is the one that opens.
        EXPECT_TRUE(UIDesignRepository::shared().save(document("D", "Design", elements)));
        auto viewModel = open();
        EXPECT_TRUE(viewModel->selectedDocument());
        return viewModel;
    }
    // Needs an open design, as selectedDocument is dereferenced without a check. The same holds
    // for ids and at.
    static QStringList names(const UIDesignViewModel &viewModel)
    {
        QStringList list;
        for (const UIDesignElement &e : viewModel.selectedDocument()->elements)
            list << e.name;
        return list;
    }
    // List order is stacking order, with the last element in front, so the arranging tests compare
    // this list directly.
    static QStringList ids(const UIDesignViewModel &viewModel)
    {
        QStringList list;
        for (const UIDesignElement &e : viewModel.selectedDocument()->elements)
            list << e.id;
        return list;
    }
    // The reference points into the open design's list and holds until that list changes. Tests
    // that need an element after a further edit copy it, as with group, inner and copy.
    static const UIDesignElement &at(const UIDesignViewModel &viewModel, int index)
    {
        return viewModel.selectedDocument()->elements.at(index);
    }
    // Counts the rows inserted, updated or deleted on this connection since it was opened, so just
    // the difference between two calls means something. Reading it on the database queue keeps it
    // from running alongside queued work.
    static int writes()
    {
        auto &database = DatabaseManager::shared();
        return database.dbQueue.sync([&] { return sqlite3_total_changes(database.db()); });
    }

    QStringList toasts;
    QList<ToastKind> kinds;
};

} // namespace

// Designs

TEST_F(UIDesignViewModelTest, AnEmptyTableOpensNothingUntilADesignIsCreated)
{
    auto viewModel = open();
    EXPECT_TRUE(viewModel->documents().isEmpty());
    EXPECT_FALSE(viewModel->selectedDocument());
    EXPECT_TRUE(toasts.isEmpty());

    // Creating a design stores it at once: the repository finds the row below without a wait or a
    // flush.
    viewModel->createDocument(QStringLiteral("未命名设计稿"));
    ASSERT_EQ(viewModel->documents().size(), 1);
    EXPECT_EQ(viewModel->selectedDocument()->id, viewModel->documents().first().id);
    EXPECT_EQ(viewModel->panOffset(), QPointF(40, 30));
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("已创建设计稿: 未命名设计稿") }));
    EXPECT_EQ(UIDesignRepository::shared().fetchAll().size(), 1);
    // A save right after creation must leave the list entry and the open design referring to the
    // same id.
    viewModel->saveCurrentDocument();
    EXPECT_EQ(viewModel->documents().first().id, viewModel->selectedDocument()->id);
}

// A stored zoom is limited to 0.1 to 32 on opening: 2.5 passes, 100 and 1e300 become 32, 0.01 and
// -3 become 0.1. The pan is taken as stored, negative values included.
TEST_F(UIDesignViewModelTest, OpensTheLatestDesignWithItsViewSettingsClampingItsZoom)
{
    struct Case
    {
        double stored;
        double applied;
    };
    for (const Case &c : { Case { 2.5, 2.5 }, Case { 100, 32 }, Case { 0.01, 0.1 },
             Case { -3, 0.1 }, Case { 1e300, 32 } }) {
        // The rounds reuse the ids A and B, so the rows of the round before have to go first. A's
        // time of 200 against B's 100 makes A the design that opens.
        reset();
        UIDesignDocument a = document("A", "A", {}, 200);
        a.canvasConfig.zoom = c.stored;
        a.canvasConfig.panX = -7;
        a.canvasConfig.panY = 9;
        a.canvasConfig.showGrid = false;
        ASSERT_TRUE(UIDesignRepository::shared().save(a));
        ASSERT_TRUE(UIDesignRepository::shared().save(document("B", "B", {}, 100)));
        auto viewModel = open();
        EXPECT_EQ(viewModel->selectedDocument()->id, QStringLiteral("A"));
        EXPECT_EQ(viewModel->zoom(), c.applied) << c.stored;
        EXPECT_EQ(viewModel->panOffset(), QPointF(-7, 9));
        EXPECT_FALSE(viewModel->showGrid());
    }
}

TEST_F(UIDesignViewModelTest, DeletingKeepsOneDesignAndOpensTheNextWithAFreshHistory)
{
    auto viewModel = openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "R") });
    const int before = writes();
    // D is the sole design, so the deletion is refused with a toast and the write count stays put.
    viewModel->deleteDocument("D");
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("请至少保留一份设计稿") }));
    EXPECT_EQ(writes(), before);

    UIDesignDocument other = document("O", "Other", {}, 10);
    other.canvasConfig.zoom = 3;
    ASSERT_TRUE(UIDesignRepository::shared().save(other));
    // The other design was stored directly through the repository, so the view model learns of it
    // by reloading. Its time of 10 is older than D's 1000, and D stays open.
    viewModel->loadDocuments();
    viewModel->setSelectedElementIds({ "R" });
    // Leaves D with a snapshot and an unsaved change. Deleting D must discard both: the history is
    // empty afterwards, and the missing row shows that the change did not write D back.
    viewModel->deleteSelection();
    ASSERT_EQ(viewModel->undoStack().size(), 1);
    toasts.clear();
    viewModel->deleteDocument("D");
    EXPECT_EQ(viewModel->selectedDocument()->id, QStringLiteral("O"));
    // The zoom comes from O's own canvas settings, so the view switches together with the design.
    EXPECT_EQ(viewModel->zoom(), 3);
    EXPECT_TRUE(viewModel->selectedElementIds().isEmpty());
    EXPECT_TRUE(viewModel->undoStack().isEmpty());
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("已删除设计稿") }));
    EXPECT_TRUE(rawRow("D").isEmpty());
}

// Listeners read the view model from inside their slots. A signal sent halfway through the switch
// would show them a mix of the old and the new design, so the state must be complete before the
// first one goes out.
TEST_F(UIDesignViewModelTest, OpeningADesignAnnouncesItWithItsCanvasAndSelectionOnce)
{
    auto viewModel = openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "R") });
    UIDesignDocument other = document("O", "Other", {}, 10);
    other.canvasConfig.zoom = 3;
    ASSERT_TRUE(UIDesignRepository::shared().save(other));
    viewModel->loadDocuments();
    // Without a selection in D, the check that the selection is empty during the signals would
    // pass trivially.
    viewModel->setSelectedElementIds({ "R" });

    QStringList told;
    const auto tell = [&](auto signal, const QString &name) {
        // The name is captured by value because the parameter is gone when the signal fires; the
        // view model and the list outlive the connections and are captured by reference.
        QObject::connect(viewModel.get(), signal, [&, name] {
            // Every signal finds the whole new state, whichever comes first.
            EXPECT_EQ(viewModel->selectedDocument()->id, QStringLiteral("O"));
            EXPECT_EQ(viewModel->zoom(), 3);
            EXPECT_TRUE(viewModel->selectedElementIds().isEmpty());
            told << name;
        });
    };
    tell(&UIDesignViewModel::documentChanged, "document");
    tell(&UIDesignViewModel::selectionChanged, "selection");
    tell(&UIDesignViewModel::canvasChanged, "canvas");
    tell(&UIDesignViewModel::viewportChanged, "viewport");
    tell(&UIDesignViewModel::changed, "changed");
    viewModel->selectDocument("O");
    // One comparison covers two rules: the signals come in this order, and none is sent twice for
    // one switch.
    EXPECT_EQ(told, QStringList({ "document", "selection", "canvas", "viewport", "changed" }));
}

TEST_F(UIDesignViewModelTest, CanvasSettersStoreAtOnce)
{
    auto viewModel = open();
    viewModel->setGridSize(8); // nothing open: the field only
    EXPECT_EQ(viewModel->gridSize(), 8);
    EXPECT_TRUE(UIDesignRepository::shared().fetchAll().isEmpty());

    viewModel = openWith({});
    const int before = writes();
    // Two toggles cost two row changes, so canvas settings skip the delayed save that element
    // edits use. The second toggle also brings the grid back on, which is the value expected in
    // the stored design.
    viewModel->toggleShowGrid();
    viewModel->toggleShowGrid();
    EXPECT_EQ(writes(), before + 2);
    viewModel->toggleShowRulers();
    viewModel->setCanvasBackground(QStringLiteral("#1E1E1E"));
    // Read straight after the setters, with no wait and no flush in between.
    const UIDesignDocument stored = UIDesignRepository::shared().fetchAll().first();
    EXPECT_TRUE(stored.canvasConfig.showGrid);
    EXPECT_FALSE(stored.canvasConfig.showRulers);
    EXPECT_EQ(stored.canvasConfig.backgroundColorHex, QStringLiteral("#1E1E1E"));
    // Canvas settings stay out of the history, so undo does not bring back an earlier background
    // or grid.
    EXPECT_TRUE(viewModel->undoStack().isEmpty());
}

// History and autosave

TEST_F(UIDesignViewModelTest, KeepsFortySnapshotsAndANewChangeEmptiesRedo)
{
    auto viewModel = openWith({});
    for (int i = 0; i < 41; ++i)
        viewModel->addElement(UIElementType::rectangle, QPointF(i, i));
    EXPECT_EQ(viewModel->undoStack().size(), 40);
    // 41 additions took 41 snapshots, of which 40 remain. The 41st undo finds the stack empty and
    // does nothing, hence 40 undo toasts and 40 entries to redo.
    for (int i = 0; i < 41; ++i)
        viewModel->undo();
    // The first snapshot (the empty design) was dropped: one rectangle stays.
    EXPECT_EQ(viewModel->selectedDocument()->elements.size(), 1);
    EXPECT_EQ(viewModel->redoStack().size(), 40);
    EXPECT_EQ(toasts.count(QStringLiteral("已撤销")), 40);

    viewModel->redo();
    EXPECT_EQ(viewModel->selectedDocument()->elements.size(), 2);
    EXPECT_EQ(toasts.last(), QStringLiteral("已重做"));
    // A new edit after an undo starts another line of history, so the 39 entries left to redo are
    // dropped and the next redo is silent.
    viewModel->addElement(UIElementType::ellipse, QPointF(0, 0));
    EXPECT_TRUE(viewModel->redoStack().isEmpty());
    toasts.clear();
    viewModel->redo();
    EXPECT_TRUE(toasts.isEmpty());

    // Undo restores elements only: the selection stays, matching nothing.
    const QString ellipse = viewModel->selectedDocument()->elements.last().id;
    viewModel->undo();
    // The selection still holds the id of the ellipse that undo removed. Code that reads the
    // selection must cope with ids that have no element, as selectedElement does by returning
    // nothing.
    EXPECT_EQ(viewModel->selectedElementIds(), QSet<QString>({ ellipse }));
    EXPECT_FALSE(viewModel->selectedElement());
}

TEST_F(UIDesignViewModelTest, EditsInARowAreStoredInOneSaveAfterTheLast)
{
    auto viewModel = openWith({});
    // Taken after openWith, so the insertion of the design itself is not counted.
    const int before = writes();
    viewModel->addElement(UIElementType::rectangle, QPointF(0, 0));
    viewModel->addElement(UIElementType::ellipse, QPointF(0, 0));
    // Nothing is written while the edits come: the save waits for them to stop.
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(viewModel->isAutoSavePending());
    // The pending flag drops once the delayed save has run, so the write count and the row are
    // read after that.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !viewModel->isAutoSavePending(); }));
    // Two edits end up as a single row change, and the row holds both elements.
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(UIDesignRepository::shared().fetchAll().first().elements.size(), 2);
}

// Creating

TEST_F(UIDesignViewModelTest, NamesNewElementsByCountingTheirKind)
{
    auto viewModel = openWith({});
    viewModel->addElement(UIElementType::rectangle, QPointF(40, 60));
    // The given point becomes the top left corner, and the size is the rectangle's default of 140
    // by 90.
    EXPECT_EQ(at(*viewModel, 0).box(), QRectF(40, 60, 140, 90));
    EXPECT_EQ(viewModel->selectedElementIds(), QSet<QString>({ at(*viewModel, 0).id }));
    EXPECT_EQ(viewModel->currentTool(), UIDesignTool::select);
    EXPECT_EQ(viewModel->undoStack().size(), 1);
    // The tool is set away from select first, so the check after the next addition proves that
    // adding switches it back.
    viewModel->setCurrentTool(UIDesignTool::rectangle);
    viewModel->addElement(UIElementType::rectangle, QPointF(0, 0));
    EXPECT_EQ(viewModel->currentTool(), UIDesignTool::select);
    viewModel->setSelectedElementIds({ at(*viewModel, 0).id });
    viewModel->deleteSelection();
    // Numbers come from counting the elements of the kind now present, plus one. Two rectangles
    // were added and the first was deleted, so one remains and the new one is number 2 as well:
    // names can repeat and must not serve as keys.
    viewModel->addElement(UIElementType::rectangle, QPointF(0, 0));
    for (UIElementType type : { UIElementType::ellipse, UIElementType::ellipse,
             UIElementType::polygon, UIElementType::polygon, UIElementType::star,
             UIElementType::star, UIElementType::frame, UIElementType::frame })
        viewModel->addElement(type, QPointF(5000, 5000));
    // The first element of a kind gets a name without a number, which may differ from the numbered
    // form: the first polygon is 三角形 and the second 多边形 2.
    EXPECT_EQ(names(*viewModel),
        QStringList({ "矩形 2", "矩形 2", "圆形", "椭圆 2", "三角形", "多边形 2", "星形", "星形 2",
            "画框 Frame", "画框 2" }));
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("已删除选中图元") })) << "adding says nothing";
}

// Frame A covers 0 to 200 on both axes and B covers 100 to 300, so they overlap between 100 and
// 200. The top and left edges belong to a frame, the bottom and right ones do not.
TEST_F(UIDesignViewModelTest, AttachesToTheTopFrameHoldingThePointWithoutItsFarEdges)
{
    auto viewModel = openWith({ element(UIElementType::frame, 0, 0, 200, 200, "A"),
        element(UIElementType::frame, 100, 100, 200, 200, "B") });
    struct Case
    {
        UIElementType type;
        QPointF point;
        std::optional<QString> parent;
    };
    const Case cases[] = {
        { UIElementType::text, { 150, 150 }, "B" }, // in both: the later one
        { UIElementType::text, { 50, 50 }, "A" },
        { UIElementType::ellipse, { 50, 200 }, std::nullopt }, // on A's bottom edge
        { UIElementType::ellipse, { 200, 50 }, std::nullopt }, // on A's right edge
        { UIElementType::ellipse, { 100, 100 }, "B" }, // B's top-left corner
    };
    // The new element goes to the end of the list. Additions pile up over the rounds, but texts
    // and ellipses are not frames and so do not change the later cases.
    for (const Case &c : cases) {
        viewModel->addElement(c.type, c.point);
        EXPECT_EQ(viewModel->selectedDocument()->elements.last().parentId, c.parent)
            << c.point.x() << "," << c.point.y();
    }
    // A dragged element attaches by its centre, even with its corner outside the frame.
    UIDesignElement dragged = element(UIElementType::rectangle, 60, 60, 100, 80);
    dragged.rotation = 30;
    // The centre is (60 + 100/2, 60 + 80/2) = (110, 100), inside both frames, so the later frame B
    // wins. The element is taken as prepared: it keeps its id and its rotation.
    viewModel->addElementInRect(dragged);
    const UIDesignElement &added = viewModel->selectedDocument()->elements.last();
    EXPECT_EQ(added.parentId, QStringLiteral("B"));
    EXPECT_EQ(added.id, dragged.id);
    EXPECT_EQ(added.rotation, 30);
    EXPECT_EQ(added.name, QStringLiteral("矩形"));
    // The point lies in both frames, yet the new frame stays at the top level: adding a frame does
    // not attach it to another.
    viewModel->addElement(UIElementType::frame, QPointF(150, 150));
    EXPECT_FALSE(viewModel->selectedDocument()->elements.last().parentId);
}

TEST_F(UIDesignViewModelTest, InsertsPresetFramesAndPreparedElements)
{
    auto viewModel = openWith({});
    const FramePreset phone = FramePreset::all().first();
    viewModel->insertFramePreset(phone);
    // The second phone is placed to the right of the first with a gap of 60: 100 + 393 + 60 = 553.
    viewModel->insertFramePreset(phone);
    viewModel->insertFramePreset(FramePreset::all().at(3)); // desktop
    viewModel->insertFramePreset(FramePreset::all().at(5)); // watch
    EXPECT_EQ(at(*viewModel, 0).box(), QRectF(100, 100, 393, 852));
    EXPECT_EQ(at(*viewModel, 1).box(), QRectF(553, 100, 393, 852));
    // The corner radius depends on the preset: 44 for the phone, 12 for the desktop and 36 for the
    // watch.
    EXPECT_EQ(at(*viewModel, 0).cornerRadius, 44);
    EXPECT_EQ(at(*viewModel, 2).cornerRadius, 12);
    EXPECT_EQ(at(*viewModel, 3).cornerRadius, 36);
    EXPECT_EQ(at(*viewModel, 0).name, QStringLiteral("iPhone 16 Pro"));
    EXPECT_EQ(at(*viewModel, 0).strokeWidth, 1.5);
    EXPECT_EQ(at(*viewModel, 0).shadowY, 10);
    EXPECT_EQ(at(*viewModel, 0).shadowBlur, 25);
    EXPECT_EQ(toasts.first(), QStringLiteral("已插入预设画框: iPhone 16 Pro"));

    toasts.clear();
    const qsizetype snapshots = viewModel->undoStack().size();
    // An empty list is ignored altogether, so it leaves no undo step that would change nothing.
    viewModel->insertElements({}, QStringLiteral("已插入"));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(viewModel->undoStack().size(), snapshots);
    const QList<UIDesignElement> three = { element(UIElementType::rectangle, 0, 0, 1, 1, "X"),
        element(UIElementType::text, 0, 0, 1, 1, "Y"),
        element(UIElementType::star, 0, 0, 1, 1, "Z") };
    viewModel->insertElements(three, QStringLiteral("已插入组件"));
    EXPECT_EQ(viewModel->selectedElementIds(), QSet<QString>({ "X", "Y", "Z" }));
    EXPECT_EQ(toasts, QStringList({ QStringLiteral("已插入组件") }));
    // The three elements went in under one snapshot, so one undo takes them out together and the
    // four preset frames remain.
    viewModel->undo();
    EXPECT_EQ(viewModel->selectedDocument()->elements.size(), 4);
}

// Property editing

TEST_F(UIDesignViewModelTest, SettersClampTheirValuesNotANumberGivingTheLowerBound)
{
    // One row of the table: a setter to call, a way to read the outcome as a number, and the
    // number expected. The name appears in the failure message.
    struct Case
    {
        const char *name;
        std::function<void(UIDesignViewModel &)> set;
        std::function<double(const UIDesignElement &)> read;
        double expected;
    };
    using E = const UIDesignElement &;
    // Readers that check a switch together with a value add 100 when the switch is on. Stroke 2
    // gives 102, so the width is 2 and the stroke is on; stroke -1 gives 0, so the width is 0 and
    // the stroke is off.
    const std::vector<Case> cases = {
        { "size 0", [](auto &vm) { vm.setSelectedSize(0, std::nullopt); },
            [](E e) { return e.width; }, 1 },
        { "size NaN", [](auto &vm) { vm.setSelectedSize(std::nullopt, kNaN); },
            [](E e) { return e.height; }, 1 },
        { "font 5", [](auto &vm) { vm.setSelectedFontSize(5); }, [](E e) { return e.fontSize; },
            8 },
        { "font NaN", [](auto &vm) { vm.setSelectedFontSize(kNaN); },
            [](E e) { return e.fontSize; }, 8 },
        { "points 2", [](auto &vm) { vm.setSelectedPointCount(2); },
            [](E e) { return double(e.pointCount); }, 3 },
        { "points 40", [](auto &vm) { vm.setSelectedPointCount(40); },
            [](E e) { return double(e.pointCount); }, 40 },
        { "ratio 0.95", [](auto &vm) { vm.setSelectedInnerRadiusRatio(0.95); },
            [](E e) { return e.innerRadiusRatio; }, 0.9 },
        { "ratio 0", [](auto &vm) { vm.setSelectedInnerRadiusRatio(0); },
            [](E e) { return e.innerRadiusRatio; }, 0.1 },
        { "ratio NaN", [](auto &vm) { vm.setSelectedInnerRadiusRatio(kNaN); },
            [](E e) { return e.innerRadiusRatio; }, 0.1 },
        { "opacity 1.5", [](auto &vm) { vm.setSelectedOpacity(1.5); },
            [](E e) { return e.opacity; }, 1 },
        { "opacity -0.2", [](auto &vm) { vm.setSelectedOpacity(-0.2); },
            [](E e) { return e.opacity; }, 0 },
        { "opacity NaN", [](auto &vm) { vm.setSelectedOpacity(kNaN); },
            [](E e) { return e.opacity; }, 0 },
        { "radius -4", [](auto &vm) { vm.setSelectedCornerRadius(-4); },
            [](E e) { return e.cornerRadius; }, 0 },
        { "radius NaN", [](auto &vm) { vm.setSelectedCornerRadius(kNaN); },
            [](E e) { return e.cornerRadius; }, 0 },
        { "stroke -1", [](auto &vm) { vm.setSelectedStrokeWidth(-1); },
            [](E e) { return e.strokeWidth + (e.hasStroke ? 100 : 0); }, 0 },
        { "stroke NaN", [](auto &vm) { vm.setSelectedStrokeWidth(kNaN); },
            [](E e) { return e.strokeWidth + (e.hasStroke ? 100 : 0); }, 0 },
        { "stroke 2", [](auto &vm) { vm.setSelectedStrokeWidth(2); },
            [](E e) { return e.strokeWidth + (e.hasStroke ? 100 : 0); }, 102 },
        { "rotation", [](auto &vm) { vm.setSelectedRotation(725); }, [](E e) { return e.rotation; },
            725 },
        { "shadow blur only",
            [](auto &vm) {
                // Changing the blur alone leaves the rest of the shadow as it was: 30 for the blur
                // plus the untouched vertical offset of 4 makes 34. The missing 100 shows that the
                // shadow is not switched on.
                vm.setSelectedShadow(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 30);
            },
            [](E e) { return e.shadowBlur + (e.hasShadow ? 100 : 0) + e.shadowY; }, 34 },
    };
    for (const Case &c : cases) {
        reset();
        auto viewModel = openWith({ element(UIElementType::star, 0, 0, 50, 50, "S") });
        // The setters act on the selection, so without this line they would do nothing.
        viewModel->setSelectedElementIds({ "S" });
        c.set(*viewModel);
        EXPECT_EQ(c.read(at(*viewModel, 0)), c.expected) << c.name;
        // Each call records one undo step, also when the value had to be clamped.
        EXPECT_EQ(viewModel->undoStack().size(), 1) << c.name;
    }
}

// L is locked, yet the setters change it like the others: the lock does not guard against property
// edits.
TEST_F(UIDesignViewModelTest, SettersActOnEverySelectedElement)
{
    UIDesignElement locked = element(UIElementType::rectangle, 10, 10, 50, 50, "L");
    locked.isLocked = true;
    UIDesignElement member = element(UIElementType::ellipse, 5, 5, 10, 10, "M");
    member.parentId = QStringLiteral("G");
    auto viewModel = openWith({ locked, element(UIElementType::star, 90, 70, 20, 20, "S"),
        element(UIElementType::group, 0, 0, 30, 30, "G"), member });

    viewModel->setSelectedPosition(7, std::nullopt); // nothing selected: nothing at all
    EXPECT_TRUE(viewModel->undoStack().isEmpty());

    viewModel->setSelectedElementIds({ "L", "S", "G" });
    // A missing coordinate means leave it alone: x becomes 7 on the selected elements, while S
    // keeps its y of 70.
    viewModel->setSelectedPosition(7, std::nullopt);
    EXPECT_EQ(at(*viewModel, 0).x, 7);
    EXPECT_EQ(at(*viewModel, 1).x, 7);
    EXPECT_EQ(at(*viewModel, 1).y, 70);
    // G has now been moved and resized while its member M was not selected. Members are not
    // carried along, so M still has its first box.
    viewModel->setSelectedSize(300, 300);
    EXPECT_EQ(at(*viewModel, 3).box(), QRectF(5, 5, 10, 10)) << "a group's members stay";
    viewModel->setSelectedFillColor(QStringLiteral("#123456"));
    EXPECT_TRUE(at(*viewModel, 2).hasFill);
    // For positions NaN is skipped, not clamped as it is for sizes: x stays 7 while y takes the 3
    // given beside it.
    viewModel->setSelectedPosition(kNaN, 3);
    EXPECT_EQ(at(*viewModel, 0).box().topLeft(), QPointF(7, 3));

    // Ids that match nothing still record a snapshot and ask for a save.
    viewModel->setSelectedElementIds({ "nothing" });
    // Counted just before the call, as the setters above have already filled the stack.
    const qsizetype snapshots = viewModel->undoStack().size();
    viewModel->setSelectedText(QStringLiteral("x"));
    EXPECT_EQ(viewModel->undoStack().size(), snapshots + 1);
    EXPECT_TRUE(viewModel->isAutoSavePending());
}

TEST_F(UIDesignViewModelTest, LockingDeselectsAndLayerChangesTakeNoSnapshot)
{
    auto viewModel = openWith({ element(UIElementType::rectangle, 0, 0, 5, 5, "A") });
    viewModel->setSelectedElementIds({ "A" });
    // Hiding an element keeps it selected, in contrast to locking it further down.
    viewModel->toggleElementVisibility("A");
    EXPECT_FALSE(at(*viewModel, 0).isVisible);
    EXPECT_EQ(viewModel->selectedElementIds().size(), 1);
    // An empty name is accepted as it is, with no default put in its place.
    viewModel->renameElement("A", QString());
    EXPECT_EQ(at(*viewModel, 0).name, QString());
    EXPECT_EQ(viewModel->selectedElementIds().size(), 1);
    viewModel->toggleElementLock("A");
    EXPECT_TRUE(viewModel->selectedElementIds().isEmpty());
    // Unlocking does not bring back the selection that locking took away.
    viewModel->toggleElementLock("A");
    EXPECT_TRUE(viewModel->selectedElementIds().isEmpty());
    EXPECT_TRUE(viewModel->undoStack().isEmpty());

    // Clears the save left pending by the changes above, so the last check speaks for the unknown
    // id alone.
    viewModel->saveCurrentDocument();
    int published = 0;
    QObject::connect(viewModel.get(), &UIDesignViewModel::changed, [&] { ++published; });
    // An id without an element causes no signal and no save.
    viewModel->toggleElementVisibility("missing");
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(viewModel->isAutoSavePending());
}

// Arranging

TEST_F(UIDesignViewModelTest, OrdersTheSelectionToTheFrontAndBack)
{
    const QList<UIDesignElement> abcd = { element(UIElementType::rectangle, 0, 0, 1, 1, "A"),
        element(UIElementType::rectangle, 0, 0, 1, 1, "B"),
        element(UIElementType::rectangle, 0, 0, 1, 1, "C"),
        element(UIElementType::rectangle, 0, 0, 1, 1, "D") };
    auto viewModel = openWith(abcd);
    viewModel->setSelectedElementIds({ "B", "D" });
    // The selected elements move to the end of the list and keep their order among themselves: A B
    // C D becomes A C B D. Sending to the back does the same at the start and gives B D A C.
    viewModel->bringSelectionToFront();
    EXPECT_EQ(ids(*viewModel), QStringList({ "A", "C", "B", "D" }));
    viewModel->sendSelectionToBack();
    EXPECT_EQ(ids(*viewModel), QStringList({ "B", "D", "A", "C" }));
    EXPECT_EQ(toasts, QStringList({ "已置于顶层", "已置于底层" }));
    EXPECT_EQ(viewModel->undoStack().size(), 2);

    // Moving by one step needs exactly one selected element. With two selected, or with the
    // element already at that end, nothing happens and no snapshot is taken.
    viewModel->moveElementForward(); // two selected
    EXPECT_EQ(viewModel->undoStack().size(), 2);
    viewModel->setSelectedElementIds({ "C" });
    viewModel->moveElementForward(); // already in front
    viewModel->setSelectedElementIds({ "B" });
    viewModel->moveElementBackward(); // already at the back
    EXPECT_EQ(viewModel->undoStack().size(), 2);
    // One step forward swaps B with its neighbour D: B D A C becomes D B A C.
    viewModel->moveElementForward();
    EXPECT_EQ(ids(*viewModel), QStringList({ "D", "B", "A", "C" }));
}

TEST_F(UIDesignViewModelTest, GroupsAndUngroupsAsWorkedOut)
{
    UIDesignElement locked = element(UIElementType::rectangle, 0, 0, 1, 1, "L");
    locked.isLocked = true;
    auto viewModel = openWith({ element(UIElementType::rectangle, 10, 20, 100, 50, "A"),
        element(UIElementType::rectangle, 200, 0, 30, 30, "B"), locked,
        element(UIElementType::rectangle, 0, 0, 5, 5, "C") });
    viewModel->setSelectedElementIds({ "A" });
    // Grouping needs at least two selected elements; with one it stops before taking a snapshot.
    viewModel->groupSelection();
    EXPECT_TRUE(viewModel->undoStack().isEmpty());
    viewModel->setSelectedElementIds({ "A", "L" });
    viewModel->groupSelection(); // one unlocked member: a snapshot, nothing else
    EXPECT_EQ(viewModel->undoStack().size(), 1);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(viewModel->selectedDocument()->elements.size(), 4);

    viewModel->setSelectedElementIds({ "A", "B" });
    viewModel->groupSelection();
    // The group is placed right after its frontmost member, B, so the list is A, B, group, L, C.
    // The element is copied because the steps below change the list.
    const UIDesignElement group = at(*viewModel, 2);
    EXPECT_EQ(group.type, UIElementType::group);
    // The box encloses both members: x from 10 to 230 and y from 0 to 70, so it starts at (10, 0)
    // and measures 220 by 70.
    EXPECT_EQ(group.box(), QRectF(10, 0, 220, 70));
    EXPECT_EQ(group.name, QStringLiteral("编组 1"));
    EXPECT_FALSE(group.parentId);
    EXPECT_EQ(at(*viewModel, 0).parentId, group.id);
    EXPECT_EQ(viewModel->selectedElementIds(), QSet<QString>({ group.id }));
    EXPECT_EQ(toasts.last(), QStringLiteral("已将 2 个图元编组 (Ctrl+G)"));
    EXPECT_TRUE(viewModel->selectionContainsGroup());

    // Grouping two members of the group nests the new group in it.
    viewModel->setSelectedElementIds({ "A", "B" });
    viewModel->groupSelection();
    // Both members share the outer group as parent, so the new group takes that parent over. It
    // again follows B, which puts it at index 2, ahead of the outer group.
    const UIDesignElement inner = at(*viewModel, 2);
    EXPECT_EQ(inner.name, QStringLiteral("编组 2"));
    EXPECT_EQ(inner.parentId, group.id);

    // Ungrouping the inner group hands its members to the outer one and selects only them.
    viewModel->setSelectedElementIds({ inner.id, "C" });
    viewModel->ungroupSelection();
    EXPECT_EQ(at(*viewModel, 0).parentId, group.id);
    EXPECT_EQ(at(*viewModel, 1).parentId, group.id);
    EXPECT_EQ(viewModel->selectedElementIds(), QSet<QString>({ "A", "B" }));
    EXPECT_EQ(toasts.last(), QStringLiteral("已解散编组 (Ctrl+Shift+G)"));
    viewModel->setSelectedElementIds({ group.id });
    viewModel->ungroupSelection();
    EXPECT_FALSE(at(*viewModel, 0).parentId);
    // Ungrouping the outer group leaves its members at the top level and removes the group itself,
    // so the list is back to the four starting elements.
    EXPECT_EQ(ids(*viewModel), QStringList({ "A", "B", "L", "C" }));
}

TEST_F(UIDesignViewModelTest, DuplicatesAndDeletesTheSelectionOnly)
{
    UIDesignElement member = element(UIElementType::rectangle, 10, 10, 5, 5, "M");
    member.parentId = QStringLiteral("G");
    member.name = QStringLiteral("矩形");
    auto viewModel = openWith({ element(UIElementType::group, 0, 0, 50, 50, "G"), member });
    viewModel->setSelectedElementIds({ "M" });
    viewModel->duplicateSelection();
    // The copy goes to the end of the list under a new id, shifted by 20 on both axes from (10,
    // 10) to (30, 30). It keeps the parent of its source, so it stays in G.
    const UIDesignElement copy = at(*viewModel, 2);
    EXPECT_EQ(copy.name, QStringLiteral("矩形 副本"));
    EXPECT_EQ(copy.box().topLeft(), QPointF(30, 30));
    EXPECT_EQ(copy.parentId, QStringLiteral("G"));
    EXPECT_EQ(viewModel->selectedElementIds(), QSet<QString>({ copy.id }));
    EXPECT_EQ(toasts.last(), QStringLiteral("已创建副本"));

    viewModel->setSelectedElementIds({ "G" });
    viewModel->deleteSelection();
    // Deleting a group removes the group element alone. M still names G as its parent afterwards,
    // so a parentId may point to an element that is no longer in the list.
    EXPECT_EQ(ids(*viewModel), QStringList({ "M", copy.id }));
    EXPECT_EQ(at(*viewModel, 0).parentId, QStringLiteral("G"));
    EXPECT_TRUE(viewModel->selectedElementIds().isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("已删除选中图元"));
}

TEST_F(UIDesignViewModelTest, AlignsAndDistributesAsWorkedOut)
{
    struct Case
    {
        // boxes and expected run in parallel: the element at an index takes that box and should
        // end at that coordinate.
        UIDesignAlignment mode;
        QList<QRectF> boxes;
        QList<double> expected; // x (or y for the vertical modes) afterwards
    };
    // Horizontal centring uses the mean of the centres, not the middle of the enclosing box: (50 +
    // 310) / 2 = 180 gives 130 and 170. Distributing evens out the gaps: widths 10, 10 and 20 in a
    // span of 120 leave 80, two gaps of 40, so the middle box starts at 50. The vertical case
    // lists its boxes out of order, so they must be sorted by position first. With two boxes there
    // is nothing to spread and both stay.
    const Case cases[] = {
        { UIDesignAlignment::alignLeft, { { 40, 0, 10, 10 }, { 10, 0, 10, 10 } }, { 10, 10 } },
        { UIDesignAlignment::alignCenterHorizontal, { { 0, 0, 100, 1 }, { 300, 0, 20, 1 } },
            { 130, 170 } },
        { UIDesignAlignment::alignRight, { { 0, 0, 100, 1 }, { 300, 0, 20, 1 } }, { 220, 300 } },
        { UIDesignAlignment::alignBottom, { { 0, 0, 1, 10 }, { 0, 50, 1, 20 } }, { 60, 50 } },
        { UIDesignAlignment::distributeHorizontal,
            { { 0, 0, 10, 1 }, { 15, 0, 10, 1 }, { 100, 0, 20, 1 } }, { 0, 50, 100 } },
        { UIDesignAlignment::distributeVertical,
            { { 0, 100, 1, 20 }, { 0, 0, 1, 10 }, { 0, 15, 1, 10 } }, { 100, 0, 50 } },
        { UIDesignAlignment::distributeHorizontal, { { 0, 0, 10, 1 }, { 100, 0, 20, 1 } },
            { 0, 100 } },
    };
    for (const Case &c : cases) {
        reset();
        QList<UIDesignElement> elements;
        QSet<QString> selection;
        // The index serves as the id, so the selection can be built along the way and the results
        // read back by position.
        for (int i = 0; i < c.boxes.size(); ++i) {
            const QRectF &box = c.boxes.at(i);
            elements << element(UIElementType::rectangle, box.x(), box.y(), box.width(),
                box.height(), QString::number(i));
            selection << QString::number(i);
        }
        auto viewModel = openWith(elements);
        viewModel->setSelectedElementIds(selection);
        viewModel->alignSelection(c.mode);
        // Chooses the coordinate to compare. A further vertical mode in the table has to be added
        // here too, or its x would be checked instead of its y.
        const bool vertical = c.mode == UIDesignAlignment::alignBottom
            || c.mode == UIDesignAlignment::distributeVertical;
        for (int i = 0; i < c.expected.size(); ++i) {
            const UIDesignElement &e = at(*viewModel, i);
            EXPECT_EQ(vertical ? e.y : e.x, c.expected.at(i))
                << EnumText::text(c.mode).toStdString();
        }
        EXPECT_EQ(toasts, QStringList({ "已完成对齐" }));
    }
    reset();
    auto single = openWith({ element(UIElementType::rectangle, 0, 0, 1, 1, "A") });
    single->setSelectedElementIds({ "A" });
    // A single element has nothing to align with, so no undo step is recorded.
    single->alignSelection(UIDesignAlignment::alignLeft);
    EXPECT_TRUE(single->undoStack().isEmpty());
}

// Fitting sets the zoom to 1 and shifts the view; it does not scale the view to show the whole
// content.
TEST_F(UIDesignViewModelTest, FitsTheTopLeftCornerAt60)
{
    auto viewModel = openWith({ element(UIElementType::rectangle, -30, 500, 1, 1),
        element(UIElementType::rectangle, 100, 200, 1, 1) });
    viewModel->setZoom(4);
    viewModel->zoomToFit();
    // The smallest x and y are taken separately, here from different elements: -30 and 200. The
    // pan that brings that corner to 60 is 60 + 30 = 90 and 60 - 200 = -140.
    EXPECT_EQ(viewModel->panOffset(), QPointF(90, -140));
    EXPECT_EQ(viewModel->zoom(), 1);
    // Neither setting the zoom nor fitting asks for a save by itself.
    EXPECT_FALSE(viewModel->isAutoSavePending());
    reset();
    auto empty = openWith({});
    // Moves the view first, so that the return to (40, 30) for a design without elements can be
    // seen.
    empty->setPanOffset(QPointF(1, 1));
    empty->zoomToFit();
    EXPECT_EQ(empty->panOffset(), QPointF(40, 30));
}

// Images

TEST_F(UIDesignViewModelTest, InsertsPicturesOffTheMainThreadCountingPixelsAsPoints)
{
    QTemporaryDir folder;
    struct Case
    {
        // size is the picture in pixels and expected its box on the canvas. 1000 by 500 shrinks to
        // 300 by 150 with its proportions kept, while 40 by 40 grows to 80 by 80.
        QSize size;
        QSizeF expected;
    };
    auto viewModel = openWith({});
    viewModel->setPanOffset(QPointF(40, 30));
    for (const Case &c :
        { Case { { 1000, 500 }, { 300, 150 } }, Case { { 40, 40 }, { 80, 80 } } }) {
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = folder.filePath(QStringLiteral("p%1.jpg").arg(c.size.width()));
        ASSERT_TRUE(image.save(path));
        toasts.clear();
        viewModel->insertImage(path);
        // The picture is read on another thread, so the element is not there when insertImage
        // returns. Looking at the last element before the count is back to 0 would find the
        // previous one, or an empty list in the first round.
        ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel->pendingImageInsertions() == 0; }));
        const UIDesignElement &added = viewModel->selectedDocument()->elements.last();
        EXPECT_EQ(added.box(), QRectF(QPointF(80, 90), c.expected));
        EXPECT_EQ(added.name, QStringLiteral("图片图层"));
        ASSERT_TRUE(added.imageData);
        // The file was a JPEG, but the element holds base64 of a PNG; naming the format makes
        // decoding fail for another kind. The pixel size is the original one, so just the box is
        // scaled.
        const QImage stored
            = QImage::fromData(QByteArray::fromBase64(added.imageData->toLatin1()), "PNG");
        EXPECT_EQ(stored.size(), c.size);
        EXPECT_EQ(toasts, QStringList({ QStringLiteral("已成功插入图片") }));
    }
    // A file that is no picture adds nothing and says nothing.
    const QString text = folder.filePath(QStringLiteral("not.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing writes the buffered bytes to disk before the other thread opens the file.
    file.close();
    toasts.clear();
    const qsizetype count = viewModel->selectedDocument()->elements.size();
    viewModel->insertImage(text);
    // The count also returns to 0 after a failure, so this wait ends for a file that cannot be
    // read.
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel->pendingImageInsertions() == 0; }));
    EXPECT_EQ(viewModel->selectedDocument()->elements.size(), count);
    EXPECT_TRUE(toasts.isEmpty());
}

// Stored data kept safe

TEST_F(UIDesignViewModelTest, ADamagedDesignOpensReadOnlyAndIsNeverWritten)
{
    // Valid JSON, but the entry lacks the fields an element needs. The canvas text of the row is
    // not JSON at all, so both columns are unreadable.
    const QString damaged = QStringLiteral(R"([{"id":"x","name":"only an id"}])");
    ASSERT_TRUE(insertRaw("D", "Damaged", damaged, "not json", 200));
    ASSERT_TRUE(UIDesignRepository::shared().save(document("O", "Other", {}, 100)));
    // The columns as raw text, for proving at the end that the row was not touched.
    const QStringList before = rawRow("D");
    auto viewModel = open();
    ASSERT_EQ(viewModel->selectedDocument()->id, QStringLiteral("D"));
    EXPECT_FALSE(viewModel->isEditable());
    EXPECT_EQ(toasts, QStringList({ UIDesignViewModel::damagedMessage() }));
    EXPECT_EQ(kinds.last(), ToastKind::warning);

    // From here to the flush come the calls that would otherwise edit or store the design: adding,
    // presets, undo, canvas settings, fitting and saving. A new editing method should join this
    // list.
    viewModel->addElement(UIElementType::rectangle, QPointF(0, 0));
    viewModel->insertFramePreset(FramePreset::all().first());
    viewModel->undo();
    viewModel->toggleShowGrid();
    viewModel->setCanvasBackground(QStringLiteral("#000000"));
    viewModel->zoomToFit();
    EXPECT_FALSE(viewModel->saveCurrentDocument());
    viewModel->flushPendingSave();
    EXPECT_TRUE(viewModel->selectedDocument()->elements.isEmpty());
    EXPECT_FALSE(viewModel->isAutoSavePending());
    // Leaving a design and destroying the view model both store pending edits, so the raw row is
    // compared after both have happened.
    viewModel->selectDocument("O");
    viewModel.reset();
    EXPECT_EQ(rawRow("D"), before);

    // Deleting stays possible.
    viewModel = open();
    // Works because O exists as well; the last remaining design could not be deleted.
    viewModel->deleteDocument("D");
    EXPECT_TRUE(rawRow("D").isEmpty());
}

TEST_F(UIDesignViewModelTest, PendingEditsAreStoredBeforeAnotherDesignOpens)
{
    ASSERT_TRUE(UIDesignRepository::shared().save(document("B", "B", {}, 100)));
    auto viewModel = openWith({});
    ASSERT_EQ(viewModel->selectedDocument()->id, QStringLiteral("D"));
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    // The zoom asks for no save of its own but goes along with the design when the pending star is
    // stored.
    viewModel->setZoom(2);
    viewModel->selectDocument("B");
    // Reads D from the table at every call. If the row is missing, the empty design returned makes
    // the element counts below fail.
    const auto stored = [] {
        for (const UIDesignDocument &d : UIDesignRepository::shared().fetchAll()) {
            if (d.id == QLatin1String("D"))
                return d;
        }
        return UIDesignDocument();
    };
    EXPECT_EQ(stored().elements.size(), 1);
    EXPECT_EQ(stored().canvasConfig.zoom, 2);

    viewModel->selectDocument("D");
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    // Creating opens the new design, so the pending star in D has to be stored before D is left.
    viewModel->createDocument(QStringLiteral("新"));
    EXPECT_EQ(stored().elements.size(), 2);

    viewModel->selectDocument("D");
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    // D stays open while another design is deleted, and its pending edit is stored here too.
    viewModel->deleteDocument("B");
    EXPECT_EQ(stored().elements.size(), 3);

    // Closing the view model (as at quitting) stores what is pending.
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    viewModel.reset();
    EXPECT_EQ(stored().elements.size(), 4);
}

// Rows can vanish while an edit is pending, for instance when the table is cleared elsewhere.
// Reloading must then drop that edit, because saving is an upsert and would bring the deleted
// design back.
TEST_F(UIDesignViewModelTest, AClearedTableStaysClearedWhenReloaded)
{
    ASSERT_TRUE(UIDesignRepository::shared().save(document("B", "B", {}, 100)));
    auto viewModel = openWith({});
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    // Removes D directly in the table, so the view model still holds it with an unsaved star.
    sql(QStringLiteral("DELETE FROM ui_design_documents WHERE id = 'D';"));
    viewModel->loadDocuments();
    EXPECT_EQ(viewModel->selectedDocument()->id, QStringLiteral("B"));
    EXPECT_FALSE(viewModel->isAutoSavePending());
    reset();
    // The same once more with B open and the whole table empty, so no other design is left to
    // open.
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    viewModel->loadDocuments();
    EXPECT_FALSE(viewModel->selectedDocument());
    // Destruction stores what is pending, so this is the last moment at which the cleared design
    // could come back.
    viewModel.reset();
    EXPECT_TRUE(UIDesignRepository::shared().fetchAll().isEmpty());
}

TEST_F(UIDesignViewModelTest, AMistypedCanvasFieldDefaultsAloneAndTheStoredTextIsKept)
{
    // A newer version's canvas text: grid switch of another type, a key of its own.
    const QString canvas = QStringLiteral(
        R"({"backgroundColorHex":"#112233","showGrid":"yes","gridSize":8,"showRulers":false,)"
        R"("zoom":2.5,"panX":-7,"panY":9,"guides":[120,360]})");
    ASSERT_TRUE(insertRaw("D", "Design", "[]", canvas, 100));
    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectedDocument());
    EXPECT_EQ(viewModel->canvasBackgroundHex(), QStringLiteral("#112233"));
    // The text "yes" is no boolean, so this one field takes its default while the fields around it
    // keep their stored values.
    EXPECT_TRUE(viewModel->showGrid()); // the default
    EXPECT_EQ(viewModel->gridSize(), 8);
    EXPECT_FALSE(viewModel->showRulers());
    EXPECT_EQ(viewModel->zoom(), 2.5);
    EXPECT_EQ(viewModel->panOffset(), QPointF(-7, 9));

    // Editing elements leaves the canvas text as it was.
    viewModel->addElement(UIElementType::rectangle, QPointF(0, 0));
    ASSERT_TRUE(viewModel->saveCurrentDocument());
    // Index 3 is the canvas column in rawRow. The text matches character for character, mistyped
    // field and unknown key included, since nothing on the canvas was changed.
    EXPECT_EQ(rawRow("D").value(3), canvas);

    // Changing the canvas writes every field as shown and keeps the unknown key.
    viewModel->toggleShowRulers();
    const UIDesignDocument stored = UIDesignRepository::shared().fetchAll().first();
    // The grid switch shown as its default is now written as a real boolean, so the mistyped text
    // is gone after the first canvas change.
    EXPECT_EQ(stored.canvasConfig, (CanvasConfig { "#112233", true, 8, true, 2.5, -7, 9 }));
    const auto json = nlohmann::json::parse(rawRow("D").value(3).toStdString());
    EXPECT_EQ(json["guides"], nlohmann::json::array({ 120, 360 }));

    // The stored text is now the one written: it stays through the next saves.
    const QString written = rawRow("D").value(3);
    // Another element edit after the rewrite: the text to keep must be the new one, or this save
    // would put the old canvas back.
    viewModel->addElement(UIElementType::ellipse, QPointF(0, 0));
    viewModel.reset();
    EXPECT_EQ(rawRow("D").value(3), written);
}

TEST_F(UIDesignViewModelTest, ANewerVersionsElementKeysStayThroughEditsAndSaves)
{
    // Starts from the encoder's own output, so the two added keys are the sole difference from
    // what this version writes. The ordered type keeps the fields in the encoder's order.
    nlohmann::ordered_json stored = nlohmann::ordered_json::parse(
        UIDesignJson::encodeElements({ element(UIElementType::rectangle, 10, 20, 100, 50, "R"),
            element(UIElementType::ellipse, 200, 20, 50, 50, "E") }));
    stored[0]["blendMode"] = "multiply";
    stored[0]["constraints"] = { { "horizontal", "left-right" }, { "vertical", "top" } };
    ASSERT_TRUE(insertRaw("D", "Design", QString::fromStdString(stored.dump()),
        QString::fromStdString(UIDesignJson::encodeCanvasConfig({})), 100));
    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectedDocument());
    viewModel->setSelectedElementIds({ "R" });
    // Edits the very element that carries the unknown keys, so its known fields must be written
    // anew without losing the others.
    viewModel->setSelectedPosition(30, std::nullopt);
    viewModel->addElement(UIElementType::star, QPointF(0, 0));
    viewModel.reset();

    // Index 2 is the elements column; destroying the view model above stored the pending edits.
    const auto written = nlohmann::json::parse(rawRow("D").value(2).toStdString());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["x"], 30);
    EXPECT_EQ(written[0]["blendMode"], "multiply");
    EXPECT_EQ(written[0]["constraints"]["horizontal"], "left-right");
    // Unknown keys belong to the element they were read with and must not spread to the untouched
    // ellipse or the new star.
    EXPECT_FALSE(written[1].contains("blendMode"));
    EXPECT_FALSE(written[2].contains("blendMode"));
}

TEST_F(UIDesignViewModelTest, FailedWritesAreReported)
{
    ASSERT_TRUE(UIDesignRepository::shared().save(document("B", "B", {}, 100)));
    auto viewModel = openWith({});
    // Saving is an upsert that begins as an INSERT, so this blocks saving the existing design as
    // well as creating one.
    TestSupport::failWrites("ui_design_documents", "INSERT");
    TestSupport::failWrites("ui_design_documents", "DELETE");
    toasts.clear();
    kinds.clear();
    viewModel->createDocument(QStringLiteral("新"));
    viewModel->deleteDocument("B");
    // The failed creation opened nothing, so the star goes into D, which is still open.
    viewModel->addElement(UIElementType::star, QPointF(1, 2));
    EXPECT_FALSE(viewModel->saveCurrentDocument());
    EXPECT_EQ(toasts, QStringList({ "创建设计稿失败", "删除设计稿失败", "设计稿保存失败" }));
    EXPECT_EQ(kinds, QList<ToastKind>(3, ToastKind::warning));
    // A failed creation adds no entry to the list and a failed deletion removes none, so the list
    // still matches the table.
    EXPECT_EQ(viewModel->documents().size(), 2);

    // What failed is still pending and reaches the table once writes work again.
    TestSupport::allowWrites("ui_design_documents");
    // The failed save kept its edit pending, so a flush is enough and the edit need not be
    // repeated.
    viewModel->flushPendingSave();
    EXPECT_EQ(UIDesignRepository::shared().fetchAll().first().elements.size(), 1);
}
