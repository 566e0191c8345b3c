// SPDX-License-Identifier: Apache-2.0
// Parse over everyday loose text, and over adversarial 1 MiB inputs that
// make the grouping try as many candidate names as it can.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <spdxkit/spdxkit.h>

namespace {

constexpr std::string_view kLaxExpressions[] = {
    "MIT",
    "Apache 2 OR MIT",
    "GPL v3 AND BSD 3-Clause OR MIT",
    "(Apache License 2.0 OR MIT) AND (GPL v2 OR BSD)",
};

constexpr std::string_view kStrictExpressions[] = {
    "MIT",
    "MIT OR Apache-2.0",
    "MIT AND Apache-2.0 OR GPL-3.0-only",
    "(MIT OR Apache-2.0) AND (GPL-2.0-only OR BSD-3-Clause)",
};

template <std::size_t N>
void parsePass(benchmark::State& state, const std::string_view (&expressions)[N]) {
  for (auto _ : state) {
    for (std::string_view e : expressions) benchmark::DoNotOptimize(spdxkit::Parse(e));
  }
}

// One iteration (one pass): the four loose expressions of the everyday mix.
void BM_ParseLaxPass(benchmark::State& state) { parsePass(state, kLaxExpressions); }
BENCHMARK(BM_ParseLaxPass);

// One iteration (one pass): four expressions already in strict syntax.
void BM_ParsePass(benchmark::State& state) { parsePass(state, kStrictExpressions); }
BENCHMARK(BM_ParsePass);

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Listed identifiers that hold no keyword and match no
// substitution phrase: each normalizes only on its own, so every longer
// candidate name around it fails.
const std::vector<std::string_view>& plainIdentifiers() {
  static const std::vector<std::string_view> ids = {
      "Zed",       "Vim",    "NTP",       "Xnet",    "Naumen",    "Nokia",    "Qhull",    "Ruby",
      "Sendmail",  "TCL",    "Xerox",     "W3C",     "OML",       "Motosoto", "Mup",      "Newsletr",
      "OGTSL",     "Plexus", "RSCPL",     "Saxpath", "SCEA",      "SWL",      "TMate",    "Wsuipa",
      "Intel",     "JSON",   "Leptonica", "Libpng",  "MakeIndex", "Glide",    "Giftware", "Unicode-TOU",
      "Crossword", "Cube",   "Dotseqn",   "DSDP",    "Entessa",   "Afmparse", "Aladdin",  "AMPAS",
      "Bahyph",    "Barr",   "Borceux",   "Caldera", "Fair",      "Eurosym",  "Info-ZIP", "Imlib2",
  };
  return ids;
}

// Plain identifiers that begin like the words some rewrites take a blank
// away before ("v2", "clause", "International").
const std::vector<std::string_view>& lookalikeIdentifiers() {
  static const std::vector<std::string_view> ids = {
      "Vim",        "VSL-1.0", "Vixie-Cron", "Cube",   "Crossword", "Caldera", "CECILL-2.1", "CATOSL-1.1",
      "Condor-1.1", "Cronyx",  "Intel",      "Imlib2", "IJG",       "ICU",     "Info-ZIP",   "IPA",
  };
  return ids;
}

// Words drawn at random, so that no two runs are alike and nothing can be
// remembered from one run to the next.
std::string randomWords(std::mt19937& random, const std::vector<std::string_view>& ids = plainIdentifiers()) {
  return std::string(ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)]);
}

std::string repeatTo(std::size_t size, const auto& nextPiece) {
  std::string text;
  while (text.size() < size) text += nextPiece();
  return text;
}

std::string adversarialInput(int kind) {
  std::mt19937 random(7);
  switch (kind) {
    case 0:  // thousands of plain identifiers, no operator
      return repeatTo(kMiB, [&] { return randomWords(random) + " "; });
    case 1:  // runs of exactly 32 plain identifiers between operators
      return repeatTo(kMiB, [&] {
        std::string run;
        for (int i = 0; i < 32; ++i) run += randomWords(random) + " ";
        return run + "OR ";
      });
    case 2:  // the same 32-word run over and over
      return repeatTo(kMiB, [] {
        return std::string(
            "Zed Vim NTP Xnet Naumen Nokia Qhull Ruby Sendmail TCL Xerox W3C OML Motosoto Mup "
            "Newsletr OGTSL Plexus RSCPL Saxpath SCEA SWL TMate Wsuipa Intel JSON Leptonica "
            "Libpng MakeIndex Glide Giftware Barr OR ");
      });
    case 3:  // every identifier followed by a phrase that rewrites away
      return repeatTo(kMiB, [&] { return randomWords(random) + " License "; });
    case 14:  // runs of 16 identifiers with " License" after each: 32 words
      return repeatTo(kMiB, [&] {
        std::string run;
        for (int i = 0; i < 16; ++i) run += randomWords(random) + " License ";
        return run + "OR ";
      });
    case 15:  // runs of 32 identifiers that look like version words, "clause" or "International"
      return repeatTo(kMiB, [&] {
        std::string run;
        for (int i = 0; i < 32; ++i) run += randomWords(random, lookalikeIdentifiers()) + " ";
        return run + "OR ";
      });
    case 16:  // runs of 32 identifiers each with a dot after it, which one rewrite drops
      return repeatTo(kMiB, [&] {
        std::string run;
        for (int i = 0; i < 32; ++i) run += randomWords(random) + ". ";
        return run + "OR ";
      });
    case 17:  // runs of 32 identifiers, most of them one that begins with a digit
      return repeatTo(kMiB,
                      [&] {
                        std::string run;
                        for (int i = 0; i < 32; ++i)
                          run += (random() % 5 ? std::string("3D-Slicer-1.0") : randomWords(random)) + " ";
                        return run + "OR ";
                      }) +
             "MIT";
    case 18:  // runs of 16 identifiers, each with one of the phrases that rewrite away
      return repeatTo(kMiB,
                      [&] {
                        constexpr const char* kTails[] = {" License", "-License", " International",
                                                          "+",        " LICENSE", "-license+"};
                        std::string run;
                        for (int i = 0; i < 16; ++i)
                          run += randomWords(random) + kTails[random() % std::size(kTails)] + " ";
                        return run + "OR ";
                      }) +
             "MIT";
    case 4:  // " License" alone, over and over
      return repeatTo(kMiB, [] { return std::string(" License"); });
    case 5:  // phrases that the substitution rows match, one after another
      return repeatTo(kMiB, [] {
        return std::string(
            "Apache Software License, Version 2.0 The MIT License GNU Lesser General Public License v2.1 "
            "GNU AFFERO GENERAL PUBLIC LICENSE Mozilla Public License Universal Permissive License "
            "Eclipse Public License or later -or-later International GNU/GPLv WTFGPL APGL GLP APLv ISD "
            "IST MTI GUN Gpl WTH Claude + -License ");
      });
    case 6:  // every keyword of the keywords
      return repeatTo(kMiB, [] {
        return std::string(
            "PUBLIC DOMAIN EPL-2 ASL 2 ALV2 2-CLAUSE AFFERO LGPL2.1+ LGPLV1 GPL-2 GNU APACHE ARTISTIC_2 "
            "BEER BOOST BSD CC0 CDDL ECLIPSE FUCK MIT MPL UNLI UPL WTF X11 ZLIB ISCL ICS OPEN FONT OFL "
            "PHP-3 PYTHON SOFTWARE FOUNDATION PSF-2 PERL_5 ZPL EUROPEAN UNION PUBLIC EUPL WXWINDOWS ");
      });
    case 7:  // one word of digits and dots
      return repeatTo(kMiB, [] { return std::string("1.2.3.4.5.6.7.8.9.0"); });
    case 8:  // numbers between plain identifiers
      return repeatTo(kMiB, [&] { return randomWords(random) + " 2.0 3 1.1 "; });
    case 9:  // deep parentheses around each word
      return repeatTo(kMiB,
                      [&] { return std::string(64, '(') + randomWords(random) + std::string(64, ')') + " OR "; }) +
             "MIT";
    case 10:  // one license in half a million parentheses
      return std::string(kMiB / 2, '(') + "MIT License" + std::string(kMiB / 2, ')');
    case 11:  // exception runs after WITH
      return repeatTo(kMiB, [] { return std::string("GPL-2.0-only WITH Classpath exception 2.0 AND "); }) + "MIT";
    case 12:  // one endless exception name
      return "MIT WITH " + repeatTo(kMiB, [] { return std::string("LLVM exception "); });
    default:  // 32 long words: each candidate is long
      return repeatTo(kMiB, [&] { return repeatTo(kMiB / 32, [&] { return randomWords(random); }) + " "; });
  }
}

constexpr const char* kAdversarialNames[] = {
    "plain_identifiers",   "runs_of_32",           "same_run_of_32",          "identifier_License",
    "License_repeated",    "substitution_phrases", "every_keyword",           "digits_and_dots",
    "numbers_between_ids", "parentheses_per_word", "deep_parentheses",        "exception_runs",
    "endless_exception",   "32_long_words",        "runs_of_16_with_License", "runs_of_32_lookalikes",
    "runs_of_32_dotted",   "runs_of_32_digit_led", "runs_of_16_with_phrases",
};

void BM_ParseAdversarial(benchmark::State& state) {
  const std::string text = adversarialInput(static_cast<int>(state.range(0)));
  // The label says how the parse ends: a failure may come early or late.
  const auto outcome = spdxkit::Parse(text);
  std::string label = kAdversarialNames[state.range(0)];
  label += outcome ? ": parsed" : ": " + outcome.error().Message().substr(0, 48);
  state.SetLabel(label);
  for (auto _ : state) benchmark::DoNotOptimize(spdxkit::Parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAdversarial)
    ->DenseRange(0, std::size(kAdversarialNames) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
