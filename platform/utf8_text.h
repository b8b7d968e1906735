// Text files saved as UTF-8 by today's editors, read as the code page 437
// text the programs work on. A file is UTF-8 when all of it is valid UTF-8
// and at least one of its characters of more than one byte is one code page
// 437 has (or it starts with U+FEFF, the mark some editors put first);
// anything else is code page 437 already, byte for byte. Code page 437 text
// is seldom valid UTF-8, and where it is (such as the pairs of a box edge
// and a corner) it decodes to characters code page 437 lacks, so such a
// file stays what it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Bytes in all of a UTF-8 character that starts with `lead`; 0 when no
/// valid character starts with it.
std::size_t Utf8Length(unsigned char lead);

/// Whether `byte` may stand at `index` (1 or more) of the character begun by
/// `lead`: a continuation byte, and no overlong form, surrogate or point past
/// U+10FFFF.
bool ValidContinuation(unsigned char lead, std::size_t index, unsigned char byte);

/// The point of one complete, valid UTF-8 character of two or more bytes.
char32_t DecodeUtf8(std::string_view bytes);

/// Reads text given in pieces (a multi-byte character may be split between
/// them), tells whether it is UTF-8, and gives its code page 437 form.
class Utf8ToCp437 {
 public:
  enum class Verdict {
    kCp437,       ///< not UTF-8 (or plain ASCII): taken as it is
    kUtf8,        ///< UTF-8 with a code page 437 form for every character
    kNoCp437Form  ///< UTF-8 with a character that cannot stand in a code page 437 text file as well
  };

  /// Takes the next bytes; appends their code page 437 form to `out`, when
  /// given, as far as complete characters go.
  void Feed(std::string_view bytes, std::string* out = nullptr);

  /// What the text fed so far is, taken as ending here.
  Verdict verdict() const;

  /// The first character that cannot stand in a code page 437 text file:
  /// one with no glyph in the table, or one whose byte would end or break a
  /// text line there (the glyphs of NUL, LF, CR and Ctrl-Z).
  struct Place {
    int line = 0;    ///< from 1
    int column = 0;  ///< in characters, from 1
    char32_t point = 0;
    std::string utf8;  ///< the character as it was written
    bool controlCode = false;  ///< true when it stands for one of those four bytes
  };
  const std::optional<Place>& firstWithoutForm() const { return firstWithoutForm_; }

 private:
  void TakeCharacter(char32_t point, std::string_view utf8, std::string* out);

  bool valid_ = true;
  bool multiByte_ = false;
  bool anyWithForm_ = false;  // a character of more than one byte that code page 437 has
  bool atStart_ = true;
  std::string pending_;  // bytes of a character not yet complete
  int line_ = 1;
  int column_ = 0;
  std::optional<Place> firstWithoutForm_;
};

/// "U+20AC": how a Unicode character is named in messages.
std::string UnicodeName(char32_t point);

}  // namespace platform
