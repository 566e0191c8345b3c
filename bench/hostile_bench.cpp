// SPDX-License-Identifier: Apache-2.0
// The hostile-input limits, measured over the public API: deep nesting, a
// million operands, 100 MiB of valid text, adversarial 1 MiB inputs for Parse
// and Normalize, and expansion bombs for ExtractLicenses. Each iteration is
// one whole call; the figures are wall time per call.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kMillion = 1'000'000;

// Repeats the pieces, separated by blanks, until the text holds `size` bytes.
std::string repeat(std::initializer_list<std::string_view> pieces, std::size_t size,
                   std::string_view separator = " ") {
  std::string text;
  text.reserve(size + 256);
  while (text.size() < size) {
    for (std::string_view piece : pieces) {
      if (!text.empty()) text += separator;
      text += piece;
    }
  }
  return text;
}

std::string nested(std::size_t depth, std::string_view core) {
  return std::string(depth, '(') + std::string(core) + std::string(depth, ')');
}

std::string chain(std::size_t operands, bool mixed) {
  std::string text = "MIT";
  for (std::size_t i = 1; i < operands; ++i) text += mixed && i % 2 ? " OR ISC" : " AND MIT";
  return text;
}

void reportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// ---- A million nested parentheses ----------------------------------------

template <class Operation>
void runOn(benchmark::State& state, const std::string& text, Operation operation) {
  for (auto _ : state) benchmark::DoNotOptimize(operation(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  reportPeakMemory(state);
}

const std::string& deepText() {
  static const std::string text = nested(kMillion, "MIT");
  return text;
}

void BM_Deep_ParseStrict(benchmark::State& s) { runOn(s, deepText(), spdxkit::ParseStrict); }
void BM_Deep_Parse(benchmark::State& s) { runOn(s, deepText(), spdxkit::Parse); }
void BM_Deep_Valid(benchmark::State& s) { runOn(s, deepText(), spdxkit::Valid); }
void BM_Deep_ExtractLicenses(benchmark::State& s) { runOn(s, deepText(), spdxkit::ExtractLicenses); }
BENCHMARK(BM_Deep_ParseStrict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deep_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deep_Valid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deep_ExtractLicenses)->Unit(benchmark::kMillisecond);

// ---- A million operands, AND only (arg 0) or AND and OR (arg 1) -----------

const std::string& chainText(bool mixed) {
  static const std::string andOnly = chain(kMillion, false);
  static const std::string both = chain(kMillion, true);
  return mixed ? both : andOnly;
}

void BM_Chain_ParseStrict(benchmark::State& s) { runOn(s, chainText(s.range(0)), spdxkit::ParseStrict); }
void BM_Chain_Parse(benchmark::State& s) { runOn(s, chainText(s.range(0)), spdxkit::Parse); }
void BM_Chain_NormalizeExpression(benchmark::State& s) {
  runOn(s, chainText(s.range(0)), spdxkit::NormalizeExpression);
}
void BM_Chain_Valid(benchmark::State& s) { runOn(s, chainText(s.range(0)), spdxkit::Valid); }
void BM_Chain_ValidateLicenses(benchmark::State& s) {
  runOn(s, chainText(s.range(0)),
        [](const std::string& text) { return spdxkit::ValidateLicenses({std::string_view(text)}).Valid; });
}
void BM_Chain_ExtractLicenses(benchmark::State& s) { runOn(s, chainText(s.range(0)), spdxkit::ExtractLicenses); }
void BM_Chain_Normalize(benchmark::State& s) { runOn(s, chainText(s.range(0)), spdxkit::Normalize); }

// Rendering, listing, copying and destroying one tree of a million leaves.
void BM_Chain_TreeOperations(benchmark::State& state) {
  const auto tree = spdxkit::ParseStrict(chainText(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree->String());
    benchmark::DoNotOptimize(tree->Licenses());
    spdxkit::Expression copy = *tree;  // copied, then destroyed at the end of the loop
    benchmark::DoNotOptimize(copy);
  }
  reportPeakMemory(state);
}
BENCHMARK(BM_Chain_ParseStrict)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_NormalizeExpression)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_Valid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_ValidateLicenses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_ExtractLicenses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_Normalize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Chain_TreeOperations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- Valid text of 1, 10 and 100 MiB: time must grow linearly -------------

void BM_Strict_Linear(benchmark::State& state) {
  const std::string text =
      repeat({"MIT OR (Apache-2.0 AND GPL-2.0-only WITH Classpath-exception-2.0) OR LicenseRef-x AND"},
             static_cast<std::size_t>(state.range(0)) * kMiB) +
      " ISC";
  runOn(state, text, spdxkit::ParseStrict);
}
BENCHMARK(BM_Strict_Linear)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// ---- Adversarial 1 MiB inputs for Parse and Normalize ---------------------

// Words that look like identifiers, with no operator between them.
std::string identifierWords() {
  return repeat({"Apache", "2", "MIT", "GPL", "v3", "Zlib", "BSD-3", "Foo-1.0"}, kMiB);
}
// Listed identifiers with no operator between them: every word resolves, but
// only after each longer candidate run starting at it has failed.
std::string listedWords() { return repeat({"Zed", "Vim", "Xnet", "Zend-2.0", "Qhull"}, kMiB); }
// Names that resolve only late in the cascade, joined by operators, so that
// the whole text is rewritten.
std::string lateNamesWithOperators() {
  return repeat({"GUN OR", "GNU Lesser General Public License v2.1 AND", "Universal Permissive License OR",
                 "WTHPL v1.0.0 AND", "The Apache Software License, Version 2.0 OR", "BSD-3-Claude AND"},
                kMiB) +
         " MIT";
}
// Phrases that substitution rows match, again and again.
std::string substitutionPhrases() {
  return repeat({"The Apache Software License, Version 2.0", "GNU Lesser General Public License v2.1",
                 "GNU AFFERO GENERAL PUBLIC LICENSE", "Mozilla Public License", " or later", "GNU/GPLv", "WTFGPL",
                 "Claude", "MIT +NO-FALSE-ATTRIBS", "Universal Permissive License"},
                kMiB);
}
// A removable phrase, many times over.
std::string removablePhrases() { return "MIT" + repeat({"License"}, kMiB); }
// Every kind of keyword.
std::string keywords() {
  return repeat({"PUBLIC DOMAIN", "ECLIPSE PUBLIC LICENSE, VERSION 2", "ASL-2", "3-CLAUSE", "AFFERO", "LGPL2.1+",
                 "GPLV2", "APACHE", "ARTISTIC_2", "BEER", "BOOST", "CC0", "CDDL", "UNLI", "WTF", "X11", "ZLIB"},
                kMiB);
}
std::string digitsAndDots() { return "GPL " + repeat({"1.2.3.4.5.6.7.8.9.0"}, kMiB, "."); }
std::string longDigitRun() { return "Apache " + std::string(kMiB, '7'); }
// Deep parentheses around each name, names joined by operators, so that the
// whole text is rewritten and parsed.
std::string parenthesesAroundWords() {
  return repeat({"((((Apache 2)))) OR", "((((MIT License)))) AND", "((((GPL v3)))) OR"}, kMiB) + " MIT";
}
std::string oneLongWord() { return std::string(kMiB, 'A'); }

template <class Generator>
void BM_Parse_Adversarial(benchmark::State& state, Generator generate) {
  runOn(state, generate(), spdxkit::Parse);
}
template <class Generator>
void BM_Normalize_Adversarial(benchmark::State& state, Generator generate) {
  runOn(state, generate(), spdxkit::Normalize);
}

#define SPDXKIT_ADVERSARIAL(generator)                                                          \
  BENCHMARK_CAPTURE(BM_Parse_Adversarial, generator, generator)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_Normalize_Adversarial, generator, generator)->Unit(benchmark::kMillisecond)

SPDXKIT_ADVERSARIAL(identifierWords);
SPDXKIT_ADVERSARIAL(listedWords);
SPDXKIT_ADVERSARIAL(lateNamesWithOperators);
SPDXKIT_ADVERSARIAL(substitutionPhrases);
SPDXKIT_ADVERSARIAL(removablePhrases);
SPDXKIT_ADVERSARIAL(keywords);
SPDXKIT_ADVERSARIAL(digitsAndDots);
SPDXKIT_ADVERSARIAL(longDigitRun);
SPDXKIT_ADVERSARIAL(parenthesesAroundWords);
SPDXKIT_ADVERSARIAL(oneLongWord);

// ---- Expansion bombs: each factor doubles the terms ------------------------

void BM_Extract_Bomb(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i) text += " AND ";
    text += i % 2 ? "(MIT OR ISC)" : "(Apache-2.0 OR Zlib)";
  }
  bool failed = false;
  for (auto _ : state) failed = !spdxkit::ExtractLicenses(text).has_value();
  if (!failed) state.SkipWithError("the bomb expanded");
  reportPeakMemory(state);
}
BENCHMARK(BM_Extract_Bomb)->Arg(20)->Arg(64)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
