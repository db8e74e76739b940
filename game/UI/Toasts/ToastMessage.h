// One toast: its text, kind and shown time, the duplicate key, and the callback run once it is gone.
#pragma once

#include "engine/meta/EnumNames.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

enum class ToastType : std::int32_t { Normal = 0, Info = 1, Success = 2, Warning = 3, Error = 4 };
ENGINE_ENUM(ToastType, Normal, Info, Success, Warning, Error)

struct ToastMessage {
    std::string Content;
    ToastType Type = ToastType::Normal;
    float Duration = 2.5f;       // fully shown, between the entry and exit animations
    std::string Key;             // "<kind>|<text>"
    std::int64_t Timestamp = 0;  // UTC ticks
    std::function<void(const ToastMessage&)> OnHideCallback;
};

// The kind's name ("Info").
const char* ToastTypeName(ToastType type);

}  // namespace game
