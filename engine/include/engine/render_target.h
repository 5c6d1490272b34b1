#pragma once
// Draws nodes off screen and saves the picture as a PNG file. Between begin() and end()
// every visit() draws into the target.
#include <memory>
#include <string>

#include "engine/ref.h"

namespace engine {

class Renderer;

class RenderTarget : public Ref {
public:
    // width and height in design units; the picture has that many pixels.
    static RenderTarget* create(int width, int height);
    ~RenderTarget() override;
    void begin();
    void end();
    bool saveToFile(const std::string& fullPath);

private:
    std::unique_ptr<Renderer> renderer_;
    Renderer* previous_ = nullptr;
    bool drawing_ = false;
};

}  // namespace engine
