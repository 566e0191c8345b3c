# SPDX-License-Identifier: Apache-2.0
"""Prints the interpreter's package directory relative to an install prefix."""

import sys
import sysconfig

# Debian's own interpreter reads packages under <prefix>/lib/python3.X/
# dist-packages (its default scheme spells the /usr/local prefix as
# "{base}/local"); a venv or an upstream build reads site-packages.
debian = "deb_system" in sysconfig.get_scheme_names() and sys.prefix == sys.base_prefix
scheme = "posix_local" if debian else "posix_prefix"
path = sysconfig.get_path("platlib", scheme, vars={"platbase": "@", "base": "@"})
path = path.replace("@/local/", "@/", 1).replace("@/", "", 1)
print(path)
