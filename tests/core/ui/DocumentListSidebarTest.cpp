/*
 * Tests the sidebar through a subclass that serves it a plain list of names. The sidebar pulls its
 * state: refresh() asks the overrides for the rows, the count, the open document and the search
 * text, so a test changes the public fields and calls refresh() to show them. Clicks and renames
 * come back through openDocument() and renameDocument(), which record them for the checks. The
 * tests follow rows through reordering and searching, an inline rename through refreshes, a lost
 * focus and a hidden row, and the empty state in both placements.
 */
#include "core/ui/DocumentListSidebar.h"

#include "core/ui/PaintedButton.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A list over a plain vector of names, recording what it is asked to do.
class NamesList final : public DocumentListSidebar
{
public:
    struct Document
    {
        QString id;
        QString name;
    };

    explicit NamesList(QList<Document> documents, Placement placement = Placement::pageSide)
        : DocumentListSidebar({ .title = QStringLiteral("文档"),
                                  .newToolTip = QStringLiteral("新建文档"),
                                  .searchPlaceholder = QStringLiteral("搜索..."),
                                  .renamePlaceholder = QStringLiteral("名称"),
                                  .emptySymbol = QStringLiteral("doc") },
            nullptr, placement)
        , documents(std::move(documents))
    {
        // Has to run here and not in the base constructor: during that one the overrides are not
        // yet in force and the documents are not yet set.
        refresh();
    }

    // An empty text means that no empty state is shown at all. Otherwise the text tells a list
    // without documents from a search without matches.
    QString emptyStateText() const override
    {
        if (silentWhenEmpty)
            return {};
        return search.isEmpty() ? QStringLiteral("暂无文档") : QStringLiteral("未找到");
    }
    // The parent owns the menu; the tests need no actions in it.
    QMenu *buildMenu(const QString &, QWidget *parent) override { return new QMenu(parent); }

    QList<Document> documents;
    // The constructor has already refreshed by the time a test can set this, so it takes another
    // refresh() to show.
    bool silentWhenEmpty = false;
    QString search;
    QString openId;
    QStringList opened;
    QList<std::pair<QString, QString>> renames;

protected:
    // Counts the documents before the search, unlike shownEntries().
    int documentCount() const override { return int(documents.size()); }
    // Keeps the order of the documents and drops those whose name lacks the search text. The match
    // is case-sensitive, and an empty search matches every name: "Al" keeps Alpha and drops Beta.
    QList<Entry> shownEntries() const override
    {
        QList<Entry> entries;
        for (const Document &document : documents) {
            if (!document.name.contains(search))
                continue;
            Entry entry;
            entry.id = document.id;
            entry.name = document.name;
            entry.look.title = document.name;
            entry.look.count = QStringLiteral("1 节点");
            entries.append(entry);
        }
        return entries;
    }
    QString openDocumentId() const override { return openId; }
    QString searchText() const override { return search; }
    void openDocument(const QString &id) override { opened.append(id); }
    // Records the call first, even for an id that matches no document. It does not refresh, so the
    // new title appears only once the sidebar asks for its rows again.
    void renameDocument(const QString &id, const QString &name) override
    {
        renames.append({ id, name });
        for (Document &document : documents) {
            if (document.id == id)
                document.name = name;
        }
    }
};

QStringList rowTitles(const DocumentListSidebar &list)
{
    QStringList titles;
    for (const DocumentListSidebar::Entry &row : list.shownRows())
        titles.append(row.look.title);
    return titles;
}

// Whether the row of the document shows the rename field.
bool isRenaming(const DocumentListSidebar &list, const QString &id)
{
    // The id alone is not enough: a rename stays in progress while a search hides its row, and
    // then there is no field.
    return list.renameField() && list.listView()->renamingId() == id;
}

// Clicks near the left edge of the row at half its height. The row must be shown, since a missing
// one has an empty rectangle; the assertion then leaves this helper but not the calling test.
void clickRow(const DocumentListSidebar &list, const QString &id)
{
    const QRect row = list.listView()->rowRect(id);
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(
        list.listView()->viewport(), Qt::LeftButton, {}, QPoint(20, row.center().y()));
}

} // namespace

TEST(DocumentListSidebar, ShowsTheDocumentsInOrderKeepingRowsByIdAndTheEmptyStateWhenNoneShow)
{
    NamesList list({ { QStringLiteral("a"), QStringLiteral("Alpha") },
        { QStringLiteral("b"), QStringLiteral("Beta") } });
    list.show();
    EXPECT_EQ(list.width(), DocumentListSidebar::kWidth);
    EXPECT_EQ(rowTitles(list), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
    EXPECT_FALSE(list.isEmptyStateShown());
    EXPECT_TRUE(list.listView()->isVisible());

    // A new order, a new document and a selection.
    list.documents = { { QStringLiteral("c"), QStringLiteral("Gamma") },
        { QStringLiteral("b"), QStringLiteral("Beta") } };
    // The open document becomes the selected row at the next refresh.
    list.openId = QStringLiteral("b");
    list.refresh();
    EXPECT_EQ(rowTitles(list), (QStringList { QStringLiteral("Gamma"), QStringLiteral("Beta") }));
    ASSERT_TRUE(list.row(QStringLiteral("b")));
    EXPECT_EQ(list.listView()->selectedId(), QStringLiteral("b"));
    EXPECT_EQ(list.row(QStringLiteral("a")), nullptr);
    // Compares positions on screen, so the view has to follow the new order and not only the list
    // of entries.
    EXPECT_LT(list.listView()->rowRect(QStringLiteral("c")).top(),
        list.listView()->rowRect(QStringLiteral("b")).top());

    list.search = QStringLiteral("zzz");
    list.refresh();
    EXPECT_TRUE(list.shownRows().isEmpty());
    EXPECT_FALSE(list.listView()->isVisible());
    EXPECT_TRUE(list.isEmptyStateShown());
    EXPECT_EQ(list.emptyStateText(), QStringLiteral("未找到"));
    EXPECT_EQ(list.countText(), QStringLiteral("2")); // all documents, whatever the search shows
    // The search was set on the list and not typed, so refresh() has to write it into the field.
    EXPECT_EQ(list.searchField()->field()->text(), QStringLiteral("zzz"));
}

TEST(DocumentListSidebar, AClickOpensARowUnlessItIsBeingRenamed)
{
    NamesList list({ { QStringLiteral("a"), QStringLiteral("Alpha") } });
    // The height leaves free space below the single row for the click at y 300.
    list.resize(DocumentListSidebar::kWidth, 400);
    list.show();
    clickRow(list, QStringLiteral("a"));
    EXPECT_EQ(list.opened, QStringList { QStringLiteral("a") });
    // Below the rows nothing opens.
    QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_EQ(list.opened.size(), 1);

    list.startRename(QStringLiteral("a"));
    ASSERT_TRUE(isRenaming(list, QStringLiteral("a")));
    // The click is sent straight to the viewport, so the field lying over the row does not catch
    // it.
    clickRow(list, QStringLiteral("a"));
    EXPECT_EQ(list.opened.size(), 1);
}

TEST(DocumentListSidebar, TheInlineRenameCommitsANameAndIgnoresABlankOne)
{
    NamesList list({ { QStringLiteral("a"), QStringLiteral("Alpha") },
        { QStringLiteral("b"), QStringLiteral("Beta") } });
    list.show();

    list.startRename(QStringLiteral("b"));
    EXPECT_EQ(list.renamingId(), QStringLiteral("b"));
    ASSERT_TRUE(isRenaming(list, QStringLiteral("b")));
    // Becomes null if the field is deleted, so the later comparison, together with isRenaming(),
    // shows that the very same widget survived.
    QPointer<QLineEdit> field = list.renameField();
    EXPECT_EQ(field->text(), QStringLiteral("Beta"));
    EXPECT_EQ(list.focusWidget(), field.data()); // the window itself is not active offscreen
    EXPECT_EQ(field->selectedText(), QStringLiteral("Beta"));
    // The field lies over the row's title.
    const QRect row = list.listView()->rowRect(QStringLiteral("b"));
    EXPECT_TRUE(row.contains(field->geometry())) << field->geometry().y() << " " << row.y();

    // The open field survives a refresh, one that moves its row and changes its look too, and
    // a lost focus.
    list.documents.prepend({ QStringLiteral("c"), QStringLiteral("Gamma") });
    // The new document pushes b from the second row to the third, and opening b changes it from
    // plain to selected.
    list.openId = QStringLiteral("b");
    list.refresh();
    field->clearFocus();
    EXPECT_EQ(list.renameField(), field.data());
    EXPECT_TRUE(isRenaming(list, QStringLiteral("b")));
    EXPECT_EQ(field->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(list.listView()->rowRect(QStringLiteral("b")).contains(field->geometry()));
    // Takes Gamma out again, so that the titles checked at the end are the first two documents
    // only.
    list.documents.removeFirst();
    list.refresh();

    // Spaces only, so the text is blank without being empty. Return still ends the rename but
    // calls nothing.
    field->setText(QStringLiteral("  "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(list.renames.isEmpty());
    EXPECT_FALSE(list.renamingId());
    EXPECT_EQ(list.renameField(), nullptr);

    list.startRename(QStringLiteral("b"));
    ASSERT_TRUE(list.renameField());
    list.renameField()->setText(QStringLiteral("Bravo"));
    QTest::keyClick(list.renameField(), Qt::Key_Return);
    ASSERT_EQ(list.renames.size(), 1);
    EXPECT_EQ(list.renames.first(), std::make_pair(QStringLiteral("b"), QStringLiteral("Bravo")));
    // No refresh() is called here: the sidebar fetched the new title by itself after the rename.
    EXPECT_EQ(rowTitles(list), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Bravo") }));
}

TEST(DocumentListSidebar, ARenameKeepsWhatWasTypedWhileASearchHidesItsRow)
{
    NamesList list({ { QStringLiteral("a"), QStringLiteral("Alpha") },
        { QStringLiteral("b"), QStringLiteral("Beta") } });
    list.show();
    list.startRename(QStringLiteral("b"));
    // The name is selected when the field opens, so the keys replace it: "Bravo" and not
    // "BetaBravo".
    QTest::keyClicks(list.renameField(), QStringLiteral("Bravo"));

    list.search = QStringLiteral("Al");
    list.refresh();
    // "Al" matches only Alpha, so the row of b goes and its field with it, while the rename itself
    // stays in progress.
    EXPECT_EQ(list.renameField(), nullptr);
    EXPECT_EQ(list.renamingId(), QStringLiteral("b"));
    list.search.clear();
    list.refresh();
    ASSERT_NE(list.renameField(), nullptr);
    EXPECT_EQ(list.renameField()->text(), QStringLiteral("Bravo"));

    // Renaming another row starts from its own name and drops the text typed here.
    list.startRename(QStringLiteral("a"));
    EXPECT_FALSE(isRenaming(list, QStringLiteral("b")));
    ASSERT_TRUE(isRenaming(list, QStringLiteral("a")));
    EXPECT_EQ(list.renameField()->text(), QStringLiteral("Alpha"));
    // The name was not touched, yet it is still passed on: only a blank name is dropped.
    list.commitRename();
    EXPECT_EQ(list.renames, (QList<std::pair<QString, QString>> { { "a", "Alpha" } }));
}

TEST(DocumentListSidebar, InAPanelTabTheListFillsItAndAnEmptyTextShowsNothing)
{
    NamesList list({}, DocumentListSidebar::Placement::panelTab);
    list.silentWhenEmpty = true;
    list.resize(300, 400);
    list.show();
    // The refresh in the constructor ran while the empty text was still given, so it is asked for
    // again.
    list.refresh();
    // The width set above holds, where the page side placement has the fixed kWidth.
    EXPECT_EQ(list.width(), 300);
    // findChild() finds hidden children too, so in this placement the count is not created at all.
    EXPECT_FALSE(list.findChild<PaintedButton *>(QStringLiteral("count")));
    EXPECT_TRUE(list.shownRows().isEmpty());
    EXPECT_FALSE(list.isEmptyStateShown());
}
