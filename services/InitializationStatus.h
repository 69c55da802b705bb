/*
 * Defines the outcome a service reports from start-up and its text for logs.
 */
#pragma once
#include <string>

namespace OrvantisSDK {
enum class InitializationStatus { None = 0, Success = 1, Failed = 2, Warning = 3 };

inline std::string ToString(InitializationStatus s) {
    switch (s) {
        case InitializationStatus::None: return "None";
        case InitializationStatus::Success: return "Success";
        case InitializationStatus::Failed: return "Failed";
        case InitializationStatus::Warning: return "Warning";
    }
    // Reached only by a value cast from outside the enum: 7 gives "7".
    return std::to_string(static_cast<int>(s));
}
}  // namespace OrvantisSDK
