/*
 * Each create makes an autoreleased object, stores the given value in it and returns a plain
 * pointer to it.
 */
#include "engine/value_objects.h"

namespace engine {

StringObject* StringObject::create(const std::string& value) {
    auto* object = createAutoreleased<StringObject>();
    object->value_ = value;
    return object;
}

IntegerObject* IntegerObject::create(int value) {
    auto* object = createAutoreleased<IntegerObject>();
    object->value_ = value;
    return object;
}

}  // namespace engine
