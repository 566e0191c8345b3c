# SPDX-License-Identifier: Apache-2.0
"""SPDX license expressions from the text that package metadata really carries.

    >>> import spdxkit
    >>> spdxkit.normalize("Apache 2 OR MIT License")
    'Apache-2.0 OR MIT'
    >>> spdxkit.normalize_name("GNU Lesser General Public License v2.1")
    'LGPL-2.1-only'
    >>> spdxkit.valid("MIT AND BSD-3-Clause")
    True
    >>> spdxkit.parse("GPL v2+ AND BSD").left.id
    'GPL-2.0-or-later'

Every function takes str or bytes and answers in the same type. Failures raise
a subclass of spdxkit.Error. The *_many functions run over any iterable on a
pool of threads without holding the GIL.
"""

from ._errors import (
    EmptyExpressionError,
    EngineError,
    Error,
    InvalidExceptionError,
    InvalidLicenseError,
    InvalidLicenseIDError,
    MissingOperandError,
    UnbalancedParensError,
    UnexpectedTokenError,
)
from ._core import (
    Expression,
    Kind,
    extract_licenses,
    normalize,
    normalize_many,
    normalize_name,
    parse,
    parse_many,
    valid,
    valid_many,
    validate_licenses,
)

__all__ = [
    "EmptyExpressionError",
    "EngineError",
    "Error",
    "Expression",
    "InvalidExceptionError",
    "InvalidLicenseError",
    "InvalidLicenseIDError",
    "Kind",
    "MissingOperandError",
    "UnbalancedParensError",
    "UnexpectedTokenError",
    "extract_licenses",
    "normalize",
    "normalize_many",
    "normalize_name",
    "parse",
    "parse_many",
    "valid",
    "valid_many",
    "validate_licenses",
]
