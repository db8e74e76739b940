// Header fields of a request or a response, in arrival order. Names compare without regard to
// case, as HTTP says; the game reads the response's "Date" header through Get.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpHeaders {
  public:
    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<std::pair<std::string, std::string>> fields);

    // The value of the first field with this name, or none.
    [[nodiscard]] std::optional<std::string> Get(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return Get(name).has_value(); }
    // Replaces every field of that name by one field with this value.
    void Set(std::string name, std::string value);
    // Appends a field, keeping earlier ones of the same name (Set-Cookie and the like).
    void Add(std::string name, std::string value);
    void Remove(std::string_view name);
    void Clear() { fields_.clear(); }

    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }

    static bool NameEquals(std::string_view a, std::string_view b);

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
