#include "base/Ref.h"

#include <cassert>

namespace qv {
namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> p;
    return p;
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
