#include "burstlex/coding_states.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace burstlex {

namespace {

constexpr int kMaxNames = 8;

// One item of a symbol: a duration (a number with its suffix, or a name, either signed) or an
// assignment name=number.
struct Item {
  std::string text;  // a duration's text without its sign, or the assigned name
  bool negative = false;
  bool assigns = false;
  double value = 0;  // the number assigned
};

struct Names {
  std::vector<std::string> list;
  int indexOf(const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == name) return static_cast<int>(i);
    }
    list.push_back(name);
    return static_cast<int>(list.size()) - 1;
  }
};

using Values = std::vector<double>;

bool isName(const std::string& text) {
  return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

// The text up to the next of `stops` (or the end).
std::string token(const char** p, const char* stops) {
  const char* start = *p;
  while (**p != '\0' && std::strchr(stops, **p) == nullptr) ++*p;
  return std::string(start, static_cast<size_t>(*p - start));
}

bool readNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

bool readItem(const std::string& text, Item* item) {
  const size_t eq = text.find('=');
  if (eq != std::string::npos) {
    item->assigns = true;
    item->text = text.substr(0, eq);
    return isName(item->text) && readNumber(text.substr(eq + 1), &item->value);
  }
  item->negative = !text.empty() && text[0] == '-';
  item->text = text.substr(item->negative ? 1 : 0);
  return !item->text.empty();
}

// The symbols of the coding and the values before the first one.
bool readSymbols(const char* text, std::vector<std::vector<Item>>* symbols, Names* names,
                 Values* initial) {
  const char* p = text;
  const bool bracket = *p == '<';
  if (bracket) ++p;
  for (;;) {
    std::vector<Item> symbol;
    for (;;) {
      Item item;
      if (!readItem(token(&p, ",|>{"), &item)) return false;
      if (item.assigns || isName(item.text)) names->indexOf(item.text);
      symbol.push_back(item);
      if (*p != ',') break;
      ++p;
    }
    symbols->push_back(symbol);
    if (*p != '|') break;
    ++p;
  }
  if (bracket && *p++ != '>') return false;
  if (static_cast<int>(names->list.size()) > kMaxNames) return false;
  initial->assign(names->list.size(), 0.0);
  std::vector<bool> given(names->list.size(), false);
  if (*p == '{') {
    ++p;
    for (;;) {
      Item item;
      if (!readItem(token(&p, ",}"), &item) || !item.assigns) return false;
      const size_t known = names->list.size();
      const int index = names->indexOf(item.text);
      if (names->list.size() != known) return false;  // a name no symbol uses
      (*initial)[static_cast<size_t>(index)] = item.value;
      given[static_cast<size_t>(index)] = true;
      if (*p != ',') break;
      ++p;
    }
    if (*p++ != '}') return false;
  }
  // Every name a duration sends has a value before the first symbol.
  for (const std::vector<Item>& symbol : *symbols) {
    for (const Item& item : symbol) {
      if (!item.assigns && isName(item.text) &&
          !given[static_cast<size_t>(names->indexOf(item.text))]) {
        return false;
      }
    }
  }
  return *p == '\0';
}

// The plain text of one symbol in the state `values`, and the values after it.
bool symbolText(const std::vector<Item>& symbol, Names* names, Values* values, std::string* text) {
  bool first = true;
  for (const Item& item : symbol) {
    if (item.assigns) {
      (*values)[static_cast<size_t>(names->indexOf(item.text))] = item.value;
      continue;
    }
    if (!first) *text += ',';
    first = false;
    if (item.negative) *text += '-';
    if (isName(item.text)) {
      char number[32];
      std::snprintf(number, sizeof number, "%.17g",
                    (*values)[static_cast<size_t>(names->indexOf(item.text))]);
      *text += number;
    } else {
      *text += item.text;
    }
  }
  return !first;
}

int stateOf(const std::vector<Values>& states, const Values& values) {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i] == values) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool hasCodingStates(const char* text) {
  return std::strchr(text, '=') != nullptr;
}

bool parseCodingStates(const char* text, double unit_us, CodingStates* states) {
  *states = CodingStates{};
  std::vector<std::vector<Item>> symbols;
  Names names;
  Values initial;
  if (!readSymbols(text, &symbols, &names, &initial) ||
      static_cast<int>(symbols.size()) > kMaxSymbols) {
    return false;
  }
  // The states in the order they are reached from the initial one.
  std::vector<Values> reached{initial};
  for (size_t s = 0; s < reached.size(); ++s) {
    std::string plain;
    for (size_t v = 0; v < symbols.size(); ++v) {
      Values values = reached[s];
      if (v > 0) plain += '|';
      if (!symbolText(symbols[v], &names, &values, &plain)) return false;
      int next = stateOf(reached, values);
      if (next < 0) {
        if (static_cast<int>(reached.size()) == kMaxCodingStates) return false;
        reached.push_back(values);
        next = static_cast<int>(reached.size()) - 1;
      }
      states->next[s][v] = static_cast<uint8_t>(next);
    }
    Coding& coding = states->coding[s];
    if (!parseCoding(plain.c_str(), unit_us, &coding)) return false;
    // Symbol by symbol, each in its own state: never a run of them read at once.
    coding.pairs = false;
    coding.same_marks = false;
  }
  states->count = static_cast<int>(reached.size());
  return true;
}

}  // namespace burstlex
