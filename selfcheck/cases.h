// SPDX-License-Identifier: Apache-2.0
// The check cases and benchmarks of the self-check. Each add function
// registers one case, under the name it is given, with its sub-cases; the
// registry in main.cpp fixes names and order.
#pragma once

#include <string_view>

#include "runner.h"

namespace spdxkit::selfcheck {

// cases.cpp
void addParseLax(std::string_view name);
void addParseLaxInvalid(std::string_view name);
void addNormalizeExtended(std::string_view name);
void addNormalize(std::string_view name);
void addNormalizeInvalid(std::string_view name);
void addValid(std::string_view name);
void addInvalid(std::string_view name);
void addNormalizeExpression(std::string_view name);
void addParseLicenses(std::string_view name);
void addSpecialValues(std::string_view name);
void addValidateLicenses(std::string_view name);
void addExtractLicenses(std::string_view name);
void addParseNormalizesInformalLicenses(std::string_view name);
void addParseStrictRejectsInformalLicenses(std::string_view name);

// corpus.cpp
void addRealWorldLicenses(std::string_view name);
void addRealWorldCoverage(std::string_view name);
void addRealWorldExpressions(std::string_view name);
void benchmarkRealWorldNormalization(BenchmarkRun& run);

// benchmarks.cpp
void benchmarkParseLax(BenchmarkRun& run);
void benchmarkNormalize(BenchmarkRun& run);
void benchmarkNormalizeBatch(BenchmarkRun& run);
void benchmarkParse(BenchmarkRun& run);
void benchmarkValid(BenchmarkRun& run);

}  // namespace spdxkit::selfcheck
