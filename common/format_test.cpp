#include "common/format.h"

#include <string>

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(FormatTest, FormatsLikePrintf) {
  EXPECT_EQ(Format("%4d ", 7), "   7 ");
  EXPECT_EQ(Format("%-8s|%9lld|%5d", "Games", 2147483648LL, -1), "Games   |2147483648|   -1");
  EXPECT_EQ(Format("%s", ""), "");
}

TEST(FormatTest, ATextOfAnyLengthIsKeptWhole) {
  // Longer than any buffer a printf-style helper might start with, and with
  // bytes that are not ASCII, which must pass through unchanged.
  const std::string name = std::string(5000, 'a') + "\xFE\xC4\x1B";
  const std::string text = Format("'%s' %d", name.c_str(), 42);
  EXPECT_EQ(text, "'" + name + "' 42");
}

}  // namespace
}  // namespace common
