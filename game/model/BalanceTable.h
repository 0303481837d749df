// One balance table: rows in document order, each row shared so that a record that keeps its row
// keeps it valid even after the tables are loaded again.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/RecordJson.h"

namespace game {

template <class T> class BalanceTable {
public:
    using Row = std::shared_ptr<T>;

    BalanceTable() = default;
    BalanceTable(std::vector<Row> rows) : rows_(std::move(rows)) {}

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    /// The row at a zero-based position, or null past either end.
    T* At(long long index) const {
        return index >= 0 && static_cast<size_t>(index) < rows_.size() ? rows_[static_cast<size_t>(index)].get() : nullptr;
    }
    /// The row of a one-based number read from a table or a save (stage n is row n-1, a reward tier t
    /// row t-1), or null outside the table, whatever the number.
    T* Nth(long long n) const { return n >= 1 ? At(n - 1) : nullptr; }
    /// The shared row at a position, or null past either end (for records that keep their row).
    Row Shared(long long index) const {
        return index >= 0 && static_cast<size_t>(index) < rows_.size() ? rows_[static_cast<size_t>(index)] : nullptr;
    }
    /// The first row whose `Id` equals `id` (ordinal), or null.
    Row FindById(std::string_view id) const {
        for (const auto& row : rows_)
            if (row->Id == id) return row;
        return nullptr;
    }
    /// The first row for which `pred(row)` holds, or null.
    template <class P> Row FindFirst(P pred) const {
        for (const auto& row : rows_)
            if (pred(static_cast<const T&>(*row))) return row;
        return nullptr;
    }

    void Add(Row row) { rows_.push_back(std::move(row)); }
    std::vector<Row>& rows() { return rows_; }

private:
    std::vector<Row> rows_;
};

namespace record {

// A table reads as an array of row objects; a null row is malformed, never a hole in the table.
template <class T> struct Codec<BalanceTable<T>> {
    static void Write(OrderedJson& out, const BalanceTable<T>& v, EnumForm form) {
        out = OrderedJson::array();
        for (const auto& row : v) {
            OrderedJson item;
            Codec<T>::Write(item, *row, form);
            out.push_back(std::move(item));
        }
    }
    static void Read(const Json& in, BalanceTable<T>& v, EnumForm form) {
        if (!in.is_array()) FailKind("an array of rows", in);
        std::vector<std::shared_ptr<T>> rows;
        rows.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            try {
                if (!in[i].is_object()) FailKind("a row object", in[i]);
                auto row = std::make_shared<T>();
                Codec<T>::Read(in[i], *row, form);
                rows.push_back(std::move(row));
            } catch (RecordError& e) {
                e.Prefix("[" + std::to_string(i) + "]");
                throw;
            }
        }
        v = BalanceTable<T>(std::move(rows));
    }
};

} // namespace record
} // namespace game
