#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <type_traits>

namespace vd {

// Carries out `f` on the thread `object` lives on and waits for it, handing back what `f` returns: at once
// when called on that thread already, or when there is no object. The object's thread must be running.
template <class F> auto runOnThreadOf(QObject* object, F f)
{
    if (!object || object->thread() == QThread::currentThread())
        return f();
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(object, f, Qt::BlockingQueuedConnection);
    } else {
        R result {};
        QMetaObject::invokeMethod(
            object, [&result, &f] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

} // namespace vd
