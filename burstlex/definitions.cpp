// A recursive-descent reader of IRP definitions into postfix programs, and their evaluation.
#include "burstlex/definitions.h"

#include <cstdlib>

namespace burstlex {

namespace {

// evaluate sizes its array by this and pushes without a check of its own, so readDefinitions has
// to refuse any program that needs more.
constexpr int kMaxStack = 16;  // deepest evaluation stack a program may need
// Counts parentheses open at one time: the 17th fails. Each opening one re-enters readBinaryLevel
// at level 0, so this bounds that recursion.
constexpr int kMaxNesting = 16;

struct Parser {
  const char* p;
  std::vector<ExprOp>* program;
  int nesting = 0;
};

void skipBlanks(Parser* r) {
  while (*r->p == ' ') ++r->p;
}

bool readInt(Parser* r, uint32_t* value) {
  // The digit test comes first because strtoul by itself would also take leading blanks and a
  // sign. Base 0 lets it read 0x10 as 16.
  if (*r->p < '0' || *r->p > '9') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(r->p, &end, 0);
  r->p = end;
  *value = static_cast<uint32_t>(v);
  return true;
}

void push(Parser* r, ExprOp op) {
  r->program->push_back(op);
}

bool readBinaryLevel(Parser* r, int level);

// number | letter | (expr), then any :n or :n:m.
bool readPrimary(Parser* r) {
  skipBlanks(r);
  ExprOp op;
  if (*r->p == '(') {
    if (++r->nesting > kMaxNesting) return false;
    ++r->p;
    if (!readBinaryLevel(r, 0)) return false;
    skipBlanks(r);
    if (*r->p++ != ')') return false;
    // Only the successful path counts back down; any failure gives up the whole parse, so the
    // count no longer matters there.
    --r->nesting;
  } else if (isFieldLetter(*r->p)) {
    op.kind = ExprOp::kField;
    op.letter = *r->p++;
    push(r, op);
  } else {
    op.kind = ExprOp::kNumber;
    if (!readInt(r, &op.value)) return false;
    push(r, op);
  }
  // Each suffix works on the value just pushed, so suffixes chain from left to right. With F =
  // 0xC6, F:4:4 becomes (0xC6 >> 4) & 0xF = 0xC.
  while (*r->p == ':') {
    ExprOp bits;
    bits.kind = ExprOp::kBitField;
    uint32_t n = 0, m = 0;
    ++r->p;
    // Widths of 1 to 32 and shifts of 0 to 31 keep the shifts in evaluate defined.
    if (!readInt(r, &n) || n < 1 || n > 32) return false;
    if (*r->p == ':') {
      ++r->p;
      if (!readInt(r, &m) || m > 31) return false;
    }
    bits.width = static_cast<int>(n);
    bits.shift = static_cast<int>(m);
    push(r, bits);
  }
  return true;
}

bool readUnary(Parser* r) {
  skipBlanks(r);
  if (*r->p == '-' || *r->p == '~' || *r->p == '#') {
    ExprOp op;
    op.kind = *r->p == '-' ? ExprOp::kNegate : *r->p == '~' ? ExprOp::kInvert : ExprOp::kPopCount;
    ++r->p;
    // The operand, with its bitfield suffixes, is pushed before the operator, so ~D:4 inverts the
    // four bits taken from D, not D itself.
    if (!readUnary(r)) return false;
    push(r, op);
    return true;
  }
  return readPrimary(r);
}

// The binary operators from the loosest binding level to the tightest.
const char* const kLevels[] = {"|", "^", "&", "<>", "+-", "*/%"};
// Must equal the number of entries in kLevels: readBinaryLevel hands over to readUnary at this
// level, and operatorAt indexes the table below it.
constexpr int kLevelCount = 6;

// The operator at *p on this level, as stored ('<' for <<, '>' for >>), or 0.
char operatorAt(const char* p, int level) {
  for (const char* c = kLevels[level]; *c != '\0'; ++c) {
    if (*p != *c) continue;
    if (*c == '<' || *c == '>') return p[1] == *c ? *c : 0;
    return *c;
  }
  return 0;
}

// Operands come from the next tighter level, and the loop joins them from left to right, so D/4%7
// is (D/4)%7. For 1+2<<3 the shift level gets 1+2 as its left operand, and the program is 1 2 + 3
// <<, which gives 24.
bool readBinaryLevel(Parser* r, int level) {
  if (level == kLevelCount) return readUnary(r);
  if (!readBinaryLevel(r, level + 1)) return false;
  for (;;) {
    skipBlanks(r);
    const char op = operatorAt(r->p, level);
    if (op == 0) return true;
    r->p += (op == '<' || op == '>') ? 2 : 1;
    if (!readBinaryLevel(r, level + 1)) return false;
    ExprOp binary;
    binary.kind = ExprOp::kBinary;
    binary.op = op;
    push(r, binary);
  }
}

// The deepest stack the program needs; -1 when it does not leave exactly one value.
int stackDepth(const std::vector<ExprOp>& program) {
  int depth = 0, deepest = 0;
  for (const ExprOp& op : program) {
    if (op.kind == ExprOp::kNumber || op.kind == ExprOp::kField) ++depth;
    if (op.kind == ExprOp::kBinary) --depth;
    // Unary steps and bitfields replace the top value and leave the depth alone, but they need one
    // value there. A binary step needs two, so a drop below one means that an operand was lacking.
    if (depth < 1) return -1;
    if (depth > deepest) deepest = depth;
  }
  return depth == 1 ? deepest : -1;
}

uint32_t apply(char op, uint32_t a, uint32_t b) {
  switch (op) {
    case '*':
      return a * b;
    case '/':
      return b == 0 ? 0 : a / b;
    case '%':
      return b == 0 ? 0 : a % b;
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '<':
      // C++ leaves a shift of a 32-bit value by 32 or more undefined, so such shifts give 0 here.
      return b >= 32 ? 0 : a << b;
    case '>':
      return b >= 32 ? 0 : a >> b;
    case '&':
      return a & b;
    case '^':
      return a ^ b;
    case '|':
      return a | b;
  }
  return 0;
}

}  // namespace

// *text moves only on success, while definitions completed before a failure stay in *out.
bool readDefinitions(const char** text, std::vector<Definition>* out) {
  Parser r{*text, nullptr};
  if (*r.p++ != '{') return false;
  for (;;) {
    skipBlanks(&r);
    Definition d;
    if (!isFieldLetter(*r.p) || r.p[1] != '=') return false;
    d.letter = *r.p;
    r.p += 2;
    // Each pass has a new Definition, so the parser must be pointed at its program before any
    // expression is read.
    r.program = &d.program;
    if (!readBinaryLevel(&r, 0)) return false;
    const int depth = stackDepth(d.program);
    if (depth < 1 || depth > kMaxStack) return false;
    out->push_back(d);
    skipBlanks(&r);
    // A comma demands another definition, so "{C=D,}" fails at the letter test of the next pass.
    if (*r.p == ',') {
      ++r.p;
      continue;
    }
    if (*r.p++ != '}') return false;
    *text = r.p;
    return true;
  }
}

// Expects a program that passed the stackDepth check in readDefinitions; the pushes and pops here
// are not bounded again.
uint32_t evaluate(const std::vector<ExprOp>& program, const Fields& fields) {
  uint32_t stack[kMaxStack];
  int top = 0;
  for (const ExprOp& op : program) {
    switch (op.kind) {
      case ExprOp::kNumber:
        stack[top++] = op.value;
        break;
      case ExprOp::kField:
        stack[top++] = fieldValue(fields, op.letter);
        break;
      case ExprOp::kNegate:
        stack[top - 1] = 0u - stack[top - 1];
        break;
      case ExprOp::kInvert:
        stack[top - 1] = ~stack[top - 1];
        break;
      case ExprOp::kPopCount: {
        uint32_t v = stack[top - 1], count = 0;
        // v &= v - 1 clears the lowest set bit, so the loop runs once per 1 bit: 12 goes to 8,
        // then 0, and counts 2.
        for (; v != 0; v &= v - 1) ++count;
        stack[top - 1] = count;
        break;
      }
      case ExprOp::kBitField: {
        // Width 32 has its own case because 1u << 32 is undefined.
        const uint32_t mask = op.width >= 32 ? ~0u : (1u << op.width) - 1;
        stack[top - 1] = (stack[top - 1] >> op.shift) & mask;
        break;
      }
      case ExprOp::kBinary:
        // The right operand is on top and the left one below it; the result replaces the left.
        --top;
        stack[top - 1] = apply(op.op, stack[top - 1], stack[top]);
        break;
    }
  }
  return top == 1 ? stack[0] : 0;
}

bool definitionsHold(const std::vector<Definition>& definitions, const Fields& fields) {
  for (const Definition& d : definitions) {
    const uint32_t sent = fields.known[letterSlot(d.letter)];
    // The XOR leaves the bits that differ, and the mask drops those not sent. A computed
    // 0xFFFFFFE6 holds against a 4-bit field of 6; a field with no known bits holds whatever its
    // definition gives.
    if (((evaluate(d.program, fields) ^ fieldValue(fields, d.letter)) & sent) != 0) return false;
  }
  return true;
}

}  // namespace burstlex
