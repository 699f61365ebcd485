// The ranking board of the ending.
#pragma once

void DrawRanking();
