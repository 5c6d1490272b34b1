// The shop: props for coins after a confirmation, coin packs through the payment
// bridge, and the way back to the map beneath.
#include <gtest/gtest.h>

#include <functional>

#include "CShopLayer.h"
#include "MainMap.h"
#include "MapPage.h"
#include "Pay.h"
#include "PayTipLayer.h"
#include "Platform/java_bridge.h"
#include "Platform/platform_natives.h"
#include "engine/engine.h"
#include "harness.h"
#include "screens_test_support.h"

using datamanager::CoinManager;
using datamanager::ProNumManager;
using testing_support::Harness;

namespace {

// Drives the shop by taps at fixed screen points and then compares three things: the stored
// balances, the dialog on screen and the labels the player sees. Most tests go through openShop,
// which loads the game data, adds coins and enters the shop from a map, so the map stays beneath
// it on the scene stack. A purchase takes two taps, one on a prop's buy button and one on the
// dialog's sure button, with 0.3 seconds between them for the dialog to slide in. The tap points
// repeat the screen's layout, so moving a button there means changing them here.
const engine::Vec2 kBuy[3] = {{500, 648}, {500, 505}, {500, 360}};
const engine::Vec2 kCoinPacks(500, 225), kBack(530, 40), kCancel(215, 283), kSure(435, 284), kPanelClose(565, 935);

// Rows are 74 apart and start at pay id 2: id 2 is at y 883, id 5 at 883 - 74 * 3 = 661, and id 13
// at 69.
engine::Vec2 packRow(int payId) { return {450.f, 883.f - 74.f * (payId - 2)}; }

// The shop opened by the shop button of a map (the world map unless said), with this
// many coins and no props.
void openShop(Harness& h, int coins, const std::function<engine::Scene*()>& map = [] { return MainMap::scene(); }) {
    testing_support::loadGameData();
    CoinManager::AddCoin(coins);
    h.start(map());
    h.tap(570, 890);
    // The shop is looked up only after a frame has run following the tap. ASSERT_NE needs a
    // function that returns void, which is why this helper hands nothing back.
    h.frames(1);
    ASSERT_NE(h.findOf<CShopLayer>(), nullptr);
}

// What the shop shows: the coin label and the three count labels.
struct Shown {
    std::string coins;
    std::string counts[3];
};
// Labels are recognised by exact position, not by text. A count sits 360 left of and 43 below its
// buy button, so prop 0 is read at (140, 605). A label that is not found leaves its string empty,
// which then fails the caller's comparison with a number.
Shown shown(Harness& h) {
    Shown out;
    for (engine::Label* label : h.findAllOf<engine::Label>(h.findOf<CShopLayer>())) {
        const engine::Vec2 at = label->getPosition();
        if (at == engine::Vec2(90, 50)) out.coins = label->getString();
        for (int prop = 0; prop < 3; ++prop)
            if (at == kBuy[prop] + engine::Vec2(-360, -43)) out.counts[prop] = label->getString();
    }
    return out;
}

}  // namespace

TEST(Shop, APropIsOfferedExactlyWhenItsPriceIsCovered) {
    struct Case {
        int coins;
        int prop;
        bool sure;      // the dialog's sure button, else cancel
        // 2 + prop when the coins cover the price of 900, and 0 when they do not.
        int dialogType;
        int coinsAfter;
        int countAfter;
    };
    // 900 and 899 lie on either side of the price, so a wrong comparison shows at once. 2000
    // leaves 1100 and proves that the price is subtracted rather than the balance emptied. In the
    // rows with type 0 neither sure nor cancel may change anything.
    const Case cases[] = {
        {900, 0, true, 2, 0, 1},    {900, 2, true, 4, 0, 1},    {2000, 1, true, 3, 1100, 1},
        {900, 0, false, 2, 900, 0}, {899, 0, true, 0, 899, 0},  {899, 1, false, 0, 899, 0},
        {0, 2, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, prop " + std::to_string(c.prop) + (c.sure ? ", sure" : ", cancel"));
        Harness h;
        openShop(h, c.coins);
        h.tap(kBuy[c.prop].x, kBuy[c.prop].y);
        auto* dialog = h.findOf<PayTipLayer>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->type(), c.dialogType);
        h.seconds(0.3);  // slid in
        const engine::Vec2 button = c.sure ? kSure : kCancel;
        h.tap(button.x, button.y);
        EXPECT_EQ(h.findOf<PayTipLayer>(), nullptr);
        EXPECT_EQ(CoinManager::GetCurCoinNumber(), c.coinsAfter);
        EXPECT_EQ(ProNumManager::GetProNum(c.prop), c.countAfter);
        // Read without leaving the shop, so the labels must have followed the purchase by
        // themselves.
        Shown now = shown(h);
        EXPECT_EQ(now.coins, std::to_string(c.coinsAfter));
        EXPECT_EQ(now.counts[c.prop], std::to_string(c.countAfter));
    }
}

TEST(Shop, TheQuestionNamesThePriceAndThePropInThePlayersLanguage) {
    Harness h;
    // Each question below is cancelled, so all 5000 coins are still there when SubCoin takes them
    // away and the last tap meets an empty balance.
    openShop(h, 5000);
    auto tag = [](const char* t) { return MultilanguageUtil::LoadStringByTag(t); };
    for (int prop = 0; prop < 3; ++prop) {
        h.tap(kBuy[prop].x, kBuy[prop].y);
        auto* dialog = h.findOf<PayTipLayer>();
        ASSERT_NE(dialog, nullptr);
        const std::string name = tag(std::to_string(6 + prop).c_str());
        // An empty name would let the comparisons below pass without proving that a text was
        // loaded.
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(PROP_NAME[prop], name);
        EXPECT_EQ(dialog->message()->getString(), tag("1") + "900" + tag("2") + name + tag("3"));
        EXPECT_EQ(dialog->message()->getScale(), 1.f) << "fits as it is";
        h.seconds(0.3);
        h.tap(kCancel.x, kCancel.y);
    }
    CoinManager::SubCoin(5000);
    h.tap(kBuy[0].x, kBuy[0].y);
    EXPECT_EQ(h.findOf<PayTipLayer>()->message()->getString(), tag("4"));
}

TEST(Shop, TheCoinPackPanelHasOneRowPerPackAndAPaidPackShowsInTheBalance) {
    Harness h;
    openShop(h, 0);
    // Drops the calls recorded while the game started and the shop opened, so that the later check
    // sees the payment call alone.
    javabridge::takeRecordedCalls();
    h.tap(kCoinPacks.x, kCoinPacks.y);
    // The row of pack 11 is at y 217, next to this button at 225, so a second tap would land on
    // the row. Calling the handler directly is how a repeated press is tried.
    h.findOf<CShopLayer>()->ClickToRmbButton(nullptr);  // its row there now takes the press
    std::vector<int> tags;
    for (engine::MenuItem* item : h.findAllOf<engine::MenuItem>(h.findImage("shoppage/gold_bg.png")->getParent()))
        if (item->getTag() >= 2) {
            tags.push_back(item->getTag());
            EXPECT_EQ(item->getPosition(), packRow(item->getTag()));
        }
    EXPECT_EQ(tags, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
    EXPECT_EQ(h.findAll([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "shoppage/gold_bg.png";
    }).size(), 1u) << "one panel at a time";

    h.tap(packRow(5).x, packRow(5).y);
    EXPECT_EQ(Pay::payId, 5);
    EXPECT_EQ(javabridge::takeRecordedCalls(), std::vector<std::string>{"payjni(5)"});
    EXPECT_EQ(shown(h).coins, "0") << "nothing before the Java side answers";
    // The balance moves only on the answers: 0 becomes 600 with payOK, and addCoins brings 2000
    // more.
    natives::payOK(0);
    EXPECT_EQ(shown(h).coins, "600");
    natives::addCoins();
    EXPECT_EQ(shown(h).coins, "2600");
    // Tops 2600 up to exactly 100000000, nine digits, to make the label long. Its content size is
    // measured before scaling, hence the product with the scale in the check.
    CoinManager::AddCoin(99997400);
    EXPECT_EQ(shown(h).coins, "100000000");
    engine::Label* balance = h.findText("100000000");
    EXPECT_LE(balance->getContentSize().width * balance->getScale(), CShopLayer::kCoinRoom) << "stays on its pill";

    // The panel hides the shop's buttons; a tap beside a row must not reach them.
    for (const engine::Vec2& beneath : {kBuy[0] + engine::Vec2(65, 0), kBuy[1] + engine::Vec2(65, 0), kBack}) {
        h.tap(beneath.x, beneath.y);
        EXPECT_EQ(h.findOf<PayTipLayer>(), nullptr) << beneath.x << ", " << beneath.y;
        // Two scenes are the map and the shop above it; a back button reached through the panel
        // would leave one.
        EXPECT_EQ(engine::Director::instance().sceneStack().size(), 2u) << "still in the shop";
    }
    h.tap(kPanelClose.x, kPanelClose.y);
    EXPECT_EQ(h.findImage("shoppage/gold_bg.png"), nullptr);
    h.tap(kBuy[0].x, kBuy[0].y);
    EXPECT_NE(h.findOf<PayTipLayer>(), nullptr) << "the shop's buttons work again";
}

TEST(Shop, BackKeyAndBackButtonBothReturnToTheMapWhichShowsTheNewBalance) {
    struct Map {
        const char* name;
        std::function<engine::Scene*()> make;
        // A plain function pointer is enough here, since the lambdas given for it capture nothing.
        bool (*shown)(Harness&);
    };
    const Map maps[] = {
        {"world map", [] { return MainMap::scene(); }, [](Harness& h) { return h.findOf<MainMap>() != nullptr; }},
        {"chapter map", [] { return MapPage::scene(ChapterManager::SharedInstance()->GetChapter(0)); },
         [](Harness& h) { return h.findOf<MapPage>() != nullptr; }},
    };
    for (const Map& map : maps) {
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(map.name) + (key ? ", key" : ", button"));
            Harness h;
            openShop(h, 1000, map.make);
            // Buying one prop turns 1000 coins into 100, so the map can only show the right number
            // if it picks up a change made while the shop covered it.
            h.tap(kBuy[0].x, kBuy[0].y);
            h.seconds(0.3);
            h.tap(kSure.x, kSure.y);
            if (key)
                h.back();
            else
                h.tap(kBack.x, kBack.y);
            h.frames(1);
            ASSERT_TRUE(map.shown(h));
            EXPECT_EQ(engine::Director::instance().sceneStack().size(), 1u);
            EXPECT_NE(h.findText("100"), nullptr);
            // A closed shop must have taken its observers with it. One left behind would raise
            // these counts and could be called after its layer is gone.
            auto& centre = engine::NotificationCenter::instance();
            EXPECT_EQ(centre.observerCount(CShopLayer::kUpdatePropName), 0);
            EXPECT_EQ(centre.observerCount(CoinManager::kDiamondChangeName_), 1) << "the map's coin label only";
        }
    }
}

TEST(Shop, ACountOfSeveralDigitsStaysOnItsBadge) {
    // The badge ends about 35 points right of where its count starts; the price follows.
    for (int count : {5, 12, 105, 99999}) {
        SCOPED_TRACE(count);
        Harness h;
        testing_support::loadGameData();
        // Set before the scene is made, so the label is built with this count. The purchase then
        // tests the label's update as well, and 99999 grows to the six digits of 100000.
        ProNumManager::SetProNum(0, count);
        CoinManager::AddCoin(900);
        h.start(CShopLayer::scene());
        engine::Label* label = h.findText(std::to_string(count));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->getContentSize().width * label->getScale(), 34.f);
        if (count < 10) {
            EXPECT_EQ(label->getScale(), 1.f) << "one digit at full size";
        }
        h.tap(kBuy[0].x, kBuy[0].y);
        h.seconds(0.3);
        h.tap(kSure.x, kSure.y);
        label = h.findText(std::to_string(count + 1));
        ASSERT_NE(label, nullptr) << "bought one more";
        EXPECT_LE(label->getContentSize().width * label->getScale(), 34.f);
    }
}

TEST(Shop, AQuestionTooWideForTheDialogIsDrawnSmallerToFitIt) {
    Harness h;
    openShop(h, 900);
    auto& files = engine::FileUtils::instance();
    // The asset root points at the long strings only while the texts are loaded. It is put back
    // before the tap, because the dialog's pictures come from the normal folder.
    files.setAssetRoot(testing_support::TestEnv::sourceDir() + "/tests/fixtures/strings_long");
    MultilanguageUtil::initAllStringFromXML();
    files.setAssetRoot(testing_support::TestEnv::assetsDir());
    h.tap(kBuy[0].x, kBuy[0].y);
    engine::Label* message = h.findOf<PayTipLayer>()->message();
    const float panel = h.findImage("shoppage/tipbg.png")->getContentSize().width;
    EXPECT_LT(message->getScale(), 1.f);
    // The scale must be exactly what fits, leaving 40 of the panel's width free: with a panel of
    // 500, a text 920 wide would be drawn at 0.5.
    EXPECT_FLOAT_EQ(message->getContentSize().width * message->getScale(), panel - 40);
    // The string table outlives this test, so the normal texts are loaded again for the tests that
    // follow.
    MultilanguageUtil::initAllStringFromXML();
}
