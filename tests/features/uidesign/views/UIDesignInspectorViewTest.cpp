// The UI design inspector: its sections and header per selection, the number fields' commits,
// the fields that write on every edit without losing their cursor, and the in-place refresh.
#include "features/uidesign/views/UIDesignInspectorView.h"
#include "features/uidesign/views/UIDesignPanelWidgets.h"

#include "core/Theme.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "../UIDesignOpenDesign.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

using namespace UIDesignTest;
using Section = UIDesignInspectorRules::Section;

namespace {

// Checks the inspector panel in both directions: a change in the view model must show up in its
// widgets, and typing or clicking in a widget must reach the stored element. openWith opens a
// design and shows the panel in an active window. After that select changes the selection, find
// looks widgets up by object name and commit types into a number field. Updates arrive through the
// event loop, so these helpers and the tests settle before they read a widget. The undo stack
// serves as a record of how many separate changes an edit caused.
class UIDesignInspectorViewTest : public OpenDesignTest
{
protected:
    void openWith(const QList<UIDesignElement> &elements)
    {
        ASSERT_NO_FATAL_FAILURE(openDesign(elements));
        inspector = std::make_unique<UIDesignInspectorView>(*vm);
        inspector->resize(UIDesignInspectorView::panelWidth, 900);
        inspector->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
        inspector->activateWindow();
        // Focus is only given in an active window. The tests depend on it, since a number field
        // commits when it loses the focus and the text fields must keep theirs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(inspector.get()));
    }
    // Settling gives the panel time to follow the new selection before its widgets are read.
    void select(const QSet<QString> &ids)
    {
        vm->setSelectedElementIds(ids);
        TestSupport::settle();
    }
    // Searches the whole tree below the inspector and finds hidden widgets too, so a test can
    // check that one is not visible. The check is not fatal because ASSERT cannot be used in a
    // function that returns a value: a missing name is reported and null is returned.
    template<typename T> T *find(const QString &name) const
    {
        T *found = inspector->findChild<T *>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // Types text into a number field and presses Return.
    void commit(const QString &field, const QString &text)
    {
        // Number fields are named after their label, so "X" is looked up as "field X".
        QLineEdit *edit = find<UIDesignNumberField>(QStringLiteral("field ") + field)->lineEdit();
        edit->setFocus();
        // With the old value selected, the typed text replaces it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        TestSupport::settle();
    }

    // Null until openWith has run.
    std::unique_ptr<UIDesignInspectorView> inspector;
};

} // namespace

TEST_F(UIDesignInspectorViewTest, SectionsAndHeaderFollowTheSelection)
{
    QList<UIDesignElement> elements;
    // One element of each type, with the type's text as its id, so the cases below can select a
    // type by name. A type added to the enumeration gets its element here too.
    for (const UIElementType type : EnumText::values<UIElementType>())
        elements << element(type, 10, 10, 40, 40, EnumText::text(type));
    elements << element(UIElementType::rectangle, 80, 80, 20, 20, "other");
    openWith(elements);
    // The sections shared by the single, non-group elements; the cases append what is special to a
    // type.
    const QList<Section> shape { Section::alignment, Section::positionSize, Section::fill,
        Section::stroke, Section::shadow };
    struct Case
    {
        QSet<QString> ids;
        QString title;
        QList<Section> sections;
    };
    // The id that matches no element shows that title and sections are decided separately: one
    // selected id gives the layer title, but with no element behind it the canvas sections stay.
    const Case cases[] = {
        { {}, "画布设置", { Section::canvas, Section::exportSettings } },
        { { "nothing-here" }, "图层属性", { Section::canvas, Section::exportSettings } },
        { { "rectangle", "ellipse", "star" }, "多选图元 (3)",
            { Section::alignment, Section::multiSelection, Section::exportSettings } },
        { { "group" }, "图层属性",
            { Section::alignment, Section::positionSize, Section::group,
                Section::exportSettings } },
        { { "text" }, "图层属性", shape + QList { Section::typography, Section::exportSettings } },
        { { "polygon" }, "图层属性",
            shape + QList { Section::shapeParameters, Section::exportSettings } },
        { { "star" }, "图层属性",
            shape + QList { Section::shapeParameters, Section::exportSettings } },
        { { "frame" }, "图层属性", shape + QList { Section::exportSettings } },
        { { "rectangle" }, "图层属性", shape + QList { Section::exportSettings } },
        { { "ellipse" }, "图层属性", shape + QList { Section::exportSettings } },
        { { "line" }, "图层属性", shape + QList { Section::exportSettings } },
        { { "arrow" }, "图层属性", shape + QList { Section::exportSettings } },
        { { "image" }, "图层属性", shape + QList { Section::exportSettings } },
    };
    for (const Case &c : cases) {
        select(c.ids);
        EXPECT_EQ(inspector->headerTitle(), c.title) << c.title.toStdString();
        // Comparing lists checks the order of the sections as well as their presence.
        EXPECT_EQ(inspector->shownSections(), c.sections) << c.title.toStdString();
        for (const Section section : c.sections)
            EXPECT_TRUE(inspector->section(section) && inspector->section(section)->isVisible());
    }
    // A polygon counts sides, a star its points and has the inner ratio.
    select({ "polygon" });
    // Polygon and star show the same section, so the slider exists for both and is only hidden for
    // the polygon.
    EXPECT_FALSE(find<QSlider>("innerRadiusSlider")->isVisible());
    select({ "star" });
    EXPECT_TRUE(find<QSlider>("innerRadiusSlider")->isVisible());
}

TEST_F(UIDesignInspectorViewTest, NumberFieldsCommitNumbersOnly)
{
    UIDesignElement rect = element(UIElementType::rectangle, 10, 20, 40, 50, "r");
    rect.rotation = 30;
    openWith({ rect });
    select({ "r" });
    // Opening may already have left entries on the stack, so changes are counted from here.
    const int snapshots = int(vm->undoStack().size());

    // Text that is no number changes nothing: x stays 10, no undo step is added and the field
    // returns to the stored value.
    commit("X", "abc");
    EXPECT_EQ(get("r").x, 10);
    EXPECT_EQ(vm->undoStack().size(), snapshots);
    EXPECT_EQ(find<UIDesignNumberField>("field X")->lineEdit()->text(), QStringLiteral("10"));

    commit("X", "12.5");
    EXPECT_EQ(get("r").x, 12.5);
    EXPECT_EQ(get("r").y, 20); // only x changes

    // Angles are brought into the range from 0 up to but not including 360: -30 + 360 = 330, 725 -
    // 720 = 5, and 360 becomes 0.
    const std::pair<const char *, double> angles[] = { { "-30", 330 }, { "725", 5 }, { "360", 0 } };
    for (const auto &[typed, stored] : angles) {
        commit("∠", QString::fromLatin1(typed));
        EXPECT_EQ(get("r").rotation, stored) << typed;
        // The field must show the normalised angle, not what was typed.
        EXPECT_EQ(find<UIDesignNumberField>("field ∠")->lineEdit()->text(),
            UIDesignInspectorRules::numberText(stored));
    }
    commit("W", "0");
    EXPECT_EQ(get("r").width, 1); // the setter's minimum, shown at once
    EXPECT_EQ(find<UIDesignNumberField>("field W")->lineEdit()->text(), QStringLiteral("1"));

    // Leaving the field commits as Return does.
    QLineEdit *height = find<UIDesignNumberField>("field H")->lineEdit();
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, "77");
    // Moving the focus to another field is what ends the editing of the height; no Return is sent.
    find<UIDesignNumberField>("field Y")->lineEdit()->setFocus();
    TestSupport::settle();
    EXPECT_EQ(get("r").height, 77);

    // The rotate buttons step from the rotation at the click.
    commit("∠", "30");
    // 30 - 90 = -60 is stored as 300, and the step back gives 300 + 90 = 390, stored as 30.
    find<QAbstractButton>("-90°")->click();
    EXPECT_EQ(get("r").rotation, 300);
    find<QAbstractButton>("+90°")->click();
    EXPECT_EQ(get("r").rotation, 30);
}

TEST_F(UIDesignInspectorViewTest, TypingAHexKeepsTheCursorAndStoresEveryKeystroke)
{
    UIDesignElement rect = element(UIElementType::rectangle, 10, 20, 40, 50, "r");
    // Starting from an empty colour makes the first recorded state below an empty string.
    rect.fillColor.clear();
    openWith({ rect });
    select({ "r" });
    const qsizetype snapshots = vm->undoStack().size();
    QLineEdit *hex = find<QLineEdit>("fillHex");
    hex->setFocus();
    // Sends one key at a time and lets the panel react in between, as a refresh after a keystroke
    // is what could disturb the field.
    for (const QChar c : QStringLiteral("#0D9")) {
        QTest::keyClicks(hex, QString(c));
        TestSupport::settle(); // the echo of the change arrives
        EXPECT_TRUE(hex->hasFocus());
        EXPECT_EQ(hex->cursorPosition(), hex->text().size());
    }
    EXPECT_EQ(get("r").fillColor, QStringLiteral("#0D9"));
    // Four characters make four undo steps; half-typed colours are stored as well.
    ASSERT_EQ(vm->undoStack().size(), snapshots + 4);
    QStringList stored;
    // Each entry holds the elements as they were before its keystroke, so the list ends with
    // "#0D", and the full "#0D9" is found only in the document.
    for (qsizetype i = snapshots; i < vm->undoStack().size(); ++i)
        stored << vm->undoStack().at(i).first().fillColor;
    EXPECT_EQ(stored, (QStringList { "", "#", "#0", "#0D" }));

    // Typing in the middle keeps the cursor where it is, untrimmed and unvalidated.
    hex->setCursorPosition(1);
    // At the end of the text a rewritten field would go unnoticed, because QLineEdit::setText also
    // leaves the cursor there. Here two characters typed at position 1 must leave it at 3, while a
    // rewrite would send it to 6.
    QTest::keyClicks(hex, " x");
    TestSupport::settle();
    EXPECT_EQ(get("r").fillColor, QStringLiteral("# x0D9"));
    EXPECT_EQ(hex->cursorPosition(), 3);

    // Undo brings the stored text back into the field once it has no focus.
    inspector->setFocus();
    // The space and the x were separate steps, so one undo removes only the x and "# x0D9" becomes
    // "# 0D9".
    vm->undo();
    TestSupport::settle();
    EXPECT_EQ(hex->text(), QStringLiteral("# 0D9"));
}

TEST_F(UIDesignInspectorViewTest, TheTextEditorWritesEveryChange)
{
    UIDesignElement text = element(UIElementType::text, 10, 20, 100, 20, "t");
    text.text.clear();
    text.fontWeight = QStringLiteral("Heavy");
    openWith({ text });
    select({ "t" });
    const qsizetype snapshots = vm->undoStack().size();
    auto *editor = find<QPlainTextEdit>("textEditor");
    editor->setFocus();
    QTest::keyClicks(editor, "abc");
    TestSupport::settle();
    EXPECT_EQ(get("t").text, QStringLiteral("abc"));
    // Three keys, three steps: typing is not merged into one undo entry, which is why the undo
    // below leaves "ab".
    EXPECT_EQ(vm->undoStack().size(), snapshots + 3);
    EXPECT_EQ(editor->textCursor().position(), 3);
    EXPECT_TRUE(editor->hasFocus());
    vm->undo();
    EXPECT_EQ(get("t").text, QStringLiteral("ab"));

    // A weight that is none of the four marks none; choosing one stores it.
    auto *weight = find<PaintedButton>("fontWeight");
    weight->click();
    QMenu *menu = weight->menu();
    ASSERT_TRUE(menu);
    for (QAction *action : menu->actions())
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    menu->actions().at(3)->trigger();
    // Triggering an action from code does not close the popup, so it is closed by hand.
    menu->close();
    EXPECT_EQ(get("t").fontWeight, QStringLiteral("Bold"));
}

TEST_F(UIDesignInspectorViewTest, ValuesRefreshInPlaceAndSwitchesCollapse)
{
    UIDesignElement a = element(UIElementType::rectangle, 10, 20, 40, 50, "a");
    a.opacity = 0.555;
    a.hasStroke = true;
    UIDesignElement b = element(UIElementType::rectangle, 70, 80, 40, 50, "b");
    openWith({ a, b, element(UIElementType::text, 0, 0, 10, 10, "t") });
    select({ "a" });
    // The readout cuts off rather than rounds: 0.555 is 55.5 percent and shows as 55%, where
    // rounding would give 56%.
    EXPECT_EQ(find<QLabel>("opacityReadout")->text(), QStringLiteral("55%"));
    // The number of times the panel has been built so far; the checks below tell a refresh from a
    // rebuild by it.
    const int builds = inspector->buildCount();

    // The missing second value leaves y alone.
    vm->setSelectedPosition(33, std::nullopt);
    TestSupport::settle();
    EXPECT_EQ(find<UIDesignNumberField>("field X")->lineEdit()->text(), QStringLiteral("33"));
    select({ "b" });
    EXPECT_EQ(find<UIDesignNumberField>("field X")->lineEdit()->text(), QStringLiteral("70"));
    EXPECT_EQ(find<QLabel>("opacityReadout")->text(), QStringLiteral("100%"));
    EXPECT_EQ(inspector->buildCount(), builds); // same sections: updated, not rebuilt
    select({ "t" });
    // Text adds the typography section, so the list of sections changes and the panel is built
    // once more.
    EXPECT_EQ(inspector->buildCount(), builds + 1);

    // The opacity slider writes every value it passes through.
    select({ "a" });
    const qsizetype snapshots = vm->undoStack().size();
    // Looked up only after the selection has gone from the text back to the rectangle, because
    // that changes the sections again.
    auto *slider = find<QSlider>("opacitySlider");
    for (int step = 0; step < 3; ++step)
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(vm->undoStack().size(), snapshots + 3);
    // Three single steps add 0.003, so one slider step is a thousandth, finer than the readout
    // shows.
    EXPECT_NEAR(get("a").opacity, 0.558, 1e-9);

    // A stroke width of 0 turns the stroke off and the section folds to its header.
    auto *stroke = inspector->section(Section::stroke);
    // The same pointer is used again after the stroke is switched off and on, so folding must hide
    // the field and not delete it.
    auto *width = stroke->findChild<UIDesignNumberField *>("strokeWidth");
    ASSERT_TRUE(width && width->isVisible());
    width->lineEdit()->setFocus();
    width->lineEdit()->selectAll();
    QTest::keyClicks(width->lineEdit(), "0");
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    TestSupport::settle();
    EXPECT_FALSE(get("a").hasStroke);
    EXPECT_FALSE(width->isVisible());
    find<QAbstractButton>("strokeSwitch")->click();
    TestSupport::settle();
    EXPECT_TRUE(get("a").hasStroke);
    EXPECT_TRUE(width->isVisible());
}

TEST_F(UIDesignInspectorViewTest, GroupsCountDirectMembersAndTheCanvasSectionSetsTheCanvas)
{
    openWith({ element(UIElementType::group, 0, 0, 100, 100, "G"),
        child(element(UIElementType::rectangle, 0, 0, 10, 10, "a"), "G"),
        child(element(UIElementType::rectangle, 20, 0, 10, 10, "b"), "G"),
        child(element(UIElementType::group, 40, 0, 50, 50, "N"), "G"),
        child(element(UIElementType::rectangle, 40, 0, 10, 10, "c"), "N"),
        child(element(UIElementType::rectangle, 60, 0, 10, 10, "d"), "N") });
    select({ "G" });
    // G directly holds a, b and the group N. The two rectangles inside N are not counted, which
    // would give 5.
    EXPECT_EQ(find<QLabel>("memberCount")->text(), QStringLiteral("3 个从属子图元"));
    find<QAbstractButton>("ungroup")->click();
    EXPECT_FALSE(vm->selectedDocument()->element("G"));

    // The canvas section is shown when nothing is selected.
    select({});
    // A background in lower case still marks its preset with the accent ring.
    vm->setCanvasBackground(QStringLiteral("#f7f3eb"));
    TestSupport::settle();
    // Reads a pixel close to the swatch's left edge, where the ring runs, and not its fill.
    const auto ring = [this](const char *name) {
        return TestSupport::pixel(find<QWidget>(QString::fromLatin1(name)), QPoint(2, 10));
    };
    // Compares the summed channel differences, so slight blending at the edge is tolerated: 10 in
    // each channel makes 30 and counts as near, 15 in each makes 45 and does not.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
            + std::abs(a.blue() - b.blue())
            < 40;
    };
    EXPECT_TRUE(near(ring("background #F7F3EB"), Theme::accent()));
    EXPECT_FALSE(near(ring("background #FFFFFF"), Theme::accent()));
    find<QAbstractButton>("background #1E1E1E")->click();
    EXPECT_EQ(vm->canvasBackgroundHex(), QStringLiteral("#1E1E1E"));
    TestSupport::settle();
    // Choosing another background must also take the ring off the old swatch.
    EXPECT_FALSE(near(ring("background #F7F3EB"), Theme::accent()));
    auto *grid = find<PaintedButton>("gridSize");
    grid->click();
    ASSERT_TRUE(grid->menu());
    // The fourth entry of the menu is the grid size of 32.
    grid->menu()->actions().at(3)->trigger();
    grid->menu()->close();
    EXPECT_EQ(vm->gridSize(), 32);
    auto *scale = find<PaintedButton>("exportScale");
    scale->click();
    ASSERT_TRUE(scale->menu());
    EXPECT_TRUE(scale->menu()->actions().at(1)->isChecked()); // 2x to start with
    scale->menu()->actions().at(2)->trigger();
    scale->menu()->close();
    // The third entry is 3x, following the 2x entry that was checked at the start.
    EXPECT_EQ(vm->exportScale(), 3);

    find<QAbstractButton>("inspectorClose")->click();
    EXPECT_FALSE(vm->isInspectorOpen());
}

TEST(UIDesignPanelWidgets, ALabelTakesItsColourWhenMadeNotOnlyOnAThemeChange)
{
    // Made without a parent, so the unique_ptr is the label's only owner.
    std::unique_ptr<QLabel> title(
        UIDesignPanelWidgets::sectionTitle(QStringLiteral("布局"), nullptr));
    // Read straight after creation, with no theme change in between. WindowText is the palette
    // role a QLabel draws its text in by default.
    EXPECT_EQ(title->palette().color(QPalette::WindowText), Theme::textTertiary());
}
