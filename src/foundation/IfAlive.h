#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <type_traits>
#include <utility>

// Continuations that come back to the GUI thread for an object that may be
// destroyed meanwhile.
//
// `future.then(object, f)` posts `f` to `object` from the worker thread that
// finished the future; when the GUI thread destroys `object` at that moment the
// post reads a half-destroyed object. Posting to the application object instead
// is always safe, and the owner is then checked on the GUI thread, where it is
// destroyed:
//
//     future.then(qApp, ifAlive(this, [this](const Result &r) { ... }));
//
// When the owner is gone the call does nothing and a non-void continuation
// returns a default value (an empty, cancelled future for a chained one).
namespace ifalive_detail {

template<typename Method>
struct Shape;
template<typename C, typename R, typename... A>
struct Shape<R (C::*)(A...) const>
{
    using Type = R(A...);
};
template<typename C, typename R, typename... A>
struct Shape<R (C::*)(A...)>
{
    using Type = R(A...);
};

template<typename F, typename Signature>
struct Guarded;
template<typename F, typename R, typename... A>
struct Guarded<F, R(A...)>
{
    QPointer<const QObject> owner;
    F f;

    R operator()(A... args)
    {
        if (!owner) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return f(std::forward<A>(args)...);
    }
};

} // namespace ifalive_detail

template<typename F>
auto ifAlive(const QObject *owner, F f)
{
    using Signature = typename ifalive_detail::Shape<decltype(&F::operator())>::Type;
    return ifalive_detail::Guarded<F, Signature>{QPointer<const QObject>(owner), std::move(f)};
}
