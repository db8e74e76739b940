// The engine log: Debug::Log / LogWarning / LogError with an optional context object, sent to
// every registered sink (console, a file beside the data folder, a capture sink for tests).
// The log is the lowest module: it knows a context object only by its name.
#pragma once

#include "engine/meta/EnumNames.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The object a line is about: anything with RawName() (every engine object), or none. It holds the
// name only for the call that writes the line.
class LogContext {
  public:
    LogContext() = default;
    LogContext(std::nullptr_t) {}
    template <class T, class = decltype(std::declval<const T&>().RawName())>
    LogContext(const T* object) : name_(object ? std::string_view(object->RawName()) : std::string_view()) {}

    std::string_view name() const { return name_; }

  private:
    std::string_view name_;
};

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };
// As log lines print them.
ENGINE_ENUM_NAMED(LogLevel, (Debug, "DEBUG"), (Info, "INFO"), (Warning, "WARN"), (Error, "ERROR"))

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;  // name of the context object, empty when none was given
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

class Debug {
  public:
    static void Log(std::string_view message, LogContext context = {});
    static void LogWarning(std::string_view message, LogContext context = {});
    static void LogError(std::string_view message, LogContext context = {});
    static void LogAt(LogLevel level, std::string_view message, LogContext context = {});
    // Logs an error line for a caught exception: its kind and message.
    static void LogException(const std::exception_ptr& error, LogContext context = {});

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // Records below this level are dropped before they reach any sink.
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
};

// "Kind: message" for an exception, the text the game's error lines print.
std::string DescribeException(const std::exception_ptr& error);
std::string DescribeException(const std::exception& error);
// Only the message of the error (what()), "unknown error" for none or for what is no std::exception.
std::string ExceptionMessage(const std::exception_ptr& error);
// The readable (demangled) name of a type_info.
std::string DemangledTypeName(const char* mangled);

const char* LogLevelName(LogLevel level);
bool ParseLogLevel(std::string_view text, LogLevel& level);

// Prints to stdout (info and below) and stderr (warnings and errors).
class ConsoleSink : public LogSink {
  public:
    void Write(const LogRecord& record) override;
};

// Appends every line to a file, flushed per line so that a crash keeps the tail.
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(const LogRecord& record) override;
    bool IsOpen() const { return file_ != nullptr; }

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

// Keeps every record in memory; tests read the lines the game wrote.
class CaptureSink : public LogSink {
  public:
    void Write(const LogRecord& record) override;
    std::vector<LogRecord> Records() const;
    std::vector<std::string> Lines() const;
    // Number of records whose message contains the text (optionally of one level).
    int Count(std::string_view text) const;
    int Count(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

}  // namespace engine
