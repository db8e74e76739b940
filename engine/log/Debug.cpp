/*
 * Filters log calls by level, packs the rest into records and hands them to every registered sink.
 * The sink list is an immutable vector behind a shared pointer: changes swap in a new copy under
 * the lock, while a write takes a snapshot and runs without it. The console and file sinks turn a
 * record into one escaped, timestamped line; the capture sink stores it as it came. The exception
 * helpers supply the text for logged errors.
 */
#include "engine/log/Debug.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

// The mutex guards the pointer, not the vector behind it, which is never altered once published.
struct SinkRegistry {
    std::mutex mutex;
    // Copied on change so that a write never holds the lock while a sink runs.
    std::shared_ptr<const std::vector<std::shared_ptr<LogSink>>> sinks =
        std::make_shared<std::vector<std::shared_ptr<LogSink>>>();
};

SinkRegistry& Registry() {
    // Built on first use, so logging from another file's static initialiser finds a ready
    // registry. The language makes this first construction thread-safe.
    static SinkRegistry registry;
    return registry;
}

// Atomic, so a dropped record costs one load and no lock.
std::atomic<int> g_minLevel{static_cast<int>(LogLevel::Info)};

std::string Timestamp() {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    char buf[40];
    // The time is UTC, and milliseconds are cut, not rounded: 987,654,321 ns prints as .987.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
    return buf;
}

// Logged text often comes from outside (server answers, URLs, file contents): its control characters
// are written escaped, so that one record is always one line and no text can forge another line or
// send the terminal escape sequences. A newline reads "\n", ESC "\x1b", a C1 control "\u009b".
void AppendEscaped(std::string& line, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without this conversion a byte above 0x7f would fail the range
        // tests and give a negative table index.
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            line += "\\n";
        } else if (byte == '\r') {
            line += "\\r";
        } else if (byte == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            auto control = static_cast<unsigned char>(text[++i]);
            line += "\\u00";
            line += kHex[control >> 4];
            line += kHex[control & 0xf];
        } else {
            // Other multi-byte UTF-8 characters pass through byte by byte, unchanged.
            line += static_cast<char>(byte);
        }
    }
}

std::string FormatLine(const LogRecord& record) {
    std::string line = Timestamp();
    // The extra 16 covers the level, spaces and parentheses. Escapes may still make the string
    // grow.
    line.reserve(line.size() + record.message.size() + record.context.size() + 16);
    line += ' ';
    line += LogLevelName(record.level);
    line += ' ';
    AppendEscaped(line, record.message);
    if (!record.context.empty()) {
        line += " (";
        AppendEscaped(line, record.context);
        line += ')';
    }
    return line;
}

}  // namespace

void Debug::Log(std::string_view message, LogContext context) {
    LogAt(LogLevel::Info, message, context);
}
void Debug::LogWarning(std::string_view message, LogContext context) {
    LogAt(LogLevel::Warning, message, context);
}
void Debug::LogError(std::string_view message, LogContext context) {
    LogAt(LogLevel::Error, message, context);
}

void Debug::LogAt(LogLevel level, std::string_view message, LogContext context) {
    // Relaxed order is enough, as the level guards no other data.
    if (static_cast<int>(level) < g_minLevel.load(std::memory_order_relaxed)) return;
    LogRecord record{level, std::string(message), std::string(context.name())};
    std::shared_ptr<const std::vector<std::shared_ptr<LogSink>>> sinks;
    {
        std::lock_guard lock(Registry().mutex);
        // Only the pointer is copied under the lock, so a sink may add or remove sinks from its
        // own Write without deadlock. A sink removed meanwhile can still receive this record, and
        // the snapshot keeps it alive until then.
        sinks = Registry().sinks;
    }
    for (const auto& sink : *sinks) sink->Write(record);
}

void Debug::LogException(const std::exception_ptr& error, LogContext context) {
    LogError(DescribeException(error), context);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(Registry().mutex);
    auto next = std::make_shared<std::vector<std::shared_ptr<LogSink>>>(*Registry().sinks);
    // Adding the same sink twice makes it receive each record twice; RemoveSink takes out both
    // entries.
    next->push_back(std::move(sink));
    Registry().sinks = std::move(next);
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(Registry().mutex);
    auto next = std::make_shared<std::vector<std::shared_ptr<LogSink>>>(*Registry().sinks);
    next->erase(std::remove(next->begin(), next->end(), sink), next->end());
    Registry().sinks = std::move(next);
}

void Debug::ClearSinks() {
    std::lock_guard lock(Registry().mutex);
    Registry().sinks = std::make_shared<std::vector<std::shared_ptr<LogSink>>>();
}

void Debug::SetMinLevel(LogLevel level) {
    g_minLevel.store(static_cast<int>(level));
}
LogLevel Debug::MinLevel() {
    return static_cast<LogLevel>(g_minLevel.load());
}

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The buffer comes from malloc, hence the
    // free below, which accepts null.
    std::string name = (status == 0 && readable) ? readable : mangled;
    std::free(readable);
    return name;
}

std::string DescribeException(const std::exception& error) {
    // typeid on a reference to a polymorphic type gives the thrown class, not std::exception.
    return DemangledTypeName(typeid(error).name()) + ": " + error.what();
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again and caught by type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DescribeException(e);
    } catch (...) {
        // For a thrown int this gives "int: (not a std::exception)".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return (type ? DemangledTypeName(type->name()) : std::string("unknown")) + ": (not a std::exception)";
    }
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

const char* LogLevelName(LogLevel level) {
    std::string_view name = EnumName(level);
    // data() may serve as a C string because the names are literals.
    return name.empty() ? "INFO" : name.data();
}

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    // The name table spells this level "WARN", so the longer word is mapped first.
    if (detail::EqualsIgnoringCase(text, "warning")) text = "warn";
    auto parsed = EnumFromName<LogLevel>(text);
    // Unknown text leaves the caller's level as it was.
    if (parsed) level = *parsed;
    return parsed.has_value();
}

void ConsoleSink::Write(const LogRecord& record) {
    std::string line = FormatLine(record);
    line += '\n';
    std::FILE* out = record.level >= LogLevel::Warning ? stderr : stdout;
    // The line and its newline go out in one call, so lines from several threads do not mix.
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

FileSink::FileSink(const std::string& path) {
    // Append mode keeps earlier content. If opening fails the handle stays null, IsOpen() says so
    // and Write drops records.
    file_ = std::fopen(path.c_str(), "a");
}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(const LogRecord& record) {
    if (!file_) return;
    // Formatted before locking, so other threads wait only for the file write.
    std::string line = FormatLine(record);
    line += '\n';
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void CaptureSink::Write(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

std::vector<LogRecord> CaptureSink::Records() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which later writes cannot disturb.
    return records_;
}

std::vector<std::string> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(records_.size());
    for (const auto& r : records_) lines.push_back(r.message);
    return lines;
}

int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
        // A case-sensitive substring match; empty text matches every record.
        return r.message.find(text) != std::string::npos;
    }));
}

int CaptureSink::Count(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
        return r.level == level && r.message.find(text) != std::string::npos;
    }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace engine
