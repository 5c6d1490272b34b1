/*
 * Reference counting with deferred release: release deletes an object when its count reaches zero,
 * and the pool keeps autoreleased objects until drain releases them. live_refs has no lock, so
 * objects are to be made and destroyed on one thread.
 */
#include "engine/ref.h"

#include "engine/log.h"

namespace engine {

namespace {
long live_refs = 0;
}

Ref::Ref() { ++live_refs; }
Ref::~Ref() { --live_refs; }

long Ref::liveCount() { return live_refs; }

void Ref::release() {
    if (references_ == 0) {
        log("Ref::release on an object with no references");
        return;
    }
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> batch;
    // The loop walks a separate vector, so a destructor that adds to objects_ cannot invalidate
    // its iterators.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace engine
