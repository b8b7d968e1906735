/*
 * Tests TextFieldEdit with the form's own field rules and a narrow bar that makes scrolling show
 * in short values. Each case starts from a value, applies keys through Apply, then checks the
 * value, cursor, first shown character and that the bar holds the cursor. Refused characters still
 * make Apply return true, while keys the form needs return false and leave everything unchanged.
 */
#include "setup/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace setup {
namespace {

namespace key = platform::key;

// The rules of the form's fields: Sysop Name, a path, Missing Files String,
// Days old for new files.
constexpr TextRules kName{.maxLength = 35, .barWidth = 36, .spaceAllowed = true};
// With bar width 50, room is 49, so a full 49-character path still fits with the cursor after it.
constexpr TextRules kPath{.maxLength = 49, .barWidth = 50};
// Holds 10 characters: "MISSING" plus " NOW" keeps " NO" and drops 'W'.
constexpr TextRules kMissing{.maxLength = 10, .barWidth = 11, .spaceAllowed = true};
// Digits only and at most two. In "1a 234", 'a' and the blank are refused as non-digits, and '3'
// and '4' are refused once two digits stand.
constexpr TextRules kDays{.maxLength = 2, .barWidth = 3, .digitsOnly = true};
// A narrow bar, so that scrolling shows in short values.
constexpr TextRules kNarrow{.maxLength = 20, .barWidth = 5};

// Turns text into the key codes typed for each byte.
std::vector<std::uint16_t> Typed(std::string_view text) {
  std::vector<std::uint16_t> codes;
  for (const char ch : text) codes.push_back(platform::CharacterKey(static_cast<std::uint8_t>(ch)));
  return codes;
}

// A vector of `times` copies of one key code.
std::vector<std::uint16_t> Repeat(std::uint16_t code, int times) { return std::vector<std::uint16_t>(static_cast<std::size_t>(times), code); }

// Joins two key sequences, `first` followed by `second`.
std::vector<std::uint16_t> Then(std::vector<std::uint16_t> first, const std::vector<std::uint16_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// kNarrow traces, where room is 5 - 1 = 4 and the value is 8 long. At the end, first is 8 - 4 = 4.
// Home then five Rights gives cursor 5, 5 - 0 > 4, so first becomes 1. Five Lefts from 8 give
// cursor 3 < 4, so first becomes 3. Four Lefts and Backspace give cursor 3, then min(3, 7 - 4) =
// 3.
TEST(TextFieldEditTest, KeysGiveValueCursorAndWindow) {
  struct Case {
    const char* what;
    TextRules rules;
    std::string start;
    std::vector<std::uint16_t> keys;
    std::string value;
    std::size_t cursor;
    std::size_t firstShown;
  };
  // A full path takes no character even at Home: size 49 already meets maxLength, so the cursor
  // stays at 0.
  const Case cases[] = {
      {"the cursor starts after the value", kName, "Sam Sysop", {}, "Sam Sysop", 9, 0},
      {"typing appends at the end", kName, "Sam", Typed(" Sysop"), "Sam Sysop", 9, 0},
      {"insert in the middle", kName, "Sam Sysop", Then(Repeat(key::kLeft, 6), Typed("X")), "SamX Sysop", 4, 0},
      {"delete at the start", kPath, "XC:\\RA", {key::kHome, key::kDelete}, "C:\\RA", 0, 0},
      {"Delete after the last character does nothing", kPath, "C:\\RA", {key::kDelete}, "C:\\RA", 5, 0},
      {"Backspace removes the character before the cursor", kPath, "C:\\RXA", {key::kLeft, key::kBackspace},
       "C:\\RA", 4, 0},
      {"Backspace at the start does nothing", kPath, "C:\\RA", {key::kHome, key::kBackspace}, "C:\\RA", 0, 0},
      {"Home then End", kName, "Sam", {key::kHome, key::kEnd}, "Sam", 3, 0},
      {"Left stops at the start", kName, "ab", Repeat(key::kLeft, 5), "ab", 0, 0},
      {"Right stops after the end", kName, "ab", {key::kHome, key::kRight, key::kRight, key::kRight}, "ab", 2, 0},
      {"typing at Home inserts in front", kMissing, "MISSING", Then({key::kHome}, Typed("<")), "<MISSING", 1, 0},
      {"a value longer than the bar shows its end", kNarrow, "ABCDEFGH", {}, "ABCDEFGH", 8, 4},
      {"Home shows its beginning", kNarrow, "ABCDEFGH", {key::kHome}, "ABCDEFGH", 0, 0},
      {"Right past the bar scrolls one character", kNarrow, "ABCDEFGH", Then({key::kHome}, Repeat(key::kRight, 5)),
       "ABCDEFGH", 5, 1},
      {"Left before the window scrolls back", kNarrow, "ABCDEFGH", Repeat(key::kLeft, 5), "ABCDEFGH", 3, 3},
      {"deleting shows more of the beginning", kNarrow, "ABCDEFGH", Then(Repeat(key::kLeft, 4), {key::kBackspace}),
       "ABCEFGH", 3, 3},
      {"the Sysop Name holds 35 characters", kName, std::string(34, 'a'), Typed("bc"), std::string(34, 'a') + "b", 35,
       0},
      {"a full path takes no character in the middle", kPath, std::string(49, 'P'),
       Then({key::kHome}, Typed("X")), std::string(49, 'P'), 0, 0},
      {"a path takes no blank", kPath, "C:\\RA", Typed(" X"), "C:\\RAX", 6, 0},
      {"the Missing Files String holds 10", kMissing, "MISSING", Typed(" NOW"), "MISSING NO", 10, 0},
      {"the days take two digits and nothing else", kDays, "", Typed("1a 234"), "12", 2, 0},
      {"a digit in front of the days", kDays, "5", Then({key::kHome}, Typed("1")), "15", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string value = c.start;
    TextFieldEdit edit(value, c.rules);
    // Every key here is an editing key, refused characters included, so each Apply must return
    // true.
    for (const std::uint16_t code : c.keys) EXPECT_TRUE(edit.Apply(code));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(edit.cursor(), c.cursor);
    EXPECT_EQ(edit.firstShown(), c.firstShown);
    // The bar always holds the cursor.
    EXPECT_GE(edit.CursorCell(), 0);
    // CursorCell below the bar width proves that Scroll kept the cursor inside the bar.
    EXPECT_LT(edit.CursorCell(), c.rules.barWidth);
    // Shown is the value from firstShown on, cut to the bar width.
    EXPECT_EQ(edit.Shown(), value.substr(c.firstShown, static_cast<std::size_t>(c.rules.barWidth)));
  }
}

// Enter, Esc, Tab, Up, Down and F2 must return false and change neither the value nor the cursor.
TEST(TextFieldEditTest, KeysForTheFormAreLeftToIt) {
  std::string value = "Sam";
  TextFieldEdit edit(value, kName);
  for (const std::uint16_t code : {key::kEnter, key::kEsc, key::kTab, key::kUp, key::kDown, key::kF2}) {
    EXPECT_FALSE(edit.Apply(code)) << std::hex << code;
  }
  EXPECT_EQ(value, "Sam");
  EXPECT_EQ(edit.cursor(), 3u);
}

// After Home, first is 0, so cell 2 puts the cursor at 2. Cell 40 is clamped to the value's size,
// 8, and Scroll then moves first to 8 - 4 = 4.
TEST(TextFieldEditTest, AClickPutsTheCursorOnTheCellOrAfterTheValue) {
  std::string value = "ABCDEFGH";
  TextFieldEdit edit(value, kNarrow);
  edit.Apply(key::kHome);
  edit.PlaceCursor(2);
  EXPECT_EQ(edit.cursor(), 2u);
  edit.PlaceCursor(40);
  EXPECT_EQ(edit.cursor(), 8u);
  EXPECT_EQ(edit.firstShown(), 4u);
}

}  // namespace
}  // namespace setup
