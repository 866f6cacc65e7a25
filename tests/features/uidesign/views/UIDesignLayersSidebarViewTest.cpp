// The UI design layers panel: the tree's order, collapse, selection and rename through real
// clicks, the action bar's enabling, the quick components and the documents list with its
// delete question.
#include "features/uidesign/views/UIDesignLayersSidebarView.h"
#include "features/uidesign/views/UIDesignLayerTreeView.h"

#include "core/ui/ConfirmationSheet.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "../UIDesignOpenDesign.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>

using namespace UIDesignTest;
using Part = UIDesignLayerTreeView::Part;

namespace {

// Fixture shared by the panel's tests. openWith fills a design and shows the panel in an active
// window. The helpers then turn layer ids into points in the tree's viewport, so the tests use
// real mouse events. Model changes reach the panel later, so checks on the panel come after a
// settle or refreshNow.
class UIDesignLayersSidebarViewTest : public OpenDesignTest
{
protected:
    // Call this first in a test: until it has run, sidebar is null and the helpers have nothing to
    // work on.
    void openWith(const QList<UIDesignElement> &elements, bool secondDesign = false)
    {
        // Works on a copy because the argument is const. Each name starts equal to its id, so a
        // test can tell an untouched name from a renamed one.
        QList<UIDesignElement> named = elements;
        for (UIDesignElement &e : named)
            e.name = e.id;
        if (secondDesign) {
            // Saved before openDesign, so the repository already holds both designs when the other
            // one is opened.
            ASSERT_TRUE(UIDesignRepository::shared().save(document("E", "Older", {}, 500)));
        }
        ASSERT_NO_FATAL_FAILURE(openDesign(named));
        sidebar = std::make_unique<UIDesignLayersSidebarView>(*vm);
        sidebar->resize(UIDesignLayersSidebarView::panelWidth, 700);
        sidebar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sidebar.get()));
        sidebar->activateWindow();
        // Keyboard focus only moves within an active window, and the rename test relies on that
        // when it shifts focus to the panel.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    }
    UIDesignLayerTreeView *tree() const { return sidebar->tree(); }
    // The middle of the delete button of a row of the documents tab, in the list's viewport.
    QPoint deleteButtonOf(int row) const
    {
        // The button's place is computed from the row's rectangle, so the click goes to the list's
        // viewport and not to a button widget.
        QListView *list = sidebar->documentList();
        const QRect bounds = list->visualRect(list->model()->index(row, 0));
        return UIDesignLayersSidebarView::deleteButtonRect(bounds).center().toPoint();
    }
    QStringList listed() const
    {
        // Each id gets one dash per level of depth: "F" is top level, "-G" sits in F and "--x"
        // sits in G. One comparison thus covers both order and nesting.
        QStringList ids;
        for (int row = 0; row < tree()->rows().size(); ++row)
            ids << QString(tree()->rows().at(row).level, QLatin1Char('-'))
                    + tree()->element(row)->id;
        return ids;
    }
    QPoint at(const QString &id, Part part) const
    {
        const int row = tree()->rowOf(id);
        // The layer needs a row at this moment, so a member of a collapsed container cannot be
        // looked up. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_GE(row, 0) << id.toStdString();
        return tree()->partRect(row, part).center().toPoint();
    }
    void click(const QString &id, Part part = Part::row)
    {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at(id, part));
        // Lets the pending refresh run, so callers can check the tree straight after the click.
        TestSupport::settle();
    }
    void rename(const QString &id)
    {
        // The double click has to hit the name part; that is what opens the rename field.
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at(id, Part::name));
        TestSupport::settle();
    }

    // Belongs to the derived fixture, so it is destroyed before the base fixture's members.
    std::unique_ptr<UIDesignLayersSidebarView> sidebar;
};

} // namespace

TEST_F(UIDesignLayersSidebarViewTest, TheTreeListsTopMostFirstAndCollapses)
{
    openWith({ element(UIElementType::frame, 0, 0, 300, 300, "F"),
        child(element(UIElementType::rectangle, 10, 10, 10, 10, "A"), "F"),
        child(element(UIElementType::group, 20, 20, 50, 50, "G"), "F"),
        child(element(UIElementType::rectangle, 20, 20, 10, 10, "x"), "G"),
        child(element(UIElementType::rectangle, 30, 30, 10, 10, "C"), "F"),
        child(element(UIElementType::rectangle, 400, 0, 10, 10, "O"), "missing"),
        element(UIElementType::group, 500, 0, 10, 10, "E") });
    // Siblings appear in reverse of their stored order: A, G, C inside F become C, G, A. O names a
    // parent that does not exist and is listed at the top level instead of being dropped.
    EXPECT_EQ(listed(), (QStringList { "E", "O", "F", "-C", "-G", "--x", "-A" }));
    EXPECT_TRUE(tree()->partRect(tree()->rowOf("E"), Part::chevron).isEmpty()); // an empty group
    // F has a chevron and C has none, yet their names differ by exactly one indent, so a missing
    // chevron does not shift the name.
    EXPECT_EQ(tree()->partRect(tree()->rowOf("C"), Part::name).left()
            - tree()->partRect(tree()->rowOf("F"), Part::name).left(),
        UIDesignLayerTreeView::indentPerLevel);

    // G is collapsed first, while its row is still showing. Collapsing F then hides that row,
    // which lets the reopening of F prove that G kept its own state.
    click("G", Part::chevron);
    click("F", Part::chevron);
    EXPECT_EQ(listed(), (QStringList { "E", "O", "F" }));
    click("F", Part::chevron);
    EXPECT_EQ(listed(), (QStringList { "E", "O", "F", "-C", "-G", "-A" })); // G stays collapsed
    EXPECT_TRUE(vm->selectedElementIds().isEmpty()); // chevrons select nothing

    // The state survives published changes and goes when the panel is hidden.
    vm->setSelectedPosition(1, 1);
    TestSupport::settle();
    EXPECT_EQ(tree()->collapsedContainerIds(), QSet<QString> { "G" });
    sidebar->hide();
    sidebar->show();
    TestSupport::settle();
    EXPECT_TRUE(tree()->collapsedContainerIds().isEmpty());
    // All seven layers are back, x included, so hiding the panel has reset G as well.
    EXPECT_EQ(listed().size(), 7);
}

TEST_F(UIDesignLayersSidebarViewTest, ClicksSelectUnlessLockedAndTheButtonsLockAndHide)
{
    UIDesignElement locked = element(UIElementType::rectangle, 0, 0, 10, 10, "L");
    locked.isLocked = true;
    openWith({ locked, element(UIElementType::rectangle, 20, 0, 10, 10, "R") });
    click("R");
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "R" });
    // A click between a change and the panel's refresh acts on the row as it shows.
    vm->sendSelectionToBack();
    // Sending R to the back puts L on top in the design, but the tree has not refreshed and row 0
    // still shows R. Clearing the selection makes the next click's effect visible.
    vm->setSelectedElementIds({});
    QTest::mouseClick(
        tree()->viewport(), Qt::LeftButton, {}, tree()->partRect(0, Part::row).center().toPoint());
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "R" });
    TestSupport::settle();
    // Only after settling does row 0 become L, the new topmost layer.
    EXPECT_EQ(tree()->element(0)->id, QStringLiteral("L"));
    click("L");
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "R" }); // a locked row ignores the click
    // The lock button works on a locked row even though a click on the row itself does nothing.
    click("L", Part::lock);
    EXPECT_FALSE(get("L").isLocked);
    click("L");
    EXPECT_EQ(vm->selectedElementIds(), QSet<QString> { "L" });
    // Locking the selected layer takes it out of the selection.
    click("L", Part::lock);
    EXPECT_TRUE(vm->selectedElementIds().isEmpty());
    click("R", Part::visibility);
    EXPECT_FALSE(get("R").isVisible);
    // Still empty: pressing a row's visibility button does not select that row.
    EXPECT_TRUE(vm->selectedElementIds().isEmpty());
}

TEST_F(UIDesignLayersSidebarViewTest, RenamingStoresTheTextAsTypedAndOneFieldAtATime)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "a"),
        element(UIElementType::rectangle, 20, 0, 10, 10, "b") });
    rename("a");
    // The tree reuses one field for every row, so this pointer stays good for the renames of b and
    // of a again below.
    QLineEdit *field = tree()->renameField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_EQ(tree()->editingElementId(), QStringLiteral("a"));
    QTest::keyClicks(field, "changed");
    // Escape and leaving the field neither store nor close.
    QTest::keyClick(field, Qt::Key_Escape);
    sidebar->setFocus();
    TestSupport::settle();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(get("a").name, QStringLiteral("a"));

    // Renaming another row drops the first field's text.
    rename("b");
    EXPECT_EQ(tree()->editingElementId(), QStringLiteral("b"));
    EXPECT_EQ(field->text(), QStringLiteral("b"));
    EXPECT_EQ(get("a").name, QStringLiteral("a"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Return);
    TestSupport::settle();
    EXPECT_EQ(get("b").name, QString()); // empty stays empty
    EXPECT_FALSE(field->isVisible());
    // Return ends the editing: the field is hidden and no layer counts as being edited.
    EXPECT_FALSE(tree()->editingElementId());

    rename("a");
    // The two spaces replace the selected "a", then " z " is added at the end, giving three
    // spaces, z and one space.
    QTest::keyClicks(field, "  ");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, " z ");
    QTest::keyClick(field, Qt::Key_Return);
    TestSupport::settle();
    EXPECT_EQ(
        get("a").name, QStringLiteral("   z ")); // not trimmed (the typing replaced the selection)
}

TEST_F(UIDesignLayersSidebarViewTest, TheActionBarFollowsTheSelectionAndComponentsLandAtThePan)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "a"),
        element(UIElementType::rectangle, 20, 0, 10, 10, "b") });
    PaintedButton *group = sidebar->actionButton(4);
    PaintedButton *ungroup = sidebar->actionButton(5);
    ASSERT_TRUE(group && ungroup);
    EXPECT_EQ(group->toolTip(), QStringLiteral("编组 (Ctrl+G)"));
    vm->setSelectedElementIds({ "a" });
    sidebar->refreshNow();
    // Grouping needs more than the one selected layer, and ungrouping needs a group. Button 0 is
    // enabled with any single layer such as this one.
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(ungroup->isEnabled());
    EXPECT_TRUE(sidebar->actionButton(0)->isEnabled());
    vm->setSelectedElementIds({ "a", "b" });
    sidebar->refreshNow();
    EXPECT_TRUE(group->isEnabled());
    group->click();
    sidebar->refreshNow();
    // The two buttons swap state because the selection is now the new group alone.
    EXPECT_TRUE(ungroup->isEnabled());
    EXPECT_FALSE(group->isEnabled());

    vm->setPanOffset(QPointF(250, -40));
    vm->setSidebarTab(UIDesignSidebarTab::assets);
    sidebar->refreshNow();
    sidebar->componentCards().at(0)->click(); // the button
    TestSupport::settle();
    const QList<UIDesignElement> &elements = vm->selectedDocument()->elements;
    // The component adds two elements at the end of the list, the body and then its label, so the
    // label lies on top and takes row 0 of the tree.
    const UIDesignElement &body = elements.at(elements.size() - 2);
    const UIDesignElement &label = elements.last();
    // The pan is subtracted from 100 on each axis: 100 - 250 = -150 and 100 - (-40) = 140.
    EXPECT_EQ(body.box().topLeft(), QPointF(-150, 140));
    EXPECT_EQ(vm->selectedElementIds(), (QSet<QString> { body.id, label.id }));
    EXPECT_EQ(toasts.last(), QStringLiteral("已插入按钮组件"));
    EXPECT_EQ(tree()->element(0)->name, QStringLiteral("按钮文本"));
    EXPECT_EQ(tree()->element(1)->name, QStringLiteral("主要操作按钮"));

    // An empty design shows the bar and the empty state.
    vm->createDocument(QStringLiteral("空白"));
    vm->setSidebarTab(UIDesignSidebarTab::layers);
    sidebar->refreshNow();
    // A widget reports itself visible only if its parents are, so the layers tab has to be back in
    // front before these checks.
    EXPECT_TRUE(sidebar->actionBar()->isVisible());
    EXPECT_TRUE(sidebar->emptyState()->isVisible());
    EXPECT_FALSE(tree()->isVisible());
}

TEST_F(UIDesignLayersSidebarViewTest, DeletingADesignHappensAtOnce)
{
    openWith({ element(UIElementType::group, 0, 0, 10, 10, "G"),
                 child(element(UIElementType::rectangle, 0, 0, 10, 10, "a"), "G"),
                 child(element(UIElementType::rectangle, 0, 0, 10, 10, "b"), "G"),
                 child(element(UIElementType::rectangle, 0, 0, 10, 10, "c"), "G") },
        true);
    vm->setSidebarTab(UIDesignSidebarTab::documents);
    sidebar->refreshNow();
    ASSERT_EQ(sidebar->documentRows().size(), 2);
    // A copy, so the values stay usable when the rows change.
    const UIDesignLayersSidebarView::DocumentRow open = sidebar->documentRows().at(0);
    EXPECT_EQ(open.id, QStringLiteral("D"));
    EXPECT_EQ(open.count, 4); // the group and its three members
    EXPECT_TRUE(open.isCurrent);
    EXPECT_TRUE(open.isDeletable);
    const QPoint remove = deleteButtonOf(0);
    // The button has no widget of its own to carry a tooltip, so the help event goes to the
    // viewport with the button's position.
    QHelpEvent help(
        QEvent::ToolTip, remove, sidebar->documentList()->viewport()->mapToGlobal(remove));
    QApplication::sendEvent(sidebar->documentList()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("删除此设计稿"));
    // No question first: the design goes at once.
    QTest::mouseClick(sidebar->documentList()->viewport(), Qt::LeftButton, {}, remove);
    EXPECT_FALSE(sidebar->window()->findChild<ConfirmationSheet *>());
    // Checked before settling: the view model drops the design during the click itself. D was the
    // open design, so the remaining E takes over.
    ASSERT_EQ(vm->documents().size(), 1);
    EXPECT_EQ(vm->selectedDocument()->id, QStringLiteral("E"));
    TestSupport::settle();
    // The last design has no delete button: a click there opens it.
    ASSERT_EQ(sidebar->documentRows().size(), 1);
    EXPECT_FALSE(sidebar->documentRows().at(0).isDeletable);

    // Creating and opening from the list.
    sidebar->createDocumentButton()->click();
    TestSupport::settle();
    // The new design is listed first and opened, which moves E to row 1.
    ASSERT_EQ(sidebar->documentRows().size(), 2);
    EXPECT_NE(vm->selectedDocument()->id, QStringLiteral("E"));
    const QRect second
        = sidebar->documentList()->visualRect(sidebar->documentList()->model()->index(1, 0));
    // The point near the row's left edge misses the delete button, so the click opens E.
    QTest::mouseClick(
        sidebar->documentList()->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(20, 10));
    TestSupport::settle();
    EXPECT_EQ(vm->selectedDocument()->id, QStringLiteral("E"));
}

TEST_F(UIDesignLayersSidebarViewTest, TheTabCardSlidesAsAnAnimationOfThePanel)
{
    openWith({ element(UIElementType::rectangle, 0, 0, 10, 10, "A") });
    // The slide belongs to the panel, so whoever waits for the panel's animations (the
    // screenshot scenes) finds it.
    const auto running = [this] {
        // The search covers all descendants of the panel, but an animation without a parent inside
        // it would not be found and the wait below would time out.
        const QList<QVariantAnimation *> animations = sidebar->findChildren<QVariantAnimation *>();
        return std::any_of(animations.begin(), animations.end(),
            [](const QVariantAnimation *a) { return a->state() == QAbstractAnimation::Running; });
    };
    QTest::mouseClick(sidebar->tabButton(1), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor(running));
    // The slide must also come to an end, or anything waiting for the panel to be still would
    // never go on.
    EXPECT_TRUE(TestSupport::waitFor([&] { return !running(); }));
    EXPECT_EQ(vm->sidebarTab(), UIDesignSidebarTab::assets);
}
