#pragma once

// The handle model of the engine SDK. Every engine object derives from CObj and carries its own
// reference count; callers hold it through handles, small values of one pointer each. A
// default-constructed handle is empty, a static Create returns a handle to a new object, copies
// share the object and the last handle to go releases it. Single thread: counts are plain integers.

#include <utility>

namespace IDRS {

/// Base of every engine object: an intrusive reference count.
class CObj {
  public:
    CObj() = default;
    CObj(const CObj&) = delete;
    CObj& operator=(const CObj&) = delete;

    /// Takes one more reference.
    void AddRef() noexcept { ++m_references; }
    /// Drops one reference; the object destroys itself when none is left.
    void SubRef() noexcept {
        if (--m_references == 0) {
            delete this;
        }
    }

  protected:
    virtual ~CObj() = default;

  private:
    unsigned long m_references = 0;
};

/// Untyped handle: one pointer to a reference-counted object, or nothing.
class CObjPtr {
  public:
    CObjPtr() noexcept = default;
    CObjPtr(const CObjPtr& other) noexcept : m_object(other.m_object) { Retain(); }
    CObjPtr(CObjPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CObjPtr& operator=(const CObjPtr& other) noexcept {
        CObjPtr copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    CObjPtr& operator=(CObjPtr&& other) noexcept {
        CObjPtr taken(std::move(other));
        std::swap(m_object, taken.m_object);
        return *this;
    }
    ~CObjPtr() {
        if (m_object != nullptr) {
            m_object->SubRef();
        }
    }

    /// True when the handle refers to no object.
    bool IsNull() const noexcept { return m_object == nullptr; }
    /// True when both handles refer to the same object (or both to none).
    bool IsSameObject(const CObjPtr& other) const noexcept { return m_object == other.m_object; }

  protected:
    /// Refers to `object` (which may be null) and takes a reference to it.
    explicit CObjPtr(CObj* object) noexcept : m_object(object) { Retain(); }
    CObj* Object() const noexcept { return m_object; }

  private:
    void Retain() noexcept {
        if (m_object != nullptr) {
            m_object->AddRef();
        }
    }

    CObj* m_object = nullptr;
};

/// Announces an SDK operation to the installed recognizer and refuses it on an empty handle
/// (kErrorObjectIsNull).
void EnterOperation(const char* operation, bool handleIsNull);
/// Announces an SDK operation that needs no object (static calls) to the installed recognizer.
void EnterOperation(const char* operation);

/// Refuses an empty handle passed as an argument to `operation` (kErrorObjectIsNull).
[[noreturn]] void ThrowNullObject(const char* operation);

/// Refuses an empty argument handle of `operation` (kErrorObjectIsNull).
inline void RequireObject(const CObjPtr& handle, const char* operation) {
    if (handle.IsNull()) {
        ThrowNullObject(operation);
    }
}

/// Typed handle over an engine object of class `Impl`. `Impl` is defined only in the stand-in's
/// sources, so callers outside the stand-in see nothing but the handle's own members.
template <class Impl>
class TObjHandle : public CObjPtr {
  public:
    TObjHandle() noexcept = default;
    /// Stand-in internals: a handle taking a reference to `object`.
    explicit TObjHandle(Impl* object) noexcept : CObjPtr(object) {}
    /// Stand-in internals: the object behind the handle, or null.
    Impl* Peek() const noexcept { return static_cast<Impl*>(Object()); }
    /// Stand-in internals: the object behind an argument handle; refuses an empty one.
    Impl& Require(const char* operation) const {
        if (IsNull()) {
            ThrowNullObject(operation);
        }
        return *Peek();
    }

  protected:
    /// The object behind the handle, after announcing `operation`; refuses an empty handle.
    Impl& Enter(const char* operation) const {
        EnterOperation(operation, IsNull());
        return *Peek();
    }
};

}  // namespace IDRS
