#pragma once

#include <cassert>
#include <type_traits>

// A growable array of fixed-size elements kept as raw bytes. The typed templates
// below (Array<T> for values, ArrayList<T> for pointers) add typed access only.
// Growth doubles the capacity with a floor of 32 and never shrinks, so a list
// emptied and refilled reuses its memory; elements coming back into use within
// the capacity keep the bytes they had. The array owns its buffer, never what an
// element points to. Indexes are the caller's to respect (asserted).
class ArrayTemplate
{
public:
    explicit ArrayTemplate(int elementSize);
    // count elements of zero bytes.
    ArrayTemplate(int elementSize, int count);
    ArrayTemplate(const ArrayTemplate& other);
    ArrayTemplate(ArrayTemplate&& other) noexcept;
    ArrayTemplate& operator=(const ArrayTemplate& other);
    ArrayTemplate& operator=(ArrayTemplate&& other) noexcept;
    virtual ~ArrayTemplate();

    // Makes n the count, growing the buffer when needed. False (and nothing
    // changed) only when n is negative or the memory cannot be had.
    bool SetCount(int n);
    // Appends a copy of element-size bytes; the new element, or null when the
    // buffer could not grow.
    void* Add(const void* element);
    // 0 <= index <= count: the elements from index move up by one.
    void* Insert(int index, const void* element);
    // 0 <= index < count: the following elements move down by one.
    void RemoveAt(int index);
    // The first element whose bytes equal the given ones, or -1.
    int IndexOf(const void* element) const;
    // Takes the other's element size, count and bytes (false when out of memory).
    bool Assign(const ArrayTemplate& other);
    bool Equals(const ArrayTemplate& other) const;
    bool Differs(const ArrayTemplate& other) const { return !Equals(other); }

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    int GetElementSize() const { return elementSize; }
    bool IsEmpty() const { return count == 0; }

    void* GetElement(int index)
    {
        assert(index >= 0 && index < count && "array index out of range");
        return buffer + static_cast<long>(index) * elementSize;
    }
    const void* GetElement(int index) const
    {
        assert(index >= 0 && index < count && "array index out of range");
        return buffer + static_cast<long>(index) * elementSize;
    }
    // The raw buffer (null while nothing was allocated).
    void* GetBuffer() { return buffer; }
    const void* GetBuffer() const { return buffer; }

protected:
    bool Reserve(int n);

private:
    int elementSize;
    char* buffer = nullptr;
    int capacity = 0;
    int count = 0;
};

// Values of a trivially copyable type, copied byte-wise.
template <class T>
class Array : public ArrayTemplate
{
    static_assert(std::is_trivially_copyable_v<T>, "Array<T> copies its elements as raw bytes");

public:
    Array() : ArrayTemplate(static_cast<int>(sizeof(T))) {}
    explicit Array(int count) : ArrayTemplate(static_cast<int>(sizeof(T)), count) {}

    T* Add(const T& value) { return static_cast<T*>(ArrayTemplate::Add(&value)); }
    T* Insert(int index, const T& value) { return static_cast<T*>(ArrayTemplate::Insert(index, &value)); }
    int IndexOf(const T& value) const { return ArrayTemplate::IndexOf(&value); }

    T& operator[](int index) { return *static_cast<T*>(GetElement(index)); }
    const T& operator[](int index) const { return *static_cast<const T*>(GetElement(index)); }
    T& GetAt(int index) { return (*this)[index]; }
    const T& GetAt(int index) const { return (*this)[index]; }
    void SetAt(int index, const T& value) { (*this)[index] = value; }

    T* GetData() { return static_cast<T*>(GetBuffer()); }
    const T* GetData() const { return static_cast<const T*>(GetBuffer()); }
    T* begin() { return GetData(); }
    T* end() { return GetData() + GetCount(); }
    const T* begin() const { return GetData(); }
    const T* end() const { return GetData() + GetCount(); }
};

// Pointers to heap objects. The list frees only its pointer array; removing an
// element does not delete the object. RemoveAll deletes them when told to.
template <class T>
class ArrayList : public ArrayTemplate
{
public:
    ArrayList() : ArrayTemplate(static_cast<int>(sizeof(T*))) {}
    explicit ArrayList(int count) : ArrayTemplate(static_cast<int>(sizeof(T*)), count) {}

    // Appends the pointer; gives it back (null when the list could not grow).
    T* Add(T* item) { return ArrayTemplate::Add(&item) ? item : nullptr; }
    T* Insert(int index, T* item) { return ArrayTemplate::Insert(index, &item) ? item : nullptr; }
    // Pointer identity.
    int IndexOf(const T* item) const { return ArrayTemplate::IndexOf(&item); }

    T*& operator[](int index) { return *static_cast<T**>(GetElement(index)); }
    T* operator[](int index) const { return *static_cast<T* const*>(GetElement(index)); }
    T* GetAt(int index) const { return (*this)[index]; }
    void SetAt(int index, T* item) { (*this)[index] = item; }

    // Deletes every non-null element (through its virtual destructor for a
    // polymorphic T), then empties the list.
    void RemoveAll()
    {
        for (int i = 0; i < GetCount(); i++)
        {
            T* item = (*this)[i];
            (*this)[i] = nullptr;
            delete item;
        }
        SetCount(0);
    }

    T** GetData() { return static_cast<T**>(GetBuffer()); }
    T* const* GetData() const { return static_cast<T* const*>(GetBuffer()); }
    T** begin() { return GetData(); }
    T** end() { return GetData() + GetCount(); }
    T* const* begin() const { return GetData(); }
    T* const* end() const { return GetData() + GetCount(); }
};

// Walks an array in either direction. The caller tests the index against the
// array's count before each step.
class ArrayIterator
{
public:
    explicit ArrayIterator(ArrayTemplate& array, int index = 0) : array(&array), index(index) {}

    // The element at the current index, then the index moves on by one.
    void* Next() { return array->GetElement(index++); }
    // The index moves back by one, then the element there.
    void* Previous() { return array->GetElement(--index); }

    int GetIndex() const { return index; }
    void SetIndex(int newIndex) { index = newIndex; }

private:
    ArrayTemplate* array;
    int index;
};

inline void SwapValues(int& a, int& b)
{
    int t = a;
    a = b;
    b = t;
}

inline void SwapDoubles(double& a, double& b)
{
    double t = a;
    a = b;
    b = t;
}

// Whether value equals one of the following integers; the list ends at the first
// -1 (or at its last argument, so a forgotten terminator cannot read past it).
template <class... Rest>
constexpr bool IsOneOf(int value, Rest... rest)
{
    static_assert((std::is_convertible_v<Rest, int> && ...), "IsOneOf compares integers");
    const int list[] = {static_cast<int>(rest)..., -1};
    for (int candidate : list)
    {
        if (candidate == -1)
            return false;
        if (candidate == value)
            return true;
    }
    return false;
}
