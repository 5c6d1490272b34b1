// The OpenGL ES back end on a surfaceless EGL context (llvmpipe), against the software
// back end: the same scene drawn by both must look the same, render targets are
// framebuffers with the screen's picture, and the host draws on a current context.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Chapter.h"
#include "GameConfig.h"
#include "gles/gles_backend.h"
#include "gles/gles_device.h"
#include "gles/gles_renderer.h"
#include "PhysicsDebugDraw.h"
#include "sdl/sdl_backend.h"
#include "Util/ModalDialog.h"
#include "Util/stringutil.h"
#include "egl_surface.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "game_page_probe.h"
#include "harness.h"
#include "picture_compare.h"
#include "picture_files.h"

using testing_support::comparePictures;
using testing_support::Picture;

namespace {

// The design size; the surfaces below are 640 × 960 too unless they say otherwise.
constexpr int kWidth = 640, kHeight = 960;

// Software and GL ES may round a texel or an edge differently; a missing, shifted or
// wrongly blended picture moves a tile by far more than this.
constexpr double kMeanTolerance = 1.5;
constexpr double kTileTolerance = 12.0;

// The physics outlines the level screen draws under its background, here on top, with
// a filled shape beside them: the debug drawing's lines and polygons.
class Outlines : public engine::Node {
public:
    b2World* world = nullptr;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform, float opacity) override {
        PhysicsDebugDraw debug(32.f);
        debug.drawWorld(world, renderer, transform, opacity);
        const engine::Vec2 shape[5] = {{80, 500}, {160, 470}, {200, 540}, {150, 610}, {70, 580}};
        renderer->drawSolidPolygon(shape, 5, engine::Color4B(250, 220, 40, 160));
    }
};

// Both renderers at a surface of width × height pixels; the game's design size is
// always 640 × 960.
class GlesFixture : public ::testing::Test {
protected:
    GlesFixture(int width, int height) : surface_(width, height) {}

    testing_support::EglSurface surface_;
    Chapter chapter_;
    testing_support::Harness h_;
    GamePageProbe* page_ = nullptr;

    void SetUp() override {
        ASSERT_TRUE(surface_.ok()) << surface_.error();
        gles_ = engine::createCurrentContextRenderer(surface_.width(), surface_.height());
        ASSERT_NE(gles_, nullptr);
        software_ = engine::createOffscreenRenderer(surface_.width(), surface_.height());
    }
    void TearDown() override { engine::Director::instance().setRenderer(nullptr); }

    // Level 2's board a few seconds in: pieces resting at all angles, their outlines
    // (the debug drawing), the labels, the score bar part full, and two translucent
    // colour layers, one of them turned.
    void openBoard() {
        chapter_.set_level(1);
        h_.start(GamePageProbe::scene(&chapter_, &page_));
        util::post_notification(GameConfig::kGameStart);
        h_.seconds(8);
        page_->score_bar_->setPercentage(60);
        engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B(20, 40, 160, 110), 640, 220);
        h_.running()->addChild(dim, 50);
        engine::ColorLayer* turned = engine::ColorLayer::create(engine::Color4B(220, 30, 30, 90), 220, 120);
        turned->setPosition(360, 420);
        turned->setRotation(30);
        h_.running()->addChild(turned, 51);
        auto* outlines = engine::createAutoreleased<Outlines>();
        outlines->world = page_->world_.get();
        h_.running()->addChild(outlines, 52);
    }

    Picture draw(engine::Renderer* renderer, const std::string& name) {
        renderer->setDesignSize(engine::Size(kWidth, kHeight));
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        h_.running()->visit(renderer, engine::AffineTransform::identity(), 1.f);
        renderer->endFrame();
        std::string path = h_.dataDir() + "/" + name;
        EXPECT_TRUE(renderer->savePNG(path));
        return testing_support::loadPicture(path);
    }

    // source of texture drawn over the whole screen, as saved.
    Picture drawWhole(engine::Renderer* renderer, engine::Texture* texture, const engine::Rect& source,
                      const std::string& name) {
        renderer->setDesignSize(engine::Size(kWidth, kHeight));
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        const engine::Vec2 whole[4] = {{0, 0}, {640, 0}, {640, 960}, {0, 960}};
        renderer->drawQuad(texture, whole, source, engine::Color4B());
        renderer->endFrame();
        EXPECT_TRUE(renderer->savePNG(h_.dataDir() + "/" + name));
        return testing_support::loadPicture(h_.dataDir() + "/" + name);
    }

    // count PNG files of width × height pixels, each of one opaque shade.
    std::vector<std::string> writeSolidPictures(const std::string& stem, int count, int width, int height) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4, (unsigned char)(20 * i + 10));
            files.push_back(h_.dataDir() + "/" + stem + std::to_string(i) + ".png");
            EXPECT_TRUE(testing_support::writePngFile(files.back(), width, height, rgba));
        }
        return files;
    }

    // The files' pictures from an emptied cache, asked ahead and decoded by the helper.
    static std::vector<engine::RefPtr<engine::Texture>> decodedAhead(const std::vector<std::string>& files) {
        engine::TextureCache::instance().removeAll();
        engine::TextureCache::instance().decodeAhead(files);
        std::vector<engine::RefPtr<engine::Texture>> pictures;
        for (const std::string& file : files) pictures.emplace_back(engine::TextureCache::instance().addImage(file));
        for (auto& picture : pictures)
            for (int i = 0; i < 20000 && !picture->isReady(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return pictures;
    }

    static void expectAlike(const Picture& a, const Picture& b) {
        testing_support::PictureDifference d = comparePictures(a, b);
        ASSERT_TRUE(d.sameSize);
        EXPECT_LT(d.mean, kMeanTolerance) << d.describe();
        EXPECT_LT(d.worstTile, kTileTolerance) << d.describe();
    }

    std::unique_ptr<engine::Renderer> gles_, software_;
};

class GlesRenderTest : public GlesFixture {
protected:
    GlesRenderTest() : GlesFixture(kWidth, kHeight) {}
};

// A phone's surface of another shape: the design is stretched on each axis on its own.
class GlesStretchedRenderTest : public GlesFixture {
protected:
    GlesStretchedRenderTest() : GlesFixture(480, 800) {}
};

TEST_F(GlesRenderTest, TheBoardLooksTheSameAsInSoftware) {
    openBoard();
    Picture reference = draw(software_.get(), "software.png");
    Picture drawn = draw(gles_.get(), "gles.png");
    ASSERT_TRUE(reference.valid());
    ASSERT_TRUE(drawn.valid());
    EXPECT_GT(testing_support::colourCount(reference), 100) << "the reference shows a board";
    expectAlike(drawn, reference);
}

// Pieces, marks, labels and the HUD's pictures share picture pages: the board with no
// overlay over it is a handful of draw calls (the outlines, the background, the rest,
// and the test's own outlines and shape on top).
TEST_F(GlesRenderTest, TheBoardIsAHandfulOfDrawCalls) {
    openBoard();
    std::vector<engine::Node*> overlays;
    for (engine::Node* child : page_->getChildren())
        if (dynamic_cast<ModalDialog*>(child)) overlays.push_back(child);
    for (engine::Node* overlay : overlays) overlay->removeFromParent();
    for (int frame = 0; frame < 3; ++frame) draw(gles_.get(), "gles.png");
    EXPECT_LE(gles_->lastFrameCounts().drawCalls, 8);
    EXPECT_LE(gles_->lastFrameCounts().textureBinds, 8);
}

TEST_F(GlesStretchedRenderTest, TheStretchedBoardLooksTheSameAsInSoftware) {
    openBoard();
    Picture drawn = draw(gles_.get(), "gles.png");
    ASSERT_EQ(drawn.width, 480);
    ASSERT_EQ(drawn.height, 800);
    expectAlike(drawn, draw(software_.get(), "software.png"));
}

TEST_F(GlesRenderTest, ARenderTargetIsDrawnByTheScreensContextWithTheScreensPicture) {
    openBoard();
    Picture screen = draw(gles_.get(), "screen.png");
    engine::Director::instance().setRenderer(gles_.get());
    engine::RenderTarget* target = engine::RenderTarget::create(kWidth, kHeight);
    target->begin();
    h_.running()->visit();
    target->end();
    ASSERT_TRUE(target->saveToFile("share.jpg"));
    engine::RenderTarget::waitForSavedFiles();  // written off the game thread
    Picture shot = testing_support::loadPicture(h_.dataDir() + "/share.jpg");
    testing_support::PictureDifference d = comparePictures(shot, screen);
    ASSERT_TRUE(d.sameSize);
    // The same renderer draws both: only the target's transparent background may differ.
    EXPECT_LT(d.worstTile, 1.0) << d.describe();

    // The screen's frame is still there after the target drew in between.
    h_.running()->visit(gles_.get(), engine::AffineTransform::identity(), 1.f);
    gles_->endFrame();
    ASSERT_TRUE(gles_->savePNG(h_.dataDir() + "/again.png"));
    EXPECT_LT(comparePictures(testing_support::loadPicture(h_.dataDir() + "/again.png"), screen).worstTile, 1.0);
}

// On a GL context a screenshot is kept as draw calls at its screenshot point: nothing is
// read back then, and the file written when someone is about to read it shows the last
// point's picture, whatever the screen shows by then.
TEST_F(GlesRenderTest, AScreenshotIsKeptAsDrawCallsUntilTheFileIsWanted) {
    openBoard();
    engine::Director::instance().setRenderer(gles_.get());
    auto screenshot = [&] {
        engine::RenderTarget* target = engine::RenderTarget::create(kWidth, kHeight);
        target->begin();
        h_.running()->visit();
        target->end();
        ASSERT_TRUE(target->saveToFile("share.jpg"));
    };
    const std::string file = h_.dataDir() + "/share.jpg";
    engine::RenderTarget::waitForSavedFiles();  // the level screen's own, on entering
    std::filesystem::remove(file);
    engine::RenderTarget::releaseSharedRenderer();  // as a fresh start has none
    const long targets = engine::GlesRenderer::targetsMade();
    engine::ColorLayer* cover = engine::ColorLayer::create(engine::Color4B(255, 0, 255, 255), 640, 960);
    h_.running()->addChild(cover, 100);
    screenshot();  // an earlier point: all magenta
    cover->removeFromParent();
    screenshot();  // the last point: the board
    EXPECT_EQ(engine::RenderTarget::recordedFilesWaiting(), 1) << "only the last point's picture is kept";
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing drawn or read back at the screenshot point";
    EXPECT_EQ(engine::GlesRenderer::targetsMade(), targets) << "no framebuffer made at the screenshot point";
    Picture board = draw(gles_.get(), "board.png");  // the screen moves on
    h_.running()->addChild(engine::ColorLayer::create(engine::Color4B(0, 255, 0, 255), 640, 960), 100);

    engine::RenderTarget::waitForSavedFiles();
    EXPECT_EQ(engine::RenderTarget::recordedFilesWaiting(), 0);
    Picture shot = testing_support::loadPicture(file);
    testing_support::PictureDifference d = comparePictures(shot, board);
    ASSERT_TRUE(d.sameSize);
    EXPECT_LT(d.worstTile, 1.0) << "the board as it was at the last point: " << d.describe();

    screenshot();
    engine::RenderTarget::waitForSavedFiles();
    EXPECT_EQ(engine::GlesRenderer::targetsMade(), targets + 1) << "the one made when wanted is kept for the next";
}

// A screenshot larger than the context can make a framebuffer for is still written: a
// software renderer draws the kept frame from the pictures' files.
TEST_F(GlesRenderTest, AScreenshotTheContextCannotDrawIsDrawnInSoftware) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    const int width = int(most) + 64, height = 4;
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::create("gamepage/gamebg_1.jpg");
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    scene->addChild(background);
    h_.start(scene);
    draw(gles_.get(), "screen.png");  // uploaded: the GPU lets its pixels go
    engine::Director::instance().setRenderer(gles_.get());
    engine::RenderTarget* target = engine::RenderTarget::create(width, height);
    target->begin();
    h_.running()->visit();
    target->end();
    ASSERT_TRUE(target->saveToFile("wide.png"));
    engine::RenderTarget::waitForSavedFiles();
    Picture shot;  // wider than the engine reads pictures
    ASSERT_TRUE(testing_support::readPngFile(h_.dataDir() + "/wide.png", shot.width, shot.height, shot.rgba));
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    // The background's bottom left corner, as the file has it, and nothing past its right edge.
    Picture file = testing_support::loadPicture(engine::FileUtils::instance().fullPathForFilename("gamepage/gamebg_1.jpg"));
    ASSERT_TRUE(file.valid());
    for (int x : {0, 100, 600}) {
        const unsigned char* drawn = &shot.rgba[(size_t(height - 1) * size_t(width) + size_t(x)) * 4];
        const unsigned char* want = &file.rgba[(size_t(file.height - 1) * size_t(file.width) + size_t(x)) * 4];
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], want[c], 8) << "x " << x << " channel " << c;
    }
    EXPECT_EQ(shot.rgba[(size_t(height - 1) * size_t(width) + size_t(width - 1)) * 4 + 3], 0) << "see-through past it";
}

// A retained texture of one opaque colour, not in the cache.
engine::Texture* solidTexture(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    auto* texture = engine::Texture::createFromPixels(width, height, rgba, "");
    texture->retain();
    return texture;
}

// A software screenshot is rasterised on the helper thread from the pictures' own pixels,
// while the GL ES device lets a picture's pixels go once it has uploaded it: the
// screenshot keeps the pixels it draws until it is written, and they go after it.
TEST_F(GlesRenderTest, ASoftwareScreenshotKeepsThePixelsTheGpuLetsGo) {
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::create("gamepage/gamebg_1.jpg");
    background->setPosition(320, 480);
    scene->addChild(background);
    h_.start(scene);
    Picture expected = draw(software_.get(), "expected.png");
    engine::Director::instance().setRenderer(software_.get());
    for (int shot = 0; shot < 3; ++shot) {
        if (shot > 0) {  // a device made anew uploads it again
            gles_.reset();
            gles_ = engine::createCurrentContextRenderer(kWidth, kHeight);
            ASSERT_NE(gles_, nullptr);
        }
        engine::RenderTarget* target = engine::RenderTarget::create(kWidth, kHeight);
        target->begin();
        h_.running()->visit();
        target->end();
        ASSERT_TRUE(target->saveToFile("share.png"));
        // The screen, on GL ES, uploads the background while the helper may be copying it.
        draw(gles_.get(), "gles.png");
        engine::RenderTarget::waitForSavedFiles();
        testing_support::PictureDifference d =
            comparePictures(testing_support::loadPicture(h_.dataDir() + "/share.png"), expected);
        ASSERT_TRUE(d.sameSize);
        EXPECT_LT(d.worstTile, 1.0) << "screenshot " << shot << ": " << d.describe();
        engine::AutoreleasePool::instance().drain();  // the target goes, and its picture with it
        EXPECT_FALSE(background->getTexture()->isDecoded()) << "the GPU's wish to drop them waited for it";
    }
}

// A texture released in the middle of a frame is still drawn where it was drawn, even
// when the next texture made takes over its GL name.
TEST_F(GlesRenderTest, ATextureReleasedMidFrameKeepsItsPlace) {
    auto solid = [](unsigned char r, unsigned char g, unsigned char b) { return solidTexture(8, 8, r, g, b); };
    auto frame = [&](engine::Renderer* renderer, const std::string& name) {
        renderer->setDesignSize(engine::Size(kWidth, kHeight));
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        engine::Texture* red = solid(255, 0, 0);
        const engine::Vec2 left[4] = {{0, 0}, {320, 0}, {320, 960}, {0, 960}};
        renderer->drawQuad(red, left, engine::Rect(0, 0, 8, 8), engine::Color4B());
        engine::AutoreleasePool::instance().drain();
        red->release();  // gone before the frame is sent
        engine::Texture* green = solid(0, 255, 0);
        const engine::Vec2 right[4] = {{320, 0}, {640, 0}, {640, 960}, {320, 960}};
        renderer->drawQuad(green, right, engine::Rect(0, 0, 8, 8), engine::Color4B());
        renderer->endFrame();
        EXPECT_TRUE(renderer->savePNG(h_.dataDir() + "/" + name));
        green->release();
        return testing_support::loadPicture(h_.dataDir() + "/" + name);
    };
    Picture drawn = frame(gles_.get(), "gles.png");
    ASSERT_TRUE(drawn.valid());
    EXPECT_EQ(drawn.rgba[(480 * 640 + 100) * 4 + 0], 255) << "the left half is red";
    EXPECT_EQ(drawn.rgba[(480 * 640 + 500) * 4 + 1], 255) << "the right half is green";
    expectAlike(drawn, frame(software_.get(), "software.png"));
}

// A large picture gone lends its GL memory to the next picture of its size, even in the
// middle of the frame that drew it: each is drawn as itself.
TEST_F(GlesRenderTest, ALargePictureGoneLendsItsMemoryToTheNextOfItsSize) {
    auto solid = [](unsigned char r, unsigned char g, unsigned char b) { return solidTexture(640, 960, r, g, b); };
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    const engine::Vec2 left[4] = {{0, 0}, {320, 0}, {320, 960}, {0, 960}};
    const engine::Vec2 right[4] = {{320, 0}, {640, 0}, {640, 960}, {320, 960}};
    engine::Texture* blue = solid(0, 0, 255);
    gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
    gles_->drawQuad(blue, left, engine::Rect(0, 0, 640, 960), engine::Color4B());
    gles_->endFrame();
    engine::AutoreleasePool::instance().drain();
    blue->release();  // between frames: its memory waits for the next of its size

    gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
    engine::Texture* red = solid(255, 0, 0);
    gles_->drawQuad(red, left, engine::Rect(0, 0, 640, 960), engine::Color4B());
    engine::AutoreleasePool::instance().drain();
    red->release();  // mid-frame
    engine::Texture* green = solid(0, 255, 0);
    gles_->drawQuad(green, right, engine::Rect(0, 0, 640, 960), engine::Color4B());
    gles_->endFrame();
    ASSERT_TRUE(gles_->savePNG(h_.dataDir() + "/reused.png"));
    green->release();
    Picture drawn = testing_support::loadPicture(h_.dataDir() + "/reused.png");
    ASSERT_TRUE(drawn.valid());
    for (int y : {0, 480, 959}) {
        const unsigned char* l = &drawn.rgba[(size_t(y) * 640 + 100) * 4];
        const unsigned char* r = &drawn.rgba[(size_t(y) * 640 + 500) * 4];
        EXPECT_TRUE(l[0] == 255 && l[1] == 0 && l[2] == 0) << "red on the left, row " << y;
        EXPECT_TRUE(r[0] == 0 && r[1] == 255 && r[2] == 0) << "green on the right, row " << y;
    }
}

// A screenshot target's texture, once the target goes, holds the next picture of its size:
// sampled smoothly again (the target's was sharp), and showing that picture, not the
// target's last frame.
TEST_F(GlesRenderTest, ARenderTargetGoneLendsItsTextureToTheNextPictureOfItsSize) {
    {
        std::unique_ptr<engine::Renderer> target = gles_->createTarget(640, 960);
        ASSERT_NE(target, nullptr);
        target->setDesignSize(engine::Size(kWidth, kHeight));
        target->beginFrame(engine::Color4B(255, 0, 255, 255));
        target->endFrame();
        engine::PixelBuffer pixels;
        ASSERT_TRUE(target->readPixels(pixels));
    }
    // Fine stripes, a corner of them drawn ten times as large: sharp and smooth sampling
    // differ.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 640; ++x) rgba.insert(rgba.end(), {(unsigned char)(x % 3 ? 250 : 10), 120, 40, 255});
    engine::RefPtr<engine::Texture> stripes(engine::Texture::createFromPixels(640, 960, rgba, ""));
    const engine::Rect corner(0, 0, 64, 96);
    expectAlike(drawWhole(gles_.get(), stripes.get(), corner, "gles.png"),
                drawWhole(software_.get(), stripes.get(), corner, "software.png"));
}

// Making a texture costs a frame more than a slice of pixels does (the driver clears its
// memory): pictures decoded ahead get theirs in frames of their own, one a frame.
TEST_F(GlesRenderTest, PicturesDecodedAheadGetTheirTexturesOneAFrame) {
    // Too many pixels for a picture page, each a little over two slices.
    std::vector<engine::RefPtr<engine::Texture>> pictures = decodedAhead(writeSolidPictures("ahead", 3, 520, 260));
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    size_t made = 0, whole = 0;
    for (int frame = 0; frame < 100 && whole < pictures.size(); ++frame) {
        gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
        gles_->endFrame();
        size_t now = 0;
        whole = 0;
        for (auto& picture : pictures) {
            now += picture->hasDeviceCopies() ? 1 : 0;
            whole += picture->hasWholeDeviceCopy() ? 1 : 0;
        }
        EXPECT_LE(now, made + 1) << "frame " << frame;
        made = now;
    }
    EXPECT_EQ(whole, pictures.size());
    pictures.clear();
    engine::TextureCache::instance().removeAll();
}

// Pictures decoded ahead for the picture pages are copied in a frame's budget (about
// 256 KB), not all in the first frame that finds them ready.
TEST_F(GlesRenderTest, PicturesDecodedAheadGoIntoPagesABudgetAFrame) {
    std::vector<engine::RefPtr<engine::Texture>> pictures =
        decodedAhead(writeSolidPictures("small", 12, 200, 200));  // 156 KB each
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    size_t placed = 0;
    for (int frame = 0; frame < 100 && placed < pictures.size(); ++frame) {
        gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
        gles_->endFrame();
        size_t now = 0;
        for (auto& picture : pictures) now += picture->hasWholeDeviceCopy() ? 1 : 0;
        EXPECT_LE(now, placed + 2) << "frame " << frame;
        placed = now;
    }
    EXPECT_EQ(placed, pictures.size());
    pictures.clear();
    engine::TextureCache::instance().removeAll();
}

// A picture too large to make in one frame is made in strips of about a megabyte, one a
// frame with nothing else in it, and draws as one texture would: a background at its
// size, a sheet squeezed, and a wide, low picture magnified fourteen times, where smooth
// sampling across its seam reads rows from both strips.
TEST_F(GlesRenderTest, ALargePictureIsMadeAStripAFrameAndDrawsAsOne) {
    const int sizes[][2] = {{640, 960}, {1200, 800}, {4000, 70}, {200, 200}, {200, 200}};  // the last for pages
    std::vector<std::string> files;
    for (const auto& size : sizes) {
        // Neighbouring rows far apart, so a row read from the wrong place shows.
        std::vector<unsigned char> rgba;
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x)
                rgba.insert(rgba.end(), {(unsigned char)(y % 2 ? 240 : 20), (unsigned char)x, (unsigned char)(y % 2 ? 230 : 30), 255});
        files.push_back(h_.dataDir() + "/large" + std::to_string(files.size()) + ".png");
        ASSERT_TRUE(testing_support::writePngFile(files.back(), size[0], size[1], rgba));
    }
    std::vector<engine::RefPtr<engine::Texture>> pictures = decodedAhead(files);
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    const long long strip = 1024 * 1024 + 2 * 4000 * 4;  // and its row above and below
    bool whole = false;
    auto placed = [&] { return pictures[3]->hasDeviceCopies() + pictures[4]->hasDeviceCopies(); };
    for (int frame = 0; frame < 300 && !whole; ++frame) {
        const long long before = engine::GlesDevice::textureBytesMade();
        const int placed_before = placed();
        gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
        gles_->endFrame();
        const long long made = engine::GlesDevice::textureBytesMade() - before;
        EXPECT_LE(made, strip) << "frame " << frame;
        EXPECT_FALSE(made > 0 && placed() > placed_before) << "a page place in frame " << frame << " that made a strip";
        whole = true;
        for (auto& picture : pictures) whole = whole && picture->hasWholeDeviceCopy();
    }
    ASSERT_TRUE(whole);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const engine::Rect all(0, 0, float(sizes[i][0]), float(sizes[i][1]));
        expectAlike(drawWhole(gles_.get(), pictures[i].get(), all, "gles.png"),
                    drawWhole(software_.get(), pictures[i].get(), all, "software.png"));
    }
    pictures.clear();
    engine::TextureCache::instance().removeAll();
}

// Pixel art asked to be drawn with nearest sampling shows each of its pixels as a sharp
// block on both back ends, also when a smooth copy was made before the change (as
// pictures decoded ahead are uploaded early).
class NearestSampling {
public:
    // side × side pixels, no two neighbours alike.
    explicit NearestSampling(int side) : side_(side) {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                auto c = texel(x, y);
                rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
            }
        art = engine::Texture::createFromPixels(side, side, rgba, "art.png");
    }
    static std::array<unsigned char, 3> texel(int x, int y) {
        if ((x + y) % 2) return {20, 30, 200};
        return {static_cast<unsigned char>(250 - 30 * x), static_cast<unsigned char>(200 + 9 * y), 40};
    }
    // The art drawn over black with its lower-left corners at each of at, scale design units a pixel.
    Picture draw(engine::Renderer* renderer, const std::string& path, const std::vector<engine::Vec2>& at,
                 float scale) const {
        renderer->setDesignSize(engine::Size(kWidth, kHeight));
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        const float side = float(side_) * scale;
        for (const engine::Vec2& p : at) {
            const engine::Vec2 corners[4] = {p, {p.x + side, p.y}, {p.x + side, p.y + side}, {p.x, p.y + side}};
            renderer->drawQuad(art.get(), corners, engine::Rect(0, 0, float(side_), float(side_)), engine::Color4B());
        }
        renderer->endFrame();
        EXPECT_TRUE(renderer->savePNG(path));
        return testing_support::loadPicture(path);
    }
    engine::RefPtr<engine::Texture> art;

private:
    int side_;
};

TEST_F(GlesRenderTest, NearestSamplingDrawsEachPixelAsASharpBlock) {
    constexpr int kSide = 6, kScale = 3, kLeft = 90, kTop = 120;
    NearestSampling art(kSide);
    const std::vector<engine::Vec2> at = {{float(kLeft), float(kHeight - kTop - kSide * kScale)}};
    // How many drawn pixels differ from the texel their block stands for (design y points
    // up: the art's top edge is kTop pixels below the screen's top).
    auto blurred = [&](const Picture& picture) {
        int off = 0;
        for (int y = 0; y < kSide * kScale; ++y)
            for (int x = 0; x < kSide * kScale; ++x) {
                const unsigned char* p = &picture.rgba[(size_t(kTop + y) * kWidth + size_t(kLeft + x)) * 4];
                auto want = NearestSampling::texel(x / kScale, y / kScale);
                for (int c = 0; c < 3; ++c) off += std::abs(int(p[c]) - int(want[c])) > 2 ? 1 : 0;
            }
        return off;
    };
    for (engine::Renderer* renderer : {software_.get(), gles_.get()}) {
        SCOPED_TRACE(renderer == gles_.get() ? "gles" : "software");
        art.art->setSampling(engine::Texture::Sampling::Smooth);
        Picture smooth = art.draw(renderer, h_.dataDir() + "/smooth.png", at, kScale);
        ASSERT_TRUE(smooth.valid());
        EXPECT_GT(blurred(smooth), kSide * kScale) << "smooth sampling blends the blocks' edges";
        art.art->setSampling(engine::Texture::Sampling::Nearest);
        EXPECT_EQ(blurred(art.draw(renderer, h_.dataDir() + "/sharp.png", at, kScale)), 0);
    }
}

// Stretched, at a scale that is no whole number and from places between pixels, both
// back ends pick the same pixel of the art for every pixel drawn.
TEST_F(GlesStretchedRenderTest, NearestSampledArtIsTheSameAsInSoftware) {
    NearestSampling art(13);
    art.art->setSampling(engine::Texture::Sampling::Nearest);
    const std::vector<engine::Vec2> at = {{310, 365}, {310.37f, 410}, {311.74f, 455.5f}};
    Picture software = art.draw(software_.get(), h_.dataDir() + "/software.png", at, 3);
    Picture drawn = art.draw(gles_.get(), h_.dataDir() + "/gles.png", at, 3);
    ASSERT_TRUE(software.valid());
    ASSERT_EQ(drawn.rgba.size(), software.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < drawn.rgba.size(); ++i) differ += drawn.rgba[i] != software.rgba[i];
    EXPECT_EQ(differ, 0u);
}

// A picture wider than the GPU takes is left out with one log line, not one a frame,
// and the rest of the frame is drawn.
TEST_F(GlesRenderTest, APictureTooBigForTheGpuIsSkippedWithOneLogLine) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    ASSERT_GT(most, 0);
    std::vector<unsigned char> row(size_t(most + 1) * 4, 255);
    engine::RefPtr<engine::Texture> wide = engine::Texture::createFromPixels(most + 1, 1, row, "wide.png");
    testing_support::LogCapture log;
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    for (int frame = 0; frame < 3; ++frame) {
        gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
        const engine::Vec2 whole[4] = {{0, 0}, {640, 0}, {640, 960}, {0, 960}};
        gles_->drawQuad(wide.get(), whole, engine::Rect(0, 0, float(most + 1), 1), engine::Color4B());
        const engine::Vec2 corner[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
        gles_->drawSolidQuad(corner, engine::Color4B(0, 0, 255, 255));
        gles_->endFrame();
    }
    EXPECT_EQ(log.count("wide.png is"), 1) << "one line for the picture, not one a frame";
    std::vector<unsigned char> pixels = surface_.readPixels();
    EXPECT_EQ(pixels[(480 * 640 + 320) * 4], 0) << "nothing white was drawn";
    EXPECT_EQ(pixels[(950 * 640 + 10) * 4 + 2], 255) << "the blue corner was";
}

// A picture decoded ahead is copied to the GPU a slice a frame before anyone draws it,
// and the slices make up the whole picture.
TEST_F(GlesRenderTest, APictureDecodedAheadIsUploadedInSlicesBeforeItsFirstDraw) {
    // Tall enough for several slices; rows of changing colour, so a slice put at the
    // wrong height shows.
    const int width = 256, height = 1500;
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {(unsigned char)(y * 7), (unsigned char)(x), (unsigned char)(y / 6), 255});
    const std::string file = h_.dataDir() + "/tall.png";
    ASSERT_TRUE(testing_support::writePngFile(file, width, height, rgba));
    engine::TextureCache::instance().removeAll();  // nothing else asked ahead
    engine::TextureCache::instance().decodeAhead({file});
    engine::Texture* tall = engine::TextureCache::instance().addImage(file);
    for (int i = 0; i < 20000 && !tall->isReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(tall->isReady());
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    int frames = 0;
    for (; frames < 100 && !tall->hasDeviceCopies(); ++frames) {
        gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
        gles_->endFrame();
    }
    ASSERT_TRUE(tall->hasDeviceCopies()) << "copied before any draw";
    for (int more = 0; more < 100 && !tall->hasWholeDeviceCopy(); ++more, ++frames) {
        gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
        gles_->endFrame();
    }
    EXPECT_GT(frames, 1) << "in more than one slice";
    EXPECT_TRUE(tall->hasWholeDeviceCopy());
    EXPECT_TRUE(engine::TextureCache::instance().waitingAhead().empty());

    auto drawn = [&](engine::Renderer* renderer, const std::string& name) {
        renderer->setDesignSize(engine::Size(kWidth, kHeight));
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        const engine::Vec2 whole[4] = {{0, 0}, {256, 0}, {256, 960}, {0, 960}};
        renderer->drawQuad(tall, whole, engine::Rect(0, 540, 256, 960), engine::Color4B());
        renderer->endFrame();
        EXPECT_TRUE(renderer->savePNG(h_.dataDir() + "/" + name));
        return testing_support::loadPicture(h_.dataDir() + "/" + name);
    };
    expectAlike(drawn(gles_.get(), "gles.png"), drawn(software_.get(), "software.png"));
    engine::TextureCache::instance().removeAll();
}

TEST_F(GlesRenderTest, ATextMadeAheadIsInItsPageBeforeItsLabelsFirstFrame) {
    engine::TextAhead& ahead = engine::TextAhead::instance();
    ahead.clear();
    const engine::LabelText number{"17", "font/fzzzh.ttf", 50};
    ahead.ask({number});
    ASSERT_TRUE(ahead.makeNext());
    ASSERT_EQ(ahead.madeAhead().size(), 1u);
    engine::Texture* made = ahead.madeAhead().front();
    gles_->setDesignSize(engine::Size(kWidth, kHeight));
    gles_->beginFrame(engine::Color4B(0, 0, 0, 255));
    gles_->endFrame();
    EXPECT_TRUE(made->hasWholeDeviceCopy()) << "placed by a frame that did not show it";

    engine::Scene* scene = engine::Scene::create();
    engine::Label* label = engine::Label::create(number.text, number.fontName, number.fontSize);
    ASSERT_EQ(label->texture(), made);
    label->setPosition(320, 480);
    label->setScale(3);
    scene->addChild(label);
    h_.start(scene);
    expectAlike(draw(gles_.get(), "gles.png"), draw(software_.get(), "software.png"));
}

// Once the GPU holds a picture its pixels go from memory; a device made anew (a context
// lost and made again) decodes them again and draws the same picture.
TEST_F(GlesRenderTest, ThePixelsGoOnceUploadedAndComeBackForANewDevice) {
    engine::RefPtr<engine::Texture> background = engine::TextureCache::instance().addImage("gamepage/gamebg_1.jpg");
    auto drawn = [&](engine::Renderer* renderer, const std::string& name) {
        return drawWhole(renderer, background.get(), engine::Rect(0, 0, 640, 960), name);
    };
    Picture first = drawn(gles_.get(), "first.png");
    EXPECT_FALSE(background->isDecoded()) << "the CPU copy went after the upload";
    gles_.reset();  // the device goes with its last renderer
    gles_ = engine::createCurrentContextRenderer(kWidth, kHeight);
    ASSERT_NE(gles_, nullptr);
    Picture second = drawn(gles_.get(), "second.png");
    EXPECT_GT(testing_support::colourCount(second), 100);
    EXPECT_LT(comparePictures(first, second).worstTile, 1.0);
    expectAlike(second, drawn(software_.get(), "software.png"));
}

TEST_F(GlesRenderTest, TheHostDrawsOnTheCurrentContextWhenAskedTo) {
    testing_support::LogCapture log;
    openBoard();
    engine::HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = h_.dataDir();
    options.width = kWidth;
    options.height = kHeight;
    options.fixedClock = true;
    options.currentGlContext = true;
    engine::Host& host = engine::Host::instance();
    ASSERT_TRUE(host.start(options));
    EXPECT_EQ(log.count("gles: drawing with"), 1);
    engine::View::instance().setDesignResolutionSize(kWidth, kHeight);
    host.frame();
    // The frame went to the surface the context draws on, not to a picture of our own.
    Picture surface{kWidth, kHeight, surface_.readPixels()};
    ASSERT_TRUE(host.saveScreenshot(h_.dataDir() + "/screen.png"));
    Picture shot = testing_support::loadPicture(h_.dataDir() + "/screen.png");
    EXPECT_GT(testing_support::colourCount(surface), 100);
    EXPECT_LT(comparePictures(surface, shot).worstTile, 1.0);
    host.shutdown();
}

}  // namespace
