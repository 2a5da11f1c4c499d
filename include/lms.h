// Message files.
#pragma once

#include "vortypes.h"

VORNIK_API_BEGIN

typedef struct lmshnd lmshnd;

/** Takes a message handle down: returns its buffers to their pool, closes its files and zeroes it. */
void lmsatrm(lmshnd* handle);

VORNIK_API_END
