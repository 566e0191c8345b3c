/* SPDX-License-Identifier: Apache-2.0 */
/* The C interface from C: results, errors with their spans, ownership, null
 * pointers, bytes that are not UTF-8, and one handle read from several
 * threads. Built as C11 with -Wall -Wextra -pedantic, in the tree and against
 * the installed package. */
#include <spdxkit/spdxkit_c.h>

#include <stdio.h>
#include <string.h>
#ifndef __STDC_NO_THREADS__
#include <threads.h>
#endif

static int failures = 0;

/* The do/while wrapper makes the macro a single statement, so it can stand as the body of a for
   loop without braces. The condition is evaluated once, which matters where it makes a call. */
#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

/* A NULL result compares as different, so a call that failed shows up as a failed check instead of
   reaching strcmp. */
static int same(const char *got, const char *expected) { return got && strcmp(got, expected) == 0; }

/* Renders what a parse gave, or the error's message; frees both. */
static int parsesTo(spdxkit_expression *(*parse)(const char *, size_t, spdxkit_error *), const char *text,
                    const char *expected) {
  /* Starting from a clean struct lets the check below see that a successful parse reports neither
     a code nor a message, and leaves NULL to free in that case. */
  spdxkit_error error = {SPDXKIT_OK, NULL, false, 0, 0};
  spdxkit_expression *tree = parse(text, SPDXKIT_NUL, &error);
  char *rendered = tree ? spdxkit_expression_render(tree) : NULL;
  const int ok = tree && error.code == SPDXKIT_OK && error.message == NULL && same(rendered, expected);
  /* Has to print before the frees below, since both strings are released there. */
  if (!ok) fprintf(stderr, "%s: got %s\n", text, rendered ? rendered : (error.message ? error.message : "nothing"));
  spdxkit_free(rendered);
  spdxkit_free(error.message);
  spdxkit_expression_free(tree);
  return ok;
}

static void testParsing(void) {
  /* Strict parsing corrects the case of identifiers. AND binds tighter than OR, and the rendering
     makes that visible with parentheses. */
  CHECK(parsesTo(spdxkit_parse_strict, "mit OR gPL-2.0-only AND apAcHe-2.0+",
                 "MIT OR (GPL-2.0-only AND Apache-2.0+)"));
  CHECK(parsesTo(spdxkit_parse, "Apache 2 OR MIT License", "Apache-2.0 OR MIT"));
  CHECK(parsesTo(spdxkit_parse_precise, "GPL-2+", "GPL-2.0-or-later"));

  spdxkit_error error = {SPDXKIT_OK, NULL, false, 0, 0};
  CHECK(spdxkit_parse_strict("MIT OR FAKEYLICENSE", SPDXKIT_NUL, &error) == NULL);
  CHECK(error.code == SPDXKIT_ERR_INVALID_LICENSE_ID);
  CHECK(same(error.message, "invalid license identifier: FAKEYLICENSE"));
  /* The span covers the identifier alone: "MIT OR " is 7 bytes long and FAKEYLICENSE has 12. */
  CHECK(error.has_span && error.offset == 7 && error.length == 12);
  spdxkit_free(error.message);

  /* The precise mode refuses what it would have to guess. */
  CHECK(spdxkit_parse_precise("GPL", SPDXKIT_NUL, &error) == NULL);
  CHECK(error.code == SPDXKIT_ERR_INVALID_LICENSE_ID && error.message != NULL);
  spdxkit_free(error.message);

  /* An explicit length reads no further, and the caller may skip the details. */
  spdxkit_expression *prefix = spdxkit_parse_strict("MIT OR", 3, NULL);
  CHECK(prefix != NULL);
  spdxkit_expression_free(prefix);
  CHECK(spdxkit_parse_strict("MIT OR", SPDXKIT_NUL, NULL) == NULL);

  spdxkit_expression *tree = spdxkit_parse_strict("MIT OR (MIT AND LicenseRef-x) OR NONE", SPDXKIT_NUL, &error);
  /* A value no call here should give, so that a count left unwritten is noticed. */
  size_t count = 99;
  char **licenses = spdxkit_expression_licenses(tree, &count);
  /* Licenses come in tree order with repeats kept, and NONE is not among them. The closing NULL is
     not part of the count. */
  CHECK(licenses && count == 3 && same(licenses[0], "MIT") && same(licenses[1], "MIT") &&
        same(licenses[2], "LicenseRef-x") && licenses[3] == NULL);
  spdxkit_free(licenses);
  spdxkit_expression_free(tree);
}

static void testTextOperations(void) {
  spdxkit_error error = {SPDXKIT_OK, NULL, false, 0, 0};
  char *id = spdxkit_normalize("GNU Lesser General Public License v2.1", SPDXKIT_NUL, &error);
  CHECK(same(id, "LGPL-2.1-only") && error.code == SPDXKIT_OK);
  spdxkit_free(id);
  CHECK(spdxkit_normalize("TOTALLYINVALIDLICENSE", SPDXKIT_NUL, &error) == NULL);
  /* Unlike the strict parser's message, this one does not name the text it refused. */
  CHECK(error.code == SPDXKIT_ERR_INVALID_LICENSE && same(error.message, "invalid license"));
  spdxkit_free(error.message);

  char *text = spdxkit_normalize_expression("mit or apache 2", SPDXKIT_NUL, &error);
  CHECK(same(text, "MIT OR Apache-2.0"));
  spdxkit_free(text);

  CHECK(spdxkit_valid("MIT AND BSD-3-Clause", SPDXKIT_NUL));
  CHECK(!spdxkit_valid("Apache 2", SPDXKIT_NUL));

  const char *entries[] = {"MIT", "FAKEYLICENSE", "Apache-2.0"};
  size_t count = 99;
  char **invalid = spdxkit_validate_licenses(entries, NULL, 3, &count, &error);
  CHECK(invalid && count == 1 && same(invalid[0], "FAKEYLICENSE") && invalid[1] == NULL);
  spdxkit_free(invalid);
  /* With only the first entry, MIT, nothing is invalid. The result is then an empty list holding
     just its closing NULL, which differs from the NULL pointer returned on failure. */
  invalid = spdxkit_validate_licenses(entries, NULL, 1, &count, &error);
  CHECK(invalid && count == 0 && invalid[0] == NULL);
  spdxkit_free(invalid);

  char **licenses = spdxkit_extract_licenses("MIT OR Apache-2.0 AND GPL-2.0-only", SPDXKIT_NUL, &count, &error);
  /* This list is in alphabetical order, not in the order of the text, unlike the one taken from a
     tree in testParsing. */
  CHECK(licenses && count == 3 && same(licenses[0], "Apache-2.0") && same(licenses[1], "GPL-2.0-only") &&
        same(licenses[2], "MIT"));
  spdxkit_free(licenses);
  CHECK(spdxkit_extract_licenses("MIT OR FAKEYLICENSE", SPDXKIT_NUL, &count, &error) == NULL);
  CHECK(error.code == SPDXKIT_ERR_ENGINE && same(error.message, "unknown license 'FAKEYLICENSE' at offset 7"));
  CHECK(error.has_span && error.offset == 7);
  spdxkit_free(error.message);
}

static void testMetadataAndPolicy(void) {
  spdxkit_license_info *info = spdxkit_find_license("apache-2.0", SPDXKIT_NUL);
  /* The lookup ignores case and gives back the canonical id. Fields that do not apply are empty
     strings, not NULL. */
  CHECK(info && same(info->id, "Apache-2.0") && same(info->name, "Apache License 2.0") && info->osi_approved &&
        !info->is_exception && same(info->deprecated_since, "") && same(info->replacement, ""));
  spdxkit_free(info);
  info = spdxkit_find_license("GPL-2.0+", SPDXKIT_NUL);
  CHECK(info && same(info->replacement, "GPL-2.0-or-later") && info->deprecated_since[0] != '\0');
  spdxkit_free(info);
  info = spdxkit_find_exception("classpath-exception-2.0", SPDXKIT_NUL);
  CHECK(info && same(info->id, "Classpath-exception-2.0") && info->is_exception);
  spdxkit_free(info);
  CHECK(spdxkit_find_license("FAKEYLICENSE", SPDXKIT_NUL) == NULL);
  char *version = spdxkit_license_list_version();
  CHECK(same(version, "3.28.0"));
  spdxkit_free(version);

  spdxkit_error error = {SPDXKIT_OK, NULL, false, 0, 0};
  const char *allowed[] = {"MIT", "GPL-2.0-only", "GPL-3.0-only"};
  /* The answer has three values: 1 for yes, 0 for no and -1 for an error. The list length of 1
     leaves only MIT allowed, which is enough for one side of the OR. */
  CHECK(spdxkit_satisfies("MIT OR GPL-2.0-only", SPDXKIT_NUL, allowed, NULL, 1, 0, &error) == 1);
  CHECK(spdxkit_satisfies("MIT AND Zlib", SPDXKIT_NUL, allowed, NULL, 3, 0, &error) == 0);
  /* allowed + 2 leaves GPL-3.0-only as the sole entry; a later version satisfies an "or later"
     license. */
  CHECK(spdxkit_satisfies("GPL-2.0-or-later", SPDXKIT_NUL, allowed + 2, NULL, 1, 0, &error) == 1);
  const char *with = "GPL-2.0-only WITH Classpath-exception-2.0";
  /* An allowed license does not cover its use with an exception unless the flag in the next check
     says so. */
  CHECK(spdxkit_satisfies(with, SPDXKIT_NUL, allowed, NULL, 3, 0, &error) == 0);
  CHECK(spdxkit_satisfies(with, SPDXKIT_NUL, allowed, NULL, 3, SPDXKIT_IGNORE_EXCEPTIONS, &error) == 1);
  const char *combined[] = {"MIT OR Zlib"};
  /* An entry of the allowed list must be a single license; a combined one is an error, not a no. */
  CHECK(spdxkit_satisfies("MIT", SPDXKIT_NUL, combined, NULL, 1, 0, &error) == -1);
  CHECK(error.code == SPDXKIT_ERR_UNEXPECTED_TOKEN);
  spdxkit_free(error.message);
  CHECK(spdxkit_satisfies("MIT AND", SPDXKIT_NUL, allowed, NULL, 3, 0, &error) == -1);
  CHECK(error.code == SPDXKIT_ERR_MISSING_OPERAND);
  spdxkit_free(error.message);
}

static void testHostileArguments(void) {
  spdxkit_error error = {SPDXKIT_OK, NULL, false, 0, 0};
  CHECK(spdxkit_parse_strict(NULL, 5, &error) == NULL && error.code == SPDXKIT_ERR_INVALID_ARGUMENT);
  spdxkit_free(error.message);
  CHECK(spdxkit_parse_strict(NULL, SPDXKIT_NUL, &error) == NULL && error.code == SPDXKIT_ERR_INVALID_ARGUMENT);
  spdxkit_free(error.message);
  /* No bytes at all is an empty expression, not a bad argument. */
  CHECK(spdxkit_parse_strict(NULL, 0, &error) == NULL && error.code == SPDXKIT_ERR_EMPTY_EXPRESSION);
  spdxkit_free(error.message);
  CHECK(spdxkit_expression_render(NULL) == NULL);
  size_t count = 7;
  /* The count is reset to 0 even though no list is returned, so a loop over it would do nothing. */
  CHECK(spdxkit_expression_licenses(NULL, &count) == NULL && count == 0);
  spdxkit_expression_free(NULL);
  spdxkit_free(NULL);
  CHECK(!spdxkit_valid(NULL, SPDXKIT_NUL));
  /* Text and error are both NULL here: the failure must be signalled by the result alone. */
  CHECK(spdxkit_normalize(NULL, 3, NULL) == NULL);
  CHECK(spdxkit_find_license(NULL, 4) == NULL);
  /* The array itself is fine but one entry is null, which fails the whole call instead of listing
     that entry as invalid. */
  const char *withNull[] = {"MIT", NULL};
  CHECK(spdxkit_validate_licenses(withNull, NULL, 2, &count, &error) == NULL &&
        error.code == SPDXKIT_ERR_INVALID_ARGUMENT);
  spdxkit_free(error.message);
  CHECK(spdxkit_validate_licenses(NULL, NULL, 1, &count, &error) == NULL);
  spdxkit_free(error.message);
  CHECK(spdxkit_satisfies("MIT", SPDXKIT_NUL, NULL, NULL, 2, 0, &error) == -1);
  spdxkit_free(error.message);

  /* Bytes that are not UTF-8, and a NUL inside the text: errors, whose
   * messages are whole C strings (the NUL written as U+FFFD). */
  CHECK(spdxkit_parse_strict("MIT OR \xff\xfe", SPDXKIT_NUL, &error) == NULL && error.message != NULL);
  spdxkit_free(error.message);
  /* The explicit length of 10 carries the parser past the NUL: 7 bytes of "MIT OR ", then A, NUL
     and B. Reading up to the NUL would stop after 8. */
  CHECK(spdxkit_parse_strict("MIT OR A\0B", 10, &error) == NULL);
  /* clang-format would break apart the literals split after an escape. */
  /* clang-format off */
  CHECK(error.message && strstr(error.message, "A\xEF\xBF\xBD" "B") != NULL);
  /* clang-format on */
  spdxkit_free(error.message);
  /* \xc3 opens a two-byte sequence that \x28 does not continue. The result is left open; the call
     only has to return something that can be freed. */
  char *name = spdxkit_normalize("\xc3\x28 GPL v3", SPDXKIT_NUL, NULL);
  spdxkit_free(name);
}

#ifndef __STDC_NO_THREADS__
/* Counts its mismatches locally and returns them, because failures is a plain int that several
   threads must not change at once. Each round mixes reads of the shared tree with a parse that
   fails, so the error path runs concurrently too. */
static int renderMany(void *shared) {
  int wrong = 0;
  for (int i = 0; i < 200; ++i) {
    char *text = spdxkit_expression_render((const spdxkit_expression *)shared);
    if (!same(text, "MIT OR (Apache-2.0 AND GPL-2.0-only)")) ++wrong;
    spdxkit_free(text);
    if (spdxkit_valid("MIT OR FAKE", SPDXKIT_NUL)) ++wrong;
  }
  return wrong;
}

static void testSharedHandle(void) {
  spdxkit_expression *tree = spdxkit_parse_strict("MIT OR Apache-2.0 AND GPL-2.0-only", SPDXKIT_NUL, NULL);
  thrd_t threads[4];
  for (int i = 0; i < 4; ++i) CHECK(thrd_create(&threads[i], renderMany, tree) == thrd_success);
  for (int i = 0; i < 4; ++i) {
    /* Not a count renderMany can return, so a join that delivers no result fails the check. */
    int wrong = -1;
    thrd_join(threads[i], &wrong);
    CHECK(wrong == 0);
  }
  /* The tree may be freed only after every join, since the threads read it until they end. */
  spdxkit_expression_free(tree);
}
#endif

int main(void) {
  testParsing();
  testTextOperations();
  testMetadataAndPolicy();
  testHostileArguments();
#ifndef __STDC_NO_THREADS__
  testSharedHandle();
#endif
  if (failures) fprintf(stderr, "%d checks failed\n", failures);
  /* Any failed check makes the exit status nonzero, which is how a test runner sees the failure. */
  return failures ? 1 : 0;
}
