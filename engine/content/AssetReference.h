// A reference to one asset of the content catalogues, as records and scene objects hold it: the key
// it is loaded by. Records carry it as the key text, or as an object with a "key" member.
#pragma once

#include <string>
#include <utility>

namespace engine {

class AssetReference {
  public:
    AssetReference() = default;
    explicit AssetReference(std::string runtimeKey) : runtimeKey_(std::move(runtimeKey)) {}

    const std::string& RuntimeKey() const { return runtimeKey_; }
    void SetRuntimeKey(std::string key) { runtimeKey_ = std::move(key); }
    // A key that is not empty and not only blanks.
    bool RuntimeKeyIsValid() const { return runtimeKey_.find_first_not_of(" \t\r\n") != std::string::npos; }

    friend bool operator==(const AssetReference&, const AssetReference&) = default;

  private:
    std::string runtimeKey_;
};

}  // namespace engine
