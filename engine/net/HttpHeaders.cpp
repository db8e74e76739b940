#include "engine/net/HttpHeaders.h"

#include <algorithm>

namespace engine {

namespace {
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<std::pair<std::string, std::string>> fields) {
    for (const auto& [name, value] : fields) Set(name, value);
}

bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& [n, v] : fields_) {
        if (NameEquals(n, name)) return v;
    }
    return std::nullopt;
}

void HttpHeaders::Set(std::string name, std::string value) {
    Remove(name);
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(fields_, [&](const auto& field) { return NameEquals(field.first, name); });
}

}  // namespace engine
