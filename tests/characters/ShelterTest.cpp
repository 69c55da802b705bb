/*
 * Checks that a shelter links itself both ways with the way point above it in the hierarchy, and
 * that entering and leaving raise separate events that carry the character.
 */
#include "support/EngineFixture.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"

class ShelterTest : public EngineTest {};

TEST_F(ShelterTest, AShelterOnAChildRegistersWithTheWayPointAbove) {
    auto* point = SceneObject::Create("point");
    auto* wp = point->AddComponent<WayPoint>();
    auto* child = SceneObject::Create("cover", point->transform());
    auto* shelter = child->AddComponent<Shelter>();
    // No frame is stepped between adding the shelter and these checks, so both ends of the link
    // must already be set.
    EXPECT_EQ(shelter->OwnerPoint(), wp);
    EXPECT_EQ(wp->ChildShelter.Get(), shelter);
    EXPECT_EQ(shelter->Type, Shelter::ShelterType::Empty);
    EXPECT_EQ(shelter->Direction, Shelter::DirectionType::Left);

    auto* lonely = SceneObject::Create("lonely")->AddComponent<Shelter>();
    EXPECT_EQ(lonely->OwnerPoint(), nullptr);
}

TEST_F(ShelterTest, EnterAndExitRaiseTheirEventsWithTheCharacter) {
    auto* shelter = SceneObject::Create("s")->AddComponent<Shelter>();
    auto* who = SceneObject::Create("soldier");
    SceneObject* entered = nullptr;
    SceneObject* left = nullptr;
    shelter->EnterEvent.AddListener([&](SceneObject* o) { entered = o; });
    shelter->ExitEvent.AddListener([&](SceneObject* o) { left = o; });
    shelter->OnEnter(who);
    EXPECT_EQ(entered, who);
    // Entry must leave the exit listener silent; one shared event would have set both pointers.
    EXPECT_EQ(left, nullptr);
    shelter->OnExit(who);
    EXPECT_EQ(left, who);
}
