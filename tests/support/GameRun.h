#pragma once
// Runs the game headless with the autoplay on a data folder, as `ridgeline --headless --autoplay` would,
// and keeps what it printed: the shared set-up of the tests that play the game end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"

struct GameRun {
    int code = -1;
    std::string out;  // the narration and the scene lines
    std::string err;

    // How many times `what` was printed between the offsets.
    int Count(const std::string& what, size_t from = 0, size_t to = std::string::npos) const {
        int n = 0;
        for (size_t at = out.find(what, from); at != std::string::npos && at < to; at = out.find(what, at + 1)) ++n;
        return n;
    }
};

// `options` may set the scene, the frame limit, the goal and the seed; the rest is filled in here.
inline GameRun RunAutoplay(const std::filesystem::path& dataDir, GameOptions options = {}) {
    Log::SetConsoleEnabled(false);
    options.headless = true;
    options.autoplay = true;
    options.dataDir = dataDir.string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GameRun run;
    run.code = RunGame(options);
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    Os::SetDataFolder({});
    return run;
}

// The stored progress of a data folder, open for the life of the guard.
struct StoredProgress {
    explicit StoredProgress(const std::filesystem::path& dataDir) { PreferenceStore::Open(dataDir / PreferenceStore::FileName); }
    ~StoredProgress() { PreferenceStore::Close(); }
    int Int(const std::string& key, int fallback = 0) const { return PreferenceStore::GetInt(key, fallback); }
    std::string String(const std::string& key) const { return PreferenceStore::GetString(key); }
    bool Has(const std::string& key) const { return PreferenceStore::HasKey(key); }
};
