// The title screen's Enter branch.
#pragma once

// Fresh tables, the 26-step uncovering transition, then stage 1.
void StartGame();
