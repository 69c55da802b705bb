/*
 * A common base for the frame tests that adds nothing to EngineTest.
 */
#pragma once
#include "support/EngineFixture.h"

class FrameFixture : public EngineTest {};
