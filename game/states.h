// Frame functions of the game states, called once per frame by the main loop.
#pragma once

void RunTitle();
void RunStage1();
void RunStage2();
void RunEnding();
