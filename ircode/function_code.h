// Function-code numbering: the EFC form of a function number.
#ifndef IRCODE_FUNCTION_CODE_H_
#define IRCODE_FUNCTION_CODE_H_
#endif  // IRCODE_FUNCTION_CODE_H_
