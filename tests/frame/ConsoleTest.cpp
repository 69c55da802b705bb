// The developer console: every command's effect on the store and the game, refusals, the hidden tap, and
// the scene tools beside it (key events, frame rate, the frame-rate label, the reference-picture overlay).
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "UiToolkitFixture.h"
#include "combat/weapons/WeaponDataSO.h"
#include "content/scenes/FrameSingletons.h"
#include "frame/GameInitializer.h"
#include "frame/console/ConsoleActivator.h"
#include "frame/console/ConsoleCommands.h"
#include "levels/MissionSO.h"
#include "meta/menu/PlayScreen.h"
#include "services/RewardedVideoController.h"
#include "frame/console/ConsoleView.h"
#include "frame/console/DebugConsole.h"
#include "frame/console/DevelopmentBuild.h"
#include "frame/console/EventByKey.h"
#include "frame/console/FpsSetter.h"
#include "frame/console/GostObject.h"
#include "frame/console/NotAllocatingFPSCounterView.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "frame/ui/DialogPopup.h"
#include "frame/ui/PopupContainer.h"
#include "levels/LevelManager.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"


namespace {
using namespace Vorn::UISystem;

// Builds on the UI fixture because the commands act on scenes, popups and currencies as well as on
// stored values.
class ConsoleTest : public UiToolkitFixture {
protected:
    // The catalogue and the singletons are in place before any command can run, since the commands
    // reach them through static instances. Clearing the output last gives each test an empty
    // console to read.
    void SetUp() override {
        UiToolkitFixture::SetUp();
        ItemsDatabase::Load();
        PlaceFrameSingletons();
        ConsoleCommands::RegisterAll();
        DebugConsole::ClearOutput();
    }
    // Both accessors dereference the current instance on each call, so they are valid only while
    // the singletons are alive.
    CurrencyManager& Currency() { return *CurrencyManager::Instance; }
    UserStatsData& Stats() { return *UserData::Instance->Stats; }
};

// Builds a popup stretched over its whole parent: anchors at 0 and 1 with a zero size delta leave
// no margin. PopupView is set to a child screen, and the root object is returned.
SceneObject* BuildOffer(Transform* parent) {
    auto* r = RectTransform::Create("Offer", parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    auto* d = r->gameObject()->AddComponent<DialogPopup>();
    d->PopupView = MakeScreen(r->transform(), "OfferView", AnimType::Motion, 0.2f, ScreenTypes::Popup);
    return r->gameObject();
}
// Registers the dialog during static initialisation, before any test runs. The command takes the
// name without its folder, so "offers.show ConsoleStarter" finds "SpecialOffers/ConsoleStarter".
const TemplateRegistration s_offer("SpecialOffers/ConsoleStarter", "guid-console-offer", &BuildOffer);
}  // namespace

TEST_F(ConsoleTest, PlayerDataCommandsChangeTheStoreThroughTheGamesOperations) {
    struct Case {
        const char* line;
        const char* key;
        int expected;
    };
    // The starting amounts are read before any command runs, because several expected values in
    // the table are offsets from them.
    const int start = Currency().GetCount(CurrencyTypes::Money);
    const int gold = Currency().GetCount(CurrencyTypes::Gold);
    const int grenades = PlayerEquipmentData::GetItemCount("Weapon_Grenade");
    // The rows run in order and build on each other. Money rises by 250 and is then driven to 0;
    // the two rows with type 2 check that the 3 and 4 written just before are still there. The
    // last row leaves the player at the threshold of level 2, which the check after the loop
    // relies on.
    const Case cases[] = {
        {"user.add_money 250", "currency_Money", start + 250},
        {"user.add_money -100000", "currency_Money", 0},  // never below 0, as in the game
        {"user.add_gold 5", "currency_Gold", gold + 5},
        {"user.add_prints 3 0", "currency_Blueprint", 3},
        {"user.add_prints 4 1", "currency_Purprint", 4},
        {"user.add_prints 9 2", "currency_Blueprint", 3},  // any other type: nothing
        {"user.add_prints 9 2", "currency_Purprint", 4},
        {"item.add Weapon_Grenade 5", "Weapon_Grenade_count", grenades + 5},
        {"user.add_exp 120", "UserExpirience", 120},
        {"user.set_level 0", "UserExpirience", 0},
        {"user.set_level 2", "UserExpirience", Stats().GetExpOfLevel(2)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(DebugConsole::Execute(c.line)) << c.line;
        // Reads the stored key directly and not through the managers, so a command that changed
        // only an object in memory would fail here.
        EXPECT_EQ(PreferenceStore::GetInt(c.key, 0), c.expected) << c.line;
    }
    EXPECT_EQ(Stats().Level(), 2);
}

TEST_F(ConsoleTest, ProgressCommandsResetUpgradesPurchasesAndTheLevelCounter) {
    WeaponDataSO* ump = nullptr;
    ASSERT_TRUE(ItemsDatabase::GetFromKey("Weapon_UMP", ump));
    // Moves each parameter to its last step, for example index 4 of 5 items, so that a reset to 0
    // is a visible change.
    for (auto& p : ump->Parameters) p.Index = static_cast<int>(p.Items.size()) - 1;
    ump->Save();
    ASSERT_GT(PreferenceStore::GetInt("Weapon_UMP_upgrade_伤害", 0), 0);
    EXPECT_TRUE(DebugConsole::Execute("item.weapon_reset_upgrades Weapon_UMP"));
    for (auto& p : ump->Parameters) {
        EXPECT_EQ(p.Index, 0);
        // The fallback of -1 tells a stored 0 from a missing key: the reset must write 0, not
        // delete the entry.
        EXPECT_EQ(PreferenceStore::GetInt(ump->UpgradeKey(p), -1), 0) << p.PPKey;
    }
    // An item that is no weapon asset (the aid kit's usage item) and an unknown key change nothing.
    for (auto& p : ump->Parameters) p.Index = 1;
    ump->Save();
    // Execute returns true here although nothing changes. Its result says that the line was
    // accepted and run, not that it found something to act on.
    EXPECT_TRUE(DebugConsole::Execute("item.weapon_reset_upgrades UsageItem_AIDKit"));
    EXPECT_TRUE(DebugConsole::Execute("item.weapon_reset_upgrades NoSuchItem"));
    // Index 1 differs both from the reset value 0 and from the fallback -1, so a wrong reset and a
    // lost key would each show.
    for (auto& p : ump->Parameters) EXPECT_EQ(PreferenceStore::GetInt(ump->UpgradeKey(p), -1), 1) << p.PPKey;

    ShopDatabase::SetBuyed("Weapon_SPAS", true);
    ShopDatabase::SetBuyed("Weapon_SVD", true);
    EXPECT_TRUE(DebugConsole::Execute("purchases.delete_items"));
    EXPECT_FALSE(ShopDatabase::IsBuyed("Weapon_SPAS"));
    EXPECT_FALSE(ShopDatabase::IsBuyed("Weapon_SVD"));

    EXPECT_TRUE(DebugConsole::Execute("app.skiptutorial"));
    // Skipping the tutorial moves the level counter exactly to the count that unlocks the menu,
    // which is why the first scene chosen next is the menu.
    EXPECT_EQ(LevelManager::GlobalLevelIndex(), LevelManager::MenuUnlockCount());
    EXPECT_EQ(GameInitializer::ChooseFirstScene(), "MainMenu");
    EXPECT_TRUE(DebugConsole::Execute("app.reset_level_counter"));
    EXPECT_EQ(PreferenceStore::GetInt("LevelIndex", -1), 0);
}

TEST_F(ConsoleTest, UserInfoLogsCurrenciesInDataOrderThenExperienceAndLevel) {
    Currency().Add(CurrencyTypes::Money, 1);
    // Experience is set to the exact threshold of level 1, so the report must end with "Level =
    // 1".
    Stats().SetExpirience(Stats().GetExpOfLevel(1));
    LogCapture log;
    EXPECT_TRUE(DebugConsole::Execute("user.info"));
    // The expected text is rebuilt from the currency asset's own list, so the order of its items
    // decides the order of the lines. The whole report is a single log entry, compared character
    // by character.
    std::string expected = "----UserInfo----\n  #Currency\n";
    for (const auto& item : Currency().CurrencyData->Items)
        expected += CurrencyTypeName(item.CurrencyType) + " = " + std::to_string(Currency().GetCount(item.CurrencyType)) + "\n";
    expected += "\n  #Stats\nExpirience = " + std::to_string(Stats().Expirience()) + "\nLevel = 1";
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, expected);
    EXPECT_NE(expected.find("Money = "), std::string::npos);
    // The console shows it line by line.
    auto out = DebugConsole::Output();
    // The report reaches the console split at its line breaks, so its final line stands alone as
    // the last output entry.
    EXPECT_EQ(out.back(), "Level = 1");
}

TEST_F(ConsoleTest, SceneAndOfferCommandsLoadByBuildIndexAndShowTheDialog) {
    // The command takes a bare number, so the test first makes sure that index 1 really is the
    // menu.
    ASSERT_EQ(SceneRegistry::NameAtBuildIndex(1), "MainMenu");
    EXPECT_TRUE(DebugConsole::Execute("scene.load_i 1"));
    Engine::RunFrames(2);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "MainMenu");
    LogCapture log;
    // An index with no scene is still an accepted command: it returns true, the problem goes to
    // the log, and the active scene stays as it was.
    EXPECT_TRUE(DebugConsole::Execute("scene.load_i 99"));
    Engine::RunFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "MainMenu");
    EXPECT_TRUE(log.Contains("no scene with build index 99"));

    // The menu scene carries its own popup container; one is made only when the scene has none.
    PopupContainer* container = nullptr;
    if (!PopupContainer::TryGet(container)) {
        auto* rect = RectTransform::Create("Popups", nullptr);
        rect->gameObject()->AddComponent<Canvas>();
        container = rect->gameObject()->AddComponent<PopupContainer>();
    }
    EXPECT_TRUE(DebugConsole::Execute("offers.show ConsoleStarter"));
    auto* offer = container->GetComponentInChildren<DialogPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->Initialized());
    // A missing dialog is handled the same way: the call returns true and the log names the full
    // path that was tried.
    EXPECT_TRUE(DebugConsole::Execute("offers.show Missing"));
    EXPECT_TRUE(log.Contains("Dialog 'SpecialOffers/Missing' not found"));
}

TEST_F(ConsoleTest, MapCommandsOpenAndCloseEveryMissionAndTheRewardSkipIsSet) {
    EXPECT_TRUE(DebugConsole::Execute("app.rewardskip"));
    EXPECT_TRUE(RewardedVideoController::SkipReward);
    // The flag is static and would outlive this test, so it is set back by hand.
    RewardedVideoController::SkipReward = false;

    LogCapture log;
    EXPECT_TRUE(DebugConsole::Execute("locations.open_all"));  // no map here
    EXPECT_TRUE(log.Contains("no levels map in this scene"));

    SceneManager::LoadScene("MainMenu");
    Engine::RunFrames(30);
    auto* mission = Resources::Load<MissionSO>("Missions/Mission_1");
    ASSERT_NE(mission, nullptr);
    // Gives the mission a level index of 1, so the return to 0 after opening everything is a real
    // change and not the starting state.
    mission->LevelIndex(1);
    auto* play = FindObjectOfType<PlayScreen>(true);
    ASSERT_NE(play, nullptr);
    // The map has to be on screen before the command runs, because the later check is that
    // redrawing leaves it showing.
    ASSERT_TRUE(play->IsShowed() && play->MapIsShowed());
    EXPECT_TRUE(DebugConsole::Execute("locations.open_all"));
    EXPECT_TRUE(mission->IsComplite());
    EXPECT_EQ(mission->LevelIndex(), 0);
    Engine::RunFrames(30);
    EXPECT_TRUE(play->MapIsShowed());  // drawn again, still on the map
    EXPECT_TRUE(DebugConsole::Execute("locations.close_all"));
    EXPECT_EQ(mission->GetCompletedLevelCount(), 0);
}

TEST_F(ConsoleTest, MalformedLinesAreRefusedAndRunNothing) {
    const int money = Currency().GetCount(CurrencyTypes::Money);
    struct Case {
        const char* line;
        const char* reply;
    };
    // These cover too few arguments, too many, a word for a number, a number too large for a
    // 32-bit int (the limit is 2147483647) and an unknown command. The replies are matched as
    // substrings, so the text around them may vary.
    for (Case c : {Case{"user.add_money", "Usage: user.add_money <count>"},
                   Case{"user.add_money 5 6", "Usage: user.add_money <count>"},
                   Case{"user.add_money lots", "'lots' is not a whole number for count"},
                   Case{"user.add_money 99999999999", "is not a whole number"},
                   Case{"user.add_diamonds 5", "Unknown command 'user.add_diamonds'"}}) {
        DebugConsole::ClearOutput();
        EXPECT_FALSE(DebugConsole::Execute(c.line)) << c.line;
        // A refused line leaves exactly two output lines, the first ahead of the reply at index 1.
        // This depends on the output being cleared at the top of each pass.
        ASSERT_EQ(DebugConsole::Output().size(), 2u) << c.line;
        EXPECT_NE(DebugConsole::Output()[1].find(c.reply), std::string::npos) << DebugConsole::Output()[1];
    }
    // The balance is compared after the whole loop, so "user.add_money 5 6" must not pay out its
    // valid first argument either.
    EXPECT_EQ(Currency().GetCount(CurrencyTypes::Money), money);
    // Quotes keep the spaces inside one argument and are themselves removed, giving three parts
    // and not five.
    EXPECT_EQ(DebugConsole::Split("item.add \"Key With Space\" 2"),
              (std::vector<std::string>{"item.add", "Key With Space", "2"}));
}

TEST_F(ConsoleTest, TheFourthHiddenTapShowsTheConsoleWhichRunsTypedLines) {
    if (!DevelopmentBuild::IsOn) GTEST_SKIP() << "the console is placed in development builds only";
    auto* activator = UserData::Instance->gameObject()->GetComponentInChildren<ConsoleActivator>();
    ASSERT_NE(activator, nullptr);
    SceneObject* console = activator->ConsoleObject.Get();
    auto* tap = activator->transform()->FindDeep("ConsoleTap")->GetComponent<RectTransform>();
    // One step runs before the position is read, so the tap point is taken from a scene that has
    // been updated at least once.
    Engine::Step();
    // Moves 24 units in from the rectangle's position on both axes, so the touch lands inside the
    // hidden area and not on its edge.
    const Vector2 corner{tap->position().x + 24, tap->position().y - 24};
    // Three taps must leave the console hidden; the fourth, after the loop, opens it. The frames
    // that follow check that it does not close again by itself.
    for (int i = 0; i < 3; ++i) {
        Tap(0, corner);
        EXPECT_FALSE(console->activeSelf()) << "tap " << i + 1;
    }
    Tap(0, corner);
    Engine::Step();
    EXPECT_TRUE(console->activeSelf());
    Engine::RunFrames(5);
    EXPECT_TRUE(console->activeSelf()) << "stays shown";

    const int money = Currency().GetCount(CurrencyTypes::Money);
    // Types a wrong character on purpose: "4x" loses its x to Backspace, then "2" is added, giving
    // 42. The key is released before more text arrives, so the one press removes one character.
    Input::SimulateText("user.add_money 4x");
    Engine::Step();
    Input::SimulateKey(KeyCode::Backspace, true);
    Engine::Step();
    Input::SimulateKey(KeyCode::Backspace, false);
    Input::SimulateText("2");
    Engine::Step();
    auto* view = console->GetComponent<ConsoleView>();
    EXPECT_EQ(view->line(), "user.add_money 42");
    // The prompt and the trailing underscore belong to the displayed text alone; line() returns
    // just what was typed.
    EXPECT_EQ(view->InputText->text, "> user.add_money 42_");
    Input::SimulateKey(KeyCode::Return, true);
    Engine::Step();
    Input::SimulateKey(KeyCode::Return, false);
    Engine::Step();
    EXPECT_EQ(Currency().GetCount(CurrencyTypes::Money), money + 42);
    // Running the line empties the input, while the output keeps an echo of it behind the prompt.
    EXPECT_EQ(view->line(), "");
    EXPECT_NE(view->OutputText->text.find("> user.add_money 42"), std::string::npos);
    // The output scrolls back with the up arrow and shows at most its visible lines.
    for (int i = 0; i < 30; ++i) DebugConsole::Print("line " + std::to_string(i));
    Engine::Step();
    EXPECT_NE(view->OutputText->text.find("line 29"), std::string::npos);
    Input::SimulateKey(KeyCode::UpArrow, true);
    Engine::Step();
    EXPECT_EQ(view->scroll(), 1);
    EXPECT_EQ(view->OutputText->text.find("line 29"), std::string::npos);
    EXPECT_NE(view->OutputText->text.find("line 28"), std::string::npos);
}

TEST_F(ConsoleTest, KeyBoundEventsFireOnKeyDownInListOrder) {
    auto* keys = SceneObject::Create("Keys")->AddComponent<EventByKey>();
    std::vector<std::string> seen;
    keys->Add(KeyCode::K).OnKeyDown.AddListener([&] { seen.push_back("K"); });
    keys->Add(KeyCode::J).OnKeyDown.AddListener([&] { seen.push_back("J1"); });
    keys->Add(KeyCode::J).OnKeyDown.AddListener([&] { seen.push_back("J2"); });
    // J goes down before K, yet K's listener must run first because it was added first. Both J
    // entries fire, so one key may be bound more than once. The second step adds nothing, as the
    // keys are merely held.
    Input::SimulateKey(KeyCode::J, true);
    Input::SimulateKey(KeyCode::K, true);
    Engine::Step();
    Engine::Step();  // held, not down again
    EXPECT_EQ(seen, (std::vector<std::string>{"K", "J1", "J2"}));
}

TEST_F(ConsoleTest, FpsSetterSetsThePlatformRateWhenEnabled) {
    auto* o = SceneObject::Create("Fps");
    // The object is switched off before the component is added, so enabling happens after
    // TargetFPS has been set. On an active object the component would be enabled with its earlier
    // value.
    o->SetActive(false);
    o->AddComponent<FpsSetter>()->TargetFPS = 30;
    EXPECT_NE(Os::TargetFrameRate(), 30);
    o->SetActive(true);
    EXPECT_EQ(Os::TargetFrameRate(), 30);
    // The frame rate is a platform-wide setting, so it is put back here or 30 would carry over
    // into later tests.
    Os::SetTargetFrameRate(-1);
}

TEST_F(ConsoleTest, FrameRateLabelPicksPrebuiltTextsWithoutAllocating) {
    struct Case {
        float dt;
        int index;
    };
    // The index is the rate for one frame time. 1/60 gives 60 and 0.5 gives 2, while 1/500 would
    // be 500 and is capped at 119, the highest label checked below. Zero and negative times give
    // 0, with no division problem to handle by the caller.
    for (Case c : {Case{1.0f / 60, 60}, Case{1.0f / 119, 119}, Case{1.0f / 500, 119}, Case{0, 0}, Case{0.5f, 2}, Case{-1, 0}})
        EXPECT_EQ(NotAllocatingFPSCounterView::RateIndex(c.dt), c.index) << c.dt;

    // A clock whose frames alternate between rates, so the label keeps changing.
    double now = 0;
    int frame = 0;
    // The clock reads a local variable by reference, so it must be taken out again before this
    // test returns, as the last line does.
    Engine::SetClock([&] { return now; });
    auto* label = ImageBox("Fps", {500, 400}, {200, 40})->gameObject()->AddComponent<Text>();
    auto* view = label->gameObject()->AddComponent<NotAllocatingFPSCounterView>();
    view->FPSView = label;
    // A period of 0 lets the label refresh on every step; a longer one would show the same text
    // for several frames.
    view->UpdateViewPeriodSec = 0;
    auto step = [&] {
        // The counter is raised before the test, so odd frames last 1/30 s and even ones 1/90 s,
        // and neighbouring frames always ask for different labels.
        now += (++frame % 2) ? 1.0 / 30 : 1.0 / 90;
        Engine::Step();
    };
    // Ten steps run first, so the checks and the allocation count that follow see a view that is
    // already up and running.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(view->Label(0), "0fps");
    EXPECT_EQ(view->Label(119), "119fps");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        step();
        shown.push_back(label->text);
    }
    EXPECT_NE(shown[0], shown[1]);
    // Times are differences of a growing clock, so a 1/90 s frame can come out slightly long. Its
    // rate then falls just under 90 and shows as 89.
    for (auto& s : shown) EXPECT_TRUE(s == "30fps" || s == "89fps" || s == "90fps") << s;
    // The label's own step allocates nothing, frame after frame.
    unsigned long long during = 0;
    for (int i = 0; i < 50; ++i) {
        now += (++frame % 2) ? 1.0 / 30 : 1.0 / 90;
        Engine::Step();
        // Counting starts after the engine step and ends with the loop body, so only the view's
        // direct Update call is measured. Allocations by the rest of the engine do not count
        // against it.
        AllocationCounter::Scope counting;
        view->Update();
        during += counting.Allocations();
    }
    EXPECT_EQ(during, 0u);
    Engine::SetClock(nullptr);
}

namespace {
// A tiny valid PNG (stored deflate blocks), w x h of one colour, so the overlay test has files to decode.
uint32_t Crc(const std::string& data) {
    // Starts with all bits set and inverts the result at the end, as the PNG checksum requires.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        c ^= b;
        // Handles one bit per pass without a table. 0 - (c & 1) is all ones when the low bit is
        // set and zero otherwise, so the constant is mixed in only for a set bit, without a
        // branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}
// Puts the highest byte first, the order PNG uses for its numbers: 3 becomes 00 00 00 03.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// Builds the pixel rows, wraps them in a zlib stream with one uncompressed block, then writes the
// signature and three chunks. The block's length field has 16 bits, so h * (1 + 4 * w) must stay
// at or below 65535; a 2 x 2 picture needs 18 bytes.
void WritePng(const std::filesystem::path& path, int w, int h, uint8_t r) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Every row starts with a filter byte; 0 means that the pixels are stored unchanged.
        raw += '\0';
        for (int x = 0; x < w; ++x) raw += std::string{static_cast<char>(r), 0, 0, static_cast<char>(255)};
    }
    std::string z = "\x78\x01";
    // This byte marks the block as both the last one and a stored one, so the data can follow
    // without compression.
    z += '\x01';
    const uint16_t len = static_cast<uint16_t>(raw.size());
    // The length is written low byte first and then again with its bits inverted, which decoders
    // compare. For 18 bytes that is 12 00 ED FF in hex.
    z += std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8), static_cast<char>(~len & 0xFF),
                     static_cast<char>((~len >> 8) & 0xFF)};
    z += raw;
    // Adler-32 over the uncompressed rows, which closes a zlib stream. The first sum starts at 1,
    // and the result is written high byte first, unlike the block length.
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    z += Be32((b << 16) | a);
    // The length counts the data alone, while the checksum covers the type and the data. Mixing
    // these up makes the file unreadable.
    auto chunk = [](const std::string& type, const std::string& data) {
        return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc(type + data));
    };
    // The explicit length of 5 keeps the zero bytes, where a plain C string would stop at the
    // first. The first two bytes choose 8 bits per channel and colour with alpha, matching the
    // four bytes per pixel above.
    std::string ihdr = Be32(static_cast<uint32_t>(w)) + Be32(static_cast<uint32_t>(h)) + std::string("\x08\x06\x00\x00\x00", 5);
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) +
                                                chunk("IEND", "");
}
}  // namespace

TEST_F(ConsoleTest, ReferenceOverlayStepsThroughAFoldersPicturesBothWays) {
    TempFolder pictures;
    // Each picture has its own width, 2, 3 or 4, so the width alone tells which one is shown. The
    // text file beside them must not be counted.
    WritePng(pictures / "a.png", 2, 2, 10);
    WritePng(pictures / "b.png", 3, 2, 20);
    WritePng(pictures / "c.png", 4, 2, 30);
    std::ofstream(pictures / "notes.txt") << "not a picture";
    auto* ghost = SceneObject::Create("Ghost")->AddComponent<GostObject>();
    ASSERT_TRUE(ghost->Viewport);
    EXPECT_EQ(ghost->Viewport->gameObject()->name, "Viewport");
    // The component provides its own viewport and keeps it inactive while there is nothing to
    // show.
    EXPECT_FALSE(ghost->Viewport->gameObject()->activeSelf());

    ghost->OnSelectFolder(pictures.Path().string());
    ASSERT_EQ(ghost->Images.size(), 3u);
    // Returns -1 when there is no texture, a value no real picture can have.
    auto shownWidth = [&] { return ghost->Viewport->mainTexture() ? ghost->Viewport->mainTexture()->width() : -1; };
    EXPECT_EQ(shownWidth(), 2);
    struct Press {
        KeyCode key;
        int width;
    };
    // Starts from the first picture. Left wraps back to the last (4), then right wraps to the
    // first (2) and goes on through 3 and 4 to 2 again.
    for (Press p : {Press{KeyCode::LeftArrow, 4}, Press{KeyCode::RightArrow, 2}, Press{KeyCode::RightArrow, 3},
                    Press{KeyCode::RightArrow, 4}, Press{KeyCode::RightArrow, 2}}) {
        // Each press is released and stepped before the next, so two presses of the same arrow
        // count as two key-down events.
        Input::SimulateKey(p.key, true);
        Engine::Step();
        Input::SimulateKey(p.key, false);
        Engine::Step();
        EXPECT_EQ(shownWidth(), p.width);
    }
    ghost->OnColorChange(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(ghost->Viewport->color.a, 0.5f);
    // Setting an index directly does not wrap as the arrows do: -1 and 3, just outside the range 0
    // to 2, both leave no picture.
    ghost->SetImage(-1);
    EXPECT_EQ(shownWidth(), -1);
    ghost->SetImage(3);
    EXPECT_EQ(shownWidth(), -1);

    // Another folder replaces the pictures; an empty or missing one leaves none and shows nothing.
    TempFolder empty;
    for (const std::string& folder : {empty.Path().string(), (empty / "missing").string()}) {
        // The full folder is selected first in each pass, so the checks prove that old pictures
        // are removed and not merely that none were loaded.
        ghost->OnSelectFolder(pictures.Path().string());
        ghost->OnSelectFolder(folder);
        EXPECT_TRUE(ghost->Images.empty()) << folder;
        EXPECT_EQ(shownWidth(), -1);
        EXPECT_FALSE(ghost->Viewport->gameObject()->activeSelf());
        // With no pictures there is no index to move to, so an arrow press must pass through a
        // frame without trouble.
        Input::SimulateKey(KeyCode::RightArrow, true);
        Engine::Step();
        Input::SimulateKey(KeyCode::RightArrow, false);
        Engine::Step();
    }
}
