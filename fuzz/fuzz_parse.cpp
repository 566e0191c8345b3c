/*
 * Fuzz target that aborts once checkParse reports a broken property.
 */
#include "fuzz/driver.h"

SPDXKIT_FUZZ_TARGET(spdxkit::checks::checkParse)
