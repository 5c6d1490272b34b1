#pragma once
#include "engine/node.h"

namespace engine {

// The root of a screen; fills the window.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
