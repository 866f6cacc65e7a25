#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

// Merging a document that two writers changed since one common stored version: base is the
// version both started from, mine the one being saved, theirs the one stored meanwhile. What only
// one side changed is taken from that side; what both changed alike is taken once. What both
// changed differently (or one changed and the other deleted) is a conflict: mine is taken, and the
// caller keeps theirs whole elsewhere, so that nothing of either side is lost.
namespace ThreeWayMerge {

struct Outcome
{
    bool tookTheirs = false; // something of theirs is in the result
    bool conflicted = false; // something of theirs is not
};

// What a merging save wrote.
template<typename Record> struct Saved
{
    Record stored; // as the store reads it after the write
    bool tookOthers = false; // changes another writer stored meanwhile were merged in
    // That writer's version, kept whole as a new document, where both changed the same things.
    std::optional<Record> conflictCopy {};
};

// One value: mine where theirs did not change it or both agree, theirs where only they changed.
template<typename T> const T &value(const T &base, const T &mine, const T &theirs, Outcome &outcome)
{
    if (mine == theirs || theirs == base)
        return mine;
    if (mine == base) {
        outcome.tookTheirs = true;
        return theirs;
    }
    outcome.conflicted = true;
    return mine;
}

// A list of records by their ids: mine in its order, then what only they added, in theirs.
// An id listed twice in one list counts by its first record.
template<typename Item, typename IdOf>
QList<Item> byId(const QList<Item> &base, const QList<Item> &mine, const QList<Item> &theirs,
    IdOf idOf, Outcome &outcome)
{
    auto indexed = [&](const QList<Item> &items) {
        QHash<QString, const Item *> byKey;
        byKey.reserve(items.size());
        for (const Item &item : items) {
            const QString id = idOf(item);
            if (!byKey.contains(id))
                byKey.insert(id, &item);
        }
        return byKey;
    };
    const QHash<QString, const Item *> baseItems = indexed(base);
    const QHash<QString, const Item *> theirItems = indexed(theirs);
    QList<Item> merged;
    merged.reserve(std::max(mine.size(), theirs.size()));
    QSet<QString> mineIds;
    for (const Item &item : mine) {
        const QString id = idOf(item);
        if (mineIds.contains(id)) {
            merged.append(item);
            continue;
        }
        mineIds.insert(id);
        const Item *was = baseItems.value(id);
        const Item *their = theirItems.value(id);
        if (!their) {
            if (!was) {
                merged.append(item); // added here
            } else if (*was == item) {
                outcome.tookTheirs = true; // deleted there, untouched here
            } else {
                outcome.conflicted = true; // deleted there, changed here: kept
                merged.append(item);
            }
            continue;
        }
        if (!was) {
            if (!(*their == item))
                outcome.conflicted = true; // added on both sides under one id
            merged.append(item);
            continue;
        }
        merged.append(value(*was, item, *their, outcome));
    }
    QSet<QString> theirIds;
    for (const Item &item : theirs) {
        const QString id = idOf(item);
        if (mineIds.contains(id) || theirIds.contains(id))
            continue;
        theirIds.insert(id);
        const Item *was = baseItems.value(id);
        if (!was) {
            outcome.tookTheirs = true; // added there
            merged.append(item);
        } else if (!(*was == item)) {
            outcome.conflicted = true; // deleted here, changed there: stays deleted
        }
    }
    return merged;
}

} // namespace ThreeWayMerge
