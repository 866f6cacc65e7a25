#pragma once

#include <utility>

// The setters of view models' published properties. A property's change is announced by its
// finer signal (memosChanged, filterChanged, ...), which the views that show it listen to, and
// then by the view model's changed(), which the application state forwards:
//
//     void MemosViewModel::setMemoSearchText(const QString &text)
//     {
//         ViewModelProperty::set(this, m_memoSearchText, text, &MemosViewModel::filterChanged);
//     }
namespace ViewModelProperty {

// Announces a change already made (one or several members): finerSignal, then changed().
template<typename Owner> void announce(Owner *owner, void (Owner::*finerSignal)())
{
    (owner->*finerSignal)();
    owner->changed();
}

// Stores value in member, then announces it.
template<typename Owner, typename Member, typename Value>
void set(Owner *owner, Member &member, Value &&value, void (Owner::*finerSignal)())
{
    member = std::forward<Value>(value);
    announce(owner, finerSignal);
}

} // namespace ViewModelProperty
