// Pictures whose header claims a size larger than the game can show: refused on their
// first draw before any pixel memory is taken, with one log line, and drawn as nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file_utils.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "sdl/sdl_backend.h"
#include "test_env.h"

using namespace engine;
using testing_support::TestEnv;

// Draws each of four pictures over two frames on a small offscreen surface. createFromFile still
// returns a texture object for a refused picture, so the refusal is read from that object, which
// is empty and has no pixels, and from the log, which names the file and the size limit.
TEST(LyingPictures, AreRefusedOnceAndDrawnAsNothing) {
    TestEnv env;
    auto renderer = createOffscreenRenderer(8, 12);
    ASSERT_TRUE(renderer);
    renderer->setDesignSize(Size(640, 960));
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(640, 0), Vec2(640, 960), Vec2(0, 960)};
    const std::filesystem::path corpus = std::filesystem::path(TestEnv::sourceDir()) / "fuzz/corpus/pictures";
    const char* liars[] = {"png-claims-20000-square.png", "png-claims-40000-square.png",
                           "png-one-pixel-too-wide.png", "jpeg-claims-28600-square.jpg"};
    for (const char* name : liars) {
        SCOPED_TRACE(name);
        const std::string path = (corpus / name).string();
        // The capture is new for each picture and opened before the texture is made, so its count
        // covers the load and both draws of this picture alone.
        testing_support::LogCapture log;
        RefPtr<Texture> picture = Texture::createFromFile(path, name);
        // The second frame draws a picture already refused; another attempt at it would show as a
        // second log line.
        for (int frame = 0; frame < 2; ++frame) {
            renderer->beginFrame(Color4B(0, 0, 0, 255));
            renderer->drawQuad(picture.get(), corners, Rect(0, 0, 40, 30), Color4B());
            renderer->endFrame();
        }
        EXPECT_TRUE(picture->isEmpty());
        EXPECT_EQ(picture->pixels(), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("larger than 4096 x 4096"), std::string::npos) << log.lines()[0];
    }
}
