/*
 * Defines the formation units and their coins as two parallel tables, both starting at zero.
 */
#include "world/tables_units.h"

FormationUnitRecord FormationUnit[FormationUnitCount];
UnitItemRecord UnitItem[FormationUnitCount];
