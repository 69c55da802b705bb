#pragma once
#include "support/EngineFixture.h"

class ActorsTest : public EngineTest {};
