// SPDX-License-Identifier: Apache-2.0
// Writes a libFuzzer seed corpus: one file per seed.
//
//   seed_corpus OUT_DIR [--lines FILE]... [--json-keys FILE]... [--selfcheck-tables]
//
// A lines file holds one seed per line (fuzz/seed_lines.h). A JSON file
// contributes the keys of its top-level object, and the self-check's
// reference tables every input of theirs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/seed_lines.h"
#include "selfcheck/tables.h"

namespace {

// Content-addressed names, as libFuzzer itself names corpus files.
std::string fileName(std::string_view seed) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : seed) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: seed_corpus OUT_DIR [--lines FILE]... [--json-keys FILE]...\n";
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int written = 0;
    auto write = [&](const std::string& seed) {
      std::ofstream(out / fileName(seed), std::ios::binary) << seed;
      ++written;
    };
    for (int i = 2; i < argc; i += 2) {
      const std::string flag = argv[i];
      if (flag == "--selfcheck-tables") {
        using namespace spdxkit::selfcheck;
        for (auto table : {laxParseTests(), normalizeTestCases(), extendedNormalizeCases(), mustHandle()}) {
          for (const Row& row : table) write(std::string(row.input));
        }
        for (const ExpressionRow& row : realWorldExpressions()) write(std::string(row.expression));
        --i;
        continue;
      }
      if (i + 1 >= argc) {
        std::cerr << flag << " needs a file\n";
        return 2;
      }
      const std::string content = readFile(argv[i + 1]);
      if (flag == "--lines") {
        for (const std::string& seed : spdxkit::checks::seedsOfLines(content)) write(seed);
      } else if (flag == "--json-keys") {
        const nlohmann::json object = nlohmann::json::parse(content);
        for (const auto& [key, value] : object.items()) write(key);
      } else {
        std::cerr << "unknown option " << flag << "\n";
        return 2;
      }
    }
    std::cout << written << " seeds in " << out.string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "seed_corpus: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
