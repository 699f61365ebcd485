/*
 * Sets Revision2011 to 1, selecting the earlier revision's behaviour in this build.
 */
#include "layout/layout.h"

const int32_t Revision2011 = 1;
