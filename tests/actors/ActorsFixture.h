/*
 * Gives the actor tests a common base that adds nothing to EngineTest.
 */
#pragma once
#include <vector>

#include "support/EngineFixture.h"
#include "support/HitRecorder.h"

class ActorsTest : public EngineTest {};
