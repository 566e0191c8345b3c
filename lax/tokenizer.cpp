// SPDX-License-Identifier: Apache-2.0
#include "lax/tokenizer.h"

namespace spdxkit::lax {

// Collects the tokens forEachToken hands over; the sink never refuses one, so the ignored result
// is always true.
std::vector<TokenForNorm> tokenizeForNormalization(std::string_view expression) {
  std::vector<TokenForNorm> tokens;
  forEachToken(expression, [&](const TokenForNorm& token) {
    tokens.push_back(token);
    return true;
  });
  return tokens;
}

}  // namespace spdxkit::lax
