// Texture memory: a scene that goes takes the pictures only it used, pictures a coming
// screen asked for ahead stay, sheets of idle frames keep their textures without pixels,
// and the memory-pressure call lets go of everything it can without changing a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include <unistd.h>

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
    // Runs child, which returns 0 when the heap kept its promise, in a fresh process of
    // this program: blocks earlier tests freed in this one would be reused.
    void expectCleanExitAfresh(const std::function<int()>& child) {
#if defined(TUMBLEFOLD_TESTS_EMULATED)
        GTEST_SKIP() << "the emulator cannot run this program afresh for the child";
#elif defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child is this program run afresh
        EXPECT_EXIT(std::_Exit(child()), ::testing::ExitedWithCode(0), "");
#else
        (void)child;
        GTEST_SKIP() << "the C library's heap is the sanitizer's here";
#endif
    }
    bool startHost() {
        HostOptions options;
        options.assetsDir = testing_support::TestEnv::assetsDir();
        options.dataDir = h_.dataDir();
        options.width = 64;
        options.height = 96;
        return Host::instance().start(options);
    }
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

// Under memory pressure a sheet decoded ahead and not yet drawn lets go of the helper's
// copy too; its frames keep the texture.
TEST_F(TextureMemoryTest, ASheetDecodedAheadLetsGoOfItsPixelsUnderPressure) {
    SpriteFrameCache::instance().addSpriteFramesWithFile("bomb.plist", "bomb.png");
    Texture* sheet = TextureCache::instance().addImage("bomb.png");
    TextureCache::instance().decodeAhead({"bomb.png"});
    for (int i = 0; i < 5000 && !sheet->isReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(sheet->isReady());
    AutoreleasePool::instance().drain();

    trimMemory();
    EXPECT_EQ(TextureCache::instance().addImage("bomb.png"), sheet);
    EXPECT_FALSE(sheet->isReady());
    EXPECT_EQ(TextureCache::instance().decodedBytes(), 0u);
}

// No screen of an ended game will show what its last screen asked for ahead; a game
// started next in the same process would hold those pictures beside its own.
TEST_F(TextureMemoryTest, AnEndedGameLetsGoOfWhatItsLastScreenAskedAhead) {
    HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = h_.dataDir();
    options.width = 64;
    options.height = 96;
    ASSERT_TRUE(Host::instance().start(options));
    TextureCache::instance().decodeAhead({"boomb.png"});
    const std::uint64_t ahead = serialOf("boomb.png");
    TextureCache::instance().addImage("boomb.png")->pixels();
    ASSERT_GT(TextureCache::instance().decodedBytes(), 0u);
    Director::instance().reset();  // the game ends: its scenes and the frame's last holds go

    Host::instance().shutdown();
    EXPECT_EQ(TextureCache::instance().decodedBytes(), 0u);
    EXPECT_NE(serialOf("boomb.png"), ahead);
}

// The process grew from level to level: once a big picture had been freed, the C library
// served every later one from its heap, whose freed middle stays with the process, and
// each helper thread kept a heap of its own. A started host keeps big blocks on pages of
// their own, which freeing gives back, and the helpers on the game thread's heap.
TEST_F(TextureMemoryTest, BigPicturesGetPagesOfTheirOwnAndHelpersShareTheHeap) {
    // 2: the smaller picture came from the heap; 3: a thread had a heap of its own.
    expectCleanExitAfresh([this] {
        if (!startHost()) return 1;
        auto decoded = [](const std::string& name) {
            RefPtr<Texture> picture(Texture::createFromFile(FileUtils::instance().fullPathForFilename(name), name));
            picture->pixels();
            return picture;
        };
        decoded("boomb.png");  // 1200 × 800, freed as it goes
        h_.frames(1);
        RefPtr<Texture> background = decoded("mainpage/mainbg.jpg");
        if (!background->pixels()) return 1;
        // The C library marks a block in the size word before it: with pages of its own,
        // or from a heap other than the first.
        constexpr size_t kOwnPages = 2, kOtherHeap = 4;
        auto sizeWord = [](const void* block) {
            return *reinterpret_cast<const size_t*>(reinterpret_cast<std::uintptr_t>(block) - sizeof(size_t));
        };
        if (!(sizeWord(background->pixels()) & kOwnPages)) return 2;
        bool otherHeap = true;
        std::thread([&] {
            void* block = std::malloc(64);
            otherHeap = sizeWord(block) & kOtherHeap;
            std::free(block);
        }).join();
        return otherHeap ? 3 : 0;
    });
}

// Giving megabytes back to the system costs the thread that does it milliseconds: the C
// library did it inside whichever free found enough at the heap's top, most often the GL
// driver's at the end of a frame. A started host keeps a free from shrinking the heap;
// the memory-pressure call still gives the free pages back.
TEST_F(TextureMemoryTest, AFreeNeverShrinksTheHeapButTheMemoryCallDoes) {
    // 2: the frees shrank the heap; 3: the memory call did not.
    expectCleanExitAfresh([this] {
        if (!startHost()) return 1;
        // 4 MB in blocks below the bar for pages of their own: the heap's top grows.
        constexpr size_t kBlock = kBigBlockBytes / 2, kBlocks = 64;
        std::vector<char*> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
            for (size_t at = 0; at < kBlock; at += 4096) blocks.back()[at] = 1;
        }
        const char* grown = static_cast<const char*>(sbrk(0));
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
        if (static_cast<const char*>(sbrk(0)) < grown) return 2;
        trimMemory();
        return static_cast<const char*>(sbrk(0)) < grown - kBlock * kBlocks / 2 ? 0 : 3;
    });
}

}  // namespace
