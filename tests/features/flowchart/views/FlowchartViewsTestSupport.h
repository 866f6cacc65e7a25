/*
 * Gives the flowchart tests a fresh view model with a stored, opened chart, and free functions
 * that send mouse events to a widget. SetUp() runs first, then a test calls open() and acts on the
 * view model or on a widget. The pointer helpers all end in sendMouse(), which delivers the event
 * before it returns.
 */
#pragma once

#include "app/FeatureList.h"
#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartTestHelpers.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "state/KeloState.h"
#include "support/Typing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// Shared set-up of the flowchart page tests: the window's state with one stored chart open, and
// pointer events at fractional positions.
namespace FlowchartViewsTest {

// A chart with the given nodes and edges, stored and opened; the toasts are collected.
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FlowchartTest::reset();
        vm = &state.viewModel<FlowchartViewModel>();
        vm->onShowToast = [this](const QString &message) { toasts.append(message); };
    }

    void open(const QList<FlowchartNode> &nodes, const QList<FlowchartEdge> &edges = {},
        const QString &title = QStringLiteral("测试流程图"))
    {
        FlowchartDocument document = FlowchartTest::document(title, 1000);
        document.nodes = nodes;
        document.edges = edges;
        // A failed ASSERT_ returns from open() alone; the calling test goes on.
        ASSERT_TRUE(FlowchartRepository::shared().save(document));
        vm->loadDocuments();
        ASSERT_TRUE(vm->selectedDocument());
        // Several charts may be stored, and the one selected after loadDocuments() need not be
        // this one, so it is chosen by its id.
        vm->selectDocument(*vm->repository().fetch(document.id));
        toasts.clear();
    }

    const FlowchartNode &stored(const QString &id) const
    {
        const FlowchartNode *node = vm->selectedDocument()->node(id);
        // ASSERT_ cannot be used in a function that returns a value, so the id must name a node of
        // the open chart.
        EXPECT_NE(node, nullptr) << id.toStdString();
        return *node;
    }

    KeloState state { FeatureList::models() };
    FlowchartViewModel *vm = nullptr;
    QStringList toasts;
};

inline void sendMouse(QWidget *widget, QEvent::Type type, QPointF position,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF global = widget->mapToGlobal(position);
    // The left button is named as the cause even for moves; buttons is the state after the event,
    // so a release passes none.
    QMouseEvent event(type, position, global, Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, QPointF at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

inline void moveTo(QWidget *widget, QPointF at)
{
    sendMouse(widget, QEvent::MouseMove, at, Qt::LeftButton);
}

inline void release(QWidget *widget, QPointF at)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Press, move through the points, release at the last one.
inline void drag(QWidget *widget, QPointF from, const QList<QPointF> &through)
{
    press(widget, from);
    for (const QPointF &point : through)
        moveTo(widget, point);
    // With no points in between, this is a press and release at one place with no move.
    release(widget, through.isEmpty() ? from : through.last());
}

using TestSupport::typeText;

inline void click(QWidget *widget, QPointF at)
{
    drag(widget, at, {});
}

} // namespace FlowchartViewsTest
