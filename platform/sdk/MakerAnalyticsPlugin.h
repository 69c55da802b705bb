#pragma once
// The maker's analytics plug-in as the Android build would reach it: static methods taking the client
// instance's name first (none for the default instance). Off Android nothing reaches it; tests and
// --simulate-android turn the Android flag on and read what it was called with. Thread-safe.
#include <optional>
#include <string>
#include <vector>

class MakerAnalyticsPlugin {
public:
    struct Call {
        std::optional<std::string> instance;
        std::string method;
        std::vector<std::string> args;
    };

    static bool IsAndroid();
    static void SetAndroid(bool android);
    // Opaque handles of the current activity and the application object.
    static std::string CurrentActivity() { return "activity"; }
    static std::string Application() { return "application"; }

    static void Invoke(const std::optional<std::string>& instance, const std::string& method, std::vector<std::string> args = {});

    static std::vector<Call> Calls();
    static void Reset();
};
