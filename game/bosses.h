// The two bosses: their scripts, drawing with bursts and flames, and the
// defeat sequence that clears the stage.
#pragma once

void MoveStage1Boss();
void MoveStage2Boss();
void DrawStage1Boss();
void DrawStage2Boss();
// Do nothing while the boss's energy is above 0.
void RunStage1BossDefeat();
void RunStage2BossDefeat();
