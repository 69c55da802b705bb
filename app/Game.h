#pragma once
#include "app/GameOptions.h"

// Wires the engine to a backend set and runs the game; returns the process exit code.
int RunGame(const GameOptions& options);

// The scene the game starts from.
inline constexpr const char* kFirstScene = "Init";

// Frames a headless autoplay runs without --frames (20 minutes of play at 60 per second).
inline constexpr int kAutoplayFrameLimit = 60 * 60 * 20;
