# SPDX-License-Identifier: Apache-2.0
"""The records spdxkit answers with: the SPDX License List's entries, and the
accounts of how names were mapped."""

from __future__ import annotations

from typing import List, NamedTuple, Optional, Tuple, Union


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


class Account(NamedTuple):
    """How one license of an answer was found."""

    license: Union[str, bytes]
    """What the words map to: "MIT", "GPL-2.0-only WITH Classpath-exception-2.0"
    (bytes for a bytes argument)."""
    rule: str
    """The rule that mapped them: "identifier", "deprecated identifier",
    "full name", "alias", "transform", ..."""
    detail: Optional[str]
    """The row or step of the rule ("transform 7"), or None."""
    span: Tuple[int, int]
    """(offset, length) of the words in the argument, as for Error.span."""


class Explanation(NamedTuple):
    """An answer of explain_expression and how each of its licenses was found."""

    expression: Union[str, bytes]
    """The canonical expression, as normalize() gives it (bytes for a bytes
    argument)."""
    licenses: Tuple[Account, ...]
    """One account per license, left to right."""


class DeniedUse(NamedTuple):
    """What violations() finds: the denied licenses an expression needs."""

    unavoidable: bool
    """No choice avoids every denied license."""
    required: List[Union[str, bytes]]
    """The denied items every choice needs, in order of first occurrence;
    possibly empty even when unavoidable, when every choice needs some
    denied item but no one item in particular."""
