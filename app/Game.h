#pragma once
#include "app/GameOptions.h"

// Wires the engine to a backend set and runs the game; returns the process exit code.
int RunGame(const GameOptions& options);

// The scene the game starts from.
inline constexpr const char* kFirstScene = "Init";

// The log file in the data folder (the one before it is kept beside it).
inline constexpr const char* kLogFileName = "ridgeline.log";

// Exit status of a run that refused to play because the data folder cannot keep the progress.
inline constexpr int kExitNoStore = 3;

// Exit status of a run that refused to play because the content is broken (the log names each file).
inline constexpr int kExitBadContent = 4;

// Frames a headless autoplay runs without --frames (an hour of play at 60 per second: the whole road).
inline constexpr int kAutoplayFrameLimit = 60 * 60 * 60;
