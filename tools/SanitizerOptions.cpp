// Linked into every executable of a sanitized build: LeakSanitizer reads the driver suppressions from the
// repository's file, so a window run (tests, tools, by hand) reports only our own leaks. LSAN_OPTIONS set in
// the environment still applies on top.
#ifndef RIDGELINE_LSAN_SUPPRESSIONS
#error "RIDGELINE_LSAN_SUPPRESSIONS names the suppression file"
#endif

extern "C" const char* __lsan_default_options() { return "suppressions=" RIDGELINE_LSAN_SUPPRESSIONS; }
