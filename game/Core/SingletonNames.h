// The simple class name of a type ("game::ToastsManager" -> "ToastsManager"), as the singletons name
// their objects and log lines.
#pragma once

#include <string>
#include <typeinfo>

namespace game {

std::string SimpleTypeName(const std::type_info& type);

template <class T>
const std::string& SimpleTypeName() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

}  // namespace game
