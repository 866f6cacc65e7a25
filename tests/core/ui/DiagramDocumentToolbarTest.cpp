#include "core/ui/DiagramToolbar.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"

#include "support/Screenshots.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A page's toolbar over a document list it can open and close, one document and a history.
class PageToolbar final : public DiagramDocumentToolbar
{
public:
    // The callbacks capture this by reference, so it has to outlive the toolbar; both tests
    // declare it first. An empty open means that no document is open.
    struct Page
    {
        bool listOpen = true;
        std::optional<DiagramTitleEditor::Document> open;
        QStringList calls;
    };

    explicit PageToolbar(Page &page)
        : DiagramDocumentToolbar({
                                     .isListOpen = [&page] { return page.listOpen; },
                                     .toggleList = [&page] { page.listOpen = !page.listOpen; },
                                     .current = [&page] { return page.open; },
                                     .titleToolTip = QStringLiteral("点击重命名"),
                                     .titlePlaceholder = QStringLiteral("名称"),
                                     .rename =
                                         [&page](const QString &title) {
                                             // Logs the call and then writes through page.open, so
                                             // it may only run while a document is open.
                                             page.calls << QStringLiteral("rename ") + title;
                                             page.open->title = title;
                                         },
                                     .undoToolTip = QStringLiteral("撤销"),
                                     .redoToolTip = QStringLiteral("重做"),
                                     .undo = [&page] { page.calls << QStringLiteral("undo"); },
                                     .redo = [&page] { page.calls << QStringLiteral("redo"); },
                                 },
            nullptr)
    {
        row()->addStretch(1);
    }

    // Counts its calls so that a test can tell how often the toolbar asked for a refresh, then
    // passes the refresh on to the title.
    void refresh() override
    {
        ++refreshes;
        title()->refresh();
    }

    int refreshes = 0;
};

} // namespace

TEST(DiagramDocumentToolbar, TheListToggleTitleAndHistoryActOnThePage)
{
    PageToolbar::Page page;
    page.open = DiagramTitleEditor::Document { QStringLiteral("a"), QStringLiteral("Alpha") };
    PageToolbar toolbar(page);
    toolbar.resize(600, 48);
    toolbar.show();
    // Called by hand because the document was put into the page directly, without the toolbar
    // being told.
    toolbar.refresh();

    EXPECT_EQ(toolbar.undoButton()->toolTip(), QStringLiteral("撤销"));
    EXPECT_EQ(toolbar.redoButton()->toolTip(), QStringLiteral("重做"));
    EXPECT_EQ(toolbar.titleButton()->toolTip(), QStringLiteral("点击重命名"));
    toolbar.sidebarToggle()->click();
    EXPECT_FALSE(page.listOpen);
    toolbar.undoButton()->click();
    toolbar.redoButton()->click();

    // A rename shows the field and refreshes the page's toolbar; committing renames.
    const int before = toolbar.refreshes;
    toolbar.startTitleRename();
    EXPECT_TRUE(toolbar.isEditingTitle());
    EXPECT_EQ(toolbar.titleField()->text(), QStringLiteral("Alpha"));
    toolbar.titleField()->setText(QStringLiteral("Beta"));
    toolbar.commitTitleRename();
    EXPECT_FALSE(toolbar.isEditingTitle());
    // One refresh when the rename starts and one when it is committed. The count in before was
    // taken after the clicks above, so those don't enter into it.
    EXPECT_EQ(toolbar.refreshes, before + 2);
    // The list toggle leaves no entry because its callback only flips listOpen.
    EXPECT_EQ(page.calls,
        (QStringList {
            QStringLiteral("undo"), QStringLiteral("redo"), QStringLiteral("rename Beta") }));
}

TEST(DiagramDocumentToolbar, TheCardBackgroundOverABorderLine)
{
    PageToolbar::Page page;
    PageToolbar toolbar(page);
    toolbar.resize(600, 48);
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    const int bottom = toolbar.height() - 1;
    // At a height of 48, bottom is 47: row 46 must still be background and row 47 the line, which
    // makes the line exactly one pixel thick at this point.
    EXPECT_EQ(TestSupport::pixel(&toolbar, QPoint(590, bottom - 1)), Theme::cardBackground());
    EXPECT_EQ(TestSupport::pixel(&toolbar, QPoint(590, bottom)), Theme::border());
}
