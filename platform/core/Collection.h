/*
 * Holds items with their keys in a single vector, which serves positions directly and keys by a
 * search from the front. Item and Remove turn a position or key into a vector index through
 * position and keyPosition, which raise when there is no such item, so the indexing after them
 * needs no check. Adding or removing an item can invalidate references handed out earlier.
 */
#pragma once

#include "platform/core/VbError.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// The run-time's collection: items in insertion order, addressed from 1, with
// optional case-insensitive string keys. A position outside 1..Count() raises
// 9; an unknown key raises 5; a duplicate key raises 457.
template <class T> class Collection {
public:
    // The key is checked before anything is stored, so a duplicate leaves the collection
    // unchanged. An empty key means none, and many items may have none.
    void Add(T item, std::string key = {})
    {
        if (!key.empty() && find(key) != npos)
            raise(457, {}, "This key is already associated with an element of this collection");
        items_.push_back({ std::move(item), std::move(key) });
    }

    long Count() const { return static_cast<long>(items_.size()); }

    T& Item(long index) { return items_[position(index)].item; }
    const T& Item(long index) const { return items_[position(index)].item; }
    T& Item(std::string_view key) { return items_[keyPosition(key)].item; }
    const T& Item(std::string_view key) const { return items_[keyPosition(key)].item; }

    bool Contains(std::string_view key) const { return find(key) != npos; }

    // Later items move down by one: after removing item 2 of 3, the old item 3 is item 2.
    void Remove(long index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position(index))); }
    void Remove(std::string_view key)
    {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(keyPosition(key)));
    }
    void Clear() { items_.clear(); }

    // Iteration over the items, first to last.
    template <class Entries, class Value> class Iter {
    public:
        Iter(Entries* e, size_t i)
            : entries_(e)
            , i_(i)
        {
        }
        Value& operator*() const { return (*entries_)[i_].item; }
        Value* operator->() const { return &(*entries_)[i_].item; }
        Iter& operator++()
        {
            ++i_;
            return *this;
        }
        // Compares indexes alone, so both iterators must come from the same collection.
        bool operator==(const Iter& o) const { return i_ == o.i_; }

    private:
        Entries* entries_;
        // An index is kept, not a pointer to an item, so growth of the vector doesn't break an
        // iterator.
        size_t i_;
    };

    struct Entry {
        T item;
        std::string key;
    };

    auto begin() { return Iter<std::vector<Entry>, T>(&items_, 0); }
    auto end() { return Iter<std::vector<Entry>, T>(&items_, items_.size()); }
    auto begin() const { return Iter<const std::vector<Entry>, const T>(&items_, 0); }
    auto end() const { return Iter<const std::vector<Entry>, const T>(&items_, items_.size()); }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    size_t position(long index) const
    {
        if (index < 1 || index > Count())
            raise(vbErrSubscript);
        return static_cast<size_t>(index - 1);
    }

    size_t keyPosition(std::string_view key) const
    {
        const size_t i = find(key);
        if (i == npos)
            raise(vbErrInvalidCall);
        return i;
    }

    size_t find(std::string_view key) const
    {
        const auto same = [](std::string_view a, std::string_view b) {
            return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                // tolower is undefined for negative char values, hence the casts.
                return std::tolower(static_cast<unsigned char>(x))
                    == std::tolower(static_cast<unsigned char>(y));
            });
        };
        // Items without a key are skipped; otherwise an empty search key would match them.
        for (size_t i = 0; i < items_.size(); ++i)
            if (!items_[i].key.empty() && same(items_[i].key, key))
                return i;
        return npos;
    }

    std::vector<Entry> items_;
};

} // namespace platform::core
