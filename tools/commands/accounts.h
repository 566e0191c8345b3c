// SPDX-License-Identifier: Apache-2.0
// The account of a mapping (how each license was found) as JSON, shared by
// normalize, explain and inspect.
#pragma once

#include <spdxkit/spdxkit.h>

#include "tools/io/json.h"

namespace spdxkit::tools {

// [{"license": s, "rule": s, "detail": s|null, "offset": n, "length": n}, ...]
void WriteAccounts(JsonWriter& json, const std::vector<Account>& accounts);

// {"ok": b, "render": s|null, "error": s|null, "how": [...]|null}
void WriteExplanation(JsonWriter& json, const Result<Explanation>& explanation);

}  // namespace spdxkit::tools
