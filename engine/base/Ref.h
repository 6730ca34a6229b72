// Intrusive reference counting. Objects made by a `create` function start with one reference
// owned by the autorelease pool, which the director drains at the end of every frame; whoever
// keeps an object (a parent, a slot, a list) retains it and releases it when done.
#pragma once
#include <cstddef>
#include <vector>

namespace qv {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    int getReferenceCount() const { return refCount_; }

private:
    int refCount_ = 1;
};

class AutoreleasePool {
public:
    static void add(Ref* object);
    // Releases every object added so far (objects added while draining wait for the next call).
    static void drain();
    static size_t size();
};

// A counted reference for slots and lists that must keep an object alive.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (p_) p_->release();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

}  // namespace qv
