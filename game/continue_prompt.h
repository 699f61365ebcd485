// The continue prompt raised when the ship's energy is used up.
#pragma once

void ShowContinuePrompt();
