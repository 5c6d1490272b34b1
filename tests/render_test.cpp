// The SDL back ends off screen: decoding, text, the design-to-pixel mapping of both
// drawing paths, PNG output, render targets and the off-screen host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/host.h"
#include "engine/ref.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "engine/view.h"
#include "picture_files.h"
#include "sdl/sdl_backend.h"
#include "test_env.h"

using namespace engine;

namespace {

// Channels are int rather than bytes, so comparisons and differences cannot wrap around.
struct Pixel {
    int r, g, b, a;
};

// A decoded PNG, read back as RGBA bytes.
class Picture {
public:
    // A file that cannot be read leaves both sizes at zero, which is what valid() tests; at() has
    // no pixels to return then.
    explicit Picture(const std::string& path) {
        if (!testing_support::readPngFile(path, width_, height_, bytes_)) width_ = height_ = 0;
    }
    bool valid() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Coordinates are picture pixels with row 0 at the top, four bytes each: in a picture 64 wide,
    // (10, 2) starts at byte (2 * 64 + 10) * 4 = 552. There is no bounds check, so callers assert
    // valid() first and stay inside the picture.
    Pixel at(int x, int y) const {
        const Uint8* p = &bytes_[(size_t(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<Uint8> bytes_;
};

// Rows are packed without padding, so the result holds w * h * 4 bytes in RGBA order.
std::vector<unsigned char> solidPixels(int w, int h, SDL_Color c) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return rgba;
}

// The same 40 x 30 picture as a PNG and a JPEG, and a PNG cut short past its header (a file
// damaged where only decoding finds it).
struct TestPictures {
    std::string whole, photo, cut;
};
// The pixels must be 40 x 30 x 4 = 4800 bytes. A failed write is reported with EXPECT, which does
// not stop the test, so callers check HasFailure() before using the files.
TestPictures writeTestPictures(const std::string& folder, const std::vector<unsigned char>& rgba) {
    TestPictures files{folder + "/whole.png", folder + "/whole.jpg", folder + "/cut.png"};
    EXPECT_TRUE(testing_support::writePngFile(files.whole, 40, 30, rgba));
    EXPECT_TRUE(testing_support::writeJpegFile(files.photo, 40, 30, rgba, 95));
    std::string bytes;
    {
        std::ifstream in(files.whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Sixty bytes take in the 8-byte PNG signature and the 25-byte IHDR chunk, so the size can
    // still be read, but end 27 bytes later, before the picture is complete. The temporary stream
    // closes at the end of this statement, so the file is on disk when the paths are returned.
    std::ofstream(files.cut, std::ios::binary).write(bytes.data(), 60);
    return files;
}

// Compares channel by channel, so a failure names the colour and the position. The tolerance of 0
// demands an exact match; callers raise it where blending may round differently.
void expectPixel(const Picture& picture, int x, int y, Pixel want, int tolerance = 0) {
    Pixel got = picture.at(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "blue at " << x << "," << y;
    EXPECT_NEAR(got.a, want.a, tolerance) << "alpha at " << x << "," << y;
}

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
// Source rectangle in texture pixels that takes in the whole of the 2 x 2 pictures most tests
// draw.
const Rect kWhole2x2(0, 0, 2, 2);

// Design-unit rectangle as the four corners a node hands to the renderer.
void rectCorners(float x0, float y0, float x1, float y1, Vec2 out[4]) {
    // Design y grows upwards, so the order is lower left, lower right, upper right, upper left.
    // Turned quads in the tests go round the same way.
    out[0] = Vec2(x0, y0);
    out[1] = Vec2(x1, y0);
    out[2] = Vec2(x1, y1);
    out[3] = Vec2(x0, y1);
}

// Takes the first candidate that exists, with the packaged font ahead of the system ones. An empty
// result means that none was found, and a test that needs real glyphs has to check for it.
std::string fontForTests() {
    const std::string candidates[] = {
        testing_support::TestEnv::assetsDir() + "fonts/en.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const std::string& path : candidates)
        if (std::filesystem::exists(path)) return path;
    return "";
}

// Fixture for the drawing tests. GoogleTest builds a new one for each test, so each gets its own
// TestEnv; the helpers draw off screen, save to its data folder and read the file back.
class RenderTest : public ::testing::Test {
protected:
    // Renderer of the given pixels over the 640 x 960 design screen.
    std::unique_ptr<Renderer> offscreen(int w, int h) {
        // A renderer that could not be made is reported without ending the test, and the null
        // pointer is passed on to the caller.
        auto renderer = createOffscreenRenderer(w, h);
        EXPECT_TRUE(renderer);
        if (renderer) renderer->setDesignSize(Size(640, 960));
        return renderer;
    }
    // Checks go through the written file, so they cover rasterising and PNG encoding together. The
    // default name is reused, so a second save in one test replaces the first file; pass another
    // name to keep both.
    Picture save(Renderer& renderer, const std::string& name = "frame.png") {
        std::string path = env.dataDir() + "/" + name;
        EXPECT_TRUE(renderer.savePNG(path));
        return Picture(path);
    }
    // The texture belongs to the autorelease pool. A test that drains the pool while still needing
    // it must hold it in a RefPtr.
    Texture* picture(SDL_Color c, int w = 2, int h = 2) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        return Texture::createFromPixels(w, h, std::move(rgba), "solid");
    }
    // Textures made here are autoreleased; nothing outlives the test.
    void TearDown() override { AutoreleasePool::instance().drain(); }

    // Supplies the data folder that the helpers and tests write into.
    testing_support::TestEnv env;
};

TEST_F(RenderTest, DecodedPictureKnowsWhetherItIsOpaque) {
    std::string opaque = env.dataDir() + "/opaque.png";
    std::string seeThrough = env.dataDir() + "/see_through.png";
    std::string photo = env.dataDir() + "/photo.jpg";
    std::vector<unsigned char> s = solidPixels(2, 2, {255, 0, 0, 255});
    ASSERT_TRUE(testing_support::writePngFile(opaque, 2, 2, s));
    // Written before the alpha byte is changed below, so the photo comes from the opaque pixels.
    ASSERT_TRUE(testing_support::writeJpegFile(photo, 2, 2, s, 90));
    // One pixel of four is half transparent.
    s[3] = 128;
    ASSERT_TRUE(testing_support::writePngFile(seeThrough, 2, 2, s));

    Texture* red = TextureCache::instance().addImage(opaque);
    ASSERT_FALSE(red->isEmpty());
    EXPECT_EQ(red->width(), 2);
    EXPECT_EQ(red->height(), 2);
    EXPECT_FALSE(red->hasAlpha());
    // A second request for the same path must return the same object, not an equal copy.
    EXPECT_EQ(TextureCache::instance().addImage(opaque), red) << "decoded once";
    EXPECT_TRUE(TextureCache::instance().addImage(seeThrough)->hasAlpha());
    Texture* jpeg = TextureCache::instance().addImage(photo);
    EXPECT_EQ(jpeg->width(), 2);
    EXPECT_FALSE(jpeg->hasAlpha());
    EXPECT_EQ(FileUtils::instance().missingAssetCount(), 0);
    // The cache is reached through a shared instance, so the test empties it rather than leave its
    // pictures to later tests.
    TextureCache::instance().removeAll();
}

TEST_F(RenderTest, APngOrJpegIsDecodedWhenItsPixelsAreFirstWanted) {
    const auto [whole, photo, cut] = writeTestPictures(env.dataDir(), solidPixels(40, 30, {0, 0, 255, 255}));
    if (HasFailure()) return;

    // The same photo with 8 KB of metadata before its size, as a camera's EXIF puts it.
    const std::string late = env.dataDir() + "/late.jpg";
    {
        std::ifstream in(photo, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The segment length is big-endian and counts its own two bytes: 0x2002 is 8194, the 8192
        // filler bytes plus 2. A header reader that looks at only the first few kilobytes would
        // miss the size that follows.
        std::string comment = "\xff\xfe\x20\x02" + std::string(0x2000, 'x');  // a COM segment after SOI
        std::ofstream(late, std::ios::binary) << bytes.substr(0, 2) << comment << bytes.substr(2);
    }
    // For each file the size is asked for before the pixels, to show that reading the header alone
    // does not decode; the first pixels() call does.
    for (const std::string& file : {whole, photo, late}) {
        SCOPED_TRACE(file);
        RefPtr<Texture> blue = Texture::createFromFile(file, "whole");
        EXPECT_FALSE(blue->isDecoded());
        EXPECT_EQ(blue->size(), Size(40, 30)) << "the size comes from the header";
        ASSERT_NE(blue->pixels(), nullptr);
        EXPECT_TRUE(blue->isDecoded());
        // JPEG is lossy, so pure blue may come back slightly off; the tolerance of 4 allows for
        // that while still telling the channels apart.
        EXPECT_NEAR(blue->pixels()[2], 255, 4);  // blue, in RGBA order
        EXPECT_NEAR(blue->pixels()[0], 0, 4);
        EXPECT_EQ(blue->pixels()[3], 255);
        EXPECT_FALSE(blue->hasAlpha());
    }

    auto renderer = offscreen(8, 12);
    Vec2 corners[4];
    rectCorners(0, 0, 640, 960, corners);
    // Capture starts before the damaged texture is created, so the count of one line below covers
    // its creation as well as both draws.
    testing_support::LogCapture log;
    RefPtr<Texture> damaged = Texture::createFromFile(cut, "cut.png");
    // The cut file still has a readable header, so the texture does not count as empty until
    // decoding has been tried.
    EXPECT_FALSE(damaged->isEmpty());
    // Nothing saves or finishes these frames, so it is recording the draw that must find the
    // damage. The second turn checks that the failure is remembered and neither logged nor counted
    // again.
    for (int frame = 0; frame < 2; ++frame) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawQuad(damaged.get(), corners, Rect(0, 0, 40, 30), Color4B());
        renderer->endFrame();
    }
    EXPECT_TRUE(damaged->isEmpty()) << "an empty picture from its first draw on";
    EXPECT_EQ(damaged->pixels(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << "one line for the damaged picture, however often it is drawn";
    EXPECT_EQ(log.count("cut.png"), 1);
    EXPECT_EQ(FileUtils::instance().missingAssetCount(), 1);
}

// A picture decoded ahead on the helper thread is the very picture a first use would
// decode, damaged files included, and once it is ready its first use decodes nothing.
TEST_F(RenderTest, APictureDecodedAheadIsTheSamePictureAndItsFirstUseDecodesNothing) {
    std::vector<unsigned char> s = solidPixels(40, 30, {0, 0, 255, 255});
    s[0] = 200;  // one reddish pixel, so rows cannot be mixed up
    s[3] = 128;  // and half transparent in the PNG
    const auto [whole, photo, cut] = writeTestPictures(env.dataDir(), s);
    if (HasFailure()) return;

    // Polls for up to 20000 sleeps of a millisecond, at least 20 seconds, so a slow machine does
    // not fail the test and a stuck helper does not hang it. The final isReady() decides the
    // result, also when the limit was reached.
    auto waitUntilReady = [](Texture* texture) {
        for (int i = 0; i < 20000 && !texture->isReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return texture->isReady();
    };
    for (const std::string& file : {whole, photo}) {
        SCOPED_TRACE(file);
        // Two separate textures of one file: one is left alone and decoded by its first use, the
        // other goes through the helper, and their pixels are then compared.
        RefPtr<Texture> onTheSpot = Texture::createFromFile(file, "spot");
        RefPtr<Texture> ahead = Texture::createFromFile(file, "ahead");
        ahead->decodeAhead();
        ASSERT_TRUE(waitUntilReady(ahead.get()));
        EXPECT_FALSE(ahead->isDecoded()) << "taken from the helper at its first use only";
        // The counter is shared by all textures, so the checks compare against its value here
        // instead of expecting an absolute number.
        long spotDecodes = Texture::decodedOnTheSpot();
        ASSERT_NE(ahead->pixels(), nullptr);
        EXPECT_EQ(Texture::decodedOnTheSpot(), spotDecodes) << "nothing decoded on this thread";
        ASSERT_NE(onTheSpot->pixels(), nullptr);
        EXPECT_EQ(Texture::decodedOnTheSpot(), spotDecodes + 1);
        // Compares all 4800 bytes. Both sides went through a decoder, so the comparison is exact
        // even for the lossy JPEG.
        EXPECT_EQ(std::vector<unsigned char>(ahead->pixels(), ahead->pixels() + 40 * 30 * 4),
                  std::vector<unsigned char>(onTheSpot->pixels(), onTheSpot->pixels() + 40 * 30 * 4));
        // Only the PNG can carry the half transparent pixel; the JPEG made from the same bytes has
        // no alpha channel.
        EXPECT_EQ(ahead->hasAlpha(), file == whole);
        EXPECT_EQ(onTheSpot->hasAlpha(), file == whole);
    }

    testing_support::LogCapture log;
    RefPtr<Texture> damaged = Texture::createFromFile(cut, "cut.png");
    damaged->decodeAhead();
    // Ready means that the helper has finished, not that it succeeded: a damaged picture becomes
    // ready too, and pixels() then returns null.
    ASSERT_TRUE(waitUntilReady(damaged.get()));
    EXPECT_EQ(damaged->pixels(), nullptr);
    EXPECT_TRUE(damaged->isEmpty()) << "damaged past its header, as when decoded on the spot";
    EXPECT_EQ(log.count("cut.png"), 1);

    // Pictures let go while still queued or being decoded: nothing waits, leaks or crashes.
    for (int i = 0; i < 20; ++i) {
        RefPtr<Texture> dropped = Texture::createFromFile(i % 2 ? whole : photo, "dropped");
        dropped->decodeAhead();
    }
    // And one not yet ready when it is wanted is decoded on the spot.
    RefPtr<Texture> wantedAtOnce = Texture::createFromFile(whole, "at once");
    wantedAtOnce->decodeAhead();
    ASSERT_NE(wantedAtOnce->pixels(), nullptr);
    // PNG is lossless, so the red value of the marked first pixel must come back as exactly 200.
    EXPECT_EQ(wantedAtOnce->pixels()[0], 200);
}

TEST_F(RenderTest, OpaquePictureAsFullFrameQuadFillsTheSavedPng) {
    std::string file = env.dataDir() + "/red.png";
    ASSERT_TRUE(testing_support::writePngFile(file, 2, 2, solidPixels(2, 2, {255, 0, 0, 255})));
    Texture* red = TextureCache::instance().addImage(file);

    auto renderer = offscreen(64, 96);
    Vec2 corners[4];
    rectCorners(0, 0, 640, 960, corners);
    // The background is blue, so a pixel that the quad failed to cover shows up as not red.
    renderer->beginFrame(Color4B(0, 0, 255, 255));
    renderer->drawQuad(red, corners, kWhole2x2, Color4B(255, 255, 255, 255));
    renderer->endFrame();

    Picture shot = save(*renderer);
    ASSERT_TRUE(shot.valid());
    ASSERT_EQ(shot.width(), 64);
    ASSERT_EQ(shot.height(), 96);
    // Counting gives one failure with a number instead of a message for each of the 64 x 96 = 6144
    // pixels.
    int notRed = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            Pixel p = shot.at(x, y);
            if (p.r != 255 || p.g != 0 || p.b != 0 || p.a != 255) ++notRed;
        }
    EXPECT_EQ(notRed, 0);
    TextureCache::instance().removeAll();
}

TEST_F(RenderTest, UprightQuadLandsOnTheMappedPixels) {
    // 320 x 480 pixels for 640 x 960 design units: both axes halved, y flipped, so the
    // design rectangle (100,200)-(300,400) covers pixel columns 50..149, rows 280..379.
    auto renderer = offscreen(320, 480);
    Vec2 corners[4];
    // Worked out: x 100 and 300 halve to 50 and 150; y 400 becomes row 480 - 200 = 280 and y 200
    // becomes row 480 - 100 = 380. The far edges, column 150 and row 380, are no longer covered.
    rectCorners(100, 200, 300, 400, corners);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQuad(picture({255, 0, 0, 255}), corners, kWhole2x2, Color4B(255, 255, 255, 255));
    renderer->endFrame();
    Picture shot = save(*renderer);
    ASSERT_TRUE(shot.valid());

    // The red probes are the four corner pixels and the middle, and the black ones lie one pixel
    // beyond each edge, so a shift or a size wrong by a single pixel fails.
    struct Probe {
        int x, y;
        Pixel want;
    } probes[] = {
        {50, 280, kRed},  {149, 280, kRed},   {50, 379, kRed},   {149, 379, kRed}, {100, 330, kRed},
        {49, 330, kBlack}, {150, 330, kBlack}, {100, 279, kBlack}, {100, 380, kBlack},
    };
    for (const Probe& probe : probes) expectPixel(shot, probe.x, probe.y, probe.want);
}

TEST_F(RenderTest, RotatedQuadIsDrawnAsItsShape) {
    // A square turned 45 degrees: a diamond around the centre of the screen.
    auto renderer = offscreen(320, 480);
    // Corners run bottom, right, top, left, 200 design units from the centre (320, 480). In pixels
    // that is a centre at (160, 240) and a reach of 100, so a pixel is inside when its horizontal
    // and vertical distances add up to less than 100.
    Vec2 diamond[4] = {Vec2(320, 280), Vec2(520, 480), Vec2(320, 680), Vec2(120, 480)};
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQuad(picture({255, 0, 0, 255}), diamond, kWhole2x2, Color4B(255, 255, 255, 255));
    renderer->endFrame();
    Picture shot = save(*renderer);
    ASSERT_TRUE(shot.valid());

    expectPixel(shot, 160, 240, kRed);    // centre
    expectPixel(shot, 160, 150, kRed);    // near the top tip, design (320, 660)
    expectPixel(shot, 250, 240, kRed);    // near the right tip, design (500, 480)
    // The distances are 90 + 90 = 180, well outside the diamond, yet the bounding box spans
    // columns 60 to 260 and rows 140 to 340. Drawing the box instead of the shape would turn this
    // pixel red.
    expectPixel(shot, 70, 330, kBlack);   // inside the bounding box, outside the diamond
    expectPixel(shot, 250, 150, kBlack);  // likewise, top right
}

TEST_F(RenderTest, VertexColourTintsAndFadesOnBothPaths) {
    Vec2 upright[4];
    rectCorners(0, 0, 640, 960, upright);
    // The tips lie 960 units from the centre (320, 480). A screen corner is 320 + 480 = 800 away
    // by the same measure, so this diamond covers the whole screen.
    Vec2 turned[4] = {Vec2(320, -480), Vec2(1280, 480), Vec2(320, 1440), Vec2(-640, 480)};  // covers the centre
    // Each upright case with a visible colour has a turned twin with the same expected pixel, so
    // the two drawing paths must agree. Half alpha over black gives 255 * 128 / 255 = 128 in each
    // colour, while the target stays opaque.
    struct Case {
        const char* name;
        const Vec2* corners;
        Color4B color;
        Pixel want;
    } cases[] = {
        {"upright, half alpha", upright, Color4B(255, 255, 255, 128), {128, 128, 128, 255}},
        {"turned, half alpha", turned, Color4B(255, 255, 255, 128), {128, 128, 128, 255}},
        {"upright, tinted red", upright, Color4B(255, 0, 0, 255), kRed},
        {"turned, tinted red", turned, Color4B(255, 0, 0, 255), kRed},
        {"upright, invisible", upright, Color4B(255, 255, 255, 0), kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = offscreen(64, 96);
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        // A white texture leaves the vertex colour unchanged, so the pixel shows tint and fade
        // alone.
        renderer->drawQuad(picture({255, 255, 255, 255}), c.corners, kWhole2x2, c.color);
        renderer->endFrame();
        Picture shot = save(*renderer);
        ASSERT_TRUE(shot.valid());
        // The tolerance of 3 leaves room for the paths to round their blending differently.
        expectPixel(shot, 32, 48, c.want, 3);
    }
}

TEST_F(RenderTest, MissingOrBrokenAssetsGiveEmptyTexturesAndCount) {
    std::string broken = env.dataDir() + "/broken.png";
    std::ofstream(broken) << "this is not a picture";
    std::string font = fontForTests();

    // Each row names a loader, its argument and by how much the missing asset count must grow. The
    // lambdas capture nothing, so they convert to the plain function pointer.
    struct Case {
        const char* name;
        Texture* (*load)(const std::string& arg);
        std::string arg;
        int counted;
    } cases[] = {
        {"missing image", [](const std::string& a) { return TextureCache::instance().addImage(a); }, "no/such.png", 1},
        {"undecodable image", [](const std::string& a) { return TextureCache::instance().addImage(a); }, broken, 1},
        {"missing font", [](const std::string& a) { return Texture::createFromText("Hi", a, 24); }, "/no/such.ttf", 1},
        {"unreadable font", [](const std::string& a) { return Texture::createFromText("Hi", a, 24); }, broken, 1},
        {"empty text", [](const std::string& a) { return Texture::createFromText("", a, 24); }, font, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count keeps growing from row to row, so each one is judged by the difference it
        // makes.
        int before = FileUtils::instance().missingAssetCount();
        Texture* texture = c.load(c.arg);
        // Loaders report failure through an empty texture and not a null pointer, so callers can
        // ask for its size or draw it without a check.
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isEmpty());
        EXPECT_EQ(texture->width(), 0);
        EXPECT_EQ(texture->height(), 0);
        EXPECT_EQ(FileUtils::instance().missingAssetCount() - before, c.counted);
    }

    // An empty texture draws nothing and does not upset the renderer.
    auto renderer = offscreen(8, 12);
    Vec2 corners[4];
    rectCorners(0, 0, 640, 960, corners);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    // The frame is saved afterwards as well, so the empty texture has to pass through both
    // recording and rasterising.
    renderer->drawQuad(TextureCache::instance().addImage("no/such.png"), corners, kWhole2x2, Color4B());
    renderer->endFrame();
    Picture shot = save(*renderer);
    ASSERT_TRUE(shot.valid());
    expectPixel(shot, 4, 6, kBlack);
}

TEST_F(RenderTest, TextTextureHasSizeAndLinesStack) {
    std::string font = fontForTests();
    ASSERT_FALSE(font.empty()) << "the packaged font assets/fonts/en.ttf is missing";
    Texture* one = Texture::createFromText("Tumble", font, 32);
    // Differs from the first text only by its second line, so the extra height comes from
    // stacking.
    Texture* two = Texture::createFromText("Tumble\nfold", font, 32);
    ASSERT_FALSE(one->isEmpty());
    EXPECT_GT(one->width(), 0);
    EXPECT_GT(one->height(), 0);
    EXPECT_TRUE(one->hasAlpha());
    // Font metrics vary, so the check asks only for more than one and a half times the height of
    // one line: if one line is 36 pixels high, two need more than 54.
    EXPECT_GT(two->height(), one->height() * 3 / 2);
    EXPECT_GT(Texture::createFromText("Tumble", font, 64)->height(), one->height());
    EXPECT_EQ(FileUtils::instance().missingAssetCount(), 0);
}

TEST_F(RenderTest, SavingTwiceToOnePathLeavesOneValidPng) {
    auto renderer = offscreen(16, 24);
    std::string path = env.dataDir() + "/shot.png";
    // Red is saved first and blue second, so the blue pixel checked later proves that the second
    // save replaced the first file.
    for (Color4B clear : {Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)}) {
        renderer->beginFrame(clear);
        renderer->endFrame();
        ASSERT_TRUE(renderer->savePNG(path));
    }
    std::ifstream file(path, std::ios::binary);
    // In a PNG, 8 bytes of signature, 8 of chunk length and type, 8 of width and height and 1 of
    // bit depth come first, which puts the colour type at byte 25. Type 2 is RGB; RGBA would be 6.
    char header[26] = {};
    file.read(header, sizeof header);
    EXPECT_EQ(header[25], 2) << "an opaque picture is stored as RGB";
    Picture shot(path);
    ASSERT_TRUE(shot.valid());
    expectPixel(shot, 8, 12, {0, 0, 255, 255});
    // Counts everything in the data folder, so this test must not write any other file there.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(env.dataDir())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no partial files left behind";
    // A folder that does not exist makes the save return false; it is not created on the way.
    EXPECT_FALSE(renderer->savePNG(env.dataDir() + "/no/such/folder/shot.png"));
}

TEST_F(RenderTest, DeviceCopiesGoAwayWithTheirRenderer) {
    // A texture outside the cache, drawn by a renderer that is then destroyed, still
    // draws on the next renderer.
    RefPtr<Texture> red = picture({255, 0, 0, 255});
    Vec2 corners[4];
    rectCorners(0, 0, 640, 960, corners);
    // Declared outside the block so that the texture can be asked about this renderer's copy again
    // after the renderer has gone.
    const TextureDevice* first = nullptr;
    {
        auto renderer = offscreen(8, 12);
        first = dynamic_cast<const TextureDevice*>(renderer.get());  // the software renderer keeps its own copies
        ASSERT_NE(first, nullptr);
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        // The default Color4B() has to act as opaque white here, since the last check expects the
        // untinted red.
        renderer->drawQuad(red.get(), corners, kWhole2x2, Color4B());
        renderer->endFrame();
        EXPECT_EQ(red->deviceTexture(first), nullptr) << "a frame nobody rasterised copies no picture";
        // endFrame() only closes the recorded frame; finishFrame() rasterises it, and that is when
        // the renderer makes its copy of the picture.
        renderer->finishFrame();
        EXPECT_NE(red->deviceTexture(first), nullptr);
    }
    EXPECT_EQ(red->deviceTexture(first), nullptr);
    // This renderer starts without a copy, so it has to make its own from the pixels that the
    // texture still holds.
    auto second = offscreen(8, 12);
    second->beginFrame(Color4B(0, 0, 0, 255));
    second->drawQuad(red.get(), corners, kWhole2x2, Color4B());
    second->endFrame();
    Picture shot = save(*second);
    ASSERT_TRUE(shot.valid());
    expectPixel(shot, 4, 6, kRed);
}

TEST_F(RenderTest, KeptFrameIsDrawnInOrderEvenAfterItsTexturesAreGone) {
    // Off screen, a frame is rasterised when it is read; a texture released in between
    // must still appear, and later quads still cover earlier ones.
    auto renderer = offscreen(64, 96);
    RefPtr<Texture> red = picture({255, 0, 0, 255});
    RefPtr<Texture> blue = picture({0, 0, 255, 255});
    // The lower half in design units is y 0 to 480, which lands on rows 48 to 95 of the 96 in the
    // picture.
    Vec2 whole[4], lowerHalf[4];
    rectCorners(0, 0, 640, 960, whole);
    rectCorners(0, 0, 640, 480, lowerHalf);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQuad(red.get(), whole, kWhole2x2, Color4B());
    renderer->drawQuad(blue.get(), lowerHalf, kWhole2x2, Color4B());
    renderer->endFrame();
    // Dropping the references before draining matters: either one alone would keep the textures
    // alive and the test would prove nothing.
    red.reset();
    blue.reset();
    AutoreleasePool::instance().drain();  // both textures are destroyed here

    Picture shot = save(*renderer);
    ASSERT_TRUE(shot.valid());
    // Row 10 lies in the upper half, which only red covers; row 80 lies where blue was drawn over
    // red. Together they check that both textures survived and that the order was kept.
    expectPixel(shot, 32, 10, kRed);
    expectPixel(shot, 32, 80, {0, 0, 255, 255});
}

TEST_F(RenderTest, RenderTargetDrawsOffScreenWithATransparentBackground) {
    Director& director = Director::instance();
    // No host is started in this test, so this may be null; what matters is that end() puts the
    // same value back.
    Renderer* before = director.renderer();
    RefPtr<RenderTarget> target = RenderTarget::create(64, 96);
    target->begin();
    Renderer* drawing = director.renderer();
    ASSERT_NE(drawing, nullptr);
    EXPECT_NE(drawing, before);
    EXPECT_EQ(drawing->designSize(), Size(64, 96)) << "one design unit per pixel";
    Vec2 corners[4];
    // With one unit per pixel and y flipped, this covers columns 0 to 31 and rows 48 to 95.
    rectCorners(0, 0, 32, 48, corners);  // the lower left quarter
    drawing->drawSolidQuad(corners, Color4B(0, 255, 0, 255));
    target->end();
    EXPECT_EQ(director.renderer(), before);

    // A bare name is saved under the data folder. The contents are PNG whatever the extension
    // says, which is why Picture can read share.jpg.
    ASSERT_TRUE(target->saveToFile("share.jpg"));
    // saveToFile() returns before the file is sure to be written, so reading it without this wait
    // would race with the writer.
    RenderTarget::waitForSavedFiles();
    Picture shot(env.dataDir() + "/share.jpg");
    ASSERT_TRUE(shot.valid());
    expectPixel(shot, 10, 80, {0, 255, 0, 255});
    // Nothing was drawn here, so an alpha of 0 shows that the background stayed transparent
    // instead of being filled.
    EXPECT_EQ(shot.at(50, 10).a, 0);
}

TEST_F(RenderTest, RenderTargetsOfOneSizeShareARendererUnlessBothAreInUse) {
    Director& director = Director::instance();
    // Returns the renderer the director uses between begin() and end(). The tests compare these
    // addresses only to see whether a renderer was reused.
    auto drawingRenderer = [&](RenderTarget* target) {
        target->begin();
        Renderer* drawing = director.renderer();
        target->end();
        return drawing;
    };
    Renderer* first = drawingRenderer(RenderTarget::create(32, 48));
    // The first target was held by the pool alone, so draining destroys it and frees its renderer
    // for the next target of that size.
    AutoreleasePool::instance().drain();
    RefPtr<RenderTarget> again = RenderTarget::create(32, 48);
    EXPECT_EQ(drawingRenderer(again.get()), first) << "the renderer and its texture copies are kept";
    // The earlier target is still alive and its picture unsaved, so its renderer must not be
    // handed out and a second one is needed.
    RefPtr<RenderTarget> meanwhile = RenderTarget::create(32, 48);
    EXPECT_NE(drawingRenderer(meanwhile.get()), first);
    // Once saved, the picture is taken: the next target may have the renderer, and the
    // one that gave it up has nothing left to save.
    ASSERT_TRUE(again->saveToFile("first.png"));
    RefPtr<RenderTarget> next = RenderTarget::create(32, 48);
    EXPECT_EQ(drawingRenderer(next.get()), first);
    testing_support::LogCapture log;
    // Its renderer has moved on to the next target, so saving again would store someone else's
    // picture; it must refuse and log that instead.
    EXPECT_FALSE(again->saveToFile("again.png"));
    EXPECT_EQ(log.count("nothing drawn"), 1);
}

TEST_F(RenderTest, SavedFilesAreWholeAndFailuresAreLoggedWhenWaitedFor) {
    RefPtr<RenderTarget> target = RenderTarget::create(40, 60);
    Vec2 corners[4];
    rectCorners(0, 0, 40, 60, corners);
    target->begin();
    Director::instance().renderer()->drawSolidQuad(corners, Color4B(0, 0, 255, 255));
    target->end();
    testing_support::LogCapture log;
    // Three saves of one drawing to one path, with no wait between them, must queue up without
    // leaving a mixed or partial file.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(target->saveToFile("share.jpg"));
    // The return value says only that the save was accepted. The missing folder comes to light
    // while writing, and the error has been logged by the time the wait below returns.
    ASSERT_TRUE(target->saveToFile(env.dataDir() + "/no/such/folder/share.jpg"));
    RenderTarget::waitForSavedFiles();
    EXPECT_EQ(log.count("no/such/folder/share.jpg: cannot open the file"), 1);
    Picture shot(env.dataDir() + "/share.jpg");
    ASSERT_TRUE(shot.valid());
    expectPixel(shot, 20, 30, {0, 0, 255, 255});
    int files = 0;
    // Adds 1 for each regular file, so a leftover temporary file would raise the total above the
    // single share.jpg.
    for (const auto& entry : std::filesystem::directory_iterator(env.dataDir())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary files left";
}

// Draws the same mix on any renderer of a 64 x 96 design: textured quads upright,
// turned, tinted and faded, a fill, a polygon, a line and outlines.
void drawMix(Renderer& renderer, Texture* red, Texture* checker) {
    Vec2 corners[4];
    rectCorners(4, 6, 60, 90, corners);
    renderer.drawQuad(checker, corners, Rect(0, 0, 4, 4), Color4B());
    const Vec2 turned[4] = {{32, 10}, {56, 40}, {30, 62}, {6, 32}};
    renderer.drawQuad(red, turned, kWhole2x2, Color4B(255, 255, 255, 160));
    rectCorners(10, 50, 30, 80, corners);
    // Takes only the inner 2 x 2 pixels of the checker, so the source offset is tested along with
    // the tint.
    renderer.drawQuad(checker, corners, Rect(1, 1, 2, 2), Color4B(90, 200, 255, 200));
    rectCorners(40, 70, 62, 94, corners);
    renderer.drawSolidQuad(corners, Color4B(0, 128, 0, 128));
    const Vec2 triangle[3] = {{2, 2}, {20, 4}, {9, 22}};
    renderer.drawSolidPolygon(triangle, 3, Color4B(255, 255, 0, 255));
    const Vec2 line[3] = {{1, 95}, {63, 2}, {63, 95}};
    renderer.drawPolyline(line, 3, false, Color4B(255, 0, 255, 255));
    const Vec2 unit[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The last vector both turns and scales: (4, 3) has length 5 and points about 37 degrees up.
    // The unit square therefore starts at (30, 30), and its next corner is (34, 33).
    Outline square{0, 4, true, Color4B(0, 255, 255, 255), Vec2(30, 30), Vec2(4.f, 3.f)};
    renderer.drawOutlines(unit, 4, &square, 1, AffineTransform::identity());
}

TEST_F(RenderTest, AScreenshotFinishedOffTheGameThreadHasTheScreensPixels) {
    RefPtr<Texture> red = picture({255, 0, 0, 255});
    std::vector<unsigned char> rgba;
    // Each pixel gets its own red and green, from 0 and 255 to 240 and 15, so a shifted or flipped
    // sample is noticed. Alpha alternates between 90 and 255 to bring in blending.
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {Uint8(i * 16), Uint8(255 - i * 16), 40, Uint8(i % 2 ? 255 : 90)});
    RefPtr<Texture> checker = Texture::createFromPixels(4, 4, std::move(rgba), "checker");

    auto screen = offscreen(64, 96);
    screen->setDesignSize(Size(64, 96));  // as a render target's: a unit a pixel
    // Clears to transparent, because the render target it is compared with starts out that way.
    screen->beginFrame(Color4B(0, 0, 0, 0));
    drawMix(*screen, red.get(), checker.get());
    screen->endFrame();
    Picture expected = save(*screen, "screen.png");

    RefPtr<RenderTarget> target = RenderTarget::create(64, 96);
    target->begin();
    drawMix(*Director::instance().renderer(), red.get(), checker.get());
    target->end();
    ASSERT_TRUE(target->saveToFile("share.jpg"));
    RenderTarget::waitForSavedFiles();
    Picture shot(env.dataDir() + "/share.jpg");
    ASSERT_TRUE(expected.valid() && shot.valid());
    ASSERT_EQ(shot.width(), 64);
    ASSERT_EQ(shot.height(), 96);
    int differing = 0, drawn = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x) {
            Pixel a = expected.at(x, y), b = shot.at(x, y);
            // Any differing channel counts the pixel once. The result must be exact, with no
            // tolerance for the second route.
            differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
            drawn += b.a > 0;
        }
    EXPECT_EQ(differing, 0);
    // At least 4609 of the 6144 pixels must be drawn; without this, two blank pictures would pass
    // as equal.
    EXPECT_GT(drawn, 64 * 96 * 3 / 4) << "the mix covers most of the picture";
}

TEST_F(RenderTest, EachScreenshotShowsItsOwnTexturesAndLetsThemGoOnceWritten) {
    // Every shot draws a new texture where the last one may have lived: the helper's
    // copies must follow the texture, not its address. Once written, nothing is kept.
    const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    Vec2 whole[4];
    rectCorners(0, 0, 16, 16, whole);
    // Objects still waiting in the pool would be counted now and vanish later, so they have to go
    // before the baseline is taken.
    AutoreleasePool::instance().drain();
    long before = Ref::liveCount();
    for (const SDL_Color& colour : colours) {
        {
            // The inner block ends before the save is waited for, so the screenshot itself has to
            // keep what it still needs.
            RefPtr<Texture> solid = picture(colour);
            RefPtr<RenderTarget> target = RenderTarget::create(16, 16);
            target->begin();
            Director::instance().renderer()->drawQuad(solid.get(), whole, kWhole2x2, Color4B());
            target->end();
            ASSERT_TRUE(target->saveToFile("shot.png"));
        }
        // The pool's references go first, then the wait lets the helper finish and drop its own.
        // Only after both can the live count be back at the baseline.
        AutoreleasePool::instance().drain();
        RenderTarget::waitForSavedFiles();
        EXPECT_EQ(Ref::liveCount(), before) << "the screenshot let go of its texture and target";
        Picture shot(env.dataDir() + "/shot.png");
        ASSERT_TRUE(shot.valid());
        // A stale copy from the previous round would show the previous colour here.
        expectPixel(shot, 8, 8, {colour.r, colour.g, colour.b, 255});
    }
}

TEST_F(RenderTest, OutlinesInOneCallLandOnTheirPixels) {
    auto renderer = offscreen(64, 96);
    // A unit square made three times as large, turned a quarter and moved to the lower
    // left, and a line above it, in units of ten design units, on pixel centres.
    const Vec2 points[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 9.5f}, {6.5f, 9.5f}};
    // Uses points 0 to 3 as a closed outline. The vector (0, 3) turns a quarter and triples, so
    // (1, 0) becomes (0, 3) and lands at (4.5, 4.5), while (0, 1) becomes (-3, 0) and lands at
    // (1.5, 1.5).
    Outline square{0, 4, true, Color4B(255, 0, 0, 255), Vec2(4.5f, 1.5f), Vec2(0.f, 3.f)};
    // Uses points 4 and 5, left open and neither moved nor turned: (1, 0) is the vector for no
    // change.
    Outline line{4, 2, false, Color4B(0, 255, 0, 255), Vec2(), Vec2(1.f, 0.f)};
    const Outline outlines[] = {square, line};
    // The transform applies after each outline's own placement: (1.5, 1.5) becomes design (15,
    // 15), which is column 1 and row 94 at ten units per pixel.
    AffineTransform tens;
    tens.a = tens.d = 10.f;
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawOutlines(points, 6, outlines, 2, tens);
    renderer->endFrame();
    Picture shot = save(*renderer);
    ASSERT_TRUE(shot.valid());
    // The square's corners are pixels (1, 94) and (4, 91) of the 64 x 96 picture.
    expectPixel(shot, 1, 93, kRed);    // left edge
    expectPixel(shot, 3, 91, kRed);    // top edge
    expectPixel(shot, 4, 92, kRed);    // right edge
    expectPixel(shot, 2, 94, kRed);    // bottom edge, closing the outline
    expectPixel(shot, 2, 93, kBlack);  // inside stays clear
    expectPixel(shot, 3, 86, {0, 255, 0, 255});
    expectPixel(shot, 7, 86, kBlack);  // the open line ends at x = 6
}

// Keeps the place of each touch that begins, so a test can see where the host's pixel coordinates
// ended up in design units.
class RecordingTouches : public TouchDelegate {
public:
    // Returning true claims the touch; the position is read at once and stored as a value.
    bool touchBegan(Touch* touch) override {
        began.push_back(touch->getLocation());
        return true;
    }
    std::vector<Vec2> began;
};

TEST_F(RenderTest, OffscreenHostMapsPixelsAndSavesScreenshots) {
    HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = env.dataDir();
    options.width = 320;
    options.height = 480;
    // With a fixed clock, time moves by frames and not by the wall clock, so one frame adds
    // exactly one animation interval to the start of 1000.
    options.fixedClock = true;
    options.clockStart = 1000.0;
    Host& host = Host::instance();
    ASSERT_TRUE(host.start(options));
    View::instance().setDesignResolutionSize(640, 960);  // as the game's launch does
    EXPECT_EQ(View::instance().frameSize(), Size(320, 480));
    EXPECT_EQ(Director::instance().renderer(), host.renderer());
    EXPECT_EQ(host.renderer()->pixelSize(), Size(320, 480));

    host.frame();
    EXPECT_NEAR(Clock::instance().now(), 1000.0 + Director::instance().animationInterval(), 1e-9);

    RecordingTouches touches;
    Director::instance().touchDispatcher().addTargetedDelegate(&touches, 0, true);
    // The input is in window pixels with y downwards. Design units are twice as fine and y runs
    // upwards, so (160, 120) becomes (160 * 2, (480 - 120) * 2) = (320, 720).
    host.touchPixels(TouchPhase::Began, 0, 160.f, 120.f);
    host.touchPixels(TouchPhase::Ended, 0, 160.f, 120.f);
    // The delegate is a local object, so it has to be unregistered before it goes out of scope.
    Director::instance().touchDispatcher().removeDelegate(&touches);
    ASSERT_EQ(touches.began.size(), 1u);
    EXPECT_FLOAT_EQ(touches.began[0].x, 320.f);
    EXPECT_FLOAT_EQ(touches.began[0].y, 720.f);

    EXPECT_TRUE(host.saveScreenshot(env.dataDir() + "/screen.png"));
    Picture shot(env.dataDir() + "/screen.png");
    EXPECT_EQ(shot.width(), 320);
    EXPECT_EQ(shot.height(), 480);

    // Host and director are shared instances; shutting down also takes the renderer away from the
    // director, as checked below.
    host.shutdown();
    EXPECT_FALSE(host.isStarted());
    EXPECT_EQ(Director::instance().renderer(), nullptr);
    // The view outlives the host, so the frame size that start() changed is set again for later
    // tests.
    View::instance().setFrameSize(640, 960);
}

// A host nobody looks at (a bot playing headless) decodes nothing ahead and writes no
// screenshot; started again as usual it does both.
TEST_F(RenderTest, AHostWhosePicturesAreUnseenDecodesAndSavesNothing) {
    const auto [whole, photo, cut] = writeTestPictures(env.dataDir(), solidPixels(40, 30, {0, 0, 255, 255}));
    if (HasFailure()) return;
    HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = env.dataDir();
    options.width = 64;
    options.height = 96;
    Host& host = Host::instance();
    // Returns the renderer in use between begin() and end(), which may be null, and whether the
    // save was accepted. It waits for writing to end, so the check for the file afterwards is
    // conclusive.
    auto saveShot = [](const std::string& name) {
        RefPtr<RenderTarget> target = RenderTarget::create(64, 96);
        target->begin();
        Renderer* drawing = Director::instance().renderer();
        target->end();
        const bool saved = target->saveToFile(name);
        RenderTarget::waitForSavedFiles();
        return std::make_pair(drawing, saved);
    };
    // The unseen run comes first, so the second also shows that a restart with the option off
    // brings decoding and saving back.
    for (const bool unseen : {true, false}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        options.picturesUnseen = unseen;
        ASSERT_TRUE(host.start(options));
        EXPECT_EQ(Director::instance().renderer() != nullptr, !unseen) << "no frame is drawn unseen";
        TextureCache::instance().decodeAhead({whole});
        Texture* ahead = TextureCache::instance().addImage(whole);
        // Waits only in the seen run, for 5000 sleeps of a millisecond at most; the unseen run
        // goes straight to the check.
        for (int i = 0; i < 5000 && !unseen && !ahead->isReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(ahead->isReady(), !unseen) << "decoded ahead only when someone will look";
        EXPECT_EQ(ahead->width(), 40) << "its size is known either way";

        testing_support::LogCapture log;
        const std::string name = unseen ? "unseen.png" : "seen.png";
        const auto [drawing, saved] = saveShot(name);
        EXPECT_EQ(saved, !unseen);
        EXPECT_EQ(drawing != nullptr, !unseen);
        EXPECT_EQ(std::filesystem::exists(env.dataDir() + "/" + name), !unseen);
        // Refusing to save is expected when nobody looks, so it must not log anything, unlike the
        // failed saves in other tests.
        EXPECT_EQ(log.lines().size(), 0u);
        TextureCache::instance().decodeAhead({});
        // The second run asks for the same file, so the cached texture has to go or it would carry
        // over from the first.
        TextureCache::instance().removeAll();
        host.shutdown();
    }
    // The runs used a 64 x 96 frame, so the shared view gets its 640 x 960 size again.
    View::instance().setFrameSize(640, 960);
}

}  // namespace
