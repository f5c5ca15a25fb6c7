#pragma once

#include <utility>

namespace quillvane {

// The one setter rule of every observable object in the application: store
// the value and emit the change signal only when it really differs, so a
// write of an equal value wakes nobody.
//   assignIfChanged(m_query, query, this, &QuickSearchModel::queryChanged);
template <typename T, typename U, typename Object, typename Signal, typename... SignalArgs>
bool assignIfChanged(T& field, U&& value, Object* object, Signal signal, SignalArgs&&... signalArgs)
{
    if (field == value) {
        return false;
    }
    field = std::forward<U>(value);
    (object->*signal)(std::forward<SignalArgs>(signalArgs)...);
    return true;
}

} // namespace quillvane
