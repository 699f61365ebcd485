// The ending's way back to the title.
#pragma once

// Fresh tables, the 60-step uncovering transition, then the title. The music
// plays on.
void LeaveEnding();
