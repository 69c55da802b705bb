#pragma once
// The real soldier rig and humanoid animator on a floor, holding the content's rifle in its first slot.
#include <string>

#include "CombatFixture.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "content/templates/TemplateRifle.h"
#include "platform/navigation/Navigation.h"

class SoldierRigTest : public CombatTest {
protected:
    Humanoid* hub = nullptr;
    TemplateRifle* rifle = nullptr;
    std::string soldierId;  // given to the soldier before anything starts, when set

    void SetUp() override {
        CombatTest::SetUp();
        NavMesh::BakeBoxes({NavBox{{0, -0.5f, 0}, {60, 1, 60}}});
        Box("floor", {0, -0.5f, 0}, {60, 1, 60});
        SceneObject* o = Instantiate("Soldier");
        ASSERT_NE(o, nullptr);
        hub = o->GetComponent<Humanoid>();
        if (!soldierId.empty()) hub->ID = soldierId;
        rifle = Instantiate("Rifle")->GetComponent<TemplateRifle>();
        hub->EquipController->Inventory->SetToSlot(0, rifle, true);
        hub->EquipController->ForceSelectWeapon(0);
        Engine::RunFrames(2);
    }
};
