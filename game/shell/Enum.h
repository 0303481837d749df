// Names of enumeration values, for save records, stored texts and tolerant parsing.
//
// Declare the enumeration as usual, then, in the same namespace:
//     HALBERD_ENUM_NAMES(ProjectType, DevServer_Dev, DevServer_QA, LiveServer_Qa, LiveServer_Live)
// and use EnumName(value), EnumFromName<T>(text) and EnumValues<T>().
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

template <class E> struct EnumTable {
    std::vector<std::pair<E, std::string>> entries; // declaration order

    EnumTable(std::string_view names, std::initializer_list<E> values) {
        auto it = values.begin();
        size_t pos = 0;
        while (pos <= names.size() && it != values.end()) {
            size_t comma = names.find(',', pos);
            if (comma == std::string_view::npos) comma = names.size();
            std::string_view name = names.substr(pos, comma - pos);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t'))
                name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t'))
                name.remove_suffix(1);
            entries.emplace_back(*it++, std::string(name));
            pos = comma + 1;
        }
    }
};

template <class E> concept NamedEnum = requires(E e) { halberd_enum_table(static_cast<E*>(nullptr)); };

/// The declared name of a value, or its number as text when it has none.
template <NamedEnum E> std::string EnumName(E value) {
    for (const auto& [v, name] : halberd_enum_table(static_cast<E*>(nullptr)).entries)
        if (v == value) return name;
    return std::to_string(static_cast<long long>(value));
}

/// The value of exactly that name (case-sensitive), if declared.
template <NamedEnum E> std::optional<E> EnumFromName(std::string_view text) {
    for (const auto& [v, name] : halberd_enum_table(static_cast<E*>(nullptr)).entries)
        if (name == text) return v;
    return std::nullopt;
}

/// Whether the enumeration declares a value with this number.
template <NamedEnum E> bool EnumDefines(long long number) {
    for (const auto& [v, name] : halberd_enum_table(static_cast<E*>(nullptr)).entries)
        if (static_cast<long long>(v) == number) return true;
    return false;
}

template <NamedEnum E> std::vector<E> EnumValues() {
    std::vector<E> out;
    for (const auto& [v, name] : halberd_enum_table(static_cast<E*>(nullptr)).entries) out.push_back(v);
    return out;
}

} // namespace game

#define HALBERD_ENUM_NAMES(E, ...)                                                                           \
    [[maybe_unused]] inline const ::game::EnumTable<E>& halberd_enum_table(E*) {                             \
        using enum E;                                                                                        \
        static const ::game::EnumTable<E> table(#__VA_ARGS__, {__VA_ARGS__});                                \
        return table;                                                                                        \
    }
