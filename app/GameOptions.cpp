/*
 * Turns the command line into a GameOptions, reading the arguments from left to right. Two local
 * helpers fetch an option's value and check its range; on failure they fill the error text and the
 * loop stops, so the first mistake is the one reported. Options read before it keep their values.
 * Rules between options are checked after the loop, where their order no longer matters.
 */
#include "app/GameOptions.h"

#include <charconv>

namespace {
bool ParseInt(const std::string& s, long long& out) {
    // The whole string must be used up: "12" passes, while "12x", an empty string and a number too
    // big for long long are refused.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

GameOptions GameOptions::Parse(const std::vector<std::string>& args) {
    GameOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            // Steps past the value so the loop does not read it as an option. It is taken as it
            // is, even with leading dashes: "--scene --headless" names a scene "--headless".
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // A whole number from lo to hi into n; `takes` says what the option takes when it is not one.
        auto number = [&](long long lo, long long hi, const char* takes) {
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < lo || n > hi) {
                o.error = a + " takes " + takes;
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--sdk-debug") {
            o.sdkDebug = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!number(0, 100000000, "a whole number")) break;
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!number(0, 0xFFFFFFFFll, "a whole number")) break;
            // The upper bound above is the largest 32-bit value, so this cast loses nothing.
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--screenshot-every") {
            if (!number(1, 100000000, "a whole number above 0")) break;
            o.screenshotEvery = static_cast<int>(n);
        } else if (a == "--log-level") {
            if (!value(v)) break;
            if (v != "info" && v != "warning" && v != "error") {
                o.error = "--log-level takes info, warning or error";
                break;
            }
            o.logLevel = v;
        } else if (a == "--autoplay-until") {
            if (!value(v)) break;
            // Only the prefix is checked here; whether such a mission exists is not.
            if (v != "road" && v != "menu" && v.rfind("Mission_", 0) != 0) {
                o.error = "--autoplay-until takes road, menu or a mission's key";
                break;
            }
            // Naming a goal turns the autoplay on by itself, without --autoplay.
            o.autoplay = true;
            o.autoplayUntil = v;
        } else if (a == "--console-script") {
            if (!value(o.consoleScript)) break;
        } else if (a == "--time-server") {
            if (!value(o.timeServer)) break;
            const size_t colon = o.timeServer.rfind(':');
            // The last colon splits host from port: "host:123" gives 123, "host" has no port to
            // check, and ":123" and "host:" are refused. RunGame converts the same text with
            // std::stoi, which relies on this check.
            if (o.timeServer.empty() || colon == 0 ||
                (colon != std::string::npos && (!ParseInt(o.timeServer.substr(colon + 1), n) || n < 1 || n > 65535))) {
                o.error = "--time-server takes HOST or HOST:PORT";
                break;
            }
        } else {
            o.error = "unknown option " + a;
            break;
        }
    }
    // Checked last so that --screenshot may come after --screenshot-every, and only when no
    // earlier error would be overwritten.
    if (o.error.empty() && o.screenshotEvery > 0 && o.screenshot.empty()) o.error = "--screenshot-every needs --screenshot FILE";
    return o;
}

const char* GameOptions::Usage() {
    return "usage: ridgeline [--headless] [--autoplay] [--frames N] [--seed N] [--scene NAME]\n"
           "                 [--data-dir DIR] [--screenshot FILE [--screenshot-every N]] [--console-script FILE|-]\n"
           "                 [--log-level info|warning|error] [--fixed-step] [--time-server HOST[:PORT]]\n"
           "                 [--autoplay-until road|menu|MISSION] [--sdk-debug]\n";
}
