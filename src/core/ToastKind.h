#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// What a toast reports: an outcome that went well (the check mark), or a failure or something
// not done (the warning symbol). Toasts are successes unless their caller says otherwise.
enum class ToastKind { success, warning };

// The toast callback of a view model: the message and its kind. A receiver that only wants the
// message may be given as a one-argument callable; it then ignores the kind.
class ToastCallback final
{
public:
    ToastCallback() = default;
    ToastCallback(std::nullptr_t) { }

    template<typename F>
    requires std::is_invocable_v<F &, const QString &, ToastKind> ToastCallback(F show)
        : m_show(std::move(show))
    { }

    template<typename F>
    requires(!std::is_invocable_v<F &, const QString &,
                 ToastKind> && std::is_invocable_v<F &, const QString &>) ToastCallback(F show)
        : m_show(
            [show = std::move(show)](const QString &message, ToastKind) mutable { show(message); })
    { }

    explicit operator bool() const { return bool(m_show); }
    void operator()(const QString &message, ToastKind kind = ToastKind::success) const
    {
        m_show(message, kind);
    }

private:
    std::function<void(const QString &, ToastKind)> m_show;
};
