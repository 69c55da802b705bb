// The helmeted soldier from its template: the helmet takes the head shots until it breaks and flies off, a
// soldier who dies with it whole keeps it on; and the uniforms the clothing helper dresses a soldier in.
#include "ActorsFixture.h"
#include "actors/enemies/BotConfigurator.h"
#include "actors/enemies/Helmet.h"
#include "actors/enemies/SimpleBot.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/HitScan.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"

class HelmetTest : public ActorsTest {
protected:
    SimpleBot* bot = nullptr;
    Helmet* helmet = nullptr;
    Transform* head = nullptr;
    void SetUp() override {
        ActorsTest::SetUp();
        CombatLayers::Setup();
        Random::InitState(11);
        SceneObject* o = Instantiate("EnemySoldierHelmet");
        ASSERT_NE(o, nullptr);
        bot = o->GetComponent<SimpleBot>();
        Transform* h = o->transform()->FindDeep("Helmet");
        ASSERT_NE(h, nullptr);
        helmet = h->gameObject()->GetComponent<Helmet>();
        head = h->parent();
        Engine::RunFrames(2);
    }
    // A rifle shot at the head's height from 3 m in front; returns what it hit.
    Transform* ShootAtHead() {
        const Vector3 at = head->position();
        HitScan::Shot shot;
        shot.type = DamageTypes::RifleLight;
        shot.damage = 5;
        RaycastHit hit;
        Vector3 end;
        if (!HitScan::Fire(at + bot->transform()->forward() * 3, at, at, shot, hit, end)) return nullptr;
        return hit.transform;
    }
};

TEST_F(HelmetTest, TheHelmetSoaksHeadShotsUntilItBreaksThenTheHeadTakesThem) {
    ASSERT_NE(helmet, nullptr);
    const float full = helmet->Health;
    EXPECT_EQ(ShootAtHead(), helmet->transform());
    EXPECT_LT(helmet->Health, full);
    EXPECT_FLOAT_EQ(bot->Health(), bot->MaxHealth());
    for (int i = 0; i < 10 && !helmet->IsBreak(); ++i) ShootAtHead();
    ASSERT_TRUE(helmet->IsBreak());
    EXPECT_FLOAT_EQ(bot->Health(), bot->MaxHealth());
    // Off the head: falling free, solid, and out of the shots' way.
    EXPECT_EQ(helmet->transform()->parent(), nullptr);
    EXPECT_FALSE(helmet->_rigidbody->isKinematic());
    EXPECT_FALSE(helmet->_collider->isTrigger);
    EXPECT_EQ(helmet->gameObject()->layer, LayerMask::IgnoreRaycastLayer);
    EXPECT_NE(ShootAtHead(), helmet->transform());
    EXPECT_LT(bot->Health(), bot->MaxHealth());
}

TEST_F(HelmetTest, ASoldierKilledWithHisHelmetWholeKeepsItOn) {
    ASSERT_NE(helmet, nullptr);
    bot->ForceKill();
    Engine::RunFrames(2);
    EXPECT_TRUE(helmet->PhysicsRemoved());
    EXPECT_FALSE(helmet->IsBreak());
    EXPECT_EQ(helmet->transform()->parent(), head);
    EXPECT_EQ(helmet->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(helmet->GetComponent<Collider>(), nullptr);
    helmet->ForceBreak();  // nothing comes off a helmet without physics
    EXPECT_EQ(helmet->transform()->parent(), head);
}

TEST_F(HelmetTest, TheClothingHelperDressesTheWholeBodyInOneUniformAndLeavesTheHead) {
    auto* config = bot->GetComponent<BotConfigurator>();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->SwappedMaterials.size(), 2u);
    ASSERT_GE(config->RenderedsForMaterialSwap.size(), 3u);
    EXPECT_EQ(config->GetSelectedMaterialIndex(), 0);  // built in the first uniform
    Renderer* headView = nullptr;
    for (Transform* c : head->children())
        if (auto* r = c->gameObject()->GetComponent<MeshRenderer>()) headView = r;
    ASSERT_NE(headView, nullptr);
    const auto skin = headView->sharedMaterial();
    bool changed = false;
    for (int i = 0; i < 12; ++i) {
        config->SetRandomMaterial();
        const int picked = config->GetSelectedMaterialIndex();
        ASSERT_GE(picked, 0);
        changed = changed || picked != 0;
        for (const auto& r : config->RenderedsForMaterialSwap)
            EXPECT_EQ(r->sharedMaterial(), config->SwappedMaterials[static_cast<size_t>(picked)]);
        EXPECT_EQ(headView->sharedMaterial(), skin);
    }
    EXPECT_TRUE(changed);
}
