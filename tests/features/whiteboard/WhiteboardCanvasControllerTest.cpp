// The board canvas's gestures without a widget: one the canvas gives up midway (the page left
// mid-drag, so no release comes) leaves no drag, connection, marquee or pan behind and moves
// nothing, and the release that may still arrive does nothing.
#include "features/whiteboard/WhiteboardCanvasController.h"

#include "features/whiteboard/WhiteboardViewModel.h"

#include "features/whiteboard/WhiteboardTestHelpers.h"

#include <gtest/gtest.h>

using namespace WhiteboardTest;

namespace {

// Cards come first and sections after them, each in the board's own order, so comparing two such
// lists shows a move of either kind.
QList<QPointF> placesOf(const WhiteboardDocument &board)
{
    QList<QPointF> places;
    for (const WhiteboardCard &card : board.cards)
        places << QPointF(card.x, card.y);
    for (const WhiteboardSection &section : board.sections)
        places << QPointF(section.x, section.y);
    return places;
}

} // namespace

TEST(WhiteboardCanvasController, AGestureGivenUpMidwayLeavesNothingBehind)
{
    Store store;
    WhiteboardViewModel viewModel(*store);
    const auto entry = store->createProject(QStringLiteral("板"), QString());
    ASSERT_TRUE(entry);
    WhiteboardDocument board = *store->loadProject(entry->id);
    WhiteboardCard card;
    card.id = QStringLiteral("a");
    card.x = 100;
    card.y = 100;
    card.width = 200;
    card.height = 150;
    card.colorHex = QStringLiteral("#FFFFFF");
    board.cards = { card };
    WhiteboardSection section;
    section.id = QStringLiteral("s");
    section.x = 500;
    section.y = 500;
    section.width = 300;
    section.height = 200;
    board.sections = { section };
    ASSERT_TRUE(store->saveProject(board));
    ASSERT_TRUE(viewModel.openProject(entry->id));
    // Taken once, after opening and before the first gesture. Each case compares against this same
    // state, so a gesture that moved something would also show in the cases after it.
    const QList<QPointF> before = placesOf(*viewModel.currentDocument());
    const QSizeF panBefore = viewModel.panOffset();

    WhiteboardCanvasController::Canvas canvas;
    // Gives one point for whichever card and side is asked: 100 + 200 / 2 = 200 across and 100
    // down, the middle of the top side of card "a".
    canvas.anchorPoint = [](const QString &, WhiteboardAnchor) {
        return std::optional<QPointF>(QPointF(200, 100));
    };
    WhiteboardCanvasController controller(viewModel, canvas);

    using Kind = WhiteboardCanvasHit::Kind;
    // Both part fields are set to the body whatever the kind, so one helper serves cards,
    // sections, handles and the background.
    const auto hit = [](Kind kind, const QString &id = QString()) {
        WhiteboardCanvasHit made;
        made.kind = kind;
        made.id = id;
        made.cardHit.part = WhiteboardCardPart::body;
        made.sectionPart = WhiteboardSectionPart::body;
        return made;
    };
    const struct
    {
        const char *gesture;
        WhiteboardCanvasHit hit;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        // Captures by reference, so it reads the state at the moment of the call, after the drag,
        // and not when the table is built.
        std::function<bool()> started;
    } cases[] = {
        { "card drag", hit(Kind::card, QStringLiteral("a")), Qt::LeftButton, Qt::NoModifier,
            [&] { return !viewModel.draggingCardIds().isEmpty(); } },
        { "connecting", hit(Kind::anchorHandle, QStringLiteral("a")), Qt::LeftButton,
            Qt::NoModifier, [&] { return viewModel.isConnecting(); } },
        { "section drag", hit(Kind::section, QStringLiteral("s")), Qt::LeftButton, Qt::NoModifier,
            [&] { return viewModel.draggingSectionId().has_value(); } },
        { "marquee", hit(Kind::background), Qt::LeftButton, Qt::NoModifier,
            [&] { return viewModel.marqueeRect().has_value(); } },
        { "Alt pan", hit(Kind::background), Qt::LeftButton, Qt::AltModifier,
            [&] { return !controller.panPreview().isNull(); } },
        { "middle pan", hit(Kind::background), Qt::MiddleButton, Qt::NoModifier,
            [&] { return !controller.panPreview().isNull(); } },
    };
    // One controller and one view model run through all the gestures in turn, so anything a
    // gesture left behind would also disturb the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gesture);
        const QPointF from(150, 150);
        controller.press(c.hit, from, c.button, c.modifiers, false);
        controller.drag(from + QPointF(60, 40), c.button, c.modifiers);
        // Shows that the gesture is really under way. Without it, a press that began nothing would
        // pass the checks for an empty state below.
        ASSERT_TRUE(c.started());

        EXPECT_TRUE(controller.abandon());
        EXPECT_FALSE(controller.hasGesture());
        // Every kind of gesture state is checked in every case, so giving up one gesture may not
        // leave another kind set.
        EXPECT_TRUE(viewModel.draggingCardIds().isEmpty());
        EXPECT_FALSE(viewModel.draggingCardId());
        EXPECT_FALSE(viewModel.draggingSectionId());
        EXPECT_FALSE(viewModel.isConnecting());
        EXPECT_FALSE(viewModel.marqueeRect());
        EXPECT_EQ(controller.panPreview(), QSizeF(0, 0));

        // The late release comes where the drag ended, 60 across and 40 down. If the card drag
        // still lived, this is where card "a" could land away from (100, 100).
        controller.release(from + QPointF(60, 40), c.modifiers);
        EXPECT_EQ(placesOf(*viewModel.currentDocument()), before);
        // The board starts with no connectors, so any found here would come from the abandoned
        // connection.
        EXPECT_TRUE(viewModel.currentDocument()->connectors.isEmpty());
        EXPECT_EQ(viewModel.panOffset(), panBefore);
    }
    // The last case has already given up its gesture, so the result tells "something was dropped"
    // from "nothing was going on".
    EXPECT_FALSE(controller.abandon()) << "nothing left to give up";
}
