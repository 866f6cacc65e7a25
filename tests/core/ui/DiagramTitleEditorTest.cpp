/*
 * Drives a DiagramTitleEditor inside a small toolbar whose open document the tests swap by hand.
 * The editor reads that document through a callback, so a test assigns it and then calls
 * refresh(), start() or commit(), or sends a click or key, to make the editor act on it. A
 * finished rename comes back through the renamed signal, which the toolbar records and writes into
 * the open document. The tests cover a click, Return and Escape, a change of document in mid-edit
 * with and without the option to stay open, and the colours painted in and around the field.
 */
#include "core/ui/DiagramTitleEditor.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The toolbar's card background behind the title.
class Strip final : public QWidget
{
protected:
    // Filling the whole strip gives the pixel checks a known colour just outside the field.
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Theme::cardBackground());
    }
};

// Members are built in declaration order: the row needs the widget, and the title needs both. The
// widget also goes away before the document and the rename list that the callbacks use.
struct Toolbar
{
    // Empty while no document is open. Assigning it tells the editor nothing by itself.
    std::optional<DiagramTitleEditor::Document> open;
    QStringList renames;
    Strip widget;
    QHBoxLayout *row = new QHBoxLayout(&widget);
    DiagramTitleEditor *title;

    explicit Toolbar(DiagramTitleEditor::Options options = {})
        : title(new DiagramTitleEditor([this] { return open; }, QStringLiteral("点击重命名"),
            QStringLiteral("名称"), row, &widget, options))
    {
        // The stretch comes after the title was handed the row, and absorbs the width left over.
        row->addStretch(1);
        // The slot writes through the optional, so it counts on the signal coming only while a
        // document is open.
        QObject::connect(title, &DiagramTitleEditor::renamed, [this](const QString &name) {
            renames.append(name);
            open->title = name;
        });
        widget.resize(600, 48);
        // Shown at once, because isVisible() is false for a child of a hidden window.
        widget.show();
    }
};

} // namespace

TEST(DiagramTitleEditor, AClickOpensTheFieldOnTheNameAndReturnRenames)
{
    Toolbar toolbar;
    EXPECT_FALSE(toolbar.title->button()->isVisible()); // nothing open
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Alpha") };
    toolbar.title->refresh();
    ASSERT_TRUE(toolbar.title->button()->isVisible());
    EXPECT_FALSE(toolbar.title->field()->isVisible());

    QTest::mouseClick(toolbar.title->button(), Qt::LeftButton);
    EXPECT_TRUE(toolbar.title->isEditing());
    EXPECT_TRUE(toolbar.title->field()->isVisible());
    EXPECT_FALSE(toolbar.title->button()->isVisible());
    EXPECT_EQ(toolbar.title->field()->text(), QStringLiteral("Alpha"));
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(toolbar.title->field()->selectedText(), QStringLiteral("Alpha"));

    toolbar.title->field()->setText(QStringLiteral("Alpha 2"));
    QTest::keyClick(toolbar.title->field(), Qt::Key_Return);
    // The slot runs directly within the key press, so the rename is already recorded here.
    EXPECT_EQ(toolbar.renames, QStringList { QStringLiteral("Alpha 2") });
    EXPECT_FALSE(toolbar.title->isEditing());
    EXPECT_TRUE(toolbar.title->button()->isVisible());
    EXPECT_FALSE(toolbar.title->field()->isVisible());
}

TEST(DiagramTitleEditor, TheFieldClosesUntouchedWhenAnotherDocumentOpens)
{
    Toolbar toolbar;
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Alpha") };
    // No refresh() came before, so start() has to ask for the open document itself.
    toolbar.title->start();
    toolbar.title->field()->setText(QStringLiteral("For Alpha"));

    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("b"), QStringLiteral("Beta") };
    toolbar.title->commit(); // Return after the switch, before any refresh: Beta keeps its name
    EXPECT_TRUE(toolbar.renames.isEmpty());
    EXPECT_FALSE(toolbar.title->isEditing());

    // The same switch from a to b again, noticed this time by refresh() instead of commit().
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Alpha") };
    toolbar.title->start();
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("b"), QStringLiteral("Beta") };
    toolbar.title->refresh();
    EXPECT_FALSE(toolbar.title->isEditing());
    EXPECT_FALSE(toolbar.title->field()->isVisible());
    EXPECT_TRUE(toolbar.title->button()->isVisible());

    toolbar.open.reset();
    toolbar.title->refresh();
    EXPECT_FALSE(toolbar.title->button()->isVisible());
    toolbar.title->start(); // nothing open: nothing to rename
    EXPECT_FALSE(toolbar.title->isEditing());
}

TEST(DiagramTitleEditor, TheFieldSitsOnTheToolbarColourInBothAppearances)
{
    TestSupport::followThemeLikeTheApplication();
    Toolbar toolbar;
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Al") };
    toolbar.title->start();
    // Drops the selection made by start(), so that no highlight is painted in the field.
    toolbar.title->field()->deselect();
    const QRect field = toolbar.title->field()->geometry();
    // The samples are counted from the right edge; at this width the two letters of the name end
    // well before the inner one.
    ASSERT_EQ(field.width(), 180);
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        TestSupport::saveScreenshot(&toolbar.widget,
            QStringLiteral("diagram-title-field-")
                + (mode == AppearanceMode::dark ? "dark" : "light"));
        // Right of the short name, inside the rounded corners; and just outside the field.
        EXPECT_EQ(
            TestSupport::pixel(&toolbar.widget, QPoint(field.right() - 10, field.center().y())),
            Theme::toolbarBackground());
        // QRect::right() is the last column inside the field, left + 179 here, so + 3 leaves two
        // columns between the field and the sample.
        EXPECT_EQ(
            TestSupport::pixel(&toolbar.widget, QPoint(field.right() + 3, field.center().y())),
            Theme::cardBackground());
    }
    // The appearance outlives this test, so it is put back for those that run later.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

TEST(DiagramTitleEditor, AFieldThatStaysOpenAcrossDocumentsRenamesTheOneOpen)
{
    Toolbar toolbar({ .staysOpenAcrossDocuments = true });
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Alpha") };
    toolbar.title->start();
    toolbar.title->field()->setText(QStringLiteral("Typed"));

    // Nothing open: the field hides but stays open with its text, and shows again.
    toolbar.open.reset();
    toolbar.title->refresh();
    EXPECT_TRUE(toolbar.title->isEditing());
    EXPECT_FALSE(toolbar.title->field()->isVisible());
    EXPECT_FALSE(toolbar.title->button()->isVisible());
    toolbar.open = DiagramTitleEditor::Document { QStringLiteral("b"), QStringLiteral("Beta") };
    toolbar.title->refresh();
    EXPECT_TRUE(toolbar.title->field()->isVisible());
    EXPECT_EQ(toolbar.title->field()->text(), QStringLiteral("Typed"));
    QTest::keyClick(toolbar.title->field(), Qt::Key_Return);
    EXPECT_EQ(toolbar.renames, QStringList { QStringLiteral("Typed") });
    // The name landed on b, although the typing began while a was open.
    EXPECT_EQ(toolbar.open->title, QStringLiteral("Typed"));
}

// Escape leaves the name as it was, whether or not the field stays open across documents.
TEST(DiagramTitleEditor, EscapeClosesTheFieldRenamingNothing)
{
    for (const bool staysOpen : { false, true }) {
        // A fresh toolbar for each pass keeps the renames and the edit of one setting out of the
        // other.
        Toolbar toolbar({ .staysOpenAcrossDocuments = staysOpen });
        toolbar.open
            = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Alpha") };
        toolbar.title->start();
        toolbar.title->field()->setText(QStringLiteral("Dropped"));
        QTest::keyClick(toolbar.title->field(), Qt::Key_Escape);
        EXPECT_FALSE(toolbar.title->isEditing()) << staysOpen;
        EXPECT_TRUE(toolbar.title->button()->isVisible()) << staysOpen;
        EXPECT_FALSE(toolbar.title->field()->isVisible()) << staysOpen;
        EXPECT_TRUE(toolbar.renames.isEmpty()) << staysOpen;
        EXPECT_EQ(toolbar.open->title, QStringLiteral("Alpha")) << staysOpen;
    }
}
