// The entries of a recycling list, kept in step with it: every change of the entries tells the list,
// which adjusts its rows. Changes made to the entries directly are announced with
// NotifyListChangedExternally.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/RecyclingListView.h"

namespace engine::ui {

template <class T> class ListData {
public:
    explicit ListData(RecyclingListView& view) : view_(&view) {}

    int Count() const { return static_cast<int>(items_.size()); }
    T& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const T& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    std::vector<T>& List() { return items_; }

    void InsertItemsAtEnd(std::vector<T> more, bool endEdgeStationary = false) {
        InsertItems(Count(), std::move(more), endEdgeStationary);
    }
    void InsertItems(int index, std::vector<T> more, bool endEdgeStationary = false) {
        index = std::clamp(index, 0, Count());
        int n = static_cast<int>(more.size());
        items_.insert(items_.begin() + index, std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        if (RecyclingListView* v = view_.get()) v->InsertItems(index, n, endEdgeStationary);
    }
    void InsertOne(int index, T item, bool endEdgeStationary = false) {
        std::vector<T> one;
        one.push_back(std::move(item));
        InsertItems(index, std::move(one), endEdgeStationary);
    }
    /// Removes up to `count` entries from `index` (a range past the end is cut to the entries there are).
    void RemoveItems(int index, int count, bool endEdgeStationary = false) {
        index = std::clamp(index, 0, Count());
        count = std::clamp(count, 0, Count() - index);
        items_.erase(items_.begin() + index, items_.begin() + index + count);
        if (RecyclingListView* v = view_.get()) v->RemoveItems(index, count, endEdgeStationary);
    }
    void ResetItems(std::vector<T> items, bool endEdgeStationary = false) {
        items_ = std::move(items);
        if (RecyclingListView* v = view_.get()) v->ResetItems(Count(), endEdgeStationary);
    }
    void NotifyListChangedExternally(bool endEdgeStationary = false) {
        if (RecyclingListView* v = view_.get()) v->ResetItems(Count(), endEdgeStationary);
    }

private:
    Ref<RecyclingListView> view_;
    std::vector<T> items_;
};

} // namespace engine::ui
