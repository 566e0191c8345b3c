# SPDX-License-Identifier: Apache-2.0
"""The exceptions spdxkit raises: one class per fixed error value."""

from __future__ import annotations

import enum
from typing import NamedTuple, Optional, Sequence, Tuple, Union


class ErrorValue(str, enum.Enum):
    """The library's fixed error values; each compares equal to its text."""

    EMPTY_EXPRESSION = "empty expression"
    UNEXPECTED_TOKEN = "unexpected token"
    UNBALANCED_PARENS = "unbalanced parentheses"
    INVALID_LICENSE_ID = "invalid license identifier"
    INVALID_EXCEPTION = "invalid exception identifier"
    MISSING_OPERAND = "missing operand"
    INVALID_LICENSE = "invalid license"
    RESOURCE_EXHAUSTED = "resource exhausted"

    def __str__(self) -> str:
        return self.value


class Refusal(NamedTuple):
    """One run of words the precise mode would not map."""

    reason: str
    """"unknown" (no listed license fits) or "ambiguous" (several do, or the
    words leave out what would decide)."""
    words: Union[str, bytes]
    """The words, in the argument's type."""
    span: Tuple[int, int]
    """(offset, length) of the words in the argument, as for Error.span."""
    candidates: Tuple[str, ...]
    """The readings that would fit, for an ambiguous run."""
    suggestion: Optional[str]
    """The compatible mode's answer, as a hint only, or None."""
    message: str


class Error(ValueError):
    """An input spdxkit could not accept.

    Attributes:
        message: the library's message, e.g. "invalid license identifier: FOO".
        value: the fixed ErrorValue the error is or wraps, or None for a
            message of the reference expression engine.
        license: the text the lenient parser could not map (str or bytes, as
            the argument was), or None.
        span: (offset, length) of the text at fault, counted in the
            argument's own units (characters of a str, bytes of a bytes), so
            that argument[offset:offset + length] is that text; length 0
            where more text was expected. None where the library has no
            place for the fault (normalize_name, validate_licenses).
        refusals: for RefusedError, each run of words the precise mode
            refused, in input order; empty otherwise.
    """

    def __init__(
        self,
        message: str,
        value: Optional[ErrorValue] = None,
        license: Union[str, bytes, None] = None,
        span: Optional[Tuple[int, int]] = None,
        refusals: Sequence[Refusal] = (),
    ) -> None:
        super().__init__(message)
        self.message = message
        self.value = None if value is None else ErrorValue(value)
        self.license = license
        self.span = span
        self.refusals = tuple(refusals)

    @property
    def offset(self) -> Optional[int]:
        """Where the fault begins (the span's offset), or None."""
        return None if self.span is None else self.span[0]

    # Keeps every attribute through pickling, so that an error raised in a
    # worker process arrives whole.
    def __reduce__(self):
        return (type(self), (self.message, self.value, self.license, self.span, self.refusals))


class EmptyExpressionError(Error):
    """The text holds no expression."""


class UnexpectedTokenError(Error):
    """A token stands where the grammar does not allow it."""


class UnbalancedParensError(Error):
    """A parenthesis has no partner."""


class InvalidLicenseIDError(Error):
    """A word is not a listed license identifier (nor one the lenient parser could map)."""


class InvalidExceptionError(Error):
    """The word after WITH is not a listed exception identifier."""


class RefusedError(InvalidLicenseIDError):
    """The precise mode refused words it could not map without guessing;
    refusals says which, where and why."""


class MissingOperandError(Error):
    """An operator lacks an operand."""


class InvalidLicenseError(Error):
    """A name maps to no SPDX identifier."""


class ResourceExhaustedError(Error, MemoryError):
    """The input needs more memory or work than the library allows itself."""


class EngineError(Error):
    """A message of the reference expression engine (validate_licenses, extract_licenses)."""


# Indexed by the library's error code (1-based): each value and its class.
_VALUES = (None,) + tuple(ErrorValue)
_BY_CODE = (
    None,
    EmptyExpressionError,
    UnexpectedTokenError,
    UnbalancedParensError,
    InvalidLicenseIDError,
    InvalidExceptionError,
    MissingOperandError,
    InvalidLicenseError,
    ResourceExhaustedError,
)
