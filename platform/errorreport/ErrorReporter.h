// Stand-in of the crash and error reporting service: a scope (user and string tags) and captured
// exceptions, written as lines to "error_reports.log" in the data folder.
#pragma once

#include <exception>
#include <map>
#include <string>

namespace platform {

struct ErrorReportUser {
    std::string Id;
};

class ErrorReporter {
  public:
    ErrorReporter() = delete;

    static void SetUser(const ErrorReportUser& user);
    static void SetTag(const std::string& key, const std::string& value);
    static void CaptureException(std::exception_ptr error);

    [[nodiscard]] static const ErrorReportUser& User();
    [[nodiscard]] static const std::map<std::string, std::string>& Tags();
    // The file reports are appended to (beside the persistent data folder).
    [[nodiscard]] static std::string ReportFilePath();
    // Forgets the scope (tests).
    static void Reset();
};

}  // namespace platform
