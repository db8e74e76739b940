// Exceptions that nobody handled (an unobserved task, scheduled work, a worker's job, a component
// hook) are logged where they are caught and then handed to this reporter, if one is set; it may be
// called on any thread. The application installs its unhandled-exception notice here.
#pragma once

#include <exception>
#include <functional>

namespace engine {

void SetUnhandledExceptionReporter(std::function<void(std::exception_ptr)> reporter);
void ReportUnhandledException(std::exception_ptr error) noexcept;

}  // namespace engine
