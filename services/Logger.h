/*
 * Declares the logger interface and its one implementation here, whose three level methods all go
 * through Log. Log applies the threshold and the formatting, so a change there affects every
 * message.
 */
#pragma once
// The service layer's one logger: local time stamp, the layer's label, a threshold, optional colour tag.
#include <string>

namespace OrvantisSDK {

// The values rise with severity; Logger compares them against its threshold and uses them as a
// table index, so they must stay 0 to 2 in this order.
enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual LogLevel GetLogLevel() const = 0;
    virtual void SetLogLevel(LogLevel level) = 0;
    virtual void LogInfo(const std::string& text, const std::string& colorHex = "") = 0;
    virtual void LogWarning(const std::string& text, const std::string& colorHex = "") = 0;
    virtual void LogError(const std::string& text, const std::string& colorHex = "") = 0;
};

class Logger final : public ILogger {
public:
    static constexpr const char* TimestampFormat = "MM/dd/yyyy HH:mm:ss.ffffff";
    static constexpr const char* Label = "Orvantis";
    // {0} takes the colour and {1} the finished line.
    static constexpr const char* ColorizedLogFormat = "<color={0}>{1}</color>";

    explicit Logger(LogLevel level) : _level(level) {}
    LogLevel GetLogLevel() const override { return _level; }
    void SetLogLevel(LogLevel level) override { _level = level; }
    // Repeats the interface's default argument, since C++ picks defaults by the static type of the
    // caller's pointer or object.
    void LogInfo(const std::string& text, const std::string& colorHex = "") override { Log(LogLevel::Info, text, colorHex); }
    void LogWarning(const std::string& text, const std::string& colorHex = "") override {
        Log(LogLevel::Warning, text, colorHex);
    }
    void LogError(const std::string& text, const std::string& colorHex = "") override { Log(LogLevel::Error, text, colorHex); }
    // Throws std::out_of_range for a level outside the three.
    void Log(LogLevel level, const std::string& text, const std::string& colorHex);

private:
    // The lowest level still written.
    LogLevel _level;
};

}  // namespace OrvantisSDK
