/*
 * Times single preference writes to a store in a temporary folder of its own.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/Preferences.h"

// One committed preference write on a file store (WAL, synchronous NORMAL).
static void BM_PreferenceSetInt(benchmark::State& state) {
    // The process id keeps concurrent runs apart.
    auto folder = std::filesystem::temp_directory_path() / ("ridgeline-bench-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PreferenceStore::Open(folder / PreferenceStore::FileName);
    int value = 0;
    // The value changes each time, so no write repeats the last one.
    for (auto _ : state) PreferenceStore::SetInt("Money", ++value);
    PreferenceStore::Close();
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceSetInt);
