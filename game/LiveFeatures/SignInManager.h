// Holds the sign-in's configuration record (the seven day rewards and the seventh claim's bonus).
#pragma once

#include "game/Core/Singleton.h"
#include "game/LiveFeatures/SignInData.h"

#include <optional>

namespace game {

class SignInManager : public Singleton<SignInManager> {
  public:
    // The configuration's record, read on first use once the file is loaded.
    const SignInModel& SignInDatas();
    [[nodiscard]] SignInModel LoadSignInDatas();
    // The record when it holds at least seven day rewards; else a warning and an empty record.
    [[nodiscard]] SignInModel GetSignInDatas();

    void ResetForTests() { signInDatas_.reset(); }

  private:
    friend class Singleton<SignInManager>;
    SignInManager() = default;

    std::optional<SignInModel> signInDatas_;
};

}  // namespace game
