// The help screen, paged so that its beginning does not scroll out of a short console window.
#pragma once

// Writes the 21 help lines; with WithBeep the default system beep comes first.
void ShowHelp(bool WithBeep);
