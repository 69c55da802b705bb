#pragma once
#include "app/GameOptions.h"

// Wires the engine to a backend set and runs the game; returns the process exit code.
int RunGame(const GameOptions& options);

// The scene the game starts from.
inline constexpr const char* kFirstScene = "Init";
