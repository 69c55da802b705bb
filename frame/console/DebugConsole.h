#pragma once
// The developer console: commands registered by name with a description and named whole-number or text
// parameters, a typed line run against them, and the output the console shows (command echoes, replies
// and every log line written meanwhile).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DebugConsole {
public:
    enum class ParameterType { Int, Text };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Int;
    };
    // The checked arguments of one call, in the order of the parameters.
    class Arguments {
    public:
        explicit Arguments(std::vector<std::string> values) : _values(std::move(values)) {}
        int Int(size_t index) const;
        const std::string& Text(size_t index) const { return _values.at(index); }
        size_t size() const { return _values.size(); }

    private:
        std::vector<std::string> _values;
    };
    struct Command {
        std::string name;
        std::string description;
        std::vector<Parameter> parameters;
        std::function<void(const Arguments&)> run;
    };

    // A command of the same name is replaced.
    static void Register(Command command);
    static void Unregister(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<Command> Commands();

    // Runs "name arg1 arg2 ...". Text arguments may be quoted ("a b"). An unknown name, a wrong number of
    // arguments or a whole number that does not parse is refused with an output line and runs nothing.
    // "help" lists the commands. Returns whether a command ran.
    static bool Execute(const std::string& line);

    // The output, oldest first, at most OutputCapacity lines.
    static constexpr size_t OutputCapacity = 500;
    static std::vector<std::string> Output();
    // Lines added since the given count of lines ever written (see LinesWritten), for runners that echo.
    static std::vector<std::string> OutputSince(uint64_t linesWritten);
    static uint64_t LinesWritten();
    static void Print(const std::string& text);
    static void ClearOutput();
    // Starts copying log lines into the output (once per process; thread-safe).
    static void CaptureLog();

    // Splits a line into words; quotes group words. Exposed for tests.
    static std::vector<std::string> Split(const std::string& line);
};
