// Function-code numbering.
#include "ircode/function_code.h"
