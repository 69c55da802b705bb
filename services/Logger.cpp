/*
 * Filters a message by level, builds its line and passes it to the platform log.
 */
#include "services/Logger.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Os.h"

namespace OrvantisSDK {

void Logger::Log(LogLevel level, const std::string& text, const std::string& colorHex) {
    // Checked before the threshold, because the level later indexes the letters table.
    if (static_cast<int>(level) < 0 || static_cast<int>(level) > 2)
        throw std::out_of_range("Unsupported LogLevel (logLevel)");
    // An equal level passes: a Warning threshold drops Info and keeps Warning and Error.
    if (_level > level) return;
    static const char letters[] = {'I', 'W', 'E'};
    std::string line = Os::FormatLogTimestamp(Os::LocalNow()) + " " + Label + ":" + letters[static_cast<int>(level)] +
                       ": " + text;
    // The tag wraps the whole line, time stamp included.
    if (!colorHex.empty()) line = fmt::format(ColorizedLogFormat, colorHex, line);
    switch (level) {
        case LogLevel::Info: ::Log::Write(::LogLevel::Info, line); break;
        case LogLevel::Warning: ::Log::Write(::LogLevel::Warning, line); break;
        case LogLevel::Error: ::Log::Write(::LogLevel::Error, line); break;
    }
}

}  // namespace OrvantisSDK
