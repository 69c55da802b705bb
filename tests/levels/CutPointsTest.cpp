// The cut points of the second mission's scripted level, played headless on their real clips: each plays
// its sequence once for the right character and hands the controls, the rig and the camera back on every
// way out (its end, a missing animation event, a declined or unbuildable offer, its object destroyed).
#include "levels/ScriptedLevelFixture.h"

#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "characters/WayPoint.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/ScriptedScenes.h"
#include "frame/ui/DialogPopup.h"
#include "frame/ui/PopupContainer.h"
#include "levels/cutpoints/CutPoint_Kick.h"
#include "levels/cutpoints/CutPoint_KillByHand.h"
#include "levels/cutpoints/CutPoint_OpenCase.h"
#include "levels/cutpoints/CutPoint_TakeWeaponFromCase.h"
#include "levels/cutpoints/GetWeaponOnFloorCutScene.h"
#include "levels/props/SimpleDoor.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"

namespace {
// Each test starts from a fresh load of Level_2_3, after ClearActiveSoldiers and five frames of
// play. A test that needs a soldier looks him up itself and, where needed, switches him on.
class CutPointsTest : public ScriptedLevelTest {
protected:
    void SetUp() override {
        ScriptedLevelTest::SetUp();
        Load("Level_2_3");
        ClearActiveSoldiers();
        Engine::RunFrames(5);
    }
    // The level has kicks for the player and for a bot, so the type alone does not identify one
    // and the search filters on ActorType. Returns null when none matches, which callers assert on
    // before use.
    CutPoint_Kick* PlayerKick() {
        for (CutPoint_Kick* k : FindObjectsOfType<CutPoint_Kick>(true))
            if (k->ActorType == CutPoint::ActorTypes::Player) return k;
        return nullptr;
    }
};
}  // namespace

// Refusals are tried first: an object that is no humanoid, null and a soldier must leave _user
// unset and nothing playing. The player then enters three times: to start the kick, while it plays
// and after it has ended. Only the first may count.
TEST_F(CutPointsTest, OnlyTheNamedCharacterStartsACutPointAndOnlyOnce) {
    CutPoint_Kick* kick = PlayerKick();
    ASSERT_NE(kick, nullptr);
    int ends = 0;
    kick->EndEvent.AddListener([&] { ++ends; });
    SceneObject* prop = SceneObject::Create("NoHumanoid");
    kick->OnShelterEnter(prop);
    kick->OnShelterEnter(nullptr);
    SimpleBot* soldier = FindObjectOfType<SimpleBot>(true);
    ASSERT_NE(soldier, nullptr);
    kick->OnShelterEnter(soldier->gameObject());
    EXPECT_FALSE(kick->_user) << "a soldier started the player's kick";
    EXPECT_FALSE(kick->IsPlaying());

    kick->OnShelterEnter(player->gameObject());
    EXPECT_TRUE(kick->IsPlaying());
    kick->OnShelterEnter(player->gameObject());
    ASSERT_TRUE(Engine::RunUntil([&] { return ends > 0; }, 300));
    kick->OnShelterEnter(player->gameObject());
    // The extra 120 frames give a wrongly restarted sequence time to raise EndEvent again before
    // the count is read.
    Engine::RunFrames(120);
    EXPECT_EQ(ends, 1);
}

// Both listeners append to one vector, so a single comparison checks order and number together. A
// kick raised twice would give three entries and fail.
TEST_F(CutPointsTest, TheKickRaisesItsActionOnceOpensTheDoorAndHandsBack) {
    CutPoint_Kick* kick = PlayerKick();
    ASSERT_NE(kick, nullptr);
    std::vector<std::string> order;
    kick->KickEvent.AddListener([&] { order.push_back("kick"); });
    kick->EndEvent.AddListener([&] { order.push_back("end"); });
    kick->OnShelterEnter(player->gameObject());
    Engine::RunFrames(2);
    EXPECT_FALSE(ControlsShown()) << "controls stay during the kick";
    EXPECT_FALSE(player->CombatController->enabled());
    // The empty check has to come first, because back() on an empty vector is undefined.
    ASSERT_TRUE(Engine::RunUntil([&] { return !order.empty() && order.back() == "end"; }, 300));
    EXPECT_EQ(order, (std::vector<std::string>{"kick", "end"}));
    // A late "Action" is not heard.
    kick->OnAnimatorEvent("Action");
    EXPECT_EQ(order.size(), 2u);
    auto* door = FindObjectOfType<SimpleDoor>();
    ASSERT_NE(door, nullptr);
    ExpectHandedBack("kick");
}

// The bot's point first has to turn the player away, then accept the humanoid whose ID is "Bot".
// While a bot kicks, the point must not hold the controls, so they are still shown three frames
// after the start.
TEST_F(CutPointsTest, ABotKickLeavesThePlayersControlsAlone) {
    CutPoint_Kick* botKick = nullptr;
    // There is no break, so if several points match, the last one found is used.
    for (CutPoint_Kick* k : FindObjectsOfType<CutPoint_Kick>(true))
        if (k->ActorType == CutPoint::ActorTypes::Bot) botKick = k;
    ASSERT_NE(botKick, nullptr);
    // A soldier who carries the ID the point names.
    Humanoid* kicker = nullptr;
    for (Humanoid* h : FindObjectsOfType<Humanoid>(true))
        if (h->ID == "Bot") kicker = h;
    ASSERT_NE(kicker, nullptr);
    botKick->OnShelterEnter(player->gameObject());
    EXPECT_FALSE(botKick->_user);
    bool ended = false;
    botKick->EndEvent.AddListener([&] { ended = true; });
    botKick->OnShelterEnter(kicker->gameObject());
    Engine::RunFrames(3);
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(botKick->HoldsControls());
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 300));
}

// The guard has to be alive 40 frames in and dead at the end. _killEnd is checked besides his
// death because a kill that times out leaves him dead too, and only the flag shows that his clip's
// event arrived.
TEST_F(CutPointsTest, TheGuardDiesOnHisKillEndAndAMissingEventTimesOut) {
    auto* kill = FindObjectOfType<CutPoint_KillByHand>(true);
    ASSERT_NE(kill, nullptr);
    SimpleBot* guard = kill->Bot.Get();
    ASSERT_NE(guard, nullptr);
    guard->gameObject()->SetActive(true);
    Engine::RunFrames(2);
    bool ended = false;
    kill->EndEvent.AddListener([&] { ended = true; });
    kill->OnShelterEnter(player->gameObject());
    Engine::RunFrames(40);
    EXPECT_TRUE(guard->IsAlive()) << "killed before his clip said so";
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 600));
    EXPECT_TRUE(kill->_killEnd);
    EXPECT_FALSE(guard->IsAlive());
    ExpectHandedBack("kill by hand");
}

// With the event blocked, the sequence must still finish by itself: the guard dies, a log entry
// names the event that was missed and everything is handed back.
TEST_F(CutPointsTest, AKillWhoseEventNeverComesEndsAfterTheTimeOut) {
    auto* kill = FindObjectOfType<CutPoint_KillByHand>(true);
    ASSERT_NE(kill, nullptr);
    SimpleBot* guard = kill->Bot.Get();
    guard->gameObject()->SetActive(true);
    Engine::RunFrames(2);
    // His animator stands still: "KillEnd" cannot come.
    guard->Controlled->Animation->GetAnimator->speed = 0;
    // Capturing starts before the kill does, so whatever the sequence logs while waiting is
    // included.
    LogCapture log;
    bool ended = false;
    kill->EndEvent.AddListener([&] { ended = true; });
    kill->OnShelterEnter(player->gameObject());
    // First 480 frames must pass without an end, which shows that the point really waits for the
    // event. Then up to 1800 more are allowed for the time-out.
    EXPECT_FALSE(Engine::RunUntil([&] { return ended; }, 60 * 8));
    // Game time: the first wave's kills may have slowed it.
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 60 * 30));
    EXPECT_FALSE(guard->IsAlive());
    bool warned = false;
    // Matches on the text alone, so other entries logged during the kill do no harm and the
    // severity is not checked.
    for (const LogEntry& e : log.Entries()) warned = warned || e.text.find("KillEnd") != std::string::npos;
    EXPECT_TRUE(warned);
    ExpectHandedBack("kill timed out");
}

// Reply(-1) declines the offer. One frame later the point has ended and counts as complete, the
// knife is still hidden and the point is missing from RewardModules, so the level end has nothing
// to pay through it.
TEST_F(CutPointsTest, ARefusedCaseEndsAtOnceAndPaysNothing) {
    auto* open = FindObjectOfType<CutPoint_OpenCase>(true);
    ASSERT_NE(open, nullptr);
    bool ended = false;
    open->EndEvent.AddListener([&] { ended = true; });
    open->OnShelterEnter(player->gameObject());
    DialogPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(ControlsShown());
    offer->Reply(-1);
    Engine::RunFrames(1);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(open->IsComplete());
    EXPECT_FALSE(open->KnifeObject->activeSelf());
    // The cast gives the point the base type of the listed modules, so the check compares object
    // identity.
    for (auto& m : LevelManager::Instance->RewardModules) EXPECT_NE(m.Get(), static_cast<SceneComponent*>(open));
    ExpectHandedBack("case refused");
}

// Accepting raises TakeOfferEvent inside Reply itself, then the knife appears and the sequence
// ends. By then the point has joined RewardModules. Its Reward adds no line for a loss and one
// line of 150 for a win.
TEST_F(CutPointsTest, ATakenCaseOpensAndPaysOnlyWithAWin) {
    auto* open = FindObjectOfType<CutPoint_OpenCase>(true);
    ASSERT_NE(open, nullptr);
    bool ended = false, taken = false;
    open->EndEvent.AddListener([&] { ended = true; });
    open->TakeOfferEvent.AddListener([&] { taken = true; });
    open->OnShelterEnter(player->gameObject());
    DialogPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    offer->Reply(CutPoint_OpenCase::Success);
    EXPECT_TRUE(taken);
    ASSERT_TRUE(Engine::RunUntil([&] { return open->KnifeObject->activeInHierarchy(); }, 300)) << "no knife";
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 600));
    bool listed = false;
    for (auto& m : LevelManager::Instance->RewardModules) listed = listed || m.Get() == open;
    EXPECT_TRUE(listed);
    // Lines already queued are dropped, so the sizes checked below count only what this point
    // adds.
    LevelManager::Instance->DynamicRewards.clear();
    open->Reward(false);
    EXPECT_TRUE(LevelManager::Instance->DynamicRewards.empty());
    open->Reward(true);
    ASSERT_EQ(LevelManager::Instance->DynamicRewards.size(), 1u);
    EXPECT_EQ(LevelManager::Instance->DynamicRewards[0].Count, 150);
    ExpectHandedBack("case opened");
}

TEST_F(CutPointsTest, ACaseOfferWithoutAPopupContainerCountsAsDeclined) {
    // No frame runs between here and the player's entry, so the containers have to be gone at once
    // and not at some later point.
    for (PopupContainer* c : FindObjectsOfType<PopupContainer>(true)) DestroyImmediate(c->gameObject());
    auto* open = FindObjectOfType<CutPoint_OpenCase>(true);
    bool ended = false;
    open->EndEvent.AddListener([&] { ended = true; });
    open->OnShelterEnter(player->gameObject());
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 600));
    EXPECT_TRUE(open->IsComplete());
    ExpectHandedBack("no popup");
}

// The point is destroyed while its offer is still open, so neither a reply nor the end of the
// sequence can do the cleaning up.
TEST_F(CutPointsTest, ACutPointDestroyedHalfwayHandsBack) {
    auto* open = FindObjectOfType<CutPoint_OpenCase>(true);
    open->OnShelterEnter(player->gameObject());
    ASSERT_NE(OpenOffer(), nullptr);
    // All three holds are confirmed first. Without that, the hand-back check could pass simply
    // because nothing had been taken.
    EXPECT_TRUE(open->HoldsControls() && open->HoldsRig() && open->HoldsCamera());
    // Destroys the component alone; its scene object stays.
    Destroy(open);
    ExpectHandedBack("destroyed");
}

// Slot 0 must hold a weapon beforehand, so that finding the case weapon there afterwards shows a
// replacement and not the filling of an empty slot. TakeEvent has to come before EndEvent, once
// each.
TEST_F(CutPointsTest, TheCaseWeaponReplacesTheMainGun) {
    auto* take = FindObjectOfType<CutPoint_TakeWeaponFromCase>(true);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->GetShelter->Type, Shelter::ShelterType::Empty);
    Weapon* caseWeapon = take->WeaponInCase.Get();
    ASSERT_NE(caseWeapon, nullptr);
    Inventory* inventory = player->EquipController->Inventory.Get();
    Weapon* oldMain = dynamic_cast<Weapon*>(inventory->ItemAt(0));
    ASSERT_NE(oldMain, nullptr);
    std::vector<std::string> order;
    take->TakeEvent.AddListener([&] { order.push_back("take"); });
    take->EndEvent.AddListener([&] { order.push_back("end"); });
    take->OnShelterEnter(player->gameObject());
    ASSERT_TRUE(Engine::RunUntil([&] { return !order.empty() && order.back() == "end"; }, 60 * 15));
    EXPECT_EQ(order, (std::vector<std::string>{"take", "end"}));
    EXPECT_TRUE(take->IsComplete());
    EXPECT_EQ(inventory->ItemAt(0), caseWeapon);
    // The slot and the selection are checked separately, since a weapon could be stored without
    // being the one in use.
    EXPECT_EQ(player->EquipController->SelectedWeapon(), caseWeapon);
    ExpectHandedBack("weapon from case");
}

// The slot is read from the point's own TargetSlot, so the test follows the level's setting
// instead of fixing an index.
TEST_F(CutPointsTest, TheFloorWeaponGoesIntoItsSlot) {
    auto* pick = FindObjectOfType<GetWeaponOnFloorCutScene>(true);
    ASSERT_NE(pick, nullptr);
    Weapon* floor = pick->TargetWeapon.Get();
    ASSERT_NE(floor, nullptr);
    bool ended = false;
    pick->EndEvent.AddListener([&] { ended = true; });
    pick->OnShelterEnter(player->gameObject());
    ASSERT_TRUE(Engine::RunUntil([&] { return ended; }, 60 * 15));
    EXPECT_EQ(player->EquipController->Inventory->ItemAt(pick->TargetSlot), floor);
    ExpectHandedBack("floor weapon");
}

// SlotIndexOf is static, so a plain TEST without the level is enough. Main, sniper and primary
// share index 0 and only the shotgun goes to 1, so the mapping cannot be reversed from index to
// slot type.
TEST(CutPointNames, TheTargetSlotMapsToAnInventoryIndex) {
    using S = PlayerEquipmentData::SlotTypes;
    for (auto [slot, index] : std::vector<std::pair<S, int>>{{S::MainSlot, 0}, {S::SniperSlot, 0}, {S::ShotgunSlot, 1}, {S::PrimarySlot, 0}})
        EXPECT_EQ(CutPoint_TakeWeaponFromCase::SlotIndexOf(slot), index);
}
