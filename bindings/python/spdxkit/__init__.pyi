# SPDX-License-Identifier: Apache-2.0
# Type stubs of spdxkit. A text argument is str or bytes; text results come
# back in the argument's type (AnyStr).
import enum
from typing import (
    Any,
    AnyStr,
    Generic,
    Iterable,
    List,
    Literal,
    NamedTuple,
    Optional,
    Sequence,
    Tuple,
    Union,
    overload,
)

__version__: str

_Errors = Literal["none", "raise", "message"]

class ErrorValue(str, enum.Enum):
    EMPTY_EXPRESSION = "empty expression"
    UNEXPECTED_TOKEN = "unexpected token"
    UNBALANCED_PARENS = "unbalanced parentheses"
    INVALID_LICENSE_ID = "invalid license identifier"
    INVALID_EXCEPTION = "invalid exception identifier"
    MISSING_OPERAND = "missing operand"
    INVALID_LICENSE = "invalid license"
    RESOURCE_EXHAUSTED = "resource exhausted"

class Refusal(NamedTuple):
    reason: Literal["unknown", "ambiguous"]
    words: Union[str, bytes]
    span: Tuple[int, int]
    candidates: Tuple[str, ...]
    suggestion: Optional[str]
    message: str

class Error(ValueError):
    message: str
    value: Optional[ErrorValue]
    license: Union[str, bytes, None]
    span: Optional[Tuple[int, int]]
    refusals: Tuple[Refusal, ...]
    def __init__(
        self,
        message: str,
        value: Optional[ErrorValue] = ...,
        license: Union[str, bytes, None] = ...,
        span: Optional[Tuple[int, int]] = ...,
        refusals: Sequence[Refusal] = ...,
    ) -> None: ...
    @property
    def offset(self) -> Optional[int]: ...

class EmptyExpressionError(Error): ...
class UnexpectedTokenError(Error): ...
class UnbalancedParensError(Error): ...
class InvalidLicenseIDError(Error): ...
class RefusedError(InvalidLicenseIDError): ...
class InvalidExceptionError(Error): ...
class MissingOperandError(Error): ...
class InvalidLicenseError(Error): ...
class ResourceExhaustedError(Error, MemoryError): ...
class EngineError(Error): ...

class Kind(enum.Enum):
    LICENSE: int
    LICENSE_REF: int
    AND: int
    OR: int
    SPECIAL_VALUE: int

class Expression(Generic[AnyStr]):
    @property
    def kind(self) -> Kind: ...
    @property
    def id(self) -> Optional[AnyStr]: ...
    @property
    def plus(self) -> Optional[bool]: ...
    @property
    def exception(self) -> Optional[AnyStr]: ...
    @property
    def document_ref(self) -> Optional[AnyStr]: ...
    @property
    def license_ref(self) -> Optional[AnyStr]: ...
    @property
    def value(self) -> Optional[AnyStr]: ...
    @property
    def left(self) -> Optional[Expression[AnyStr]]: ...
    @property
    def right(self) -> Optional[Expression[AnyStr]]: ...
    def licenses(self) -> List[AnyStr]: ...
    def __bytes__(self) -> bytes: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class LicenseInfo(NamedTuple):
    id: str
    name: str
    osi_approved: bool
    deprecated_since: Optional[str]
    replacement: Optional[str]
    @property
    def deprecated(self) -> bool: ...

class ExceptionInfo(NamedTuple):
    id: str
    name: str
    deprecated_since: Optional[str]
    replacement: Optional[str]
    @property
    def deprecated(self) -> bool: ...

class Account(NamedTuple, Generic[AnyStr]):
    license: AnyStr
    rule: str
    detail: Optional[str]
    span: Tuple[int, int]

class Explanation(NamedTuple, Generic[AnyStr]):
    expression: AnyStr
    licenses: Tuple[Account[AnyStr], ...]

class DeniedUse(NamedTuple, Generic[AnyStr]):
    unavoidable: bool
    required: List[AnyStr]

class LicenseSet:
    def __init__(
        self, entries: Iterable[Union[str, bytes]], *, ignore_exceptions: bool = ...
    ) -> None: ...
    @property
    def entries(self) -> List[str]: ...
    @property
    def ignore_exceptions(self) -> bool: ...
    def __len__(self) -> int: ...

def parse(
    text: AnyStr, *, strict: bool = ..., precise: bool = ..., refused_as_license_ref: bool = ...
) -> Expression[AnyStr]: ...
def normalize(text: AnyStr, *, precise: bool = ..., refused_as_license_ref: bool = ...) -> AnyStr: ...
def normalize_name(
    name: AnyStr, *, precise: bool = ..., refused_as_license_ref: bool = ...
) -> AnyStr: ...
def explain(
    name: AnyStr, *, precise: bool = ..., refused_as_license_ref: bool = ...
) -> Account[AnyStr]: ...
def explain_expression(
    text: AnyStr, *, precise: bool = ..., refused_as_license_ref: bool = ...
) -> Explanation[AnyStr]: ...
def valid(text: Union[str, bytes]) -> bool: ...
def validate_licenses(licenses: Iterable[AnyStr]) -> Tuple[bool, List[AnyStr]]: ...
def extract_licenses(text: AnyStr) -> List[AnyStr]: ...

@overload
def normalize_many(
    texts: Iterable[Optional[AnyStr]],
    *,
    precise: bool = ...,
    refused_as_license_ref: bool = ...,
    threads: Optional[int] = ...,
    errors: Literal["none", "raise"] = ...,
) -> List[Optional[AnyStr]]: ...
@overload
def normalize_many(
    texts: Iterable[Optional[AnyStr]],
    *,
    precise: bool = ...,
    refused_as_license_ref: bool = ...,
    threads: Optional[int] = ...,
    errors: Literal["message"],
) -> List[Union[AnyStr, str, None]]: ...
@overload
def parse_many(
    texts: Iterable[Optional[AnyStr]],
    *,
    strict: bool = ...,
    precise: bool = ...,
    refused_as_license_ref: bool = ...,
    threads: Optional[int] = ...,
    errors: Literal["none", "raise"] = ...,
) -> List[Optional[Expression[AnyStr]]]: ...
@overload
def parse_many(
    texts: Iterable[Optional[AnyStr]],
    *,
    strict: bool = ...,
    precise: bool = ...,
    refused_as_license_ref: bool = ...,
    threads: Optional[int] = ...,
    errors: Literal["message"],
) -> List[Union[Expression[AnyStr], str, None]]: ...
def valid_many(
    texts: Iterable[Union[str, bytes, None]], *, threads: Optional[int] = ...
) -> List[bool]: ...

def license_list_version() -> str: ...
def license_info(id: Union[str, bytes]) -> Optional[LicenseInfo]: ...
def exception_info(id: Union[str, bytes]) -> Optional[ExceptionInfo]: ...
def all_licenses() -> List[LicenseInfo]: ...
def all_exceptions() -> List[ExceptionInfo]: ...
def upgrade_deprecated(
    expression: Union[AnyStr, Expression[AnyStr]]
) -> Expression[AnyStr]: ...

_Subject = Union[AnyStr, Expression[AnyStr]]
_Entries = Union[LicenseSet, Iterable[Union[str, bytes]]]

def satisfies(expression: Union[str, bytes, Expression[Any]], allowed: _Entries) -> bool: ...
def choices(expression: _Subject[AnyStr]) -> List[List[AnyStr]]: ...
def violations(expression: _Subject[AnyStr], denied: _Entries) -> DeniedUse[AnyStr]: ...
def simplify(expression: _Subject[AnyStr]) -> Expression[AnyStr]: ...
def equivalent(
    a: Union[str, bytes, Expression[Any]], b: Union[str, bytes, Expression[Any]]
) -> bool: ...
