/*
 * Gives the combat tests a common start and helpers that place box colliders, with or without a
 * HitRecorder. SetUp seeds Random, so the draws repeat from run to run.
 */
#pragma once
#include "support/EngineFixture.h"
#include "support/HitRecorder.h"
#include "combat/CombatLayers.h"
#include "combat/damage/DamageData.h"
#include "combat/damage/IDamageable.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"

#include <vector>

class CombatTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CombatLayers::Setup();
        Random::InitState(7);
    }
    static SceneObject* Box(const char* name, Vector3 pos, Vector3 size, Transform* parent = nullptr) {
        auto* o = SceneObject::Create(name, parent);
        /* Set after parenting and in world space, so pos is not relative to the parent. */
        o->transform()->SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    static HitRecorder* Target(const char* name, Vector3 pos, Vector3 size = {1, 2, 1}) {
        return Box(name, pos, size)->AddComponent<HitRecorder>();
    }
};
