// The structure-aware mutator of the walk fuzzer: changes a configuration
// image where the walk looks (pointers, counts, child and action types, IR
// code records), grows it by records linked into its tree (IR codes of every
// dispatched type, deep frame chains, action lists), or makes a new image.
#ifndef FUZZ_WALK_MUTATOR_H_
#define FUZZ_WALK_MUTATOR_H_

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// libFuzzer's own byte-level mutation, or a stand-in.
using ByteMutator = size_t (*)(uint8_t* data, size_t size, size_t maxSize);

// One mutation of `image`, never beyond `maxSize` bytes, chosen by `seed`.
void mutateImage(std::vector<uint8_t>& image, size_t maxSize, uint32_t seed,
                 ByteMutator byteMutate);

// A small well-formed image of random shape: devices in all three lists, key
// slots, panels, nested frames, buttons, IR codes of every dispatched type.
std::vector<uint8_t> randomImage(std::mt19937& random);

#endif  // FUZZ_WALK_MUTATOR_H_
