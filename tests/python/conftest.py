# SPDX-License-Identifier: Apache-2.0
import json
import os
from pathlib import Path

import pytest

_CORPUS = Path(__file__).resolve().parents[2] / "tests" / "data" / "real_licenses.json"


@pytest.fixture(scope="session")
def corpus():
    """The real-world license strings bundled with the repository."""
    path = Path(os.environ.get("SPDXKIT_CORPUS", _CORPUS))
    with path.open(encoding="utf-8") as f:
        return list(json.load(f))
