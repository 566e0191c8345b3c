# SPDX-License-Identifier: Apache-2.0
"""Records of the SPDX License List that spdxkit carries."""

from __future__ import annotations

from typing import NamedTuple, Optional


class LicenseInfo(NamedTuple):
    """One license of the SPDX License List."""

    id: str
    """The list's own spelling, e.g. "Apache-2.0"."""
    name: str
    """The full name, e.g. "Apache License 2.0"."""
    osi_approved: bool
    deprecated_since: Optional[str]
    """The list version that deprecated it, or None while it is current."""
    replacement: Optional[str]
    """For a deprecated license, the SPDX expression it is written as today
    ("GPL-2.0-only"), or None when current or when the list names none."""

    @property
    def deprecated(self) -> bool:
        return self.deprecated_since is not None


class ExceptionInfo(NamedTuple):
    """One exception of the SPDX License List."""

    id: str
    name: str
    deprecated_since: Optional[str]
    replacement: Optional[str]
    """For a deprecated exception, the exception identifier of today."""

    @property
    def deprecated(self) -> bool:
        return self.deprecated_since is not None
