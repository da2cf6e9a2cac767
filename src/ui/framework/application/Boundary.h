#pragma once
#include "ui/framework/application/ZoApplication.h"
#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

// The error boundary as a connection. A button, menu item or signal that
// starts work is connected through it, and the slot runs under
// TZoApplication::Guard: no slot writes a guard of its own.
//
//   Boundary::Connect(btnOk1, &QPushButton::clicked, this, [this] { OkClick(); });
//   Boundary::Connect(btnOk1, &QPushButton::clicked, this, &TXxxFrm::OkClick);
//   menu->addAction(text, this, Boundary::Guarded(command));
namespace Boundary {

namespace Detail {
// Calls `slot` with the signal's arguments when it takes them, with none otherwise.
template <class Slot, class... Args>
void Call(Slot &slot, Args &&...args)
{
    if constexpr (std::is_invocable_v<Slot &, Args...>)
        std::invoke(slot, std::forward<Args>(args)...);
    else
        std::invoke(slot);
}
} // namespace Detail

// `slot` wrapped so that every call runs under the boundary.
template <class Slot>
auto Guarded(Slot slot)
{
    return [slot = std::move(slot)](auto &&...args) mutable {
        TZoApplication::Guard([&] { Detail::Call(slot, std::forward<decltype(args)>(args)...); });
    };
}

// Connects `signal` of `sender` to `slot` (a callable, or a member function of
// `receiver` without arguments) through the boundary; the connection lives as
// long as both objects.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection Connect(const Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return QObject::connect(sender, signal, receiver, Guarded([receiver, slot] { (receiver->*slot)(); }));
    else
        return QObject::connect(sender, signal, receiver, Guarded(std::move(slot)));
}

} // namespace Boundary
