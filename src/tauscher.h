// The program module: one invocation from start-up to exit status.
#pragma once

// Resets the job settings and writes the banner framed by empty lines.
void StartUp();
// Sets the process error mode back to the one in force before the program changed it.
void RestoreErrorMode();
// The whole invocation; returns the process exit status.
int TauscherMain(int argc, char** argv);
