#pragma once

// Engine arrays: handles to reference-counted lists of values. A list of objects holds handles,
// so reading an element shares the object; a list of plain values (such as languages) copies.

#include <utility>
#include <vector>

#include "idrs/IdrsObject.h"

namespace IDRS {

namespace detail {

/// The list behind every array handle; the count is reachable without the element type.
class ArrayObjBase : public CObj {
  public:
    virtual unsigned int Count() const noexcept = 0;
};

/// A list of values of type T.
template <class T>
class ArrayObj final : public ArrayObjBase {
  public:
    explicit ArrayObj(std::vector<T> values) : items(std::move(values)) {}
    unsigned int Count() const noexcept override { return static_cast<unsigned int>(items.size()); }

    std::vector<T> items;
};

/// Refuses an index outside the array (kErrorBadIndex).
[[noreturn]] void ThrowBadIndex(const char* operation);

}  // namespace detail

/// Any engine array.
class CObjArray : public TObjHandle<detail::ArrayObjBase> {
  public:
    CObjArray() noexcept = default;
    /// Stand-in internals: a handle to `list`.
    explicit CObjArray(detail::ArrayObjBase* list) noexcept : TObjHandle(list) {}

    /// Number of elements.
    unsigned int GetCount() const { return Enter("CObjArray::GetCount").Count(); }
};

/// An array whose elements are copied in and out.
template <class T>
class CCopyArray : public CObjArray {
  public:
    CCopyArray() noexcept = default;
    /// Stand-in internals: a handle to `list`.
    explicit CCopyArray(detail::ArrayObj<T>* list) noexcept : CObjArray(list) {}

    /// Appends one element at the end.
    void AddTail(const T& value) { Items("CCopyArray::AddTail").push_back(value); }
    /// Number of elements.
    unsigned int GetCount() const { return CObjArray::GetCount(); }

    /// Stand-in internals: the elements, without announcing a call; an empty handle is refused
    /// in the name of `operation`, the call that was given it.
    const std::vector<T>& Values(const char* operation) const { return List(operation).items; }

  protected:
    std::vector<T>& Items(const char* operation) const {
        return static_cast<detail::ArrayObj<T>&>(Enter(operation)).items;
    }

  private:
    detail::ArrayObj<T>& List(const char* operation) const {
        return static_cast<detail::ArrayObj<T>&>(Require(operation));
    }
};

/// The engine's array type for objects and values alike; indices run from 0 to GetCount() - 1.
template <class T>
class TObjPtrArray : public CCopyArray<T> {
  public:
    TObjPtrArray() noexcept = default;
    /// Stand-in internals: a handle to `list`.
    explicit TObjPtrArray(detail::ArrayObj<T>* list) noexcept : CCopyArray<T>(list) {}

    /// A new empty array.
    static TObjPtrArray Create() {
        EnterOperation("TObjPtrArray::Create");
        return FromValues({});
    }
    /// Stand-in internals: a new array holding `values`, without announcing a call.
    static TObjPtrArray FromValues(std::vector<T> values) {
        return TObjPtrArray(new detail::ArrayObj<T>(std::move(values)));
    }

    /// The element at `index`; refuses an index outside the array.
    T GetAt(unsigned int index) const {
        const std::vector<T>& items = this->Items("TObjPtrArray::GetAt");
        if (index >= items.size()) {
            detail::ThrowBadIndex("TObjPtrArray::GetAt");
        }
        return items[index];
    }
};

}  // namespace IDRS
