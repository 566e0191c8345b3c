/* SPDX-License-Identifier: Apache-2.0 */
/*
 * spdxkit's C interface (C11; usable from C++ and any language with a C FFI).
 *
 *   spdxkit_error err = {0};
 *   spdxkit_expression *e = spdxkit_parse("Apache 2 OR MIT License", SPDXKIT_NUL, &err);
 *   if (e) {
 *     char *text = spdxkit_expression_render(e);   // "Apache-2.0 OR MIT"
 *     spdxkit_free(text);
 *     spdxkit_expression_free(e);
 *   } else {
 *     fprintf(stderr, "%s at %zu\n", err.message, err.offset);
 *     spdxkit_free(err.message);
 *   }
 *
 * Text. Every text argument is a pointer and a length in bytes; pass
 * SPDXKIT_NUL as the length for a NUL-terminated string. Any bytes are
 * accepted, including bytes that are not UTF-8 (they are read as the C++
 * library reads them). A null pointer with a length other than 0 is refused
 * with SPDXKIT_ERR_INVALID_ARGUMENT; nothing here crashes on a null pointer.
 *
 * Ownership. Every string, list and record a function returns belongs to the
 * caller and is released by one call of spdxkit_free (a list with all its
 * strings, a record with all its fields). Returned strings are NUL-terminated
 * UTF-8 whenever the input was; a NUL byte that the result would contain is
 * written as U+FFFD. An expression handle is released by
 * spdxkit_expression_free. Both accept NULL.
 *
 * Errors. A function that can fail takes a spdxkit_error pointer, which may
 * be NULL when the caller does not want the details. On success it is left
 * with code SPDXKIT_OK and no message; on failure it gets the code, a message
 * owned by the caller (free it with spdxkit_free) and, when the library knows
 * it, the span of the caller's text where the failure arose. When memory runs
 * out the code is SPDXKIT_ERR_RESOURCE_EXHAUSTED and the message may be NULL.
 *
 * Threads. Every function may be called from any thread at any time. An
 * expression handle is immutable: it may be read from several threads at
 * once; freeing it is the caller's, once no thread uses it.
 */
#ifndef SPDXKIT_SPDXKIT_C_H
#define SPDXKIT_SPDXKIT_C_H

#include <stdbool.h>
#include <stddef.h>

#include "spdxkit/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* As a length: the text is NUL-terminated. */
#define SPDXKIT_NUL ((size_t)-1)

/* The codes 1 to 8 are the library's fixed error values. */
typedef enum spdxkit_code {
  SPDXKIT_OK = 0,
  SPDXKIT_ERR_EMPTY_EXPRESSION = 1,
  SPDXKIT_ERR_UNEXPECTED_TOKEN = 2,
  SPDXKIT_ERR_UNBALANCED_PARENS = 3,
  SPDXKIT_ERR_INVALID_LICENSE_ID = 4,
  SPDXKIT_ERR_INVALID_EXCEPTION = 5,
  SPDXKIT_ERR_MISSING_OPERAND = 6,
  SPDXKIT_ERR_INVALID_LICENSE = 7,
  SPDXKIT_ERR_RESOURCE_EXHAUSTED = 8,
  /* A message of the reference expression engine (extract_licenses). */
  SPDXKIT_ERR_ENGINE = 100,
  /* A null pointer where a value was needed. */
  SPDXKIT_ERR_INVALID_ARGUMENT = 101
} spdxkit_code;

typedef struct spdxkit_error {
  spdxkit_code code;
  char *message; /* owned by the caller; NULL when code is SPDXKIT_OK */
  bool has_span; /* whether offset and length below are known */
  size_t offset; /* byte offset in the caller's text */
  size_t length; /* length in bytes; 0 where more text was expected */
} spdxkit_error;

/* A parsed expression. Opaque and immutable. */
typedef struct spdxkit_expression spdxkit_expression;

/* Frees anything a function of this header returned, except an expression
 * handle. NULL is ignored. */
SPDXKIT_EXPORT void spdxkit_free(void *p);

/* Parsing: strict SPDX syntax; loosely written text with informal names
 * mapped (the compatible mode); or the precise mode, which maps only what it
 * can read without guessing and otherwise fails. NULL on failure. */
SPDXKIT_EXPORT spdxkit_expression *spdxkit_parse_strict(const char *text, size_t length, spdxkit_error *error);
SPDXKIT_EXPORT spdxkit_expression *spdxkit_parse(const char *text, size_t length, spdxkit_error *error);
SPDXKIT_EXPORT spdxkit_expression *spdxkit_parse_precise(const char *text, size_t length, spdxkit_error *error);
SPDXKIT_EXPORT void spdxkit_expression_free(spdxkit_expression *expression);

/* The canonical rendering ("MIT OR (GPL-2.0-only AND Apache-2.0+)"). NULL
 * for a NULL handle or when memory runs out. */
SPDXKIT_EXPORT char *spdxkit_expression_render(const spdxkit_expression *expression);

/* A list of strings: a NULL-terminated array, freed with its strings by one
 * spdxkit_free. `count`, when not NULL, receives the number of strings. */

/* The license identifiers and references, left to right, repeats kept. */
SPDXKIT_EXPORT char **spdxkit_expression_licenses(const spdxkit_expression *expression, size_t *count);

/* One informal name to one identifier ("GNU GPL v3" -> "GPL-3.0-or-later"). */
SPDXKIT_EXPORT char *spdxkit_normalize(const char *name, size_t length, spdxkit_error *error);
/* Loosely written text to canonical text. */
SPDXKIT_EXPORT char *spdxkit_normalize_expression(const char *text, size_t length, spdxkit_error *error);

/* Whether the text is a strict SPDX expression. False for a NULL text. */
SPDXKIT_EXPORT bool spdxkit_valid(const char *text, size_t length);

/* Judges `count` texts under the reference engine's rules (lengths may be
 * NULL when every text is NUL-terminated). Returns the failing texts in input
 * order, an empty list when all are valid; NULL on failure. */
SPDXKIT_EXPORT char **spdxkit_validate_licenses(const char *const *texts, const size_t *lengths, size_t count,
                                                size_t *invalid_count, spdxkit_error *error);

/* The distinct licenses of an expression, each with its "+" and exception,
 * through the reference engine. NULL on failure. */
SPDXKIT_EXPORT char **spdxkit_extract_licenses(const char *text, size_t length, size_t *count,
                                               spdxkit_error *error);

/* A license or exception of the SPDX License List. Strings are "" when the
 * list gives none. */
typedef struct spdxkit_license_info {
  const char *id;
  const char *name;
  bool is_exception;
  bool osi_approved;
  const char *deprecated_since; /* the list version; "" while current */
  const char *replacement;      /* today's expression for a deprecated one, or "" */
} spdxkit_license_info;

/* The record of an identifier in any letter case; NULL when the list has
 * none. One spdxkit_free releases the record and its strings. */
SPDXKIT_EXPORT spdxkit_license_info *spdxkit_find_license(const char *id, size_t length);
SPDXKIT_EXPORT spdxkit_license_info *spdxkit_find_exception(const char *id, size_t length);
/* "3.28.0". */
SPDXKIT_EXPORT char *spdxkit_license_list_version(void);

/* Let an allowed entry "X" also take "X WITH E". */
#define SPDXKIT_IGNORE_EXCEPTIONS 1u

/* Whether some choice of the strict expression uses only allowed licenses
 * (see <spdxkit/policy.h> for how items match entries): 1 yes, 0 no, -1 on
 * failure (the expression or an entry does not parse). */
SPDXKIT_EXPORT int spdxkit_satisfies(const char *expression, size_t length, const char *const *allowed,
                                     const size_t *allowed_lengths, size_t allowed_count, unsigned flags,
                                     spdxkit_error *error);

#ifdef __cplusplus
}
#endif

#endif /* SPDXKIT_SPDXKIT_C_H */
