// The whiteboard canvas driven with pointer, wheel and key events on its viewport, over a real
// board store in a temporary folder: the mapping from world to screen, the click and drag
// thresholds of the background, cards, handles and sections, marquees, double clicks, stacking,
// connecting, the connectors' hit band, the keys and the space bar's hand tool; and pictures of
// its looks in both appearances.
#include "features/whiteboard/views/WhiteboardCanvasView.h"

#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasOverlays.h"

#include "features/whiteboard/WhiteboardTestHelpers.h"
#include "support/ImageDifference.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace WhiteboardTest;

namespace {

// Builds a card whose id doubles as its title, with markdown text and a white fill. The tests lean
// on the default size of 260 by 180: a card at (100, 100) ends at (360, 280), and the middle of
// its right side is (360, 190).
WhiteboardCard card(const QString &id, double x, double y, double w = 260, double h = 180,
    qint64 z = 1, std::optional<QString> section = std::nullopt)
{
    WhiteboardCard c;
    c.id = id;
    c.title = id;
    c.content = QStringLiteral("**要点** 与说明");
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.colorHex = QStringLiteral("#FFFFFF");
    c.zIndex = z;
    c.sectionId = section;
    return c;
}

// Joins two cards by their ids, so a board that takes this connector must also hold cards with
// both ids. The arrow is set to the end type, which the tooltip test reads back.
WhiteboardConnector connector(const QString &id, const QString &from, WhiteboardAnchor fromAnchor,
    const QString &to, WhiteboardAnchor toAnchor, WhiteboardLineStyle style)
{
    WhiteboardConnector c;
    c.id = id;
    c.fromCardId = from;
    c.fromAnchor = fromAnchor;
    c.toCardId = to;
    c.toAnchor = toAnchor;
    c.colorHex = QStringLiteral("#6366F1");
    c.style = style;
    c.arrow = WhiteboardArrowType::end;
    return c;
}

// Holds one store, one view model and one canvas in a shown window for a test. The event helpers
// finish by syncing the canvas, so an expectation may follow them directly. After a change made
// straight on the view model, a test calls syncNow() to bring the items up to date with animations
// still running, or settle() to have them ended as well.
class WhiteboardCanvasViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme manager is shared by the whole process, so an appearance left by an earlier
        // test is set back to light before anything is built.
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        vm = std::make_unique<WhiteboardViewModel>(*store);
        vm->onShowToast = [this](const QString &text, ToastKind) { toasts << text; };
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The text field gives the key test another place for the focus. It also pushes the canvas
        // down, so canvas and window coordinates differ and hover() has to map between them.
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        canvas = new WhiteboardCanvasView(*vm, window.get());
        layout->addWidget(canvas, 1);
        window->resize(1000, 740);
        window->show();
        window->activateWindow();
        // Key events go to the application's focus widget, which needs an active window. A failed
        // assertion in SetUp() keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The canvas asks this function for the time in seconds, and the lambda reads the member
        // at each call. A test can thus set the gap between two clicks exactly, without waiting.
        canvas->setClock([this] { return now; });
        settle();
    }

    void TearDown() override
    {
        // The window goes first because it owns the canvas, which was built on a reference to the
        // view model. The view model goes next, while the store it refers to is still alive.
        window.reset();
        vm.reset();
    }

    void openBoard(const QList<WhiteboardCard> &cards,
        const QList<WhiteboardSection> &sections = {},
        const QList<WhiteboardConnector> &connectors = {})
    {
        // The board takes the whole way through the store: a new project is loaded to get a valid
        // document, filled, saved, and then opened by id through the view model, so a test starts
        // from what was written and read back.
        const auto entry = store->createProject(QStringLiteral("板"), QString());
        WhiteboardDocument board = *store->loadProject(entry->id);
        board.cards = cards;
        board.sections = sections;
        board.connectors = connectors;
        ASSERT_TRUE(store->saveProject(board));
        ASSERT_TRUE(vm->openProject(entry->id));
        settle();
    }

    // Lets pending work run and then puts running animations at their end. Tests that look at a
    // fade or a slide midway must not call it between the trigger and the check.
    void settle()
    {
        TestSupport::settle();
        canvas->finishAnimations();
    }

    QWidget *viewport() const { return canvas->viewport(); }
    // Turns a world point into a canvas point with the zoom and pan of the moment. A point kept in
    // a variable goes stale when either changes, so it is worked out after the viewport is set.
    QPointF at(QPointF world) const { return canvas->viewPoint(world); }

    // The widget the pointer meets at a point of the canvas (an active hand overlay, a panel or
    // the viewport), and the event sent there.
    void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The receiver is looked up anew for each event, so a press can land on the hand overlay
        // while a later one lands on the viewport. childAt() gives null where no child lies, and
        // the viewport then takes the event.
        QWidget *target = canvas->childAt(pos.toPoint());
        if (!target || target == canvas)
            target = viewport();
        const QPointF local = target->mapFrom(canvas, pos);
        // The position is given in the receiver's own coordinates and in global ones, both made
        // from the same canvas point so that they agree.
        QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(target, &event);
        // Brings the items up to date now instead of at the next pass of the event loop, so a test
        // can read them on its next line.
        canvas->syncNow();
    }
    void press(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        Qt::MouseButton button = Qt::LeftButton)
    {
        // The button stands both as the one that changed and as held, as Qt reports a press. A
        // release names the button with none held, and a move names none but keeps the held ones.
        send(QEvent::MouseButtonPress, pos, button, button, modifiers);
    }
    void doubleClick(QPointF pos)
    {
        send(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    }
    void moveTo(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        Qt::MouseButtons buttons = Qt::LeftButton)
    {
        send(QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
    }
    void release(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
    }
    // A press, a few moves along the way and a release.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(from, modifiers);
        // Moves in quarters of the way, the last one exactly on the target. From 150 to 153.5 the
        // stops are 150.875, 151.75, 152.625 and 153.5, so a threshold is crossed by moves and not
        // by the release.
        for (int i = 1; i <= 4; ++i)
            moveTo(from + (to - from) * (i / 4.0), modifiers);
        release(to, modifiers);
    }
    void click(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // No move lies between the two events and the test clock stands still, so thresholds see a
        // distance of zero and two clicks in a row count as simultaneous unless the test changes
        // the time.
        press(pos, modifiers);
        release(pos, modifiers);
    }
    void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        bool autoRepeat = false)
    {
        // Sends the key where the keyboard focus is, as the application would, so a test decides
        // with setFocus() who sees it first. Without a focus widget the window receives it.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
        canvas->syncNow();
    }
    void hover(QPointF pos)
    {
        // The canvas keeps track of whether the pointer is over it, so it gets an enter event
        // before the move. The move carries no held button, which makes it a hover and not a drag.
        QEnterEvent enter(pos, canvas->mapTo(window.get(), pos), canvas->mapToGlobal(pos));
        QApplication::sendEvent(canvas, &enter);
        moveTo(pos, Qt::NoModifier, Qt::NoButton);
    }

    // Reads the card from the view model's document, not from the item on screen. During a drag
    // the two differ: the item has moved while this still gives the old place. The result is
    // dereferenced at once, so the id must exist.
    const WhiteboardCard &stored(const QString &id) const
    {
        return *vm->currentDocument()->card(id);
    }

    // Declared before the view model, which holds a reference to it: members are destroyed in
    // reverse order, so the store outlives its user even without TearDown().
    Store store;
    std::unique_ptr<WhiteboardViewModel> vm;
    std::unique_ptr<QWidget> window;
    // The field and the canvas are children of the window, which deletes them. These pointers only
    // give access and dangle once the window is reset.
    QLineEdit *field = nullptr;
    WhiteboardCanvasView *canvas = nullptr;
    double now = 1000;
    QStringList toasts;
};

TEST_F(WhiteboardCanvasViewTest, TheWorldIsDrawnAtWorldTimesZoomPlusPanWithinHalfAPixel)
{
    openBoard({ card(QStringLiteral("a"), 100, 80) });
    // The pairs mix whole and fractional pans. For zoom 1.7 and pan (33.3, -12.6), world (100, 80)
    // belongs at (100 * 1.7 + 33.3, 80 * 1.7 - 12.6) = (203.3, 123.4).
    const struct
    {
        double zoom;
        QSizeF pan;
    } viewports[] = { { 1, { 0, 0 } }, { 1.7, { 33.3, -12.6 } }, { 0.2, { 400.25, 300.75 } },
        { 3, { -1200.5, -700.4 } } };
    for (const auto &v : viewports) {
        vm->setZoom(v.zoom);
        vm->setPanOffset(v.pan);
        settle();
        for (const QPointF world : { QPointF(0, 0), QPointF(100, 80), QPointF(-350.5, 1234.25) }) {
            const QPointF shown = canvas->viewportTransform().map(world);
            const QPointF wanted(
                world.x() * v.zoom + v.pan.width(), world.y() * v.zoom + v.pan.height());
            // Half a pixel leaves the view room to round its drawn place, while the view model's
            // own mapping below has to be exact but for floating point error.
            EXPECT_LE(std::fabs(shown.x() - wanted.x()), 0.5) << v.zoom << " " << world.x();
            EXPECT_LE(std::fabs(shown.y() - wanted.y()), 0.5) << v.zoom << " " << world.y();
            // And a press there reaches the view model as that world point.
            const QPointF back = vm->canvasPoint(wanted);
            // The inverse is taken from the wanted point and not from the shown one, so no
            // rounding on screen enters it: (203.3 - 33.3) / 1.7 gives 100 again.
            EXPECT_NEAR(back.x(), world.x(), 1e-9);
        }
    }
}

TEST_F(WhiteboardCanvasViewTest, CardsMoveBeyondThreePointsAndAClickSelectsAlone)
{
    // Card b starts with a zIndex of 5, so that a click on card a, which starts at 1, has to raise
    // it past a neighbour for the check below to hold.
    openBoard({ card(QStringLiteral("a"), 100, 100),
        card(QStringLiteral("b"), 500, 100, 260, 180, 5), card(QStringLiteral("c"), 500, 400) });
    vm->setSelectedCardIds({ QStringLiteral("b"), QStringLiteral("c") });

    // 3 points or less: a click. The card is the only selection, on top, and did not move.
    drag(at({ 150, 150 }), at({ 153, 150 }));
    // A distance of exactly 3 still counts as a click, so the earlier selection of b and c is
    // replaced rather than extended.
    EXPECT_EQ(vm->selectedCardIds(), QSet<QString> { QStringLiteral("a") });
    EXPECT_EQ(stored(QStringLiteral("a")).x, 100);
    EXPECT_GT(stored(QStringLiteral("a")).zIndex, 5);

    // 3.5 points: a move, one undo step.
    const int undo = vm->undoDepth();
    drag(at({ 150, 150 }), at({ 153.5, 150 }));
    // The move covers the full distance from the press: 100 + 3.5 = 103.5. The threshold decides
    // whether a drag starts and is not taken off the result.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("a")).x, 103.5);
    EXPECT_EQ(vm->undoDepth(), undo + 1);

    // Dragging an unselected card with Shift joins the selection and all move together.
    vm->setSelectedCardIds({ QStringLiteral("b"), QStringLiteral("c") });
    drag(at({ 150, 150 }), at({ 170, 190 }), Qt::ShiftModifier);
    // Card a was outside the selection of two, so joining makes three. The offset (20, 40) then
    // applies to the whole group: b goes from x 500 to 520 and c from y 400 to 440.
    EXPECT_EQ(vm->selectedCardIds().size(), 3);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("b")).x, 520);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("c")).y, 440);

    // Shift-click on a selected card takes it out again.
    click(at({ 550, 150 }), Qt::ShiftModifier);
    // The click at (550, 150) still hits b after the move, since b now spans x 520 to 780 and y
    // 140 to 320.
    EXPECT_FALSE(vm->selectedCardIds().contains(QStringLiteral("b")));
}

TEST_F(WhiteboardCanvasViewTest, TheBackgroundClicksMarqueesAndPans)
{
    // The cards leave a free margin at the left and top and a gap between the columns, so the
    // presses at (50, 50) and (450, 50) start on the background and not on a card.
    openBoard({ card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 500, 100),
        card(QStringLiteral("c"), 100, 420) });

    // A plain marquee replaces the selection by what it touches, partly overlapping counts.
    vm->setSelectedCardIds({ QStringLiteral("c") });
    press(at({ 50, 50 }));
    moveTo(at({ 120, 120 }));
    // The rectangle from (50, 50) to (120, 120) overlaps card a by 20 points on both axes. Card c,
    // selected before, is dropped while the marquee is still being drawn, not at the release.
    EXPECT_EQ(vm->selectedCardIds(), QSet<QString> { QStringLiteral("a") });
    moveTo(at({ 520, 120 }));
    // The wider rectangle ends at y 120, well above c at 420, so it adds b and nothing else.
    EXPECT_EQ(vm->selectedCardIds().size(), 2);
    // Shrinking it drops what it leaves.
    moveTo(at({ 120, 120 }));
    EXPECT_EQ(vm->selectedCardIds(), QSet<QString> { QStringLiteral("a") });
    EXPECT_TRUE(vm->marqueeRect().has_value());
    EXPECT_TRUE(canvas->marquee()->isVisible());
    release(at({ 120, 120 }));
    EXPECT_FALSE(vm->marqueeRect().has_value());

    // With Shift the earlier selection stays.
    drag(at({ 450, 50 }), at({ 520, 120 }), Qt::ShiftModifier);
    // This marquee touches b alone, so the second selected card is a, kept from the earlier
    // marquee.
    EXPECT_EQ(vm->selectedCardIds().size(), 2);

    // A drag of 3 points is a click: it clears the selection.
    drag(at({ 50, 700 }), at({ 53, 700 }));
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());

    // A marquee released between 3 and 4 points still ends (no rectangle left behind).
    vm->setSelectedCardIds({ QStringLiteral("a") });
    press(at({ 50, 700 }));
    moveTo(at({ 53.5, 700 }));
    // At 3.5 points the marquee has already begun, though the distance is still short of 4. The
    // release has to end it by what was started, not by the distance covered.
    EXPECT_TRUE(vm->marqueeRect().has_value());
    release(at({ 53.5, 700 }));
    EXPECT_FALSE(vm->marqueeRect().has_value());

    // Alt-drag pans live and commits on release; the middle button pans as well.
    press(QPointF(600, 600), Qt::AltModifier);
    moveTo(QPointF(640, 630), Qt::AltModifier);
    // While the button is held the shift lives in the canvas as a preview, and the view model's
    // pan stays as it was. A reader of the pan in the model sees one change for a drag, at the
    // release.
    EXPECT_EQ(canvas->panPreview(), QSizeF(40, 30));
    EXPECT_EQ(vm->panOffset(), QSizeF(0, 0));
    release(QPointF(640, 630), Qt::AltModifier);
    EXPECT_EQ(vm->panOffset(), QSizeF(40, 30));
    EXPECT_EQ(canvas->panPreview(), QSizeF(0, 0));
    // The pan belongs to the board, so committing it marks the document as changed.
    EXPECT_TRUE(vm->hasUnsavedChanges());
    press(QPointF(600, 600), Qt::NoModifier, Qt::MiddleButton);
    moveTo(QPointF(610, 600), Qt::NoModifier, Qt::MiddleButton);
    release(QPointF(610, 600), Qt::NoModifier, Qt::MiddleButton);
    // A new pan adds to the committed one: (40, 30) plus (10, 0) gives (50, 30).
    EXPECT_EQ(vm->panOffset(), QSizeF(50, 30));
    // A pan preview let go under 4 points springs back.
    press(QPointF(600, 600), Qt::AltModifier);
    moveTo(QPointF(603.5, 600), Qt::AltModifier);
    release(QPointF(603.5, 600), Qt::AltModifier);
    // The preview had reached 3.5 points, yet a pan needs 4 to be committed, so the model keeps
    // (50, 30).
    EXPECT_EQ(vm->panOffset(), QSizeF(50, 30));
}

TEST_F(WhiteboardCanvasViewTest, AClickOnTheBoardFadesTheSelectionOutOtherClearsDropIt)
{
    const WhiteboardSection section { .id = QStringLiteral("s"),
        .title = QStringLiteral("组"),
        .x = 60,
        .y = 420,
        .width = 300,
        .height = 200,
        .colorHex = QStringLiteral("#E0F2FE") };
    openBoard(
        { card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 500, 100) }, { section });
    // The item pointers are taken once and used for the whole test: selecting and clearing change
    // an item's state and do not replace the item.
    WhiteboardCardItem *a = canvas->cardItem(QStringLiteral("a"));
    WhiteboardCardItem *b = canvas->cardItem(QStringLiteral("b"));

    vm->setSelectedCardIds({ QStringLiteral("a"), QStringLiteral("b") });
    canvas->syncNow();
    // The point (800, 650) lies outside both cards and the section, which ends at (360, 620), so
    // this is a click on the bare board.
    click(at({ 800, 650 }));
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());
    // The selection itself ends at once, in the model and on the item. The border alone lags
    // behind, running from 1 down to 0.
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(canvas->isSelectionFading());
    EXPECT_DOUBLE_EQ(a->selectionFade(), 1) << "the border starts where the selection left it";
    EXPECT_DOUBLE_EQ(b->selectionFade(), 1);
    // Catching a value strictly between 0 and 1 shows that the border fades in steps. Waiting only
    // for the end would also pass if it vanished in one go.
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return a->selectionFade() < 1 && a->selectionFade() > 0; }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !canvas->isSelectionFading(); }));
    EXPECT_DOUBLE_EQ(a->selectionFade(), 0);
    EXPECT_DOUBLE_EQ(b->selectionFade(), 0);

    // Selecting a fading card again shows it selected at once; other cards keep fading.
    vm->setSelectedCardIds({ QStringLiteral("a"), QStringLiteral("b") });
    canvas->syncNow();
    click(at({ 800, 650 }));
    // Nothing ends the animations between the click and this selection, because b must still be
    // fading when a is selected again.
    vm->setSelectedCardIds({ QStringLiteral("a") });
    canvas->syncNow();
    EXPECT_TRUE(a->isSelected());
    // The fade value describes a border on its way out. A selected card draws its full border from
    // its selected state, so its fade goes to 0 here instead of back to 1.
    EXPECT_DOUBLE_EQ(a->selectionFade(), 0);
    EXPECT_GT(b->selectionFade(), 0);
    canvas->finishAnimations();
    EXPECT_DOUBLE_EQ(b->selectionFade(), 0);

    // A section's frame fades the same way; a clear that is not a click drops at once.
    vm->selectSection(QStringLiteral("s"));
    canvas->syncNow();
    click(at({ 800, 650 }));
    EXPECT_DOUBLE_EQ(canvas->sectionItem(QStringLiteral("s"))->selectionFade(), 1);
    canvas->finishAnimations();
    vm->setSelectedCardIds({ QStringLiteral("a") });
    canvas->syncNow();
    vm->clearSelection();
    // The clear came from the view model with no click on the board before it, so the canvas
    // starts no fade and the value is 0 straight after the sync.
    canvas->syncNow();
    EXPECT_FALSE(canvas->isSelectionFading());
    EXPECT_DOUBLE_EQ(a->selectionFade(), 0);
}

TEST_F(WhiteboardCanvasViewTest, ADoubleClickAddsACardAtTheZoomedAndPannedPoint)
{
    openBoard({});
    EXPECT_TRUE(canvas->emptyPrompt()->isVisible());
    vm->setZoom(2);
    vm->setPanOffset(QSizeF(100, 50));
    settle();
    // The card's top left corner goes to the world point under the pointer: ((300 - 100) / 2, (150
    // - 50) / 2) = (100, 50).
    doubleClick(QPointF(300, 150));
    ASSERT_EQ(vm->currentDocument()->cards.size(), 1);
    const WhiteboardCard &added = vm->currentDocument()->cards.first();
    EXPECT_DOUBLE_EQ(added.x, 100);
    EXPECT_DOUBLE_EQ(added.y, 50);
    EXPECT_EQ(added.width, 260);
    settle();
    EXPECT_FALSE(canvas->emptyPrompt()->isVisible());
}

TEST_F(WhiteboardCanvasViewTest, TwoClicksOnACardWithinAThirdOfASecondOpenItsDetail)
{
    openBoard({ card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 500, 100) });
    // The first click falls at time 0, so a card that was never clicked must not be treated as if
    // it had been clicked at 0, or the detail would open at once.
    now = 0;
    click(at({ 150, 150 }));
    now = 0.35; // 0.35 s apart: two single clicks
    click(at({ 150, 150 }));
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    now = 0.5; // a click on another card in between: each card keeps its own time
    click(at({ 550, 150 }));
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    now = 0.65; // 0.3 s after the last click on this card
    click(at({ 150, 150 }));
    // The limit of a third of a second lies between the two gaps tried: 0.35 is too long and 0.65
    // - 0.35 = 0.3 is short enough. The click at 0.35 failed to complete a pair but still serves
    // as the first click of the next one.
    EXPECT_TRUE(vm->isCardDetailModalOpen());
    EXPECT_EQ(vm->editingCard()->id, QStringLiteral("a"));
}

TEST_F(WhiteboardCanvasViewTest, DraggedCardsStackAboveSelectedAboveTheRest)
{
    openBoard({ card(QStringLiteral("low"), 100, 100, 260, 180, 1),
        card(QStringLiteral("selected"), 150, 150, 260, 180, 2),
        card(QStringLiteral("top"), 200, 200, 260, 180, 50) });
    vm->setSelectedCardIds({ QStringLiteral("selected") });
    settle();
    const auto z
        = [this](const char *id) { return canvas->cardItem(QString::fromUtf8(id))->zValue(); };
    // An ordinary card stands at its zIndex plus 1 and a selected one at its zIndex plus 10: 1
    // gives 2, 2 gives 12 and 50 gives 51. Selection thus lifts a card past near neighbours but
    // not past one with a much higher zIndex.
    EXPECT_EQ(z("low"), 2);
    EXPECT_EQ(z("selected"), 12);
    EXPECT_EQ(z("top"), 51);
    // At (120, 120) the lowest card is the one under the pointer, as the other two begin at 150
    // and 200.
    press(at({ 120, 120 }));
    moveTo(at({ 140, 130 }));
    // The dragged card: its zIndex was raised to the top and it carries 100 more.
    EXPECT_EQ(z("low"), 51 + 100);
    EXPECT_GT(z("low"), z("top"));
    // The item follows the pointer during the drag, ahead of the document.
    EXPECT_GT(canvas->cardItem(QStringLiteral("low"))->pos().x(), 100);
    EXPECT_EQ(stored(QStringLiteral("low")).x, 100); // the document waits for the release
    release(at({ 140, 130 }));
    EXPECT_EQ(stored(QStringLiteral("low")).x, 120);
    // Connectors sit under sections, sections under cards.
    EXPECT_LT(WhiteboardConnectorItem::kSelectedZValue, WhiteboardSectionItem::kZValue);
}

TEST_F(WhiteboardCanvasViewTest, DraggingAnAnchorConnectsToTheCardItSnapsTo)
{
    openBoard({ card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 600, 100) });
    // The handles belong to the hovered look of a card, so the pointer has to rest on card a
    // before one of them can be grabbed.
    hover(at({ 200, 150 }));
    WhiteboardCardItem *a = canvas->cardItem(QStringLiteral("a"));
    ASSERT_TRUE(a->anchorHandle(WhiteboardAnchor::right)->isVisible());
    const QPointF right = at({ 360, 190 });

    // Under 10 points nothing starts.
    press(right);
    moveTo(right + QPointF(9, 0));
    // The threshold for handles is 10 points, wider than the 3 for cards, and 9 stays below it.
    EXPECT_FALSE(vm->isConnecting());
    release(right + QPointF(9, 0));

    // Out of the hit square's edge: the line starts at the side's middle.
    press(right + QPointF(-20, 0));
    moveTo(right + QPointF(40, 0));
    // The press was 20 points inside the card and still took the handle, as its hit area is larger
    // than the dot. The pointer is now at x 400, some 200 points from b, so the line starts but
    // finds nothing to snap to.
    ASSERT_TRUE(vm->isConnecting());
    EXPECT_TRUE(canvas->connectingPreview()->isVisible());
    EXPECT_FALSE(canvas->connectingPreview()->isSnapped());
    // Every card shows its handles while connecting.
    EXPECT_TRUE(
        canvas->cardItem(QStringLiteral("b"))->anchorHandle(WhiteboardAnchor::top)->isVisible());
    // Within 48 points of b: snapped to its nearest side, drawn green.
    moveTo(at({ 570, 190 }));
    WhiteboardCardItem *b = canvas->cardItem(QStringLiteral("b"));
    // The pointer at x 570 is 30 points left of b's edge at 600 and level with the middle of that
    // side, so the left anchor is the nearest. The release below need not touch the card itself.
    EXPECT_EQ(vm->hoveredTargetCardId(), QStringLiteral("b"));
    EXPECT_TRUE(b->isConnectTarget());
    EXPECT_TRUE(b->anchorHandle(WhiteboardAnchor::left)->isTarget());
    EXPECT_FALSE(b->anchorHandle(WhiteboardAnchor::top)->isTarget());
    EXPECT_TRUE(canvas->connectingPreview()->isSnapped());
    release(at({ 570, 190 }));
    ASSERT_EQ(vm->currentDocument()->connectors.size(), 1);
    const WhiteboardConnector &made = vm->currentDocument()->connectors.first();
    EXPECT_EQ(made.fromAnchor, WhiteboardAnchor::right);
    EXPECT_EQ(made.toAnchor, WhiteboardAnchor::left);
    EXPECT_FALSE(vm->isConnecting());
    // Ending the connection also clears the target marks, so no card stays highlighted after the
    // release.
    EXPECT_FALSE(b->isConnectTarget());
    EXPECT_TRUE(canvas->connectorItem(made.id) != nullptr);
}

TEST_F(WhiteboardCanvasViewTest, AConnectorTakesClicksFourteenPointsBesideItsLine)
{
    // Cards 100 high put the middle of their sides at y 150, which makes the line level and lets
    // the distance from it be read straight from y.
    openBoard({ card(QStringLiteral("a"), 100, 100, 200, 100),
                  card(QStringLiteral("b"), 600, 100, 200, 100) },
        {},
        { connector(QStringLiteral("line"), QStringLiteral("a"), WhiteboardAnchor::right,
            QStringLiteral("b"), WhiteboardAnchor::left, WhiteboardLineStyle::straight) });
    // The line runs along y = 150 from x = 300 to 600.
    click(at({ 400, 163.5 }));
    // 163.5 is 13.5 points below the line and inside the band. 165 is 15 points off and misses,
    // and 137 is 13 points above it and hits again, so the band lies on both sides.
    EXPECT_EQ(vm->selectedConnectorId(), QStringLiteral("line"));
    vm->clearSelection();
    click(at({ 400, 165 }));
    // The selection was cleared beforehand, so an empty result here means that the click did not
    // pick the connector.
    EXPECT_FALSE(vm->selectedConnectorId().has_value());
    click(at({ 420, 137 }));
    EXPECT_EQ(vm->selectedConnectorId(), QStringLiteral("line"));
    settle();
    WhiteboardConnectorItem *item = canvas->connectorItem(QStringLiteral("line"));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->bubbleRect().isEmpty()); // "+ 标签" and the tools while selected

    // The style tool steps curved → orthogonal → straight without an undo step.
    const int undo = vm->undoDepth();
    canvas->toggleConnectorStyle(QStringLiteral("line"));
    // The line was straight, the last of the three styles, so this step wraps around to the first.
    EXPECT_EQ(vm->currentDocument()->connectors.first().style, WhiteboardLineStyle::curved);
    EXPECT_EQ(vm->undoDepth(), undo);
    EXPECT_TRUE(vm->hasUnsavedChanges());
}

TEST_F(WhiteboardCanvasViewTest, SectionsMoveWithTheirCardsAndKeepTheirMinimumSize)
{
    // The section spans (100, 100) to (500, 400) and its card (150, 200) to (350, 320). The
    // presses below use the free strip under the card, where the section itself is hit.
    openBoard({ card(QStringLiteral("in"), 150, 200, 200, 120, 1, QStringLiteral("s")) },
        { { QStringLiteral("s"), QStringLiteral("分组"), 100, 100, 400, 300,
            QStringLiteral("#EEF2FF") } });
    // A click selects the section alone.
    vm->setSelectedCardIds({ QStringLiteral("in") });
    click(at({ 480, 380 }) - QPointF(40, 0));
    // The click lands at (440, 380), inside the body and away from the resize handle in the lower
    // right corner.
    EXPECT_EQ(vm->selectedSectionId(), QStringLiteral("s"));
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());
    // Dragging the body moves the section and its card together.
    drag(at({ 420, 380 }), at({ 470, 400 }));
    // The section goes from x 100 to 150 and the card from 150 to 200, both by the same 50. The
    // card follows through its section id, though it is not selected.
    EXPECT_EQ(vm->currentDocument()->section(QStringLiteral("s"))->x, 150);
    EXPECT_EQ(stored(QStringLiteral("in")).x, 200);
    settle();

    // The handle: under 10 points nothing, (−500, −500) stops at 220 × 140.
    WhiteboardSectionItem *item = canvas->sectionItem(QStringLiteral("s"));
    // The handle's rectangle is in the item's own coordinates, so the item's position is added. It
    // is worked out after settle(), because the section has just moved.
    const QPointF handle = at(item->pos() + item->resizeHandleRect().center());
    drag(handle, handle + QPointF(6, 6));
    // A step of (6, 6) is about 8.5 points long, below the 10 a handle needs, so the width stays.
    EXPECT_EQ(vm->currentDocument()->section(QStringLiteral("s"))->width, 400);
    press(handle);
    moveTo(handle - QPointF(500, 500));
    // 400 - 500 and 300 - 500 are both negative, so the size stops at its lower limits. The limit
    // already holds for the size shown during the drag, and the release then writes the same
    // numbers.
    EXPECT_EQ(item->displaySize(), QSizeF(220, 140));
    release(handle - QPointF(500, 500));
    EXPECT_EQ(vm->currentDocument()->section(QStringLiteral("s"))->width, 220);
    EXPECT_EQ(vm->currentDocument()->section(QStringLiteral("s"))->height, 140);
}

TEST_F(WhiteboardCanvasViewTest, ACardResizeStopsAtItsMinimum)
{
    openBoard(
        { card(QStringLiteral("a"), 100, 100), card(QStringLiteral("small"), 600, 100, 100, 60) });
    // A card stored as 100 by 60 is shown at the minimum of 160 by 100, so the limit also covers
    // sizes that did not come from a resize.
    EXPECT_EQ(canvas->cardItem(QStringLiteral("small"))->displaySize(), QSizeF(160, 100));
    vm->setSelectedCardIds({ QStringLiteral("a") });
    settle();
    WhiteboardCardItem *item = canvas->cardItem(QStringLiteral("a"));
    // The handle's centre lies 12 points in from the lower right corner, so for this card it is at
    // world (348, 268).
    const QPointF handle = at(item->pos() + QPointF(260 - 12, 180 - 12));
    press(handle);
    moveTo(handle - QPointF(500, 500));
    EXPECT_EQ(item->displaySize(), QSizeF(160, 100));
    EXPECT_EQ(stored(QStringLiteral("a")).width, 260); // the document waits for the release
    release(handle - QPointF(500, 500));
    EXPECT_EQ(stored(QStringLiteral("a")).width, 160);
    EXPECT_EQ(stored(QStringLiteral("a")).height, 100);
    // The resize moves the lower right corner and leaves the upper left one where it was, even
    // when the pointer has gone far past it.
    EXPECT_EQ(stored(QStringLiteral("a")).x, 100);
}

TEST_F(WhiteboardCanvasViewTest, KeysActOnlyOutsideTextFieldsAndWithTheDetailClosed)
{
    openBoard({ card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 500, 100) },
        { { QStringLiteral("s"), QStringLiteral("分组"), 100, 500, 400, 300,
            QStringLiteral("#EEF2FF") } });
    canvas->setFocus();

    // In a text field the keys type.
    vm->setSelectedCardIds({ QStringLiteral("a") });
    field->setFocus();
    key(QEvent::KeyPress, Qt::Key_Delete);
    key(QEvent::KeyPress, Qt::Key_Space);
    // Card a is selected, so the delete key would have had something to ask about. That no target
    // appears is due to the focus being in the field.
    EXPECT_FALSE(vm->deleteTarget().has_value());
    EXPECT_FALSE(canvas->isSpacePressed());

    canvas->setFocus();
    // A row gives either cards or a section to select. A null target means that the key must leave
    // no delete request behind.
    struct Case
    {
        const char *name;
        QSet<QString> cards;
        std::optional<QString> section;
        const char *target; // the delete target's id, or nothing
    };
    const Case cases[] = {
        { "one card asks for it", { QStringLiteral("a") }, std::nullopt, "card_a" },
        { "two cards ask for the batch", { QStringLiteral("a"), QStringLiteral("b") }, std::nullopt,
            "batch_2" },
        { "a section asks to dissolve it", {}, QStringLiteral("s"), "dissolve_s" },
        { "nothing selected passes the key on", {}, std::nullopt, nullptr },
    };
    for (const Case &c : cases) {
        // A request stays pending until it is answered, so it is cancelled before the next row.
        // Otherwise the row with nothing selected would find the request of the row before it.
        vm->cancelDelete();
        vm->clearSelection();
        if (c.section)
            vm->selectOnlySection(*c.section);
        else
            vm->setSelectedCardIds(c.cards);
        key(QEvent::KeyPress, Qt::Key_Backspace);
        // The key asks and does not delete: the request's id names the kind and its object, such
        // as card_a, or batch_2 for a count of two. A missing request is compared as an empty
        // text, so it fails with the row's name instead of reading an empty optional.
        if (c.target)
            EXPECT_EQ(vm->deleteTarget() ? vm->deleteTarget()->id() : QString(),
                QString::fromUtf8(c.target))
                << c.name;
        else
            EXPECT_FALSE(vm->deleteTarget().has_value()) << c.name;
    }

    // With the card detail open, nothing.
    vm->cancelDelete();
    vm->openCardDetail(QStringLiteral("a"));
    key(QEvent::KeyPress, Qt::Key_Delete);
    key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_FALSE(vm->deleteTarget().has_value());
    EXPECT_FALSE(canvas->isSpacePressed());
    vm->closeCardDetail();

    // Ctrl+Z undoes, Ctrl+Shift+Z redoes, Ctrl+S saves and says so.
    vm->addCard(QPointF(900, 900));
    // Counted after the card was added, so undo has to give one fewer and redo the same number
    // again.
    const qsizetype cards = vm->currentDocument()->cards.size();
    key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(vm->currentDocument()->cards.size(), cards - 1);
    key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vm->currentDocument()->cards.size(), cards);
    key(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_EQ(toasts.last(), QStringLiteral("卡片白板已保存"));
}

TEST_F(WhiteboardCanvasViewTest, SpaceHoldsTheHandToolUntilReleasedLeftOrHidden)
{
    openBoard({ card(QStringLiteral("a"), 100, 100) });
    canvas->setFocus();
    // Presses space and reports whether the canvas took it, so that each way of letting go below
    // starts from a hand tool known to be held.
    const auto hold = [this] {
        key(QEvent::KeyPress, Qt::Key_Space);
        return canvas->isSpacePressed();
    };

    ASSERT_TRUE(hold());
    // Repeats change nothing; a drag over the card pans and moves no card.
    key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_TRUE(canvas->isSpacePressed());
    press(at({ 150, 150 }));
    // Letting go of space during the drag keeps panning until the release.
    key(QEvent::KeyRelease, Qt::Key_Space);
    // Space is already up when this move arrives. The overlay has to stay active through the drag,
    // or the move would reach the card below and the pan would break off.
    moveTo(at({ 150, 150 }) + QPointF(10, -20));
    release(at({ 150, 150 }) + QPointF(10, -20));
    EXPECT_EQ(vm->panOffset(), QSizeF(10, -20));
    EXPECT_EQ(stored(QStringLiteral("a")).x, 100);
    // With space up and the drag finished, nothing holds the overlay any more, so the card can be
    // reached again.
    EXPECT_FALSE(canvas->handOverlay()->isActive());

    // Released by the key, by leaving the canvas, by the window losing focus and by hiding.
    ASSERT_TRUE(hold());
    key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true); // a repeat's release
    // Holding a key can deliver releases marked as repeats. Taking one of them for the real
    // release would drop the hand tool while the key is still down.
    EXPECT_TRUE(canvas->isSpacePressed());
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(canvas->isSpacePressed());
    ASSERT_TRUE(hold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_FALSE(canvas->isSpacePressed());
    ASSERT_TRUE(hold());
    QEvent deactivate(QEvent::WindowDeactivate);
    // The event goes to the window and not to the canvas, since it is the window that loses the
    // focus when the user switches away.
    QApplication::sendEvent(window.get(), &deactivate);
    EXPECT_FALSE(canvas->isSpacePressed());
    ASSERT_TRUE(hold());
    // Hiding comes last because the canvas is not shown again in this test.
    canvas->hide();
    EXPECT_FALSE(canvas->isSpacePressed());
}

TEST_F(WhiteboardCanvasViewTest, TheWheelPansAndZoomsAboutThePointer)
{
    openBoard({ card(QStringLiteral("a"), 100, 100) });
    const QPointF pointer(400, 300);
    // Sends one wheel event with pixel distances, as a touchpad reports them, or with angle steps,
    // as a notched wheel does, and tells whether the canvas took it. An event it does not accept
    // is left for others to use.
    const auto wheel = [&](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(pointer, canvas->mapToGlobal(pointer), pixels, angle, Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
        return event.isAccepted();
    };
    // Before the pointer is known to be over the canvas, the wheel passes.
    QEvent leave(QEvent::Leave);
    // The real pointer may happen to lie over the window, so a leave event sets a known start.
    QApplication::sendEvent(canvas, &leave);
    EXPECT_FALSE(wheel(QPoint(0, 30), QPoint(0, 0), Qt::NoModifier));
    hover(pointer);
    EXPECT_TRUE(wheel(QPoint(5, 30), QPoint(0, 0), Qt::NoModifier));
    // Pixel distances without a modifier pan one to one, on both axes.
    EXPECT_EQ(vm->panOffset(), QSizeF(5, 30));
    const QPointF under = vm->canvasPoint(pointer);
    EXPECT_TRUE(wheel(QPoint(), QPoint(0, 120), Qt::NoModifier));
    // An angle of 120 is one notch of a wheel and zooms by a factor of 1.035, with no modifier
    // needed. The world point under the pointer, here (395, 270), must stay where it is, so the
    // pan changes along with the zoom.
    EXPECT_NEAR(vm->zoom(), 1.035, 1e-12);
    EXPECT_NEAR(vm->canvasPoint(pointer).x(), under.x(), 1e-9);
    EXPECT_TRUE(wheel(QPoint(0, 20), QPoint(0, 0), Qt::ControlModifier));
    // With Ctrl held, pixel distances zoom instead of pan: 20 pixels give a factor of 1.1 on top
    // of the present zoom.
    EXPECT_NEAR(vm->zoom(), 1.035 * 1.1, 1e-12);
    // Over the zoom panel the wheel still pans.
    const QPointF panel = canvas->zoomPanel()->geometry().center();
    QWheelEvent overPanel(canvas->zoomPanel()->mapFrom(canvas, panel), canvas->mapToGlobal(panel),
        QPoint(0, 10), QPoint(0, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const QSizeF before = vm->panOffset();
    // The event is sent to the panel, which covers part of the canvas, with the position in the
    // panel's own coordinates. The pan still changes by the full 10 pixels, so the panel does not
    // swallow the wheel.
    QApplication::sendEvent(canvas->zoomPanel(), &overPanel);
    EXPECT_EQ(vm->panOffset(), before + QSizeF(0, 10));
    // A pinch.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
        pointer, pointer, canvas->mapToGlobal(pointer), 0.1, QPointF(), 0);
    QApplication::sendEvent(viewport(), &pinch);
    // The gesture's value of 0.1 is a relative change, so the zoom is multiplied by 1.1 once more,
    // to about 1.252.
    EXPECT_NEAR(vm->zoom(), 1.035 * 1.1 * 1.1, 1e-12);
}

TEST_F(WhiteboardCanvasViewTest, MenusFollowTheCardAndTheSelection)
{
    openBoard({ card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 500, 100),
        card(QStringLiteral("c"), 100, 420), card(QStringLiteral("d"), 500, 420) });
    vm->setSelectedCardIds({ QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    // The caller owns the menu, hence the unique pointer. It is built and read without being
    // shown, so no popup blocks the test.
    std::unique_ptr<QMenu> menu(canvas->createCardMenu(QStringLiteral("a")));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    // The menu was asked for on card a, but the number counts the three selected cards and leaves
    // a out.
    EXPECT_TRUE(texts.contains(QStringLiteral("为选中的 3 张卡片创建分组")));
    EXPECT_TRUE(texts.contains(QStringLiteral("删除选中的 3 张卡片")));
    EXPECT_FALSE(texts.contains(QStringLiteral("移出所属分组")));
    // On a card outside the selection, delete asks for that card alone.
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("删除选中的 3 张卡片"))
            action->trigger();
    }
    // Card a was not part of the selection, so the request names it and not a batch, whatever the
    // entry's text says.
    EXPECT_EQ(vm->deleteTarget()->id(), QStringLiteral("card_a"));
}

TEST_F(WhiteboardCanvasViewTest, PicturesOfTheLooksInBothAppearances)
{
    TestSupport::followThemeLikeTheApplication();
    WhiteboardCard long1 = card(QStringLiteral("a"), 60, 60, 280, 200, 1);
    long1.title = QStringLiteral("核心思考起点");
    long1.content
        = QStringLiteral("## 目标\n- 第一条要点\n- 第二条 **加粗** 要点\n\n`代码` 与说明文字。");
    WhiteboardCard other = card(QStringLiteral("b"), 500, 60, 260, 180, 2, QStringLiteral("s"));
    other.colorHex = QStringLiteral("#FEF3C7");
    other.title = QStringLiteral("分组里的卡片");
    WhiteboardCard third = card(QStringLiteral("c"), 500, 300, 260, 160, 3, QStringLiteral("s"));
    third.colorHex = QStringLiteral("#E0F2FE");
    third.content.clear();
    WhiteboardConnector line
        = connector(QStringLiteral("line"), QStringLiteral("a"), WhiteboardAnchor::right,
            QStringLiteral("b"), WhiteboardAnchor::left, WhiteboardLineStyle::curved);
    line.label = QStringLiteral("推导");
    // The section spans (460, 0) to (820, 500) and holds both cards that carry its id, while card
    // a stays outside. The pictures thus show a card on the bare board beside two inside a group.
    openBoard({ long1, other, third },
        { { QStringLiteral("s"), QStringLiteral("研究分组"), 460, 0, 360, 500,
            QStringLiteral("#EEF2FF") } },
        { line });
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        const QString suffix
            = mode == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // The connector of the previous appearance's pass was followed by other selections, so the
        // selection is set anew before the pictures of this pass.
        vm->setSelectedCardIds({ QStringLiteral("a") });
        hover(at({ 100, 100 }));
        settle();
        TestSupport::saveScreenshot(canvas, QStringLiteral("whiteboard-card-selected-") + suffix);
        vm->selectConnector(QStringLiteral("line"));
        settle();
        TestSupport::saveScreenshot(
            canvas, QStringLiteral("whiteboard-connector-selected-") + suffix);
        vm->clearSelection();
        vm->setSelectedCardIds({ QStringLiteral("b"), QStringLiteral("c") });
        settle();
        EXPECT_TRUE(canvas->selectionBar()->isVisible());
        // The bar appears for the two selected cards and its text carries their number.
        EXPECT_EQ(canvas->selectionBar()->countText(), QStringLiteral("已选中 2 张卡片"));
        TestSupport::saveScreenshot(canvas, QStringLiteral("whiteboard-selection-bar-") + suffix);
        // The card's own light fill keeps its title dark in both appearances.
        const QImage shown = canvas->grab().toImage();
        // Looks for the darkest pixel in the title row of card a, which starts 12 points inside
        // its corner at (60, 60). The fill there is white, so a value below 110 can come from the
        // dark text alone. A title drawn light to suit the dark appearance would leave the row
        // bright.
        int darkest = 255;
        for (int y = 72; y < 92; ++y) {
            for (int x = 72; x < 150; ++x)
                darkest = std::min(darkest, QColor(shown.pixel(x, y)).lightness());
        }
        EXPECT_LT(darkest, 110) << qPrintable(suffix);
    }
    // The appearance outlives the test, so it is put back to light.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    vm->clearSelection();
    settle();
    EXPECT_FALSE(canvas->selectionBar()->isVisible());
}

TEST_F(WhiteboardCanvasViewTest, PicturesOfTheEmptyBoard)
{
    TestSupport::followThemeLikeTheApplication();
    openBoard({});
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        settle();
        EXPECT_TRUE(canvas->emptyPrompt()->isVisible());
        TestSupport::saveScreenshot(canvas,
            QStringLiteral("whiteboard-empty-")
                + (mode == AppearanceMode::dark ? QStringLiteral("dark")
                                                : QStringLiteral("light")));
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    // Its button makes the first card at the default place.
    WhiteboardEmptyPrompt *prompt = canvas->emptyPrompt();
    // The button's rectangle and the click share the prompt's own coordinates, and the return
    // value tells whether the click hit the button.
    ASSERT_TRUE(prompt->clickAt(prompt->buttonRect().center()));
    ASSERT_EQ(vm->currentDocument()->cards.size(), 1);
    EXPECT_EQ(vm->currentDocument()->cards.first().x, 260);
}

TEST_F(WhiteboardCanvasViewTest, ButtonsSayWhatTheyDoAndExpandedCardsScrollUnderTheWheel)
{
    WhiteboardCard tall = card(QStringLiteral("a"), 100, 100, 260, 200);
    QStringList lines;
    // Forty paragraphs parted by blank lines are far taller than a card of height 200, which gives
    // the expanded card something to scroll.
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("第 %1 行").arg(i);
    tall.content = lines.join(QStringLiteral("\n\n"));
    tall.isExpanded = true;
    WhiteboardConnector line
        = connector(QStringLiteral("line"), QStringLiteral("a"), WhiteboardAnchor::right,
            QStringLiteral("b"), WhiteboardAnchor::left, WhiteboardLineStyle::orthogonal);
    openBoard({ tall, card(QStringLiteral("b"), 600, 100) },
        { { QStringLiteral("s"), QStringLiteral("分组"), 560, 40, 400, 400,
            QStringLiteral("#EEF2FF") } },
        { line });
    WhiteboardCardItem *item = canvas->cardItem(QStringLiteral("a"));
    hover(at({ 120, 240 }));
    settle();
    // A button's rectangle is in the card's own coordinates, so it goes through the scene to the
    // canvas, where the tooltip is looked up.
    const auto cardButton = [&](WhiteboardCardItem::Part part) {
        return at(item->mapToScene(item->buttonRect(part).center()));
    };
    // The card is expanded, so the button offers to collapse it.
    EXPECT_EQ(canvas->toolTipAt(cardButton(WhiteboardCardItem::Part::expandButton)),
        QStringLiteral("收起卡片"));
    EXPECT_EQ(canvas->toolTipAt(cardButton(WhiteboardCardItem::Part::editButton)),
        QStringLiteral("打开卡片编辑详情 (Markdown)"));
    EXPECT_EQ(canvas->toolTipAt(cardButton(WhiteboardCardItem::Part::imageButton)),
        QStringLiteral("添加图片资源"));
    EXPECT_EQ(canvas->toolTipAt(cardButton(WhiteboardCardItem::Part::deleteButton)),
        QStringLiteral("删除卡片"));
    EXPECT_EQ(canvas->toolTipAt(at({ 20, 20 })), QString());

    // The wheel over the expanded content scrolls it, and pans again once it reached the end.
    const QPointF over = at(item->mapToScene(item->contentRect().center()));
    hover(over);
    const auto wheel = [&](QPoint pixels) {
        QWheelEvent event(over, canvas->mapToGlobal(over), pixels, QPoint(), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    };
    ASSERT_GT(item->contentScrollRange(), 0);
    wheel(QPoint(0, -40));
    // A wheel distance of -40 moves the content by 40, and the board stays still because the card
    // took the event.
    EXPECT_EQ(item->contentOffset(), 40);
    EXPECT_EQ(vm->panOffset(), QSizeF(0, 0));
    wheel(QPoint(0, 100));
    // Scrolling back by 100 from an offset of 40 stops at 0. The 60 left over do not go to the
    // board: after the next step of 30 the pan is 30, not 90.
    EXPECT_EQ(item->contentOffset(), 0);
    wheel(QPoint(0, 30));
    EXPECT_EQ(vm->panOffset(), QSizeF(0, 30));

    // A selected connector's tools, and the section's dissolve button.
    vm->setPanOffset(QSizeF(0, 0));
    vm->selectConnector(QStringLiteral("line"));
    settle();
    WhiteboardConnectorItem *lineItem = canvas->connectorItem(QStringLiteral("line"));
    // The tooltip names the line style in use now, not the one a click would bring, and it is
    // built from the same labels as the rest of the program uses.
    EXPECT_EQ(canvas->toolTipAt(
                  at(lineItem->toolRect(WhiteboardConnectorItem::Part::styleButton).center())),
        QStringLiteral("切换线型 (") + EnumText::label(WhiteboardLineStyle::orthogonal)
            + QStringLiteral(")"));
    EXPECT_EQ(canvas->toolTipAt(
                  at(lineItem->toolRect(WhiteboardConnectorItem::Part::arrowButton).center())),
        QStringLiteral("切换箭头 (") + EnumText::label(WhiteboardArrowType::end)
            + QStringLiteral(")"));
    EXPECT_EQ(canvas->toolTipAt(
                  at(lineItem->toolRect(WhiteboardConnectorItem::Part::deleteButton).center())),
        QStringLiteral("删除此连线 (或按 Del 键)"));
    WhiteboardSectionItem *section = canvas->sectionItem(QStringLiteral("s"));
    // The point lies inside the section, which starts at (560, 40), and above card b, which starts
    // at y 100, so the section itself is hovered.
    hover(at({ 580, 60 }));
    settle();
    EXPECT_EQ(canvas->toolTipAt(at(section->mapToScene(section->dissolveButtonRect().center()))),
        QStringLiteral("解散此分组 (卡片将保留在原位)"));
}

TEST_F(WhiteboardCanvasViewTest, PointerLooksAndHandlesFollowTheirState)
{
    WhiteboardConnector line
        = connector(QStringLiteral("line"), QStringLiteral("a"), WhiteboardAnchor::right,
            QStringLiteral("b"), WhiteboardAnchor::left, WhiteboardLineStyle::straight);
    openBoard(
        { card(QStringLiteral("a"), 100, 100), card(QStringLiteral("b"), 600, 100) }, {}, { line });
    // The line runs from (360, 190) to (600, 190).
    hover(at({ 450, 190 }));
    // The connector takes the pointer as soon as it is hovered, before any selection.
    EXPECT_EQ(viewport()->cursor().shape(), Qt::PointingHandCursor);
    hover(at({ 450, 500 }));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    // Once selected, leaving it keeps the pointing hand; deselected, the arrow comes back.
    click(at({ 450, 190 }));
    ASSERT_EQ(vm->selectedConnectorId(), QStringLiteral("line"));
    hover(at({ 450, 500 }));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::PointingHandCursor);
    vm->clearSelection();
    hover(at({ 450, 510 }));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);

    // An anchor handle eases into its hovered look, and takes the crosshair at once.
    hover(at({ 200, 150 }));
    // Ends the handle's own appearing first, so that any animation seen below comes from the
    // pointer reaching the handle.
    settle();
    WhiteboardAnchorHandleItem *handle
        = canvas->cardItem(QStringLiteral("a"))->anchorHandle(WhiteboardAnchor::right);
    hover(at({ 360, 190 }));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(handle->isHovered());
    EXPECT_TRUE(handle->isAnimating());
    // Read with the easing still under way: the dot has not yet grown to 14. After the animations
    // are ended it has its full size, with a halo of 24.
    EXPECT_LT(handle->currentLook().dot, 14);
    canvas->finishAnimations();
    EXPECT_EQ(handle->currentLook().dot, 14);
    EXPECT_EQ(handle->currentLook().halo, 24);

    // Selecting two cards shows the bar at once; a click on the empty canvas slides it away.
    vm->setSelectedCardIds({ QStringLiteral("a"), QStringLiteral("b") });
    // A sync alone, without ending animations, shows that the bar needs no running time to appear.
    canvas->syncNow();
    EXPECT_TRUE(canvas->selectionBar()->isVisible());
    click(at({ 300, 600 }));
    EXPECT_TRUE(vm->selectedCardIds().isEmpty());
    // The selection is already empty while the bar is still visible, so its visibility cannot be
    // used to tell whether cards are selected.
    EXPECT_TRUE(canvas->selectionBar()->isVisible()); // still sliding out
    EXPECT_TRUE(TestSupport::waitFor([&] { return !canvas->selectionBar()->isVisible(); }));
}

// The strip paints the pictures the loader handed the card: once decoded, a card keeps showing its
// thumbnail without reading the file again, even when the file is gone.
TEST_F(WhiteboardCanvasViewTest, AThumbnailArrivesAndIsPaintedWithoutReadingTheFile)
{
    QTemporaryDir picked;
    const QString file = picked.filePath(QStringLiteral("red.png"));
    QImage red(200, 150, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(file));
    openBoard({ card(QStringLiteral("a"), 100, 80, 260, 180) });
    vm->openCardDetail(QStringLiteral("a"));
    vm->attachImage(QStringLiteral("a"), file);
    // The picture is copied into the store in the background, so the test waits for the count of
    // pending copies to reach zero, and then for the path to arrive at the item.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    vm->closeCardDetail();
    WhiteboardCardItem *item = canvas->cardItem(QStringLiteral("a"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(TestSupport::waitFor([&] { return item->thumbnailPaths().size() == 1; }));
    // Grabs the viewport and looks at every second pixel both ways, which is enough for an area as
    // large as a thumbnail. The limits allow for slight changes of the red through scaling.
    const auto redShown = [&] {
        const QImage frame = viewport()->grab().toImage();
        for (int y = 0; y < frame.height(); y += 2) {
            for (int x = 0; x < frame.width(); x += 2) {
                const QColor c = frame.pixelColor(x, y);
                if (c.red() > 230 && c.green() < 30 && c.blue() < 30)
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(TestSupport::waitFor(redShown));
    // Removes the file at the path the item itself uses, not the one picked at the start. A paint
    // that went back to the file would now find nothing.
    ASSERT_TRUE(QFile::remove(item->thumbnailPaths().first()));
    // Asks for a fresh paint, since an unchanged item might not be drawn again on its own.
    item->update();
    settle();
    EXPECT_TRUE(redShown());
}

} // namespace

// Up to 100 %, a card is drawn from a picture it keeps: the frame looks as when painted afresh,
// at whole and fractional pixel places; a changed card shows its change; while a zoom runs a near
// scale's picture stands in until the zoom rests; nearer in, cards paint afresh again.
TEST_F(WhiteboardCanvasViewTest, CardsAreDrawnFromKeptPicturesThatLookTheSame)
{
    QTemporaryDir picked;
    const QString file = picked.filePath(QStringLiteral("picture.png"));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 160));
    // The painter is a temporary that ends with this statement, so the image is free to be saved
    // on the next line. The white box gives the picture sharp inner edges, where differences in
    // scaling show first.
    QPainter(&picture).fillRect(80, 60, 200, 120, Qt::white);
    ASSERT_TRUE(picture.save(file));
    WhiteboardCard first = card(QStringLiteral("a"), 40, 40, 260, 180, 1);
    first.content = QStringLiteral("## 目标\n- 第一条 **加粗** 要点\n- `代码` 与说明");
    WhiteboardCard second = card(QStringLiteral("b"), 380, 40, 240, 160, 2);
    second.colorHex = QStringLiteral("#FEF3C7");
    WhiteboardCard third = card(QStringLiteral("c"), 120, 300, 300, 200, 3);
    third.colorHex = QStringLiteral("#E0F2FE");
    third.content.clear();
    openBoard({ first, second, third }, {},
        { connector(QStringLiteral("l"), QStringLiteral("a"), WhiteboardAnchor::right,
            QStringLiteral("b"), WhiteboardAnchor::left, WhiteboardLineStyle::curved) });
    vm->attachImage(QStringLiteral("a"), file);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    WhiteboardCardItem *a = canvas->cardItem(QStringLiteral("a"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return a->thumbnailPaths().size() == 1; }));
    settle();

    const QStringList ids { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    // Renders the viewport into an image of its own with a chosen pixel ratio, so the test can
    // draw for a dense screen whatever screen it runs on.
    const auto frame = [&](qreal pixelRatio = 1) {
        QImage image(viewport()->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        viewport()->render(&image);
        return image;
    };
    const auto allPicturesExact = [&] {
        return std::all_of(ids.begin(), ids.end(),
            [&](const QString &id) { return canvas->cardItem(id)->pictureIsExact(); });
    };
    // Turns the keeping of pictures off for one frame and back on. The switch is static and
    // reaches all cards, so leaving it off would change the frames that follow.
    const auto paintedAfresh = [&](qreal pixelRatio = 1) {
        WhiteboardCardItem::setKeepsPictures(false);
        const QImage image = frame(pixelRatio);
        WhiteboardCardItem::setKeepsPictures(true);
        return image;
    };
    struct View
    {
        double zoom;
        QSizeF pan;
        qreal pixelRatio = 1;
    };
    // The view at zoom 0.5 stands last on purpose: its pictures are the near ones that stand in
    // when the zoom steps to 0.45 below.
    for (const View view :
        { View { 0.2, { 0, 0 } }, View { 0.37, { 13.3, 7.6 } }, View { 1.0, { -5.5, 2.25 } },
            View { 0.37, { 13.3, 7.6 }, 2 }, View { 0.5, { -2.25, 3.5 } } }) {
        SCOPED_TRACE(view.zoom * view.pixelRatio);
        vm->setZoom(view.zoom);
        vm->setPanOffset(view.pan);
        settle();
        const QImage fresh = paintedAfresh(view.pixelRatio);
        // The frame painted afresh also let the kept picture go, so the next frame has to make new
        // ones. The frame after that draws from them and is the one compared.
        EXPECT_FALSE(canvas->cardItem(QStringLiteral("a"))->keepsPicture());
        frame(view.pixelRatio);
        ASSERT_TRUE(allPicturesExact());
        // Rounding of the kept picture's translucent edges: a level or two.
        EXPECT_LE(ImageDifference::largest(fresh, frame(view.pixelRatio)), 3);
    }

    // A step of a running zoom draws the near picture scaled; at rest the exact one returns.
    vm->setZoom(0.45);
    // Nothing settles between the new zoom and this frame, so it catches the canvas in the middle
    // of a zoom, with the pictures made for 0.5 drawn at 0.45.
    const QImage step = frame();
    EXPECT_FALSE(allPicturesExact());
    EXPECT_TRUE(canvas->cardItem(QStringLiteral("a"))->keepsPicture());
    ASSERT_TRUE(TestSupport::waitFor(allPicturesExact));
    const QImage rested = frame();
    const QImage fresh = paintedAfresh();
    EXPECT_LE(ImageDifference::largest(fresh, rested), 3);
    EXPECT_GT(ImageDifference::largest(fresh, step), 3);

    // A change is drawn at once, and kept in turn.
    frame();
    // The point lies in the lower part of card b, which spans (380, 40) to (620, 200), at a place
    // where the plain fill shows. That lets the colour be compared exactly.
    const QPointF middle = at({ 510, 180 });
    const QColor before = frame().pixelColor(middle.toPoint());
    vm->setCardColor(QStringLiteral("b"), QStringLiteral("#DCFCE7"));
    settle();
    const QColor after = frame().pixelColor(middle.toPoint());
    EXPECT_NE(after, before);
    EXPECT_EQ(after, colorFromHex(QStringLiteral("#DCFCE7")));
    EXPECT_TRUE(canvas->cardItem(QStringLiteral("b"))->pictureIsExact());

    // A dragged card paints afresh: its place moves by fractions of a pixel.
    vm->beginCardDrag(QStringLiteral("a"), QSizeF(10.3, 4.1));
    settle();
    frame();
    // The dragged card alone gives up its picture, while a card that stays put keeps its own.
    EXPECT_FALSE(canvas->cardItem(QStringLiteral("a"))->keepsPicture());
    EXPECT_TRUE(canvas->cardItem(QStringLiteral("c"))->keepsPicture());
    vm->resetCardDrag();
    settle();

    // Nearer in, cards paint afresh and let their pictures go.
    vm->setZoom(1.5);
    settle();
    // Two frames are drawn, so the check also covers a second paint, which must not start keeping
    // pictures again.
    frame();
    frame();
    for (const QString &id : ids)
        EXPECT_FALSE(canvas->cardItem(id)->keepsPicture()) << qPrintable(id);
}

// The strip's pictures are drawn from tiles made once per drawn size and place: a frame looks as
// when every picture is scaled, clipped and outlined afresh, at whole and fractional pixel places
// and above the scale cards keep pictures at; a new picture makes new tiles.
TEST_F(WhiteboardCanvasViewTest, StripPicturesAreDrawnFromTilesThatLookTheSame)
{
    QTemporaryDir picked;
    const QString wide = picked.filePath(QStringLiteral("wide.png"));
    const QString tall = picked.filePath(QStringLiteral("tall.png"));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 160));
    QPainter(&picture).fillRect(80, 60, 200, 120, Qt::white);
    ASSERT_TRUE(picture.save(wide));
    picture = QImage(120, 320, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 40));
    QPainter(&picture).fillRect(10, 40, 60, 200, Qt::yellow);
    ASSERT_TRUE(picture.save(tall));
    // The first card is narrow, so its strip has room for two of three pictures. The second is
    // wide enough for all three and also tries an expanded card with a dark fill.
    WhiteboardCard first = card(QStringLiteral("a"), 40, 40, 160, 180, 1);
    WhiteboardCard second = card(QStringLiteral("b"), 300, 60, 260, 260, 2);
    second.isExpanded = true;
    second.colorHex = QStringLiteral("#1F2937");
    openBoard({ first, second }, {}, {});
    // The wide picture is attached twice. The wait below for three paths shows that the same file
    // counts once per attachment.
    for (const QString &id : { QStringLiteral("a"), QStringLiteral("b") }) {
        for (const QString &file : { wide, tall, wide })
            vm->attachImage(id, file);
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->pendingImageCopies() == 0; }));
    WhiteboardCardItem *a = canvas->cardItem(QStringLiteral("a"));
    WhiteboardCardItem *b = canvas->cardItem(QStringLiteral("b"));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return a->thumbnailPaths().size() == 3 && b->thumbnailPaths().size() == 3; }));
    settle();

    // Draws one frame with the two static switches set as asked and turns both on again before
    // returning, so neither the next frame nor another test inherits them.
    const auto frame = [&](qreal pixelRatio, bool keepPictures, bool bakeThumbnails) {
        WhiteboardCardItem::setKeepsPictures(keepPictures);
        WhiteboardCardItem::setBakesThumbnails(bakeThumbnails);
        QImage image(viewport()->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        viewport()->render(&image);
        WhiteboardCardItem::setKeepsPictures(true);
        WhiteboardCardItem::setBakesThumbnails(true);
        return image;
    };
    struct View
    {
        double zoom;
        QSizeF pan;
        qreal pixelRatio = 1;
    };
    for (const View view :
        { View { 0.2, { 0, 0 } }, View { 0.37, { 13.3, 7.6 } }, View { 1.0, { -5.5, 2.25 } },
            View { 0.37, { 13.3, 7.6 }, 2 }, View { 1.5, { 3.3, -1.7 } } }) {
        SCOPED_TRACE(view.zoom * view.pixelRatio);
        vm->setZoom(view.zoom);
        vm->setPanOffset(view.pan);
        settle();
        // Kept card pictures are off in both frames. The strip is therefore really painted in
        // each, and the tiles are the one thing that differs between them.
        const QImage reference = frame(view.pixelRatio, false, false);
        const QImage baked = frame(view.pixelRatio, false, true);
        // Rounding of the tiles' translucent edges, and of the scaled picture's samples at a
        // sharp edge inside it: a few levels.
        EXPECT_LE(ImageDifference::largest(reference, baked), 8);
        // The third picture of the narrow card lies outside its strip: no tile for it.
        EXPECT_EQ(a->keptTileCount(), 2);
        // The counts hold at every zoom in the list, so tiles made for an earlier size or place do
        // not pile up.
        EXPECT_EQ(b->keptTileCount(), 3);
        // Tiles made once are drawn again as they are.
        EXPECT_EQ(frame(view.pixelRatio, false, true), baked);
    }

    // Another picture in the strip: its tiles are made anew.
    vm->setZoom(1.0);
    vm->setPanOffset(QSizeF(0, 0));
    settle();
    frame(1, false, true);
    // With the first picture gone, the other two move up, and the one that had lain outside the
    // strip comes into it.
    vm->removeCardAttachment(QStringLiteral("a"), a->card().attachedResourceFileNames.first());
    settle();
    ASSERT_EQ(a->thumbnailPaths().size(), 2);
    const QImage reference = frame(1, false, false);
    EXPECT_LE(ImageDifference::largest(reference, frame(1, false, true)), 8);
    // Two tiles again, now for other pictures and places, so those of the removed picture were let
    // go. The comparison before it would show a tile left over in the wrong place.
    EXPECT_EQ(a->keptTileCount(), 2);
}
