#pragma once
// Text that came from outside (an SDK, a server) made safe for a log line.
#include <string>

namespace OrvantisSDK {
struct ServiceText {
    // Control characters become \n, \r, \t or \xNN, so a value cannot forge or break log lines.
    static std::string Escaped(const std::string& text) {
        static const char hex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size());
        for (unsigned char c : text) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else out += static_cast<char>(c);
        }
        return out;
    }
};
}  // namespace OrvantisSDK
