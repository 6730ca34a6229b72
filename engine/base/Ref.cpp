#include "base/Ref.h"

#include <cassert>

namespace qv {
namespace {
// Never destroyed: objects still waiting for the next drain at exit stay reachable instead of
// being dropped by the vector's static destructor.
std::vector<Ref*>& pool() {
    static auto* p = new std::vector<Ref*>();
    return *p;
}

// The list of the drain before, emptied: its room goes back to the pool, which would otherwise
// grow afresh from nothing every frame (hundreds of objects, reallocated again and again).
std::vector<Ref*>& spare() {
    static auto* s = new std::vector<Ref*>();
    return *s;
}
}  // namespace

void Ref::release() {
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) { pool().push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> batch = std::move(spare());  // a drain within this one finds no spare
    spare().clear();
    batch.clear();
    batch.swap(pool());
    for (Ref* r : batch) r->release();
    batch.clear();
    if (batch.capacity() > spare().capacity()) spare() = std::move(batch);
}

size_t AutoreleasePool::size() { return pool().size(); }

}  // namespace qv
