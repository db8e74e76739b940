/*
 * Appends one text line per captured exception to a log file in the data root. SetUser and SetTag
 * fill process-wide slots, and CaptureException reads them when it runs, so they affect only
 * reports made afterwards. Reset clears the slots and leaves the file alone.
 */
#include "platform/errorreport/ErrorReporter.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

ErrorReportUser& UserSlot() {
    static ErrorReportUser user;
    return user;
}

std::map<std::string, std::string>& TagSlot() {
    static std::map<std::string, std::string> tags;
    return tags;
}

}  // namespace

void ErrorReporter::SetUser(const ErrorReportUser& user) {
    UserSlot() = user;
}

void ErrorReporter::SetTag(const std::string& key, const std::string& value) {
    // A repeated key replaces its earlier value, so a report carries each tag once.
    TagSlot()[key] = value;
}

const ErrorReportUser& ErrorReporter::User() {
    // This is a reference to the live slot, so a later SetUser or Reset shows through it.
    return UserSlot();
}

const std::map<std::string, std::string>& ErrorReporter::Tags() {
    return TagSlot();
}

std::string ErrorReporter::ReportFilePath() {
    return (std::filesystem::path(engine::Application::dataRoot()) / "error_reports.log").string();
}

void ErrorReporter::CaptureException(std::exception_ptr error) {
    // The line starts with whole seconds since the epoch. With user "u1" and tag scene=map it
    // reads "1700000000 user=u1 scene=map error=...", the tags in key order.
    std::string line = fmt::format(
        "{} user={}",
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count(),
        UserSlot().Id);
    for (const auto& [key, value] : TagSlot()) line += fmt::format(" {}={}", key, value);
    line += " error=" + engine::DescribeException(error);
    // Opened in append mode for each report and closed on return, so earlier lines are kept. If it
    // cannot be opened, the report is dropped with a warning and nothing is thrown.
    std::ofstream out(ReportFilePath(), std::ios::app);
    if (!out) {
        engine::Debug::LogWarning("[ErrorReporter] Cannot write " + ReportFilePath());
        return;
    }
    out << line << '\n';
}

void ErrorReporter::Reset() {
    UserSlot() = {};
    TagSlot().clear();
}

}  // namespace platform
