// A named profiling scope: each pass through it counts once and adds its wall-clock time to the
// marker's totals, which benchmarks and the developer tools read by name. Main thread only.
#pragma once

#include <chrono>
#include <string>

namespace engine {

class ProfilerMarker {
  public:
    struct Stats {
        long long count = 0;
        double totalMs = 0;
        double maxMs = 0;
    };

    // The scope of one pass: measures from its making to its end.
    class Scope {
      public:
        explicit Scope(const ProfilerMarker& marker)
            : marker_(marker), start_(std::chrono::steady_clock::now()) {}
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const ProfilerMarker& marker_;
        std::chrono::steady_clock::time_point start_;
    };

    explicit ProfilerMarker(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Scope Auto() const { return Scope(*this); }

    // The totals of every marker of that name so far (all zero for a name never passed).
    [[nodiscard]] static Stats Get(const std::string& name);
    static void ResetAll();

  private:
    std::string name_;
};

}  // namespace engine
