# SPDX-License-Identifier: Apache-2.0
# Every dependency is a Debian package; scripts/install-deps installs them.
find_package(ICU REQUIRED COMPONENTS uc)
find_package(tl-expected REQUIRED)
find_package(PkgConfig REQUIRED)
# The tree-node cache drains at thread exit through a thread-specific key.
find_package(Threads REQUIRED)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
