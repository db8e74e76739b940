// A failure of the remote configuration sequence; its kind decides what the boot screen tells the player.
#pragma once

#include "engine/meta/EnumNames.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace game {

class ConfigLoadException : public std::runtime_error {
  public:
    enum class ErrorType {
        Network = 0,
        ParamInvalid = 1,
        Timeout = 2,
        ServerError = 3,
        ParseError = 4,
        DataError = 5,
    };

    ConfigLoadException(ErrorType type, const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), type_(type), inner_(std::move(inner)) {}

    [[nodiscard]] ErrorType Type() const { return type_; }
    [[nodiscard]] const std::exception_ptr& InnerException() const { return inner_; }

  private:
    ErrorType type_;
    std::exception_ptr inner_;
};
ENGINE_ENUM(ConfigLoadException::ErrorType, Network, ParamInvalid, Timeout, ServerError, ParseError,
            DataError)

const char* ErrorTypeName(ConfigLoadException::ErrorType type);

}  // namespace game
