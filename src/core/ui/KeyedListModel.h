#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

// A list model of plain records whose rows keep their identity by key: a new list updates the
// rows whose key stays in place, moves the ones that moved, and inserts and removes only the
// rest (neighbouring rows in one step), so a view keeps its scroll position, an editor open on a
// row stays on it, and a routine refresh lays out nothing anew. A new list costs time in
// proportion to its length, plus the rows moved, so it suits lists of many thousands.
// The delegate reads the record of a row through item().
template<typename Item, typename Key> class KeyedListModel final : public QAbstractListModel
{
public:
    using KeyOf = std::function<Key(const Item &)>;

    explicit KeyedListModel(KeyOf keyOf, QObject *parent = nullptr)
        : QAbstractListModel(parent)
        , m_keyOf(std::move(keyOf))
    { }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size() || role != Qt::DisplayRole)
            return {};
        return index.row();
    }

    const Item &item(int row) const { return m_items.at(row); }
    const QList<Item> &items() const { return m_items; }
    // The row of the key; -1 when none has it.
    int rowOf(const Key &key) const
    {
        for (int row = 0; row < m_items.size(); ++row) {
            if (m_keyOf(m_items.at(row)) == key)
                return row;
        }
        return -1;
    }

    // How many rows the last setItems() inserted, removed, moved and updated.
    struct Changes
    {
        int inserted = 0;
        int removed = 0;
        int moved = 0;
        int updated = 0;
    };
    const Changes &lastChanges() const { return m_changes; }

    void setItems(const QList<Item> &next)
    {
        m_changes = {};
        if (m_items.isEmpty()) {
            if (!next.isEmpty()) {
                beginInsertRows({}, 0, int(next.size()) - 1);
                m_items = next;
                endInsertRows();
                m_changes.inserted = int(next.size());
            }
            return;
        }
        // A routine refresh (the same keys in the same places) only updates rows.
        if (!haveKeysOf(next))
            placeKeysOf(next);
        updateInPlace(next);
    }

private:
    bool haveKeysOf(const QList<Item> &next) const
    {
        if (next.size() != m_items.size())
            return false;
        for (int row = 0; row < next.size(); ++row) {
            if (m_keyOf(m_items.at(row)) != m_keyOf(next.at(row)))
                return false;
        }
        return true;
    }

    // Removes, moves and inserts rows until each holds the key of next's item at its place.
    void placeKeysOf(const QList<Item> &next)
    {
        QSet<Key> nextKeys;
        nextKeys.reserve(next.size());
        for (const Item &item : next)
            nextKeys.insert(m_keyOf(item));
        // Rows whose key is gone, from the bottom up, a run of neighbours at a time.
        for (int row = int(m_items.size()) - 1; row >= 0;) {
            if (nextKeys.contains(m_keyOf(m_items.at(row)))) {
                --row;
                continue;
            }
            int first = row;
            while (first > 0 && !nextKeys.contains(m_keyOf(m_items.at(first - 1))))
                --first;
            beginRemoveRows({}, first, row);
            m_items.remove(first, row - first + 1);
            endRemoveRows();
            m_changes.removed += row - first + 1;
            row = first - 1;
        }
        // Then each place in turn: the same key stays, a key found lower moves up, a run of new
        // ones is inserted. waiting holds the keys of the rows not placed yet.
        QSet<Key> waiting;
        waiting.reserve(m_items.size());
        for (const Item &item : std::as_const(m_items))
            waiting.insert(m_keyOf(item));
        for (int row = 0; row < next.size(); ++row) {
            const Key key = m_keyOf(next.at(row));
            if (row < m_items.size() && m_keyOf(m_items.at(row)) == key) {
                waiting.remove(key);
                continue;
            }
            if (!waiting.contains(key)) {
                int end = row + 1;
                while (end < next.size() && !waiting.contains(m_keyOf(next.at(end))))
                    ++end;
                // Keys listed twice stop a run: the second one is inserted on its own.
                QSet<Key> run;
                for (int at = row; at < end; ++at) {
                    if (run.contains(m_keyOf(next.at(at)))) {
                        end = at;
                        break;
                    }
                    run.insert(m_keyOf(next.at(at)));
                }
                beginInsertRows({}, row, end - 1);
                m_items.insert(row, end - row, Item {});
                std::copy(next.begin() + row, next.begin() + end, m_items.begin() + row);
                endInsertRows();
                m_changes.inserted += end - row;
                row = end - 1;
                continue;
            }
            int found = row + 1;
            while (m_keyOf(m_items.at(found)) != key)
                ++found;
            beginMoveRows({}, found, found, {}, row);
            m_items.move(found, row);
            endMoveRows();
            ++m_changes.moved;
            waiting.remove(key);
        }
        // Left over only when the old list held a key twice.
        if (m_items.size() > next.size()) {
            beginRemoveRows({}, int(next.size()), int(m_items.size()) - 1);
            m_changes.removed += int(m_items.size() - next.size());
            m_items.resize(next.size());
            endRemoveRows();
        }
    }

    // Takes the items of next into the rows, which hold their keys by now, announcing each run
    // of changed rows at once.
    void updateInPlace(const QList<Item> &next)
    {
        int from = -1; // the first row of a run of changed rows not announced yet
        for (int row = 0; row <= next.size(); ++row) {
            const bool changed = row < next.size() && !(m_items.at(row) == next.at(row));
            if (changed) {
                m_items[row] = next.at(row);
                ++m_changes.updated;
                if (from < 0)
                    from = row;
            } else if (from >= 0) {
                emit dataChanged(index(from), index(row - 1));
                from = -1;
            }
        }
    }

    KeyOf m_keyOf;
    QList<Item> m_items;
    Changes m_changes;
};

// Paints the rows of a KeyedListModel through one function: every row as high as rowHeight()
// says, its record drawn into the row's rectangle less the gap kept below it. A list whose rows
// also hold an editor derives from it.
template<typename Item, typename Key> class KeyedRowDelegate : public QStyledItemDelegate
{
public:
    using PaintRow = void (*)(QPainter &, const QRectF &, const Item &);

    KeyedRowDelegate(const KeyedListModel<Item, Key> &model, int (*rowHeight)(), qreal gap,
        PaintRow paintRow, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_rowHeight(rowHeight)
        , m_gap(gap)
        , m_paintRow(paintRow)
    { }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), m_rowHeight());
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        if (index.row() >= m_model.rowCount())
            return;
        painter->save();
        m_paintRow(*painter, rowRect(option), m_model.item(index.row()));
        painter->restore();
    }

protected:
    // The rectangle a row is painted in: the item's less the gap below it.
    QRectF rowRect(const QStyleOptionViewItem &option) const
    {
        return QRectF(option.rect).adjusted(0, 0, 0, -m_gap);
    }
    const KeyedListModel<Item, Key> &model() const { return m_model; }

private:
    const KeyedListModel<Item, Key> &m_model;
    int (*m_rowHeight)();
    qreal m_gap;
    PaintRow m_paintRow;
};
