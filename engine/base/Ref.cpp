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
    std::vector<Ref*> batch;
    batch.swap(pool());
    for (Ref* r : batch) r->release();
}

size_t AutoreleasePool::size() { return pool().size(); }

}  // namespace qv
