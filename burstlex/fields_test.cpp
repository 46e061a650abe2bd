// Merging field pieces: complements and split fields must agree bit by bit.
#include "burstlex/fields.h"

#include <gtest/gtest.h>

namespace burstlex {
namespace {

TEST(Fields, PiecesMergeAndDisagreementsFail) {
  Fields f;
  EXPECT_TRUE(mergeField(&f, 'F', 1, 1, 6));     // bit 6 first, as the RC5 start bit sends it
  EXPECT_TRUE(mergeField(&f, 'F', 0x2A, 6, 0));  // then bits 0..5
  EXPECT_EQ(fieldValue(f, 'F'), 0x6Au);
  EXPECT_TRUE(mergeField(&f, 'F', 0x6A, 7, 0));  // the same bits again agree
  EXPECT_FALSE(mergeField(&f, 'F', 0x6B, 7, 0));
  EXPECT_EQ(fieldValue(f, 'F'), 0x6Au) << "a failed merge leaves the field alone";
  EXPECT_FALSE(mergeField(&f, 'a', 1, 1, 0));
  EXPECT_FALSE(mergeField(&f, 'D', 1, 8, 30));
}

TEST(Fields, SameFieldsIgnoresOneLetter) {
  Fields a, b;
  mergeField(&a, 'D', 5, 8, 0);
  mergeField(&b, 'D', 5, 8, 0);
  mergeField(&a, 'T', 1, 1, 0);
  mergeField(&b, 'T', 0, 1, 0);
  EXPECT_FALSE(sameFields(a, b, 0));
  EXPECT_TRUE(sameFields(a, b, 'T'));
  EXPECT_FALSE(hasField(withoutField(a, 'T'), 'T'));
}

}  // namespace
}  // namespace burstlex
