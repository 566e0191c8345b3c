// SPDX-License-Identifier: Apache-2.0
#include "fuzz/driver.h"

SPDXKIT_FUZZ_TARGET(spdxkit::checks::checkCApi)
