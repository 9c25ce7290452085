#include "run.h"

void Run() {}
