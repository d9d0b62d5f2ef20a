#pragma once

#include <string>
#include <vector>

#include "core/result.h"

namespace talverine {

/// An answer with its verdict, texts and buttons; the rest is filled by the caller.
inline Result answer(std::string level, std::string title, std::string summary, std::string why = {},
                     std::vector<Action> actions = {}) {
  Result r;
  r.level = std::move(level);
  r.title = std::move(title);
  r.summary = std::move(summary);
  r.why = std::move(why);
  r.actions = std::move(actions);
  return r;
}

}  // namespace talverine
