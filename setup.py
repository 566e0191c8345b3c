# SPDX-License-Identifier: Apache-2.0
"""Builds the native module spdxkit._core with CMake for pip and setuptools.

The metadata is in pyproject.toml; this file only runs the CMake build of the
library and the module for the interpreter that runs it, and takes the
version from the version header, as the CMake build does, so that there is one.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "api" / "include" / "spdxkit" / "version.h").read_text()
    parts = [re.search(rf"#define SPDXKIT_VERSION_{part} ([0-9]+)", text).group(1)
             for part in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build = Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 8)))
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython3_EXECUTABLE={sys.executable}", "-DSPDXKIT_BUILD_PYTHON=ON",
            "-DSPDXKIT_BUILD_TESTS=OFF", "-DSPDXKIT_BUILD_TOOLS=OFF", "-DSPDXKIT_BUILD_BENCHMARKS=OFF",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "spdxkit_python", "-j", jobs],
                       check=True)
        built = next((build / "bindings" / "python" / "spdxkit").glob("_core*" + Path(target).suffix))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("spdxkit._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Apart from build/, where the CMake builds of the scripts live.
    options={"build": {"build_base": "build-python"}},
    zip_safe=False,
)
