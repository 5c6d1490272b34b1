#pragma once
// Small reference-counted values, for notification objects and per-frame strings.
#include <string>

#include "engine/ref.h"

namespace engine {

class StringObject : public Ref {
public:
    static StringObject* create(const std::string& value);
    const std::string& value() const { return value_; }
    const char* c_str() const { return value_.c_str(); }

private:
    std::string value_;
};

class IntegerObject : public Ref {
public:
    static IntegerObject* create(int value);
    int value() const { return value_; }

private:
    int value_ = 0;
};

}  // namespace engine
