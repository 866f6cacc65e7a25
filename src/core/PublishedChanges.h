#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// What the operations of a view model changed, announced once per operation. Each aspect of the
// published state (the documents, the selection, the viewport, ...) is a bit with a finer signal;
// an operation publishes the bits it changed, and they are announced when the outermost running
// operation ends (at once outside one): each changed aspect's signal in the order given, then
// changed(). Observers thus see one notification per operation however many fields it set.
// An aspect with no signal in the table is announced by changed() alone.
// The table is declared before any member that may publish while it is made (a helper whose
// callback calls a setter): a setter reached before the table is made would use it unmade.
//
//     enum Aspect : unsigned { Documents = 1 << 0, Selection = 1 << 1 };
//     PublishedChanges m_changes { this,
//         { { Documents, &ViewModel::documentsChanged }, { Selection, &ViewModel::selectionChanged
//         } } };
//
//     void ViewModel::setSearch(const QString &text) { m_changes.set(m_search, text, Documents); }
//
//     void ViewModel::select(...)
//     {
//         const PublishedChanges::Batch batch(m_changes);
//         ...
//         m_changes.publish(Selection);
//     }
class PublishedChanges final
{
public:
    template<typename Owner> struct Signal
    {
        unsigned aspect;
        void (Owner::*signal)();
    };

    template<typename Owner>
    PublishedChanges(Owner *owner, std::initializer_list<Signal<Owner>> table)
        : m_announce([owner, entries = std::vector<Signal<Owner>>(table)](unsigned aspects) {
            for (const Signal<Owner> &entry : entries) {
                if (aspects & entry.aspect)
                    (owner->*entry.signal)();
            }
            owner->changed();
        })
    { }

    PublishedChanges(const PublishedChanges &) = delete;
    PublishedChanges &operator=(const PublishedChanges &) = delete;

    // Marks the aspects changed; announced now outside an operation, else when it ends.
    void publish(unsigned aspects)
    {
        m_pending |= aspects;
        if (m_depth == 0)
            flush();
    }

    // Stores value in member, then publishes the aspects.
    template<typename Member, typename Value>
    void set(Member &member, Value &&value, unsigned aspects)
    {
        member = std::forward<Value>(value);
        publish(aspects);
    }

    // Held for the length of an operation; operations nest, and the outermost one announces.
    class Batch final
    {
    public:
        explicit Batch(PublishedChanges &changes)
            : m_changes(changes)
        {
            ++m_changes.m_depth;
        }
        ~Batch()
        {
            if (--m_changes.m_depth == 0)
                m_changes.flush();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        PublishedChanges &m_changes;
    };

private:
    void flush()
    {
        // Cleared first: an observer's own change is announced in a notification of its own.
        const unsigned aspects = std::exchange(m_pending, 0);
        if (aspects != 0)
            m_announce(aspects);
    }

    std::function<void(unsigned)> m_announce;
    unsigned m_pending = 0;
    int m_depth = 0;
};
