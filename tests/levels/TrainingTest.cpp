// The first level's training stretch played through its steps: the targets shot down, the aid kit
// pressed where the lesson points, the grenade taken from the guide and thrown; then the player is sent
// on to the first wave with his gun back and swapping free. Seen steps are passed at once.
#include "levels/ScriptedLevelFixture.h"

#include "actors/player/PlayerControllsUI.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/FirstMissionTraining.h"
#include "frame/player/PlayerEquipmentData.h"
#include "levels/tutorials/AIDUsageTutorial.h"
#include "levels/tutorials/ShootTarget.h"
#include "levels/tutorials/ThrowGrenadeTutorial.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"

namespace {
class TrainingTest : public ScriptedLevelTest {
protected:
    // Searches inactive steps as well, and gives nullptr when the level holds no step with that
    // ID, which the returning player's test relies on.
    TutorialObject* StepNamed(const char* id) {
        for (TutorialObject* t : FindObjectsOfType<TutorialObject>(true))
            if (t->ID == id) return t;
        return nullptr;
    }
    WayPoint* FirstFight() {
        for (WayPoint* w : FindObjectsOfType<WayPoint>(true))
            if (w->gameObject()->name == "WayPoint_1") return w;
        return nullptr;
    }
    // Compares where the player is headed, not where he stands, so it turns true as soon as he is
    // sent off.
    bool SentOn() { return player->Motion && player->Motion->Target.Get() == FirstFight(); }
};
}  // namespace

TEST_F(TrainingTest, TheStepsPlayInOrderAndSendThePlayerOn) {
    // Emptied before the level loads, so the one kit found later must have been given during the
    // training.
    PlayerEquipmentData::SetItemCount("UsageItem_AIDKit", 0);
    Load("Level_1_1");
    TutorialObject* targets = StepNamed(FirstMissionTraining::TargetsStep);
    TutorialObject* aid = StepNamed(FirstMissionTraining::AidStep);
    TutorialObject* grenade = StepNamed(FirstMissionTraining::GrenadeStep);
    ASSERT_TRUE(targets && aid && grenade);
    ASSERT_TRUE(Engine::RunUntil([&] { return targets->Content->activeInHierarchy(); }, 600)) << "no targets at the stop";
    EXPECT_TRUE(TutorialsHandler::IsActive());
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject(), targets->gameObject()) << "the training comes before the hints";
    // Finds the active targets, which are the ones on show once the step's content is up. A hit of
    // 100 brings a board down; the last test shows that 10 does not.
    for (ShootTarget* t : FindObjectsOfType<ShootTarget>()) {
        DamageData shot;
        shot.Value = 100;
        t->OnDamage(shot);
    }
    ASSERT_TRUE(Engine::RunUntil([&] { return aid->Content->activeInHierarchy(); }, 120));
    // A finished step stores its ID under this key. The returning player's test writes the same
    // keys to have the steps passed over.
    EXPECT_NE(PreferenceStore::GetInt("Tutorial_" + targets->ID, 0), 0);

    // The lesson points at the aid-kit control once it is on screen again; the press ends it.
    auto* lesson = FindObjectOfType<AIDUsageTutorial>();
    ASSERT_TRUE(Engine::RunUntil([&] { return lesson->_waitUsage; }, 60 * 8));
    Engine::RunFrames(5);
    EXPECT_TRUE(ControlsShown());
    EXPECT_EQ(PlayerEquipmentData::GetItemCount("UsageItem_AIDKit"), 1);
    lesson->_playerControlls->OnAIDKitUse();
    // Accepts either outcome, since the grenade step may be passed over and the player sent on
    // directly.
    ASSERT_TRUE(Engine::RunUntil([&] { return grenade->Content->activeInHierarchy() || SentOn(); }, 120));

    Inventory* inventory = player->EquipController->Inventory.Get();
    // Index 2 is the slot the guide later selects. The cast gives null if the slot is empty or
    // holds something without a count, and the grenade part is then left out.
    auto* stock = dynamic_cast<IWeaponConsumable*>(inventory->ItemAt(2));
    if (stock && stock->Count() > 0) {
        auto* guide = FindObjectOfType<ThrowGrenadeTutorial>();
        ASSERT_NE(guide, nullptr);
        guide->OnGrenageSlotClick();
        // The click locks weapon swapping so that the player keeps the grenade in hand; the lock
        // must be off again once he is sent on.
        EXPECT_FALSE(player->EquipController->CanSwapWeapon);
        // The switch takes time, so the throw waits until the slot is really selected.
        ASSERT_TRUE(Engine::RunUntil([&] { return player->EquipController->SelectedSlot == 2; }, 300));
        Engine::RunFrames(5);
        // No grenade flies here: lowering the count is the sign of a throw that the step goes by.
        stock->SetCount(stock->Count() - 1);  // thrown
    }
    ASSERT_TRUE(Engine::RunUntil([&] { return SentOn(); }, 300))
        << "the player was not sent on; grenade " << (stock ? stock->Count() : -1) << " step active "
        << grenade->Content->activeInHierarchy() << " done " << grenade->IsCompleted() << " target "
        << (player->Motion && player->Motion->Target ? player->Motion->Target->gameObject()->name : std::string("none"));
    EXPECT_TRUE(player->EquipController->CanSwapWeapon);
    // The fight's first hint takes the handler only once the training is over.
    ASSERT_TRUE(Engine::RunUntil([] { return TutorialsHandler::IsActive(); }, 10));
    ASSERT_NE(TutorialsHandler::ActiveTutorialObject(), nullptr);
    EXPECT_EQ(TutorialsHandler::ActiveTutorialObject()->name, "Tutorial_Level1_Aim");
}

TEST_F(TrainingTest, AReturningPlayerGoesStraightToTheFight) {
    // Written before Load, because the steps are dropped while the level is being set up.
    for (const char* step : {FirstMissionTraining::TargetsStep, FirstMissionTraining::AidStep, FirstMissionTraining::GrenadeStep})
        PreferenceStore::SetInt(std::string("Tutorial_") + step, 1);
    Load("Level_1_1");
    // The step must be missing altogether, not just inactive, as the search covers inactive
    // objects too.
    EXPECT_EQ(StepNamed(FirstMissionTraining::TargetsStep), nullptr);
    EXPECT_TRUE(FindObjectsOfType<ShootTarget>(true).empty());
    // The combat rig has to be ready and have a shelter before the shelter's type can be read.
    ASSERT_TRUE(Engine::RunUntil([&] { return player->CombatController->IsReady && player->CombatController->TargetShelter; }, 600));
    EXPECT_EQ(player->CombatController->TargetShelter->Type, Shelter::ShelterType::Sit) << "not at the fight's wall";
}

TEST_F(TrainingTest, AHitBoardSwingsBackAndUpAgainAndLiesBackOnceShotDown) {
    Load("Level_1_1");
    TutorialObject* targets = StepNamed(FirstMissionTraining::TargetsStep);
    ASSERT_NE(targets, nullptr);
    ASSERT_TRUE(Engine::RunUntil([&] { return targets->Content->activeInHierarchy(); }, 600)) << "no targets at the stop";
    ShootTarget* board = nullptr;
    for (ShootTarget* t : FindObjectsOfType<ShootTarget>())
        if (t->gameObject()->name == "TargetLeft") board = t;
    ASSERT_NE(board, nullptr);
    Transform* aim = board->transform()->Find("Aim");
    ASSERT_NE(aim, nullptr);
    // The angle between the board's up and the world's: 0 when upright, 90 when flat. It does not
    // tell the direction of the lean, which is why there is a second measure below.
    const auto tilt = [&] { return Vector3::Angle(board->transform()->up(), Vector3::up()); };
    DamageData shot;
    shot.Value = 10;
    shot.Point = aim->position();
    // The shot runs to the aim point from 1.5 units above the player's position, about where a gun
    // would be held.
    shot.Direction = (shot.Point - player->transform()->position() - Vector3{0, 1.5f, 0}).normalized();
    shot.HittedObject = board->transform();
    // Which way it leans: along the shot, away from the shooter.
    const auto away = [&] { return Vector3::Dot(board->transform()->up(), Vector3{shot.Direction.x, 0, shot.Direction.z}) > 0; };
    Engine::RunFrames(30);
    EXPECT_LT(tilt(), 1.0f) << "stands upright until hit";

    board->OnDamage(shot);
    float most = 0;
    bool leanedAway = true;
    // Steps a frame at a time to catch the peak of the swing, which a check after the full second
    // could miss.
    for (int frame = 0; frame < 60; ++frame) {
        Engine::RunFrames(1);
        // The comma makes both assignments part of the if, so the direction is the one at the
        // greatest tilt and not that of a later swing back.
        if (tilt() > most) most = tilt(), leanedAway = away();
    }
    EXPECT_GT(most, 6.0f) << "the hit shows";
    EXPECT_LT(most, 45.0f) << "a hit does not knock it over";
    EXPECT_TRUE(leanedAway);
    Engine::RunFrames(60 * 3);
    EXPECT_LT(tilt(), 1.5f) << "sprung upright again";
    EXPECT_FALSE(board->IsComplete());

    // With 100 the board is shot down, and its resting position changes from upright to lying,
    // anywhere from 70 to 90 degrees.
    shot.Value = 100;
    board->OnDamage(shot);
    Engine::RunFrames(60 * 3);
    EXPECT_TRUE(board->IsComplete());
    EXPECT_NEAR(tilt(), 80.0f, 10.0f) << "lies back once down";
    EXPECT_TRUE(away());
    // Down it stays: a further hit nudges it, the spring holds it lying.
    board->OnDamage(shot);
    Engine::RunFrames(60 * 3);
    EXPECT_NEAR(tilt(), 80.0f, 10.0f);
}
