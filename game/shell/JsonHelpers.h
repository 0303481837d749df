// Small helpers used across the game: a JSON pretty-printer, array wrapping for the record serialiser,
// a shuffle, a two-key dictionary and tolerant enumeration parsing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "game/shell/Enum.h"
#include "game/shell/Numbers.h"

namespace game {

class JsonFormatter {
public:
    static constexpr const char* INDENT_STRING = "    ";
    /// Indents compact JSON text; white space already in it is copied unchanged.
    static std::string FormatJson(std::string_view json);
};

class JsonExtensions {
public:
    template <class Seq, class Action> static void ForEach(const Seq& sequence, Action&& action) {
        for (const auto& item : sequence) action(item);
    }
};

/// Arrays in the serialiser's form: an object with the single key "Items".
class JsonUtilityArrays {
public:
    template <class T> struct Wrapper {
        std::vector<T> Items;
    };

    /// The items, or nullopt when the text is not such an object.
    template <class T> static std::optional<std::vector<T>> FromJson(std::string_view json) {
        auto j = nlohmann::json::parse(json, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) return std::nullopt;
        try {
            return j["Items"].get<std::vector<T>>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    template <class T> static std::string ToJson(const std::vector<T>& items, bool pretty = false) {
        nlohmann::ordered_json j;
        j["Items"] = items;
        return pretty ? j.dump(4) : j.dump();
    }
};

class ListExtensions {
public:
    /// The same elements in a random order: each gets a key from the shared generator in
    /// [0, 2147483647) and equal keys keep their input order. Every call draws new keys.
    template <class T> static std::vector<T> Shuffle(const std::vector<T>& items) {
        std::vector<std::pair<int, size_t>> keys;
        keys.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(engine::Random::Range(0, 2147483647), i);
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(items.size());
        for (auto& [key, index] : keys) out.push_back(items[index]);
        return out;
    }
};

/// A dictionary of dictionaries; indexing a missing outer key adds an empty inner one.
template <class K1, class K2, class V> class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    bool ContainsKey(const K1& k1, const K2& k2) const {
        auto it = this->find(k1);
        return it != this->end() && it->second.count(k2) > 0;
    }
};

class EnumHelper {
public:
    /// The value with that number when the enumeration defines it, else the default.
    template <NamedEnum E> static E Parse(int32_t number, E defaultValue) {
        return EnumDefines<E>(number) ? static_cast<E>(number) : defaultValue;
    }
    /// A member of exactly that name; else a 32-bit number the enumeration defines; else the default.
    template <NamedEnum E> static E Parse(std::string_view text, E defaultValue) {
        if (auto byName = EnumFromName<E>(text)) return *byName;
        if (auto number = ParseInt32(text)) return Parse(*number, defaultValue);
        return defaultValue;
    }
};

} // namespace game
