#pragma once
// Runs this test binary again inside xvfb-run, so window tests never need the developer's display. In CI
// (CI=true) a missing xvfb-run is a failure; elsewhere the test skips itself and says so.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace XvfbRun {
inline constexpr const char* kChildFlag = "RIDGELINE_WINDOW_TEST_CHILD";

inline bool InChild() { return std::getenv(kChildFlag) != nullptr; }

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        std::filesystem::path candidate = std::filesystem::path(p.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// This binary again under xvfb-run, filtered to one test; its exit status, or -1.
inline int Run(const std::string& xvfbRun, const std::string& testName, const std::string& screen) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {xvfbRun, "-a", "-s", "-screen 0 " + screen, self, "--gtest_filter=" + testName};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // Leaks are reported in the child too: the GL and audio drivers' own are left out by the suppressions
    // every sanitized binary reads (tools/lsan-drivers.supp).
    for (char** e = environ; *e; ++e) envStore.push_back(*e);
    envStore.push_back(std::string(kChildFlag) + "=1");
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    // One window test at a time: xvfb-run -a races for a display number when several start together, and
    // the screenshots are timed by frames that a starved X server stretches.
    int lock = open("/tmp/ridgeline-xvfb.lock", O_CREAT | O_RDWR, 0666);
    if (lock >= 0) flock(lock, LOCK_EX);
    pid_t pid = 0;
    int status = 0;
    const bool spawned = posix_spawn(&pid, xvfbRun.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0;
    if (spawned) waitpid(pid, &status, 0);
    if (lock >= 0) close(lock);
    if (!spawned) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace XvfbRun

// The body of a window test: runs `body` in the child under Xvfb; the parent starts that child.
#define RIDGELINE_UNDER_XVFB(suite, name, screen, body)                                                      \
    do {                                                                                                     \
        if (XvfbRun::InChild()) {                                                                            \
            body();                                                                                          \
            return;                                                                                          \
        }                                                                                                    \
        std::string xvfb = XvfbRun::FindOnPath("xvfb-run");                                                  \
        if (xvfb.empty()) {                                                                                  \
            if (XvfbRun::InCi()) FAIL() << "xvfb-run is missing, and CI must run the window tests";          \
            GTEST_SKIP() << "no X server can be started here (xvfb-run not found); the window test did not run"; \
        }                                                                                                    \
        EXPECT_EQ(XvfbRun::Run(xvfb, std::string(suite) + "." + name, screen), 0);                           \
    } while (false)
