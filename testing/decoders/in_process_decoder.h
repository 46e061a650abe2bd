// The scripted decoder called in process, through the walk's decoder entry.
#ifndef TESTING_DECODERS_IN_PROCESS_DECODER_H_
#define TESTING_DECODERS_IN_PROCESS_DECODER_H_

#include <string>
#include <vector>

#include "learned/decoder_contract.h"
#include "testing/decoders/decoder_script.h"
#include "testing/image_builder.h"

// An entry point that answers from `script` and records into it, until the
// next call of this function. `script` must outlive every call made through it.
BurstlexEntry scriptedEntry(DecoderScript& script);

// The report rows of `image` with a decoder that gives `answers`; the calls it
// received go to `calls` when that is not null.
std::vector<std::string> rowsWithAnswers(const BuiltImage& image,
                                         const std::vector<ScriptedAnswer>& answers,
                                         std::vector<DecoderCall>* calls = nullptr);

#endif  // TESTING_DECODERS_IN_PROCESS_DECODER_H_
