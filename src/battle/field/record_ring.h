#pragma once
// A list of short-lived records, oldest first, in slots made once. The effects layer pushes and drops hundreds of
// records a second; with the slots reused (a new record is moved into a free one, or filled in place) a steady stream
// of them allocates nothing, where a deque would allocate and free a node for every record. The order lives in a ring
// of slot numbers, so dropping records anywhere in the list shifts a few numbers and never moves a record.
//
// A slot that falls out of use (popped or removed) keeps what its record held until the slot is written again or
// clear() runs. That is harmless for the effects: their textures come from the art caches, which hold them anyway,
// and a coin's callback has been moved out by the time the coin goes, so nothing is kept alive that would otherwise
// have gone.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class RecordRing {
    template <bool Const> class Iter;

public:
    using value_type = T;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    // Room for `capacity` records before the ring has to grow.
    explicit RecordRing(size_t capacity) : _slots(capacity), _order(capacity) {
        std::iota(_order.begin(), _order.end(), uint32_t{0});
    }

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    size_t capacity() const { return _slots.size(); }

    // The i-th record from the oldest.
    T& operator[](size_t i) { return _slots[_order[_pos(i)]]; }
    const T& operator[](size_t i) const { return _slots[_order[_pos(i)]]; }
    T& front() { return _slots[_order[_head]]; }
    const T& front() const { return _slots[_order[_head]]; }
    T& back() { return (*this)[_count - 1]; }
    const T& back() const { return (*this)[_count - 1]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, _count}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _count}; }

    // Appends as the newest record. The caller keeps to its cap (popping the oldest first); a push into a full ring
    // still works but doubles the slots, which allocates.
    void push_back(T&& record) {
        if (_count == _slots.size()) {
            _grow();
        }
        _slots[_order[_pos(_count)]] = std::move(record);
        ++_count;
    }

    // Appends the next free slot as the newest record, as it stands (holding what its last record left, which the
    // caller overwrites), and returns it. The same cap rule as push_back.
    T& push_back_slot() {
        if (_count == _slots.size()) {
            _grow();
        }
        T& slot = _slots[_order[_pos(_count)]];
        ++_count;
        return slot;
    }

    // Drops the oldest record (the ring must not be empty).
    void pop_front() {
        _head = _next(_head);
        --_count;
    }

    // Empties the ring and resets every slot, the free ones too, so nothing a record held stays alive.
    void clear() {
        for (T& slot : _slots) {
            slot = T{};
        }
        _head = 0;
        _count = 0;
    }

    // Removes every record for which pred is true and keeps the order of the others; returns how many went. Records
    // at the front just leave (the usual case in a list that is oldest first); behind the first gap the survivors'
    // slot numbers close up, the records themselves stay where they are. pred is called exactly once per record,
    // oldest first, so it may also update the record it is given.
    template <class Pred> size_t remove_if(Pred pred) {
        size_t before = _count;
        size_t kept = 0;
        // `at` walks the list; `to` is where the next survivor's slot number goes.
        size_t at = _head;
        size_t to = _head;
        for (size_t i = 0; i < before; ++i) {
            if (!pred(_slots[_order[at]])) {
                // Swapped rather than overwritten: the removed record's slot joins the free ones behind the list.
                if (to != at) {
                    std::swap(_order[to], _order[at]);
                }
                to = _next(to);
                ++kept;
            } else if (kept == 0) {
                // Nothing kept yet: the list just starts one later.
                _head = _next(_head);
                to = _head;
            }
            at = _next(at);
        }
        _count = kept;
        return before - kept;
    }

private:
    // Where in the ring of slot numbers the i-th record's number stands; i may run up to the capacity.
    size_t _pos(size_t i) const {
        size_t p = _head + i;
        return p >= _order.size() ? p - _order.size() : p;
    }
    size_t _next(size_t p) const { return p + 1 == _order.size() ? 0 : p + 1; }

    // Called full: every slot holds a record, so the old slots keep their numbers and the new ones come after.
    void _grow() {
        size_t old = _slots.size();
        size_t grown = old == 0 ? 1 : 2 * old;
        std::vector<T> slots(grown);
        std::vector<uint32_t> order(grown);
        for (size_t i = 0; i < old; ++i) {
            slots[i] = std::move(_slots[i]);
            order[i] = _order[_pos(i)];
        }
        std::iota(order.begin() + static_cast<std::ptrdiff_t>(old), order.end(), static_cast<uint32_t>(old));
        _slots = std::move(slots);
        _order = std::move(order);
        _head = 0;
    }

    // A position in the ring counted from the oldest record, so it stays valid as long as the records stay put.
    template <bool Const> class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;
        using Ring = std::conditional_t<Const, const RecordRing, RecordRing>;

        Iter() = default;
        Iter(Ring* ring, size_t i) : _ring(ring), _i(i) {}
        operator Iter<true>() const requires(!Const) { return {_ring, _i}; }

        reference operator*() const { return (*_ring)[_i]; }
        pointer operator->() const { return &(*_ring)[_i]; }
        reference operator[](difference_type n) const { return (*_ring)[_i + static_cast<size_t>(n)]; }

        Iter& operator++() {
            ++_i;
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++_i;
            return old;
        }
        Iter& operator--() {
            --_i;
            return *this;
        }
        Iter operator--(int) {
            Iter old = *this;
            --_i;
            return old;
        }
        Iter& operator+=(difference_type n) {
            _i += static_cast<size_t>(n);
            return *this;
        }
        Iter& operator-=(difference_type n) {
            _i -= static_cast<size_t>(n);
            return *this;
        }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) {
            return static_cast<difference_type>(a._i) - static_cast<difference_type>(b._i);
        }
        friend bool operator==(const Iter& a, const Iter& b) { return a._i == b._i; }
        friend std::strong_ordering operator<=>(const Iter& a, const Iter& b) { return a._i <=> b._i; }

    private:
        Ring* _ring = nullptr;
        size_t _i = 0;
    };

    // The records, in no particular order.
    std::vector<T> _slots;
    // Slot numbers: from _head on, _count of them give the list oldest first; the rest are the free slots.
    std::vector<uint32_t> _order;
    size_t _head = 0;
    size_t _count = 0;
};
