// The engine's exception kinds. Each is distinct so that guards and callers can tell a dead
// object from a cancelled or timed-out task.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// An engine call on an object that was destroyed (or a handle that reads as empty).
class MissingReferenceException : public std::runtime_error {
  public:
    explicit MissingReferenceException(const std::string& what) : std::runtime_error(what) {}
};

// A task or wait ended because its cancellation token fired (or its owner died).
class OperationCanceledException : public std::runtime_error {
  public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& what) : std::runtime_error(what) {}
};

// A task did not finish within its time-out.
class TimeoutException : public std::runtime_error {
  public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
    explicit TimeoutException(const std::string& what) : std::runtime_error(what) {}
};

// A call that the object's state or configuration does not allow (a misconfigured record, say).
class InvalidOperationException : public std::runtime_error {
  public:
    explicit InvalidOperationException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
