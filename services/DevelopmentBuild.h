#pragma once
// Whether this is a development build (the Debug configuration): client diagnostics and the debug panel
// exist only there.
namespace OrvantisSDK {
#ifdef RIDGELINE_DEVELOPMENT_BUILD
inline constexpr bool IsDevelopmentBuild = true;
#else
inline constexpr bool IsDevelopmentBuild = false;
#endif
}  // namespace OrvantisSDK
