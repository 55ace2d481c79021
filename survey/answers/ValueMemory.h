#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// Memory for the large arrays of the values: blocks of megabytes are asked of
// the system in small pages, faulted in by one call, since touching fresh
// memory is most of the time of reading a big survey.
void* AllocateValueMemory(std::size_t bytes);
void FreeValueMemory(void* block, std::size_t bytes);

template <typename T> struct ValueAllocator
{
    using value_type = T;
    ValueAllocator() = default;
    template <typename U> ValueAllocator(const ValueAllocator<U>&) {}
    T* allocate(std::size_t n)
    {
        void* block = AllocateValueMemory(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) { FreeValueMemory(block, n * sizeof(T)); }
    // Growth without a value leaves plain numbers unset, for a reader about to
    // set every one of them (ValueStore::ResizeForReading); growth with a
    // value still writes it.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U> bool operator==(const ValueAllocator<U>&) const { return true; }
};

template <typename T> using ValueVector = std::vector<T, ValueAllocator<T>>;
