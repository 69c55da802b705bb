#pragma once
// Whether this is a development build. The developer console, its activator and the test-scene tools
// are placed and answered only in one; a shipped build never lets a player grant themselves anything.
#ifndef RIDGELINE_DEV_TOOLS
#define RIDGELINE_DEV_TOOLS 0
#endif

namespace DevelopmentBuild {
inline constexpr bool IsOn = RIDGELINE_DEV_TOOLS != 0;
}
