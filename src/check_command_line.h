// The command-line check: fills the job settings from the command line or explains why not.
#pragma once

// True when the job settings are complete and the run may start; otherwise help and/or a message
// has been written.
bool CheckCommandLine();
