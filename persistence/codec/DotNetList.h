// A growable list that behaves like the managed runtime's generic list: it keeps the item array
// (whose length is the capacity), the element count and the change counter that the save file records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A managed array of references: every slot may be empty (nullptr) and slots may share an object.
template <class T>
using DotNetArray = std::vector<std::shared_ptr<T>>;

template <class T>
class DotNetList {
public:
    using Array = DotNetArray<T>;
    using value_type = std::shared_ptr<T>;
    using const_iterator = typename Array::const_iterator;

    // Every list made without a capacity starts on the same empty array, as in the runtime; the save
    // file shows that as two lists referring to one array.
    DotNetList() : items_(EmptyArray()) {}
    // A copy would share the item array, so appending to one would write into the other.
    DotNetList(const DotNetList&) = delete;
    DotNetList& operator=(const DotNetList&) = delete;

    explicit DotNetList(std::int32_t capacity)
    {
        if (capacity < 0) throw std::out_of_range("DotNetList capacity must not be negative");
        items_ = capacity == 0 ? EmptyArray() : std::make_shared<Array>(static_cast<std::size_t>(capacity));
    }

    // Adopts the state read from a save file. The array is kept as it is (it may be shared with
    // another list, and slots past the count may hold objects), so writing it back loses nothing.
    DotNetList(std::shared_ptr<Array> items, std::int32_t size, std::int32_t version)
        : items_(std::move(items)), size_(size), version_(version)
    {
        if (!items_) throw std::invalid_argument("DotNetList needs an item array");
        if (size_ < 0 || static_cast<std::size_t>(size_) > items_->size())
            throw std::invalid_argument("DotNetList count " + std::to_string(size_) +
                                        " does not fit its item array of " + std::to_string(items_->size()));
    }

    static const std::shared_ptr<Array>& EmptyArray()
    {
        static const std::shared_ptr<Array> empty = std::make_shared<Array>();
        return empty;
    }

    void Add(std::shared_ptr<T> item)
    {
        ++version_;
        if (static_cast<std::size_t>(size_) == items_->size()) Grow(size_ + 1);
        (*items_)[static_cast<std::size_t>(size_)] = std::move(item);
        ++size_;
    }

    void RemoveAt(std::int32_t index)
    {
        Check(index);
        --size_;
        auto first = items_->begin() + index;
        std::move(first + 1, items_->begin() + size_ + 1, first);
        (*items_)[static_cast<std::size_t>(size_)] = nullptr;
        ++version_;
    }

    // Counts as a change even on an empty list; the capacity stays.
    void Clear()
    {
        std::fill(items_->begin(), items_->begin() + size_, nullptr);
        size_ = 0;
        ++version_;
    }

    // Replacing an element is a change of the list (the indexer's setter), unlike changing the
    // element's own fields through at(i)->field.
    void Set(std::int32_t index, std::shared_ptr<T> item)
    {
        Check(index);
        (*items_)[static_cast<std::size_t>(index)] = std::move(item);
        ++version_;
    }

    const std::shared_ptr<T>& at(std::int32_t index) const
    {
        Check(index);
        return (*items_)[static_cast<std::size_t>(index)];
    }
    const std::shared_ptr<T>& operator[](std::int32_t index) const { return at(index); }

    std::size_t size() const { return static_cast<std::size_t>(size_); }
    bool empty() const { return size_ == 0; }
    std::int32_t Count() const { return size_; }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(items_->size()); }
    std::int32_t Version() const { return version_; }
    const std::shared_ptr<Array>& Items() const { return items_; }

    const_iterator begin() const { return items_->cbegin(); }
    const_iterator end() const { return items_->cbegin() + size_; }

private:
    void Check(std::int32_t index) const
    {
        if (index < 0 || index >= size_)
            throw std::out_of_range("DotNetList index " + std::to_string(index) + " is outside 0.." +
                                    std::to_string(size_));
    }

    void Grow(std::int32_t needed)
    {
        constexpr std::int32_t kMaxLength = 0x7FEFFFFF;
        std::int64_t capacity = items_->empty() ? 4 : static_cast<std::int64_t>(items_->size()) * 2;
        if (capacity > kMaxLength) capacity = kMaxLength;
        if (capacity < needed) capacity = needed;
        auto grown = std::make_shared<Array>(static_cast<std::size_t>(capacity));
        std::move(items_->begin(), items_->begin() + size_, grown->begin());
        items_ = std::move(grown);
    }

    std::shared_ptr<Array> items_;
    std::int32_t size_ = 0;
    std::int32_t version_ = 0;
};
