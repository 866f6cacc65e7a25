#include "core/ui/KeyedListModel.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Item
{
    QString key;
    int value = 0;
    bool operator==(const Item &) const = default;
};

using Model = KeyedListModel<Item, QString>;

Model makeModel()
{
    return Model([](const Item &item) { return item.key; });
}

// Items named by their keys, one letter each, all of value 0 unless the letter is upper case
// (value 1): "abC" is a, b and C with values 0, 0, 1; case is not part of the key.
QList<Item> items(const QString &letters)
{
    QList<Item> list;
    for (const QChar letter : letters)
        list.append({ QString(letter.toLower()), letter.isUpper() ? 1 : 0 });
    return list;
}

} // namespace

TEST(KeyedListModel, ANewListIsReachedByTheFewestChangesOfRows)
{
    struct Case
    {
        const char *from;
        const char *to;
        Model::Changes changes; // inserted, removed, moved, updated
    };
    const Case cases[] = {
        { "", "abc", { 3, 0, 0, 0 } },
        { "abc", "", { 0, 3, 0, 0 } },
        { "abc", "abc", { 0, 0, 0, 0 } },
        { "abc", "aBc", { 0, 0, 0, 1 } },
        { "abcdefg", "adg", { 0, 4, 0, 0 } },
        { "adg", "abcdefg", { 4, 0, 0, 0 } },
        { "abcd", "dabc", { 0, 0, 1, 0 } },
        { "abcd", "Dabc", { 0, 0, 1, 1 } },
        { "abcd", "xdcba", { 1, 0, 3, 0 } },
        { "abc", "xbyz", { 3, 2, 0, 0 } },
        // A key listed twice is shown twice.
        { "ab", "abab", { 2, 0, 0, 0 } },
        { "abab", "ba", { 0, 2, 1, 0 } },
    };
    for (const Case &c : cases) {
        Model model = makeModel();
        model.setItems(items(QString::fromLatin1(c.from)));
        model.setItems(items(QString::fromLatin1(c.to)));
        const QString label = QStringLiteral("%1 -> %2").arg(c.from, c.to);
        EXPECT_EQ(model.items(), items(QString::fromLatin1(c.to))) << label.toStdString();
        EXPECT_EQ(model.rowCount(), items(QString::fromLatin1(c.to)).size()) << label.toStdString();
        EXPECT_EQ(model.lastChanges().inserted, c.changes.inserted) << label.toStdString();
        EXPECT_EQ(model.lastChanges().removed, c.changes.removed) << label.toStdString();
        EXPECT_EQ(model.lastChanges().moved, c.changes.moved) << label.toStdString();
        EXPECT_EQ(model.lastChanges().updated, c.changes.updated) << label.toStdString();
    }
}

TEST(KeyedListModel, ARowKeepsItsIdentityAndNeighboursChangeInOneStep)
{
    Model model = makeModel();
    QList<Item> many;
    for (int i = 0; i < 10000; ++i)
        many.append({ QString::number(i), 0 });
    model.setItems(many);
    const QPersistentModelIndex kept = model.index(5000);

    // Narrowed to three rows: three runs of removed neighbours, three signals.
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    model.setItems({ many[10], many[5000], many[9000] });
    EXPECT_EQ(removals.count(), 4);
    EXPECT_EQ(kept.row(), 1);

    // Widened again: the rows come back in as many steps, the kept row among them.
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy updates(&model, &QAbstractItemModel::dataChanged);
    many[4999].value = 1;
    many[5001].value = 1;
    model.setItems(many);
    EXPECT_EQ(insertions.count(), 4);
    EXPECT_EQ(kept.row(), 5000);
    EXPECT_EQ(model.items(), many);
    EXPECT_EQ(updates.count(), 0);

    // Updated neighbours are announced together.
    for (int i = 100; i < 200; ++i)
        many[i].value = 2;
    model.setItems(many);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.first().at(0).value<QModelIndex>().row(), 100);
    EXPECT_EQ(updates.first().at(1).value<QModelIndex>().row(), 199);
    EXPECT_EQ(model.lastChanges().updated, 100);
}
