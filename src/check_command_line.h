// The command-line check: fills the job settings from the command line or explains why not.
#pragma once

class TParamClass;

// True when the job settings are complete and the run may start; otherwise help and/or a message
// has been written.
bool CheckCommandLine();

// The same for arguments already sorted into file arguments and switches.
bool CheckArguments(const TParamClass& Params);
