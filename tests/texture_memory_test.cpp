// Texture memory: a scene that goes takes the pictures only it used, pictures a coming
// screen asked for ahead stay, sheets of idle frames keep their textures without pixels,
// and the memory-pressure call lets go of everything it can without changing a picture.
#include <gtest/gtest.h>

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/engine.h"
#include "engine/memory_pressure.h"
#include "harness.h"

namespace {

using namespace engine;

class TextureMemoryTest : public ::testing::Test {
protected:
    testing_support::Harness h_{true};

    Scene* sceneShowing(const std::vector<std::string>& pictures) {
        Scene* scene = Scene::create();
        for (const std::string& name : pictures) {
            Sprite* sprite = Sprite::create(name);
            sprite->setPosition(320, 480);
            scene->addChild(sprite);
        }
        return scene;
    }
    static std::uint64_t serialOf(const std::string& name) { return TextureCache::instance().addImage(name)->serial(); }
    void TearDown() override {
        Director::instance().reset();
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
    }
};

TEST_F(TextureMemoryTest, AScenesOwnPicturesGoWithItAndTheOthersStay) {
    const std::string splash = "LOADING.png", shared = "gamepage/pause.png", ahead = "boomb.png";
    h_.start(sceneShowing({splash, shared}));
    const std::uint64_t splashSerial = serialOf(splash), sharedSerial = serialOf(shared);
    TextureCache::instance().decodeAhead({ahead});
    const std::uint64_t aheadSerial = serialOf(ahead);

    Director::instance().replaceScene(sceneShowing({shared}));
    h_.frames(2);
    EXPECT_NE(serialOf(splash), splashSerial) << "the splash's picture went with its scene and was made anew";
    EXPECT_EQ(serialOf(shared), sharedSerial) << "still shown";
    EXPECT_EQ(serialOf(ahead), aheadSerial) << "asked for ahead by the coming screen";

    // Under memory pressure even the pictures asked ahead go; those shown stay.
    trimMemory();
    EXPECT_NE(serialOf(ahead), aheadSerial);
    EXPECT_EQ(serialOf(shared), sharedSerial);
}

TEST_F(TextureMemoryTest, ASheetWhoseFramesNothingShowsKeepsItsTextureWithoutPixels) {
    SpriteFrameCache::instance().addSpriteFramesWithFile("bomb.plist", "bomb.png");
    Texture* sheet = TextureCache::instance().addImage("bomb.png");
    h_.start(sceneShowing({"gamepage/pause.png"}));
    Sprite* effect = Sprite::createWithSpriteFrameName("boom_01.png");
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->getTexture(), sheet);
    effect->setPosition(320, 480);
    h_.running()->addChild(effect);
    h_.frames(1);
    ASSERT_TRUE(sheet->isDecoded());

    // Shown by a node: kept whole across a scene change that keeps the node's scene.
    Director::instance().pushScene(sceneShowing({}));
    h_.frames(2);
    EXPECT_TRUE(sheet->isDecoded());
    Director::instance().popScene();
    h_.frames(1);
    effect->removeFromParent();
    Director::instance().replaceScene(sceneShowing({}));
    h_.frames(2);
    EXPECT_EQ(TextureCache::instance().addImage("bomb.png"), sheet) << "the frames still hold their sheet";
    EXPECT_FALSE(sheet->isDecoded()) << "but its pixels went";
    // And it is the same picture when shown again.
    Sprite* again = Sprite::createWithSpriteFrameName("boom_01.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->getTexture()->pixels(), nullptr);
    EXPECT_EQ(again->getTexture()->width(), sheet->width());
}

// The process grew from level to level: once a big picture had been freed, the C library
// served every later one from its heap, whose freed middle stays with the process. A
// started host keeps big blocks on pages of their own, which freeing gives back.
TEST_F(TextureMemoryTest, PicturesDecodedAfterABiggerOneWentStillGiveTheirPagesBack) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = h_.dataDir();
    options.width = 64;
    options.height = 96;
    ASSERT_TRUE(Host::instance().start(options));
    auto decoded = [](const std::string& name) {
        RefPtr<Texture> picture(Texture::createFromFile(FileUtils::instance().fullPathForFilename(name), name));
        EXPECT_NE(picture->pixels(), nullptr) << name;
        return picture;
    };
    decoded("boomb.png");  // 1200 × 800, freed as it goes
    h_.frames(1);
    const size_t before = mallinfo2().hblkhd;
    RefPtr<Texture> background = decoded("mainpage/mainbg.jpg");
    const size_t ownPages = mallinfo2().hblkhd - before;
    EXPECT_GE(ownPages, size_t(640 * 960 * 4)) << "the smaller picture came from the heap";
    Host::instance().shutdown();
#else
    GTEST_SKIP() << "the C library's heap is the sanitizer's here";
#endif
}

}  // namespace
