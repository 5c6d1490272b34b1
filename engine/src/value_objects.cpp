#include "engine/value_objects.h"

namespace engine {

StringObject* StringObject::create(const std::string& value) {
    auto* object = new StringObject();
    object->value_ = value;
    object->autorelease();
    return object;
}

IntegerObject* IntegerObject::create(int value) {
    auto* object = new IntegerObject();
    object->value_ = value;
    object->autorelease();
    return object;
}

}  // namespace engine
