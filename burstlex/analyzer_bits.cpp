// The fourth stage of a generic reading: every frame read to bits with the coding found, its
// lead-in, closing mark or trailer told from its data, and a frame cut at the code's start or end
// marked as such, so that the copies can vote.
#include "burstlex/analyzer_bits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "burstlex/analyzer_clusters.h"
#include "burstlex/analyzer_irp.h"

namespace burstlex {

namespace {

// Whether `us` fits one of the lengths, where it matters not which (fittingCluster finds it):
// within the range a cluster takes in.
bool fitsAny(const std::vector<Cluster>& clusters, double us) {
  for (const Cluster& c : clusters) {
    if (takesIn(c, us)) return true;
  }
  return false;
}

// The one or two lengths of the marks or spaces that a loop over the pairs tells apart, held
// apart from the shape as plain numbers so that the loop, which writes bits (bytes, which the
// compiler must take to reach any memory it cannot see apart), keeps them in registers. Where
// there is one length, the second is the first again: a duration fits it or not, as it fits the
// one, and is never nearer the second. Where the ranges lie apart, a duration that fits the
// second lies above the first's range, and fits no other.
struct TwoLengths {
  double low0, high0, mean0;
  double low1, high1, mean1;
  bool apart;
};

// False where there are more lengths or none (no coding that reads a pair at a time has).
bool holdLengths(const std::vector<Cluster>& clusters, TwoLengths* two) {
  if (clusters.empty() || clusters.size() > 2) return false;
  const Cluster& a = clusters.front();
  const Cluster& b = clusters.back();
  *two = TwoLengths{
      a.fit_low, a.fit_high, a.mean, b.fit_low, b.fit_high, b.mean, a.fit_high < b.fit_low};
  return true;
}

// Whether `us` fits either length (takesIn). The first's upper bound is asked first: a duration
// above it, of the second length, is then told by one comparison with the first.
inline bool fitsEither(const TwoLengths& two, double us) {
  if (!(us > two.high0) && !(us < two.low0)) return true;
  return !(us < two.low1 || us > two.high1);
}

// The length `us` fits, the nearer where it fits both, the first where they are as near; -1 where
// it fits neither (fittingCluster). Where the ranges lie apart (kApart, TwoLengths::apart), a
// duration within the first is never nearer the second, and one beyond it fits the second or
// none.
template <bool kApart>
inline int nearerLength(const TwoLengths& two, double us) {
  if (kApart) {
    if (!(us > two.high0)) return us < two.low0 ? -1 : 0;  // below the second's range
    return !(us < two.low1 || us > two.high1) ? 1 : -1;
  }
  const bool in0 = !(us < two.low0 || us > two.high0);
  const bool in1 = !(us < two.low1 || us > two.high1);
  if (!in0 && !in1) return -1;
  return in1 && (!in0 || std::fabs(us - two.mean1) < std::fabs(us - two.mean0)) ? 1 : 0;
}

// The symbol a space stands for on a grid of kLevels levels from `base` by `step`, or -1.
template <int kLevels>
inline int levelOf(double base, double step, double us) {
  const double n = (us - base) / step;
  // Outside the levels' reach (or not a number) first; within it, n + 0.5 is positive and its
  // whole part the nearest level (a tie lies beyond the reach of either level).
  if (!(n >= -0.46 && n <= kLevels - 0.54)) return -1;
  const long k = static_cast<long>(n + 0.5);
  const double off = n - static_cast<double>(k);
  if (k < 0 || k >= kLevels || off > 0.45 || off < -0.45) return -1;
  return static_cast<int>(k);
}

// The symbol a space stands for in the position codings, or -1.
int spaceSymbol(const DataShape& shape, double us) {
  return shape.coding == BitCoding::kPosition4 ? levelOf<4>(shape.grid_base, shape.grid_step, us)
                                               : levelOf<16>(shape.grid_base, shape.grid_step, us);
}

// The symbol's kBits bits (2 or 4), most significant first, written from `out` on: the last
// ones of its four, from a table; the end of them.
template <int kBits>
uint8_t* putSymbol(int symbol, uint8_t* out) {
  static const uint8_t kFours[16][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 1, 1},
                                        {0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 1, 1, 1},
                                        {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {1, 0, 1, 1},
                                        {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
  std::memcpy(out, kFours[symbol] + (4 - kBits), kBits);
  return out + kBits;
}

// Pulse position: the space's place on the grid is the symbol, of kBits bits. As readDistances;
// the grid held apart from the shape, as the lengths are (TwoLengths).
template <int kBits>
uint8_t* readPositions(const Pair* pair, const Pair* last, const DataShape& shape,
                       const TwoLengths& marks, bool last_mark, uint8_t* out, bool* fits) {
  const double base = shape.grid_base, step = shape.grid_step;
  for (; pair != last; ++pair) {
    if (!fitsEither(marks, pair->mark)) return out;
    const int s = levelOf<1 << kBits>(base, step, pair->space);
    if (s < 0) return out;
    out = putSymbol<kBits>(s, out);
  }
  *fits = !last_mark || fitsEither(marks, last->mark);
  return out;
}

// Bi-phase: each duration is one or two half-bits; a pair of halves is a mark then a space
// (0) or a space then a mark (1). A frame that begins with a 1 begins with an unseen space. The
// halves are laid out in the frame's room beyond the bits (kFrameRoomPerPair), which are fewer
// than half of them and one.
uint8_t* readBiphase(const Pair* at, int from, int last, const DataShape& shape, uint8_t* out,
                     bool* fits) {
  *fits = false;
  uint8_t* const halves = out + 2 * (last - from + 1) + 1;  // 1 mark, 0 space
  uint8_t* halves_end = halves;
  for (int i = from; i <= last; ++i) {
    const Pair& p = at[i];
    const int m = fittingCluster(shape.marks, p.mark);
    if (m < 0) return out;
    halves_end = std::fill_n(halves_end, m + 1, uint8_t{1});
    if (i == last) break;
    const int s = fittingCluster(shape.spaces, p.space);
    if (s < 0) return out;
    halves_end = std::fill_n(halves_end, s + 1, uint8_t{0});
  }
  uint8_t* end = out;
  for (size_t unseen = 0; unseen < 2; ++unseen) {
    // The halves after `unseen` unseen space halves, read in place; a last space half alone runs
    // into the lead-out.
    const size_t count = unseen + static_cast<size_t>(halves_end - halves);
    const auto half = [&](size_t i) -> uint8_t {
      return i < unseen || i >= count ? 0 : halves[i - unseen];
    };
    end = out;
    bool pairs_fit = true;
    for (size_t i = 0; i < count && pairs_fit; i += 2) {
      pairs_fit = half(i) != half(i + 1);
      *end++ = half(i) == 0 ? 1 : 0;
    }
    if (pairs_fit) {
      *fits = true;
      return end;
    }
  }
  return end;
}

// Runs: each mark so many 1 bits, each space so many 0 bits; the frame's last space runs into
// the lead-out.
uint8_t* readRuns(const Pair* at, int from, int last, const DataShape& shape, uint8_t* out,
                  bool* fits) {
  *fits = false;
  for (int i = from; i <= last; ++i) {
    const Pair& p = at[i];
    const int ones = runBits(shape, p.mark, true);
    if (ones == 0) return out;
    out = std::fill_n(out, ones, uint8_t{1});
    if (i == last) break;
    const int zeros = runBits(shape, p.space, false);
    if (zeros == 0) return out;
    out = std::fill_n(out, zeros, uint8_t{0});
  }
  *fits = true;
  return out;
}

// The data pairs from `from` to `last` read to bits from `out` on, a symbol a pair, each pair
// before the last a mark and a space and the last a mark alone (`last_mark`: the mark of the
// last symbol, where it is not told apart as a closing mark). The end of the bits read, which
// stop where a pair fits no length (and `fits` is false). kApart: the lengths that tell the bit
// lie apart (nearerLength).
//
// Pulse width: the mark's length is the bit; a space of either length follows it. The data
// spaces summed in `width_spaces`.
template <bool kApart>
uint8_t* readWidths(const Pair* pair, const Pair* last, const TwoLengths& marks,
                    const TwoLengths& spaces, bool last_mark, uint8_t* out, bool* fits,
                    WidthSpaces* width_spaces) {
  *fits = false;
  double after_short = 0, after_long = 0;
  int long_count = 0;
  for (; pair != last; ++pair) {
    const int m = nearerLength<kApart>(marks, pair->mark);
    if (m < 0) return out;
    *out++ = static_cast<uint8_t>(m);
    if (!fitsEither(spaces, pair->space)) return out;
    if (m != 0) {
      after_long += pair->space;
      ++long_count;
    } else {
      after_short += pair->space;
    }
  }
  *width_spaces = WidthSpaces{after_short, after_long, long_count};
  if (last_mark) {
    const int m = nearerLength<kApart>(marks, last->mark);
    if (m < 0) return out;
    *out++ = static_cast<uint8_t>(m);
  }
  *fits = true;
  return out;
}

// Pulse distance: the space's length is the bit.
template <bool kApart>
uint8_t* readDistances(const Pair* pair, const Pair* last, const TwoLengths& marks,
                       const TwoLengths& spaces, bool last_mark, uint8_t* out, bool* fits) {
  *fits = false;
  for (; pair != last; ++pair) {
    if (!fitsEither(marks, pair->mark)) return out;
    const int s = nearerLength<kApart>(spaces, pair->space);
    if (s < 0) return out;
    *out++ = static_cast<uint8_t>(s);
  }
  *fits = !last_mark || fitsEither(marks, last->mark);
  return out;
}

// The data from `from` to `last` read to bits from `out` on, in the frame's room; the end of
// the bits read, which stop where a pair fits no length.
uint8_t* readData(const std::vector<Pair>& pairs, int from, int last, const DataShape& shape,
                  bool any_closing, uint8_t* out, bool* fits, WidthSpaces* width_spaces) {
  const Pair* const at = pairs.data();
  if (shape.coding == BitCoding::kBiphase) return readBiphase(at, from, last, shape, out, fits);
  if (shape.coding == BitCoding::kRuns) return readRuns(at, from, last, shape, out, fits);
  *fits = true;
  if (from > last) return out;
  const Pair* const first = at + from;
  const bool last_mark = !any_closing;
  TwoLengths marks, spaces;
  *fits = false;
  if (!holdLengths(shape.marks, &marks)) return out;
  // (The grid's spaces are read by their place on it, not by their clusters.)
  if (shape.coding == BitCoding::kPosition4) {
    return readPositions<2>(first, at + last, shape, marks, last_mark, out, fits);
  }
  if (shape.coding == BitCoding::kPosition16) {
    return readPositions<4>(first, at + last, shape, marks, last_mark, out, fits);
  }
  if (!holdLengths(shape.spaces, &spaces)) return out;
  if (shape.coding == BitCoding::kPulseWidth) {
    return marks.apart ? readWidths<true>(first, at + last, marks, spaces, last_mark, out, fits,
                                          width_spaces)
                       : readWidths<false>(first, at + last, marks, spaces, last_mark, out, fits,
                                           width_spaces);
  }
  return spaces.apart ? readDistances<true>(first, at + last, marks, spaces, last_mark, out, fits)
                      : readDistances<false>(first, at + last, marks, spaces, last_mark, out, fits);
}

bool fitsData(const DataShape& shape, double mark, double space) {
  if (shape.coding == BitCoding::kRuns) {
    return runBits(shape, mark, true) > 0 && runBits(shape, space, false) > 0;
  }
  return fitsAny(shape.marks, mark) &&
         (shape.coding == BitCoding::kPosition16 ? spaceSymbol(shape, space) >= 0
                                                 : fitsAny(shape.spaces, space));
}

// The data from `from` to the frame's end, which is one of: the last data mark (or closing
// mark) before the lead-out; a closing mark longer than the data marks; or a trailer, a space
// that no data space fits and one more mark, before the lead-out. The bits from `out` on; their
// end.
uint8_t* readTail(const std::vector<Pair>& pairs, int from, int last, const DataShape& shape,
                  double gap, uint8_t* out, FrameRead* f) {
  f->data_last = last;
  uint8_t* end = readData(pairs, from, last, shape, false, out, &f->ok, &f->width_spaces);
  if (f->ok || f->tail_cut || last - from < kMinSymbols / 2) return end;
  const Pair& tail = pairs[static_cast<size_t>(last)];
  const Pair& before = pairs[static_cast<size_t>(last - 1)];
  const bool closes = shape.coding != BitCoding::kPulseWidth &&
                      shape.coding != BitCoding::kBiphase && shape.coding != BitCoding::kRuns;
  if (closes && tail.mark > shape.marks.back().high) {
    end = readData(pairs, from, last, shape, true, out, &f->ok, &f->width_spaces);
    f->long_closing = f->ok;
    if (f->ok) return end;
  }
  const bool odd_space = before.space > shape.spaces.back().high && before.space < gap;
  if (!odd_space) return out;
  f->data_last = last - 1;
  end = readData(pairs, from, last - 1, shape, false, out, &f->ok, &f->width_spaces);
  f->trailer = f->ok;
  return end;
}

// The bits a frame of `pairs` pairs may take, at most: two runs of kMostRun bits a pair, the
// most that any coding reads (bi-phase's halves, which lie beyond its bits, take fewer), and one
// before them for a symbol read space first (readSpaceFirst) and one after for an unseen half.
constexpr size_t kFrameRoomPerPair = 2 * kMostRun;
size_t frameRoom(int pairs) {
  return kFrameRoomPerPair * static_cast<size_t>(std::max(pairs, 0)) + 2;
}

// The frame of `span` read, its bits from `f->bits_at` on in `bits`, which holds the room.
void readFrame(const std::vector<Pair>& pairs, const Span& span, const DataShape& shape, double gap,
               uint8_t* bits, FrameRead* f) {
  f->span = span;
  int from = span.first;
  const Pair& head = pairs[static_cast<size_t>(from)];
  if (span.size() >= 2 && !fitsData(shape, head.mark, head.space)) {
    const bool long_mark = head.mark > shape.marks.back().high;
    const bool long_space = head.space > shape.spaces.back().high;
    if (long_mark || long_space) {
      f->lead_in = true;
    } else {
      f->cut = true;  // the capture began inside the frame
    }
    ++from;
  }
  if (from > span.last) return;
  const Pair& tail = pairs[static_cast<size_t>(span.last)];
  // A last space too long for a lost lead-out (200 µs and below) but no lead-out.
  f->tail_cut = tail.part_end && tail.space > std::max(200.0, 0.5 * shape.spaces[0].mean) &&
                !endsInLeadOut(tail, shape, gap);
  uint8_t* const out = bits + f->bits_at;
  f->bit_count = static_cast<size_t>(readTail(pairs, from, span.last, shape, gap, out, f) - out);
  const int width = shape.coding == BitCoding::kPosition4    ? 2
                    : shape.coding == BitCoding::kPosition16 ? 4
                                                             : 1;
  f->symbols = static_cast<int>(f->bit_count) / width;
}

// A lead-in mark and a space that fits a data space, then data of a plain last mark: read space
// first, the lead-in is the mark alone and each symbol a space and the mark after it, one symbol
// more than mark first (a toy's eight bits after a lead-in mark, which mark first are seven and
// a closing mark). The symbol is put in the room before the frame's bits.
void readSpaceFirst(const std::vector<Pair>& pairs, const DataShape& shape, uint8_t* bits,
                    FrameRead* f) {
  const Pair& head = pairs[static_cast<size_t>(f->span.first)];
  if (!f->ok || !f->lead_in || f->long_closing || f->trailer || f->tail_cut) return;
  if (head.mark <= shape.marks.back().high) return;
  const int s = fittingCluster(shape.spaces, head.space);
  if (s < 0) return;
  --f->bits_at;
  bits[f->bits_at] = static_cast<uint8_t>(s);
  ++f->bit_count;
  f->symbols = static_cast<int>(f->bit_count);
  f->space_first = true;
}

bool readFramesAs(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                  const DataShape& shape, double gap, bool space_first, FramesRead* read) {
  std::vector<FrameRead>& frames = read->frames;
  frames.assign(spans.size(), FrameRead{});
  // Each frame's room, laid out one after the other; the bits of a frame begin one into it.
  size_t room = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    frames[i].bits_at = room + 1;
    room += frameRoom(spans[i].size());
  }
  read->bits.resize(room);
  uint8_t* const bits = read->bits.data();
  int junk = 0, sound = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    FrameRead& f = frames[i];
    readFrame(pairs, spans[i], shape, gap, bits, &f);
    if (space_first) readSpaceFirst(pairs, shape, bits, &f);
    if (f.holdsCode()) {
      ++sound;
    } else if (spans[i].size() > 2 && !f.isDitto()) {
      ++junk;  // a frame of some length that is neither a copy of the code nor a ditto
    }
  }
  return sound > 0 && junk <= sound;
}

}  // namespace

bool endsInLeadOut(const Pair& tail, const DataShape& shape, double gap) {
  return tail.space >= gap ||
         (tail.part_end && tail.space > kLeadOutPerLongestSpace * shape.spaces.back().high);
}

bool readFrames(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                const DataShape& shape, double gap, FramesRead* read) {
  if (readFramesAs(pairs, spans, shape, gap, false, read)) return true;
  return shape.coding == BitCoding::kPulseDistance &&
         readFramesAs(pairs, spans, shape, gap, true, read);
}

}  // namespace burstlex
