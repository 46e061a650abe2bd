// The learned form of a predefined code, rendered frame by frame.
#include "ircode/predefined_code.h"

void setRenderedForm(const PredefinedCode& code, const char* protocol,
                     std::initializer_list<FrameFields> frames, int32_t wantedHz, Report& report) {
  if (code.render == nullptr) return;
  CodeTiming timing;
  for (const FrameFields& fields : frames) {
    if (!appendRendered(code.render, protocol, fields, wantedHz, &timing)) return;
  }
  report.code.timed = true;
  report.code.timing = std::move(timing);
}
