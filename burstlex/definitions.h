// IRP definitions: fields a frame sends that are computed from other fields, such as the
// check byte of "{C=D^S^F}" or a maker code's parity nibble "{X=M:4^M:4:4^N:4^N:4:4}".
// A frame that sends such a field holds only where the bits it sent equal the computed value.
#ifndef BURSTLEX_DEFINITIONS_H_
#define BURSTLEX_DEFINITIONS_H_

#include <cstdint>
#include <vector>

#include "burstlex/fields.h"

namespace burstlex {

// One step of an expression in postfix order.
struct ExprOp {
  enum Kind : uint8_t { kNumber, kField, kNegate, kInvert, kPopCount, kBitField, kBinary };
  Kind kind = kNumber;
  char op = 0;         // kBinary: one of * / % + - < > & ^ | (< and > for << and >>)
  char letter = 0;     // kField
  uint32_t value = 0;  // kNumber
  int width = 0;       // kBitField: X:width:shift
  int shift = 0;
};

struct Definition {
  char letter = 0;
  std::vector<ExprOp> program;
};

// Reads "{L=expr,L=expr}" at *text and advances past the closing brace. An expression holds
// numbers (decimal or 0x hex), field letters, bitfields e:n and e:n:m, unary - and ~, #(e)
// (the number of 1 bits of e),
// * / % + - << >> & ^ | with IRP's precedence, and parentheses. False on anything else.
bool readDefinitions(const char** text, std::vector<Definition>* out);

// The value of an expression over the fields (unsigned arithmetic modulo 2^32; x/0 and x%0
// are 0).
uint32_t evaluate(const std::vector<ExprOp>& program, const Fields& fields);

// Whether every defined field equals its definition in the bits the frame sent of it.
bool definitionsHold(const std::vector<Definition>& definitions, const Fields& fields);

}  // namespace burstlex

#endif  // BURSTLEX_DEFINITIONS_H_
