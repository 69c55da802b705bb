#pragma once

namespace OrvantisSDK {

struct OrvantisConstants {
    static constexpr const char* ResourcesFolder = "Orvantis";
    static constexpr const char* ResourcesPath = "Resources/Orvantis";
    // The mediation services' own names (the simulated mediation SDK stands in for the main one).
    static constexpr const char* MediationServiceName = "SimMediation";
    static constexpr const char* SecondaryMediationServiceName = "SimSecondaryMediation";
    static constexpr const char* EditorServiceName = "Editor";
};

}  // namespace OrvantisSDK
