// A growable list that behaves like the managed runtime's generic list: it keeps the item array
// (whose length is the capacity), the element count and the change counter that the save file records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A managed array of references: Length() slots, each empty (nullptr) or holding an object, and
// slots may share an object. Only the filled slots are stored, in index order, so empty slots cost
// nothing: a list's spare capacity or a run of millions of nulls in a save file takes no memory.
template <class T>
class DotNetArray {
public:
    using value_type = std::shared_ptr<T>;
    struct Slot {
        std::int32_t index;
        std::shared_ptr<T> item;
    };
    static constexpr std::size_t kMaxLength = 0x7FFFFFFF;

    // Walks every slot, empty ones included, in index order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::shared_ptr<T>*;
        using reference = const std::shared_ptr<T>&;

        const_iterator() = default;
        reference operator*() const
        {
            const auto& filled = array_->filled_;
            if (next_ < filled.size() && static_cast<std::size_t>(filled[next_].index) == index_)
                return filled[next_].item;
            return NoItem();
        }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            const auto& filled = array_->filled_;
            if (next_ < filled.size() && static_cast<std::size_t>(filled[next_].index) == index_) ++next_;
            ++index_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class DotNetArray;
        const_iterator(const DotNetArray* array, std::size_t index, std::size_t next)
            : array_(array), index_(index), next_(next)
        {
        }
        const DotNetArray* array_ = nullptr;
        std::size_t index_ = 0;
        std::size_t next_ = 0;  // first filled slot at or after index_
    };

    DotNetArray() = default;
    // `length` empty slots.
    explicit DotNetArray(std::size_t length) : length_(CheckedLength(length)) {}
    DotNetArray(std::initializer_list<std::shared_ptr<T>> items)
    {
        for (const auto& item : items) push_back(item);
    }

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    std::int32_t Length() const { return static_cast<std::int32_t>(length_); }
    // The filled slots in index order; what an array costs is their number, not its length.
    const std::vector<Slot>& Filled() const { return filled_; }

    const std::shared_ptr<T>& at(std::size_t index) const
    {
        Check(index);
        return (*this)[index];
    }
    const std::shared_ptr<T>& operator[](std::size_t index) const
    {
        auto found = Find(index);
        return found != filled_.end() && static_cast<std::size_t>(found->index) == index ? found->item : NoItem();
    }

    // Puts the object (or nothing) into the slot.
    void Set(std::size_t index, std::shared_ptr<T> item)
    {
        Check(index);
        if (filled_.empty() || static_cast<std::size_t>(filled_.back().index) < index) {
            if (item) filled_.push_back({static_cast<std::int32_t>(index), std::move(item)});
            return;
        }
        auto found = Find(index);
        if (static_cast<std::size_t>(found->index) == index) {
            if (item)
                found->item = std::move(item);
            else
                filled_.erase(found);
        } else if (item) {
            filled_.insert(found, {static_cast<std::int32_t>(index), std::move(item)});
        }
    }

    // Adds one slot at the end.
    void push_back(std::shared_ptr<T> item)
    {
        length_ = CheckedLength(length_ + 1);
        Set(length_ - 1, std::move(item));
    }

    // Empties the slots first..last-1.
    void Empty(std::size_t first, std::size_t last)
    {
        filled_.erase(Find(first), Find(last));
    }

    // Drops slot `index` and moves the slots after it, up to `last`, down by one; slot last-1 is then
    // empty and the slots from `last` on stay where they are.
    void RemoveShift(std::size_t index, std::size_t last)
    {
        auto first = Find(index);
        if (first != filled_.end() && static_cast<std::size_t>(first->index) == index) first = filled_.erase(first);
        for (auto it = first; it != filled_.end() && static_cast<std::size_t>(it->index) < last; ++it) --it->index;
    }

    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, length_, filled_.size()); }
    // An iterator at slot `index`, for walking part of the array.
    const_iterator IteratorAt(std::size_t index) const
    {
        return const_iterator(this, index, static_cast<std::size_t>(Find(index) - filled_.begin()));
    }

private:
    static const std::shared_ptr<T>& NoItem()
    {
        static const std::shared_ptr<T> none;
        return none;
    }
    static std::size_t CheckedLength(std::size_t length)
    {
        if (length > kMaxLength) throw std::length_error("DotNetArray cannot be longer than 2^31-1 slots");
        return length;
    }
    void Check(std::size_t index) const
    {
        if (index >= length_)
            throw std::out_of_range("DotNetArray index " + std::to_string(index) + " is outside 0.." +
                                    std::to_string(length_));
    }
    typename std::vector<Slot>::const_iterator Find(std::size_t index) const
    {
        return std::lower_bound(filled_.begin(), filled_.end(), index,
                                [](const Slot& slot, std::size_t i) { return static_cast<std::size_t>(slot.index) < i; });
    }
    typename std::vector<Slot>::iterator Find(std::size_t index)
    {
        return std::lower_bound(filled_.begin(), filled_.end(), index,
                                [](const Slot& slot, std::size_t i) { return static_cast<std::size_t>(slot.index) < i; });
    }

    std::size_t length_ = 0;
    std::vector<Slot> filled_;
};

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
        items_->Set(static_cast<std::size_t>(size_), std::move(item));
        ++size_;
    }

    void RemoveAt(std::int32_t index)
    {
        Check(index);
        items_->RemoveShift(static_cast<std::size_t>(index), static_cast<std::size_t>(size_));
        --size_;
        ++version_;
    }

    // Counts as a change even on an empty list; the capacity stays.
    void Clear()
    {
        items_->Empty(0, static_cast<std::size_t>(size_));
        size_ = 0;
        ++version_;
    }

    // Replacing an element is a change of the list (the indexer's setter), unlike changing the
    // element's own fields through at(i)->field.
    void Set(std::int32_t index, std::shared_ptr<T> item)
    {
        Check(index);
        items_->Set(static_cast<std::size_t>(index), std::move(item));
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
    std::int32_t Capacity() const { return items_->Length(); }
    std::int32_t Version() const { return version_; }
    const std::shared_ptr<Array>& Items() const { return items_; }

    const_iterator begin() const { return items_->begin(); }
    const_iterator end() const { return items_->IteratorAt(static_cast<std::size_t>(size_)); }

private:
    void Check(std::int32_t index) const
    {
        if (index < 0 || index >= size_)
            throw std::out_of_range("DotNetList index " + std::to_string(index) + " is outside 0.." +
                                    std::to_string(size_));
    }

    // Only the slots below the count move to the new array, as in the runtime.
    void Grow(std::int32_t needed)
    {
        constexpr std::int32_t kMaxLength = 0x7FEFFFFF;
        std::int64_t capacity = items_->empty() ? 4 : static_cast<std::int64_t>(items_->size()) * 2;
        if (capacity > kMaxLength) capacity = kMaxLength;
        if (capacity < needed) capacity = needed;
        auto grown = std::make_shared<Array>(static_cast<std::size_t>(capacity));
        for (const auto& slot : items_->Filled()) {
            if (slot.index >= size_) break;
            grown->Set(static_cast<std::size_t>(slot.index), slot.item);
        }
        items_ = std::move(grown);
    }

    std::shared_ptr<Array> items_;
    std::int32_t size_ = 0;
    std::int32_t version_ = 0;
};
