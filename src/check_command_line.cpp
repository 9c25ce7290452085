#include "check_command_line.h"

bool CheckCommandLine() { return false; }
