// SPDX-License-Identifier: Apache-2.0
// Every source file of the repository opens with an SPDX-License-Identifier
// line (after a shebang, if any) whose expression spdxkit's own strict
// parser accepts. The tree is walked afresh on every run, so a new file is
// checked without being listed anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spdxkit/spdxkit.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTag = "SPDX-License-Identifier:";

// Code and build files carry the line; data (tables, corpora, seeds,
// fixtures) and prose do not.
bool isSourceFile(const fs::path& path) {
  static const std::vector<std::string_view> kExtensions = {".cpp",   ".c",  ".h",  ".py",  ".pyi",
                                                            ".cmake", ".in", ".sh", ".toml"};
  const std::string name = path.filename().string();
  if (name == "CMakeLists.txt") return true;
  const std::string extension = path.extension().string();
  for (std::string_view known : kExtensions) {
    if (extension == known) return true;
  }
  // An executable script without an extension.
  std::ifstream in(path, std::ios::binary);
  char start[2] = {};
  return in.read(start, 2) && start[0] == '#' && start[1] == '!';
}

// Build trees (they hold CMakeCache.txt or are named build*), version
// control and caches are no part of the sources.
bool isSkippedDirectory(const fs::path& dir) {
  const std::string name = dir.filename().string();
  return name.starts_with(".") || name.starts_with("build") || name == "__pycache__" ||
         fs::exists(dir / "CMakeCache.txt");
}

// The expression of the identifier line: the first line, or the second after
// a shebang. A block comment's closing "*/" is no part of it.
std::optional<std::string> identifierExpression(std::string_view text) {
  std::size_t begin = 0;
  for (int line = 0; line < 2 && begin < text.size(); ++line) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view current = text.substr(begin, end - begin);
    if (const std::size_t tag = current.find(kTag); tag != std::string_view::npos) {
      std::string_view expression = current.substr(tag + kTag.size());
      if (const std::size_t close = expression.find("*/"); close != std::string_view::npos) {
        expression = expression.substr(0, close);
      }
      while (!expression.empty() && (expression.front() == ' ' || expression.front() == '\t')) {
        expression.remove_prefix(1);
      }
      while (!expression.empty() &&
             (expression.back() == ' ' || expression.back() == '\t' || expression.back() == '\r')) {
        expression.remove_suffix(1);
      }
      return std::string(expression);
    }
    if (line > 0 || !current.starts_with("#!")) break;
    begin = end + 1;
  }
  return std::nullopt;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IdentifierLines, ReadFromTheFirstLineOrAfterAShebang) {
  struct Case {
    std::string_view text;
    std::optional<std::string> expression;
  };
  const Case cases[] = {
      {"// SPDX-License-Identifier: Apache-2.0\nint x;\n", "Apache-2.0"},
      {"#!/bin/sh\n# SPDX-License-Identifier: MIT OR Apache-2.0\r\n", "MIT OR Apache-2.0"},
      {"/* SPDX-License-Identifier: Apache-2.0 */\n", "Apache-2.0"},
      {"# SPDX-License-Identifier: Apache 2.0", "Apache 2.0"},
      {"// SPDX-License-Identifier:\n", ""},
      // Only the opening lines count.
      {"// Copyright\n// SPDX-License-Identifier: Apache-2.0\n", std::nullopt},
      {"#!/bin/sh\n\n# SPDX-License-Identifier: Apache-2.0\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identifierExpression(c.text), c.expression) << c.text;
  }
}

TEST(IdentifierLines, EverySourceFileHasAValidOne) {
  const fs::path root = SPDXKIT_SOURCE_DIR;
  const fs::path self = fs::path(__FILE__).lexically_normal();
  std::size_t checked = 0;
  bool sawSelf = false;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      if (isSkippedDirectory(it->path())) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !isSourceFile(it->path())) continue;
    ++checked;
    if (fs::equivalent(it->path(), self)) sawSelf = true;
    const std::string relative = it->path().lexically_relative(root).string();
    const auto expression = identifierExpression(readFile(it->path()));
    if (!expression) {
      ADD_FAILURE() << relative << " has no SPDX-License-Identifier line at its top";
      continue;
    }
    const auto parsed = spdxkit::ParseStrict(*expression);
    EXPECT_TRUE(parsed.has_value()) << relative << ": \"" << *expression
                                    << "\" is no valid SPDX expression: " << parsed.error().Message();
  }
  // The walk must have reached the sources at all.
  EXPECT_TRUE(sawSelf) << "the walk of " << root << " did not reach " << self;
  EXPECT_GT(checked, 1u);
}

}  // namespace
