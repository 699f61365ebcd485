/*
 * Defines the backdrop strips, the ground-base picture and the star field; as globals they start
 * all zero.
 */
#include "world/tables_backdrop.h"

BackdropStrip BackdropStrips[StripCount];
BaseBackdropRecord BaseBackdrop;
StarRecord Star[StarCount];
