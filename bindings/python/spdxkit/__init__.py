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

import types as _types

from ._errors import (
    EmptyExpressionError,
    EngineError,
    Error,
    ErrorValue,
    InvalidExceptionError,
    InvalidLicenseError,
    InvalidLicenseIDError,
    MissingOperandError,
    Refusal,
    RefusedError,
    ResourceExhaustedError,
    UnbalancedParensError,
    UnexpectedTokenError,
)
from ._records import Account, DeniedUse, ExceptionInfo, Explanation, LicenseInfo
from ._core import (
    Expression,
    Kind,
    LicenseSet,
    __version__,
    all_exceptions,
    all_licenses,
    choices,
    equivalent,
    exception_info,
    explain,
    explain_expression,
    extract_licenses,
    license_info,
    license_list_version,
    normalize,
    normalize_many,
    normalize_name,
    parse,
    parse_many,
    satisfies,
    simplify,
    upgrade_deprecated,
    valid,
    valid_many,
    validate_licenses,
    violations,
)

# Expression[str] and Expression[bytes] in annotations, as the stubs spell them.
Expression.__class_getitem__ = classmethod(_types.GenericAlias)

__all__ = [
    "Account",
    "DeniedUse",
    "EmptyExpressionError",
    "EngineError",
    "Error",
    "ErrorValue",
    "ExceptionInfo",
    "Explanation",
    "Expression",
    "InvalidExceptionError",
    "InvalidLicenseError",
    "InvalidLicenseIDError",
    "Kind",
    "LicenseInfo",
    "LicenseSet",
    "MissingOperandError",
    "Refusal",
    "RefusedError",
    "ResourceExhaustedError",
    "UnbalancedParensError",
    "UnexpectedTokenError",
    "all_exceptions",
    "all_licenses",
    "choices",
    "equivalent",
    "exception_info",
    "explain",
    "explain_expression",
    "extract_licenses",
    "license_info",
    "license_list_version",
    "normalize",
    "normalize_many",
    "normalize_name",
    "parse",
    "parse_many",
    "satisfies",
    "simplify",
    "upgrade_deprecated",
    "valid",
    "valid_many",
    "validate_licenses",
    "violations",
]

# Tracebacks and reprs name the classes where callers find them.
for _name in __all__:
    _value = globals()[_name]
    if isinstance(_value, type):
        _value.__module__ = __name__
del _name, _value
