// Small helpers that several of the session's files share.
#pragma once

#include <string>

namespace orv::practice {

// A number as the game prints it inside sentences: no separators.
inline std::string num(long long v) { return std::to_string(v); }

// The names of the fighter modes, by Deployment::mode.
inline constexpr const char* kFighterModes[] = {"Defensive", "Offensive", "Toll"};

}  // namespace orv::practice
