// SPDX-License-Identifier: Apache-2.0
// The JSON pieces that more than one subcommand writes: the account of a
// mapping (how each license was found), shared by normalize, explain and
// inspect, and an extraction's licenses, shared by extract and inspect.
#pragma once

#include <string>
#include <vector>

#include <spdxkit/spdxkit.h>

#include "tools/io/json.h"

namespace spdxkit::tools {

// [{"license": s, "rule": s, "detail": s|null, "offset": n, "length": n}, ...]
void WriteAccounts(JsonWriter& json, const std::vector<Account>& accounts);

// {"ok": b, "render": s|null, "error": s|null, "how": [...]|null}
void WriteExplanation(JsonWriter& json, const Result<Explanation>& explanation);

// "licenses": [s, ...]|null, "error": s|null, as keys of the object being written
void WriteLicensesAndError(JsonWriter& json, const Result<std::vector<std::string>>& licenses);

}  // namespace spdxkit::tools
