// Codes with the habits of real captures, written as learning hardware stores them (jitter,
// skew either way, cut lead-outs): lone halves of frames sent as two halves, frames without
// their lead-in, marks shortened, Sony marks between its zero and one, frames that two rows of
// the same layout could read. Each gives its one decode; codes that only look like a protocol
// give none of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

// One case of the first test, filled by position: a new member has to go last, or every row of
// kCaptures shifts. The two vectors have the same type, so swapping them in a row still compiles
// and moves the frames into the other part.
struct Capture {
  const char* what;
  // Sets the period the durations are stored in, so it bounds how finely they are kept: at 38000
  // Hz a period is about 26.3 µs, and a mark of 317 µs is about 12 of them.
  double carrier_hz;
  // Mark first and an even count in each list, so that each ends in its gap; an empty list means
  // the code lacks that part, but one of the two must hold a pair. In the first Denon row each
  // pair is a bit, told by its space: near 700 is 0, near 1700 is 1. The first five, 01000, lowest
  // bit first, give device 2; the next eight, 10000111, give 1 + 32 + 64 + 128 = 225.
  std::vector<double> once_us, repeat_us;
  // Protocol, device, subdevice and function, with -1 for a number the protocol lacks, then the
  // texts. The values are those of the whole frame even where only a half was captured: the second
  // Denon row sends 10110101, lowest bit first, which is 181, and wants its complement, 255 - 181
  // = 74.
  WantedDecode want;
};

// Durations in µs as a learner measured them; stored in carrier periods as the tool reads them.
std::vector<Decoded> decodeCapture(double carrier_hz, const std::vector<double>& once_us,
                                   const std::vector<double>& repeat_us) {
  // The carrier comes first in this function's parameters but last in the encoder's, after the
  // once and repeat parts.
  return decodeAll(signal_encoder::learnedCodeFromDurations(once_us, repeat_us, carrier_hz));
}

// The rows sit close to a limit, so changing a duration can change what a row tests. In the first
// Sony12 row all bit marks are near 850, so only mark plus space tells a bit: 886 + 910 is about
// 1800, a 1, and 850 + 356 about 1200, a 0. The seven bits 1010100 give function 21. The last mark
// is followed by the gap, which leaves it no period, hence "last bit unknown". The last two rows
// carry the same bits, device 72 and function 18, and differ in timing alone.
const Capture kCaptures[] = {
    {"Denon first half alone, once and repeat",
     38000,
     {317, 693, 330, 1677, 325, 717,  308, 733,  307, 725,  308, 1682, 321, 768, 310, 701,
      329, 782, 327, 721,  342, 1671, 337, 1734, 311, 1689, 317, 767,  312, 741, 329, 42722},
     {326, 684, 308, 1712, 331, 724,  317, 741,  322, 710,  335, 1839, 315, 740, 325, 774,
      332, 708, 342, 690,  321, 1855, 311, 1785, 307, 1832, 334, 740,  338, 711, 331, 30000},
     {"Denon", 2, -1, 225, "first half"}},
    {"Denon second half alone, repeat part only",
     38000,
     {},
     {307, 747, 317, 801,  303, 770,  288, 1860, 309, 807,  316, 1752, 300, 771,  286, 1798,
      292, 710, 288, 1877, 290, 1743, 300, 793,  288, 1795, 306, 1907, 316, 1902, 296, 43003},
     {"Denon", 8, -1, 74, "second half"}},
    {"Sharp first half alone, once and repeat, lead-out cut",
     38000,
     {349, 1857, 371, 663, 342, 672, 344, 700, 357, 676, 336, 1737, 349, 1775, 371, 723,
      355, 715,  361, 653, 369, 733, 368, 735, 350, 691, 339, 1793, 338, 654,  343, 41411},
     {348, 1642, 336, 663, 339, 687, 336, 744, 358, 663, 345, 1719, 349, 1660, 367, 757,
      353, 700,  339, 658, 348, 676, 366, 664, 336, 752, 355, 1667, 356, 650,  355, 12000},
     {"Sharp", 1, -1, 3, "first half"}},
    {"Sharp second half alone, once part only",
     38000,
     {347, 744, 325, 707, 322, 752,  335, 753,  328, 1706, 346, 1903, 347, 756,  346, 1840,
      324, 724, 329, 670, 317, 1721, 325, 1828, 351, 716,  350, 776,  351, 1743, 324, 41824},
     {},
     {"Sharp", 16, -1, 154, "second half"}},
    {"JVC without lead-in, three frames, marks near 600 and short spaces near 450",
     38000,
     {585,  1464, 605,  1548, 616,  449, 607, 463, 580,  457, 619, 462, 612, 449, 584, 463, 591,
      1536, 622,  1487, 595,  1553, 610, 435, 582, 1458, 619, 463, 583, 464, 623, 457, 592, 23693,
      582,  1441, 622,  1517, 601,  469, 596, 466, 615,  436, 588, 440, 587, 453, 588, 446, 582,
      1549, 592,  1494, 604,  1548, 596, 468, 600, 1503, 601, 428, 597, 435, 576, 463, 584, 23587,
      610,  1506, 591,  1502, 602,  462, 581, 452, 587,  439, 613, 450, 602, 461, 619, 447, 605,
      1500, 600,  1523, 597,  1503, 598, 469, 609, 1545, 621, 439, 602, 469, 616, 433, 581, 23542},
     {},
     {"JVC", 3, -1, 23, "no lead-in"}},
    {"JVC without lead-in, one frame in the repeat part",
     38000,
     {},
     {579, 1468, 579,  457, 613, 467, 583, 459, 607, 433, 618, 471, 586,  470, 595, 1498, 623,
      464, 583,  1491, 600, 442, 585, 441, 610, 428, 602, 447, 576, 1479, 605, 450, 579,  24312},
     {"JVC", 129, -1, 66, "no lead-in"}},
    {"NEC1 with marks near 420 and spaces long by as much",
     38400,
     {9223, 4754, 399, 736,  413, 687,  386, 1841, 411, 703,  394, 705,  404, 733,
      386,  728,  433, 693,  438, 1878, 437, 1806, 407, 708,  442, 1857, 406, 1830,
      401,  1766, 392, 1899, 402, 1916, 400, 701,  415, 1790, 407, 740,  436, 732,
      421,  1912, 439, 717,  426, 689,  427, 711,  428, 1866, 402, 689,  438, 1779,
      412,  1816, 403, 727,  441, 1801, 423, 1808, 417, 1824, 395, 38797},
     {8610, 2498, 414, 93462},
     {"NEC1", 4, -1, 18, ""}},
    {"RCA-38 with marks near 260",
     38700,
     {3572, 3784, 245,  1093, 276,  1981, 276,  1159, 265,  2013, 264,  1132, 277,
      2057, 272,  1076, 249,  1092, 276,  1999, 268,  1945, 245,  1094, 273,  2070,
      273,  1997, 266,  1112, 263,  1965, 283,  1087, 287,  2115, 243,  1111, 280,
      2121, 263,  1992, 252,  1156, 252,  1122, 249,  2039, 286,  1081, 280,  7561},
     {},
     {"RCA-38", 5, -1, 77, ""}},
    {"Sony12 with every mark near 850, three frames: told by the bit periods, the last bit's mark "
     "like the others",
     40000,
     {2390, 353, 886, 910,   850,  356, 823, 978, 861, 360,   815,  963, 815, 407,  866, 301,
      890,  960, 863, 345,   820,  345, 852, 316, 823, 25200, 2309, 347, 844, 992,  851, 359,
      849,  968, 846, 338,   892,  961, 878, 336, 834, 346,   832,  921, 872, 320,  879, 312,
      888,  337, 807, 25200, 2478, 348, 890, 898, 813, 396,   873,  902, 814, 373,  889, 938,
      817,  364, 816, 352,   875,  890, 855, 341, 823, 393,   818,  392, 817, 25200},
     {},
     {"Sony12", 1, -1, 21, "", "last bit unknown"}},
    {"Sony12 with every mark near 850, repeat part only",
     40000,
     {},
     {2344, 336, 890, 331, 833, 394, 825, 963,   880,  330, 816, 419, 825, 948, 873, 908,  832, 921,
      815,  390, 828, 379, 839, 955, 889, 24600, 2414, 371, 823, 352, 884, 338, 828, 938,  870, 361,
      824,  408, 882, 929, 843, 914, 810, 1039,  827,  387, 829, 394, 858, 919, 822, 24600},
     {"Sony12", 9, -1, 100, "", "last bit unknown"}},
    {"Velleman with marks shortened to 500",
     38000,
     {482, 8055, 514, 5071, 509, 5211, 493, 7688, 481, 7488, 488, 5200,
      526, 7562, 526, 5142, 492, 5390, 518, 7749, 475, 5249, 493, 57046},
     {},
     {"Velleman", 3, -1, 18, "T=0"}},
    {"A lead-in-less frame timed as JVC: JVC, not Mitsubishi",
     38000,
     {},
     {485, 588, 505,  610, 484, 579, 501, 1661, 496,  587, 504, 577, 492, 1645, 518, 607, 515,
      599, 489, 1617, 518, 610, 492, 577, 500,  1673, 497, 588, 507, 620, 489,  578, 494, 22854},
     {"JVC", 72, -1, 18, "no lead-in"}},
    {"A lead-in-less frame timed as Mitsubishi: Mitsubishi",
     38000,
     {},
     {365, 829, 369,  866, 360, 830, 374, 2019, 369,  832, 352, 868, 354, 2124, 360, 829, 352,
      844, 365, 2124, 350, 843, 352, 882, 350,  1977, 347, 843, 371, 876, 367,  884, 372, 23179},
     {"Mitsubishi", 72, -1, 18, ""}},
};

TEST(CaptureHabits, EachCodeGivesItsOneDecode) {
  for (const Capture& c : kCaptures) {
    const std::vector<Decoded> got = decodeCapture(c.carrier_hz, c.once_us, c.repeat_us);
    // The helper returns a text that is empty on a match, so a failure prints the difference
    // beside the row's name. EXPECT, unlike ASSERT, lets the loop go on to the remaining rows.
    EXPECT_EQ(differenceFromOnlyDecode(got, c.want), "") << c.what;
  }
}

// Like Capture but with no wanted decode, since the second test checks a property of whatever is
// found rather than one result.
struct NotACode {
  const char* what;
  double carrier_hz;
  std::vector<double> once_us, repeat_us;
};

// Each row comes near a known layout and misses it. The fan codes have spaces near 1600 and 2700
// after a lead-in of two equal lengths. In the Denon row the first 32 durations are a well-formed
// half, 15 bits with closing mark and gap, like the lone halves in kCaptures; the second half has
// only 30, so 14 bits. Removing that second half would turn the row into a valid capture.
const NotACode kNotCodes[] = {
    {"A fan's code, 4.5 ms / 4.5 ms lead-in and 550 us marks, three frames",
     38000,
     {4595, 4569, 606, 1683, 603,  1680, 564, 1604, 614,  1635, 612, 1546, 588, 1568, 592, 1622,
      563,  2632, 578, 1679, 605,  2616, 606, 2611, 596,  2607, 563, 2812, 574, 2632, 617, 2812,
      578,  2837, 592, 6168, 4407, 4658, 600, 1687, 612,  1577, 582, 1555, 571, 1538, 579, 1627,
      563,  1639, 581, 1579, 608,  2705, 580, 1607, 601,  2588, 616, 2579, 604, 2805, 563, 2789,
      583,  2732, 563, 2585, 572,  2835, 573, 6216, 4733, 4659, 581, 1586, 591, 1655, 568, 1651,
      606,  1669, 565, 1684, 568,  1584, 596, 1679, 581,  2827, 592, 1579, 580, 2621, 567, 2613,
      600,  2847, 571, 2586, 617,  2719, 585, 2638, 595,  2800, 588, 6012},
     {}},
    {"A fan's code of another key, once and repeat",
     38000,
     {4584, 4390, 563, 1585, 608, 1597, 594, 1554, 586, 1588, 570, 1568,
      568,  1671, 590, 2714, 605, 2762, 579, 1674, 593, 1685, 578, 2669,
      566,  1660, 597, 2795, 583, 2825, 604, 1662, 564, 2799, 615, 6201},
     {4515, 4513, 577,  1560, 612,  1633, 611,  1567, 585,  1663, 570,  1613, 587,  1567, 604,
      2754, 585,  2782, 616,  1542, 617,  1572, 586,  2630, 565,  1621, 569,  2737, 614,  2796,
      572,  1560, 610,  2715, 617,  5976, 4574, 4416, 567,  1609, 591,  1590, 617,  1644, 573,
      1528, 567,  1552, 569,  1537, 605,  2657, 582,  2681, 587,  1584, 591,  1622, 579,  2711,
      571,  1562, 581,  2666, 579,  2713, 601,  1623, 569,  2575, 573,  5866}},
    {"A Denon frame whose second half lost a bit: not its first half alone",
     38000,
     {337, 1898, 322, 698, 314, 1697, 319, 693,  316, 709,  326, 769,  332, 724,  321, 1793,
      320, 717,  310, 711, 339, 1705, 324, 1817, 335, 705,  317, 708,  321, 727,  338, 45323,
      336, 1682, 309, 752, 337, 1782, 327, 684,  321, 1883, 334, 1867, 339, 708,  312, 1711,
      325, 1828, 338, 753, 329, 757,  323, 1799, 309, 1851, 316, 1881, 329, 42474},
     {}},
};

// No row of the table reads them; a generic reading (protocol "?...") is all they may get.
TEST(CaptureHabits, LookalikesGiveNoDecodeOfTheTable) {
  for (const NotACode& c : kNotCodes) {
    // A code that decodes to nothing runs this loop zero times and passes, as intended: a generic
    // reading is allowed here, not required.
    for (const Decoded& d : decodeCapture(c.carrier_hz, c.once_us, c.repeat_us)) {
      // Compares the first character alone, because the rest of a generic name may follow the
      // shape of a code read earlier in the run. On an empty name substr(0, 1) gives an empty
      // string without throwing, so such a decode would fail the check.
      EXPECT_EQ(d.protocol.substr(0, 1), "?") << c.what << ": " << describe(d);
    }
  }
}

}  // namespace
}  // namespace burstlex
