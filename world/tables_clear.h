// Every table, flag and handle of world/ back to what it holds when the
// program starts: all zero. The game's resets (game/resets.h) give the tables
// their playing values; this is for runs of the game one after another in
// one process, and for the start-up, which writes every table once so that
// play does not stop to be given their pages.
#pragma once

void ClearWorldTables();
