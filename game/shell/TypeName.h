// The readable name of a game type ("GameEventController"), as singleton objects and error lines show it.
#pragma once

#include <string>
#include <typeinfo>

namespace game {

std::string DemangledTypeName(const std::type_info& type);

template <class T> const std::string& TypeName() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

} // namespace game
