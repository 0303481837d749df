/*
 * Turns a compiler's type name into readable text, falling back to the raw name when demangling
 * fails.
 */
#include "game/shell/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && raw ? raw.get() : type.name();
    // the game's own types read without their namespace
    constexpr std::string_view ours = "game::";
    if (name.rfind(ours, 0) == 0) name.erase(0, ours.size());
    return name;
}

} // namespace game
