#pragma once
// Remembers the app version of the last start under "AppVer" and, after an update from a version older
// than 1.3.0, moves the legacy shop ownership flags (key + "_buyed") into the owned-keys registry once.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

class AppVersionResolver : public SceneComponent {
public:
    void Awake() override;

    // The version split at "." with each part a decimal number; nullopt when a part is not one.
    static std::optional<std::vector<int>> ParceVersion(const std::string& version);
    // Whether newVer is later than oldVer, position by position from the left (a smaller number at one
    // position does not end the comparison). False when either does not parse.
    static bool VersionIsHighter(const std::string& oldVer, const std::string& newVer);
    static void Resolve(const std::string& oldVer, const std::string& newVer);
    static void On_Highter_1_2_5();

    // The version written back at start; the platform's app version unless a test sets it.
    static inline std::string CurrentVersionOverride;
    static std::string CurrentVersion();

private:
    std::string _versionKey = "AppVer";
};
