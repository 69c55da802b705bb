#pragma once
// Runs the game headless with the autoplay on a data folder, as `ridgeline --headless --autoplay` would,
// and keeps what it printed: the shared set-up of the tests that play the game end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/store/Preferences.h"

// How many times `what` stands in `text` between the offsets.
inline int Count(const std::string& text, const std::string& what, size_t from = 0, size_t to = std::string::npos) {
    int n = 0;
    for (size_t at = text.find(what, from); at != std::string::npos && at < to; at = text.find(what, at + 1)) ++n;
    return n;
}

struct GameRun {
    int code = -1;
    std::string out;  // the narration and the scene lines
    std::string err;

    // How many times `what` was printed between the offsets.
    int Count(const std::string& what, size_t from = 0, size_t to = std::string::npos) const {
        return ::Count(out, what, from, to);
    }

    // Where a level's scene was first told loaded and the level won.
    struct Told {
        size_t loaded, won;
    };
    // The levels won one after the other, each loaded after the one before was won, and none lost; `told`
    // gets where, level by level.
    testing::AssertionResult WonInOrder(std::initializer_list<const char*> levels, std::vector<Told>* told = nullptr) const {
        std::vector<Told> at;
        for (const char* level : levels) {
            const Told t{out.find(std::string("Scene loaded: ") + level), out.find(std::string("level won: ") + level)};
            if (t.won == std::string::npos) return testing::AssertionFailure() << "no win of " << level << "\n" << out;
            if (!at.empty() && !(at.back().won < t.loaded && t.loaded < t.won))
                return testing::AssertionFailure() << level << " not loaded between the last win and its own\n" << out;
            at.push_back(t);
        }
        if (out.find("level lost") != std::string::npos) return testing::AssertionFailure() << "a level lost\n" << out;
        if (told) *told = at;
        return testing::AssertionSuccess();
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

// The autoplay from a level's own scene (`--scene`) on a fresh folder, for so many frames.
inline GameRun RunAutoplayFrom(const std::filesystem::path& dataDir, const char* scene, int frames) {
    GameOptions options;
    options.frames = frames;
    options.scene = scene;
    return RunAutoplay(dataDir, options);
}

// Each level's win is stored for its mission ("Mission_2"), and none for the first mission's first level.
inline void ExpectWinsStored(const std::filesystem::path& dataDir, const std::string& mission,
                             std::initializer_list<const char*> levels) {
    StoredProgress stored(dataDir);
    for (const char* level : levels) EXPECT_EQ(stored.Int(mission + "_" + level + "_complete"), 1) << level;
    EXPECT_EQ(stored.Int("Mission_1_Level_1_1_complete"), 0);
}
