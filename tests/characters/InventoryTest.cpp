/*
 * Checks the slot bookkeeping of the inventory: bad indices, clearing, hanging items on attach
 * points, weapons carried away from their slot, and items assigned before creation. The first four
 * tests share a body with four slots whose attach points differ in position and rotation, so an
 * item hung on the wrong one shows in its transform. The results are read from outside, through
 * the item's counters, its parent and the number of UpdateEvent calls.
 */
#include "support/EngineFixture.h"
#include "characters/Inventory.h"
#include "characters/ItemConnectPoint.h"
#include "combat/weapons/Weapon.h"
#include "platform/core/Scene.h"

namespace {
class CountingItem : public InventorySystem::Item {
public:
    int attached = 0, deattached = 0;
    void OnAttached() override { ++attached; }
    void OnDeattached() override { ++deattached; }
};

// points[i] is the same transform as Slots[i].AttachPoint, kept apart so that a test can compare
// parents without asking the inventory.
struct Rig {
    Inventory* inventory;
    Transform* points[4];
};

// The body stands at x = 10 so that local and world positions differ. Slot i sits at height 1 + i
// with a yaw of 90 * i: slot 2 is at (10, 3, 0), turned by 180 degrees.
Rig MakeInventory() {
    auto* body = SceneObject::Create("body");
    body->transform()->SetPosition({10, 0, 0});
    Rig r{};
    r.inventory = body->AddComponent<Inventory>();
    r.inventory->Slots.resize(4);
    for (int i = 0; i < 4; ++i) {
        auto* p = SceneObject::Create("slot" + std::to_string(i), body->transform());
        p->transform()->SetLocalPosition({0, 1.0f + i, 0});
        p->transform()->SetLocalEulerAngles({0, 90.0f * i, 0});
        r.inventory->Slots[i].AttachPoint = p->transform();
        r.points[i] = p->transform();
    }
    return r;
}
}  // namespace

class InventoryTest : public EngineTest {};

TEST_F(InventoryTest, OutOfRangeSlotsAreLoggedAndChangeNothing) {
    Rig r = MakeInventory();
    auto* item = SceneObject::Create("item")->AddComponent<CountingItem>();
    int updates = 0;
    r.inventory->UpdateEvent.AddListener([&] { ++updates; });
    LogCapture log;
    // With four slots, 4 is one past the last index and -1 is one before the first.
    for (int index : {4, -1}) {
        r.inventory->SetToSlot(index, item, true);
        EXPECT_EQ(r.inventory->ClearSlot(index), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, fmt::format("Slot {0} not exist", index)));
        EXPECT_FALSE(r.inventory->TryAttachToSlotPoint(index, item->transform()));
        EXPECT_FALSE(r.inventory->IsSlotContainsItem(index));
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(item->attached, 0);
    EXPECT_EQ(item->transform()->parent(), nullptr);
}

TEST_F(InventoryTest, AnEmptyItemClearsTheSlotWithoutDetachingTheFormerOne) {
    Rig r = MakeInventory();
    auto* item = SceneObject::Create("item")->AddComponent<CountingItem>();
    r.inventory->SetToSlot(1, item, true);
    EXPECT_EQ(item->attached, 1);
    int updates = 0;
    r.inventory->UpdateEvent.AddListener([&] { ++updates; });
    // Setting null empties the slot and raises one update, but the item is not told: its
    // OnDeattached count stays 0. ClearSlot below does tell it.
    r.inventory->SetToSlot(1, nullptr, true);
    EXPECT_FALSE(r.inventory->IsSlotContainsItem(1));
    EXPECT_EQ(item->deattached, 0);
    EXPECT_EQ(updates, 1);

    r.inventory->SetToSlot(2, item, false);
    EXPECT_EQ(r.inventory->ClearSlot(2), item);
    EXPECT_EQ(item->deattached, 1);
    // One update each for emptying slot 1, filling slot 2 and clearing slot 2.
    EXPECT_EQ(updates, 3);
}

TEST_F(InventoryTest, AnItemHangsWithItsConnectPointOnTheAttachPoint) {
    Rig r = MakeInventory();
    // No marker: origin on the point, rotation equal to the point's.
    auto* plain = SceneObject::Create("plain")->AddComponent<CountingItem>();
    r.inventory->SetToSlot(1, plain, true);
    EXPECT_EQ(plain->transform()->parent(), r.points[1]);
    EXPECT_NEAR((plain->transform()->position() - r.points[1]->position()).magnitude(), 0, 1e-4f);
    EXPECT_LT(Quaternion::Angle(plain->transform()->rotation(), r.points[1]->rotation()), 0.01f);

    // With a marker turned and moved inside a scaled item: the marker lands on the point, aligned with it.
    auto* gun = SceneObject::Create("gun");
    // At scale 2 the grip's offset of (0.1, -0.2, 0.3) becomes (0.2, -0.4, 0.6) in the world, so a
    // placement that ignored the scale would miss the point by far more than 1e-4.
    gun->transform()->SetLocalScale({2, 2, 2});
    auto* grip = SceneObject::Create("grip", gun->transform());
    grip->transform()->SetLocalPosition({0.1f, -0.2f, 0.3f});
    grip->transform()->SetLocalEulerAngles({10, 30, 0});
    grip->AddComponent<ItemConnectPoint>();
    auto* item = gun->AddComponent<CountingItem>();
    r.inventory->SetToSlot(2, item, true);
    EXPECT_NEAR((grip->transform()->position() - r.points[2]->position()).magnitude(), 0, 1e-4f);
    EXPECT_LT(Quaternion::Angle(grip->transform()->rotation(), r.points[2]->rotation()), 0.05f);
}

TEST_F(InventoryTest, AWeaponHeldInTheHandStillCountsAsInItsSlot) {
    Rig r = MakeInventory();
    auto* weapon = SceneObject::Create("rifle")->AddComponent<Weapon>();
    auto* other = SceneObject::Create("other")->AddComponent<Weapon>();
    r.inventory->SetToSlot(3, weapon, true);
    auto* hand = SceneObject::Create("hand");
    // The weapon changes its parent without the inventory being told, so slot 3 has to be found
    // from the slot entry and not from the hierarchy.
    weapon->transform()->SetParent(hand->transform(), false);
    EXPECT_EQ(r.inventory->ContainsInInventory(weapon), 3);
    EXPECT_EQ(r.inventory->ContainsInInventory(other), -1);
    EXPECT_FALSE(r.inventory->TryAttachToInventory(other));
    // The weapon put away returns to the point of its own slot, even though the other one is in no
    // slot.
    r.inventory->OnWeaponSwaped(weapon, other);
    EXPECT_EQ(weapon->transform()->parent(), r.points[3]);
}

TEST_F(InventoryTest, ItemsSetBeforeCreationAreAttachedInSlotOrder) {
    auto* item = SceneObject::Create("item")->AddComponent<CountingItem>();
    auto* point = SceneObject::Create("point");
    point->transform()->SetPosition({0, 5, 0});
    Inventory* inventory = nullptr;
    {
        // The slots are filled while the batch is open, so they are in place when the component's
        // creation runs at the closing brace.
        CreationBatch batch;
        auto* body = SceneObject::Create("body");
        inventory = body->AddComponent<Inventory>();
        inventory->Slots.resize(2);
        inventory->Slots[1] = {item, point->transform()};
    }
    EXPECT_EQ(item->attached, 1);
    EXPECT_EQ(item->transform()->parent(), point->transform());
    // Slot 0 is empty here, yet a search for null gives -1: an empty slot is not a match.
    EXPECT_EQ(inventory->ContainsInInventory(nullptr), -1);
}
