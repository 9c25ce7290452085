#include "text_file.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "disk.h"
#include "lu_replace.h"
#include "platform.h"
#include "utf8.h"

namespace {

using namespace std::string_literals;

const std::string kUtf8Mark = "\xEF\xBB\xBF", kLeMark = "\xFF\xFE", kBeMark = "\xFE\xFF";

std::string Saved(const TTextFile& File) {
  std::string bytes;
  File.Encode(bytes);
  return bytes;
}

// What a file's bytes read as, and what saving its lines gives back.
struct TRoundTrip {
  const char* Name;
  std::string Bytes;
  TTextEncoding Encoding;
  std::u16string Text;
  std::string SavedBytes;
  bool NeedsUtf8CodePage = false;
};

class TextFileRoundTrip : public testing::TestWithParam<TRoundTrip> {};

TEST_P(TextFileRoundTrip, DecodesByItsMarkAndSavesInTheSameEncoding) {
  const TRoundTrip& c = GetParam();
  if (c.NeedsUtf8CodePage && !OsSystemCodePageIsUtf8())
    GTEST_SKIP() << "system code page is not UTF-8";
  TTextFile file;
  file.LoadFromBytes(c.Bytes);
  EXPECT_EQ(c.Encoding, file.Encoding());
  EXPECT_EQ(c.Text, file.Text());
  EXPECT_EQ(c.SavedBytes, Saved(file));
  EXPECT_TRUE(file.HoldsAllContent());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileRoundTrip,
    testing::Values(
        TRoundTrip{"Utf8MarkLoneLfNoFinalBreak", kUtf8Mark + "a\nb\xC3\xA4", TTextEncoding::Utf8,
                   u"a\r\nb\u00E4\r\n", kUtf8Mark + "a\r\nb\xC3\xA4\r\n"},
        TRoundTrip{"Utf16LeMark", kLeMark + "a\0\r\0\n\0\xAC\x20"s, TTextEncoding::Utf16LE,
                   u"a\r\n\u20AC\r\n", kLeMark + "a\0\r\0\n\0\xAC\x20\r\0\n\0"s},
        TRoundTrip{"Utf16BeMarkLoneCr", kBeMark + "\0a\0\r\0b"s, TTextEncoding::Utf16BE,
                   u"a\r\nb\r\n", kBeMark + "\0a\0\r\0\n\0b\0\r\0\n"s},
        TRoundTrip{"Utf16LoneSurrogateKept", kLeMark + "\x00\xD8"s, TTextEncoding::Utf16LE,
                   u"\xD800\r\n", kLeMark + "\x00\xD8\r\0\n\0"s},
        // CR LF is one break, CR CR LF two, LF CR two; a final break starts no further line.
        TRoundTrip{"MixedBreaks", "a\r\nb\r\r\nc\n\rd\r\n", TTextEncoding::SystemCodePage,
                   u"a\r\nb\r\n\r\nc\r\n\r\nd\r\n", "a\r\nb\r\n\r\nc\r\n\r\nd\r\n"},
        // Under a UTF-8 code page bytes that are no UTF-8 are carried through unchanged.
        TRoundTrip{"NoMarkInvalidUtf8", "\xFFz\xC3\n", TTextEncoding::SystemCodePage,
                   u"\xDCFFz\xDCC3\r\n", "\xFFz\xC3\r\n", true},
        TRoundTrip{"MarkOnly", kUtf8Mark, TTextEncoding::Utf8, u"", kUtf8Mark},
        TRoundTrip{"ShorterThanAMark", "\xEF\xBB", TTextEncoding::SystemCodePage,
                   u"\xDCEF\xDCBB\r\n", "\xEF\xBB\r\n", true},
        TRoundTrip{"Empty", "", TTextEncoding::SystemCodePage, u"", ""}),
    [](const testing::TestParamInfo<TRoundTrip>& Case) { return Case.param.Name; });

// Block sizes that make a file of a few bytes one held whole, or one held open and read in blocks
// that end after each LF, or after a long stretch without one.
constexpr size_t kBlockSizes[] = {TTextFile::kBlockBytes, 1, 3, 7, 64};

TEST(TextFile, RefusesInvalidUtf8AfterAMarkAndAUtf16BodyOfOneByte) {
  for (const size_t block : kBlockSizes)
    for (const std::string& bytes : {kUtf8Mark + "ok\xC3(", kUtf8Mark + "ok\n\nfine\n\xE2\x82\n",
                                     kLeMark + "a", kBeMark + "a"}) {
      TTextFile file(block);
      EXPECT_THROW(file.LoadFromBytes(bytes), EFileError) << bytes << " block " << block;
    }
}

TEST(TextFile, TellsContentTheLinesCannotHold) {
  const std::string cases[] = {
      "text\0more"s,                     // a NUL
      kUtf8Mark + "a\0"s,                // a NUL after a UTF-8 mark
      kUtf8Mark + "a\nb\nc\nd\0\ne\n"s,  // ... in a later block
      kLeMark + "a\0b"s,                 // a last odd byte of UTF-16
      kLeMark + "\0\0a\0\0\0"s,          // a UTF-32 mark reads as UTF-16 with NULs
  };
  for (const size_t block : kBlockSizes)
    for (const std::string& bytes : cases) {
      TTextFile file(block);
      file.LoadFromBytes(bytes);
      EXPECT_FALSE(file.HoldsAllContent()) << testing::PrintToString(bytes) << " block " << block;
    }
}

TEST(TextFile, SetTextCutsAtEveryKindOfBreak) {
  TTextFile file;
  file.LoadFromBytes(kUtf8Mark);
  file.SetText(u"a\nb\rc\r\n\nd");
  EXPECT_EQ(u"a\r\nb\r\nc\r\n\r\nd\r\n", file.Text());
  file.SetText(u"");
  EXPECT_EQ(u"", file.Text());
  EXPECT_EQ(kUtf8Mark, Saved(file));
}

TEST(TextFile, EveryLoadDetectsAnew) {
  TTextFile file;
  file.LoadFromBytes(kLeMark + "a\0"s);
  file.LoadFromBytes("b");
  EXPECT_EQ(TTextEncoding::SystemCodePage, file.Encoding());
  EXPECT_EQ("b\r\n", Saved(file));
}

// What the lines model gives, step by step and on whole texts: decode by the mark, make the breaks
// CR LF, replace in the whole text, cut the result into lines again, encode with the mark.
std::u16string ReferenceBreaks(std::u16string_view Text) {
  std::u16string lines;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\r' || Text[i] == u'\n') {
      lines += u"\r\n";
      if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    } else {
      lines += Text[i];
    }
  }
  if (!lines.empty() && !lines.ends_with(u"\r\n")) lines += u"\r\n";
  return lines;
}

bool ReferenceReplaced(const std::string& Bytes, std::u16string_view Old, std::u16string_view New,
                       bool IgnoreCase, std::string& Saved) {
  const std::string mark = Bytes.starts_with(kUtf8Mark) ? kUtf8Mark
                           : Bytes.starts_with(kLeMark) ? kLeMark
                           : Bytes.starts_with(kBeMark) ? kBeMark
                                                        : "";
  const std::string body = Bytes.substr(mark.size());
  const bool utf16 = mark == kLeMark || mark == kBeMark, bigEndian = mark == kBeMark;
  std::u16string text;
  if (utf16) {
    for (size_t i = 0; i + 1 < body.size(); i += 2) {
      const auto first = static_cast<unsigned char>(body[i]);
      const auto second = static_cast<unsigned char>(body[i + 1]);
      text += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
  } else if (mark == kUtf8Mark) {
    DecodeUtf8Strict(body, text);
  } else {
    OsDecodeSystemCodePage(body, text);
  }
  int count = 0;
  const std::u16string result = ReplaceAll(ReferenceBreaks(text), Old, New, IgnoreCase, count);
  const std::u16string lines = ReferenceBreaks(result);
  Saved = mark;
  if (utf16) {
    for (const char16_t unit : lines) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      Saved += bigEndian ? std::string{high, low} : std::string{low, high};
    }
  } else if (mark == kUtf8Mark) {
    EncodeUtf8(lines, Saved);
  } else {
    OsEncodeSystemCodePage(lines, Saved);
  }
  return count > 0;
}

void ExpectReplacedAsTheLinesModelSays(const std::string& Bytes, std::u16string_view Old,
                                       std::u16string_view New, bool IgnoreCase,
                                       size_t BlockBytes = TTextFile::kBlockBytes) {
  std::string expected;
  const bool changed = ReferenceReplaced(Bytes, Old, New, IgnoreCase, expected);
  TTextFile file(BlockBytes);
  file.LoadFromBytes(Bytes);
  ASSERT_EQ(file.Replace(Old, New, IgnoreCase), changed)
      << testing::PrintToString(Bytes) << " key " << testing::PrintToString(std::u16string(Old))
      << " ignore case " << IgnoreCase << " block " << BlockBytes;
  if (changed) {
    EXPECT_EQ(Saved(file), expected)
        << testing::PrintToString(Bytes) << " key " << testing::PrintToString(std::u16string(Old))
        << " ignore case " << IgnoreCase << " block " << BlockBytes;
    EXPECT_EQ(file.Text(), ReferenceBreaks(file.Text()));
  }
}

std::string Utf16Bytes(std::u16string_view Text, bool BigEndian) {
  std::string bytes = BigEndian ? kBeMark : kLeMark;
  for (const char16_t unit : Text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += BigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The look at the bytes that spares decoding, and the replacing in the bytes, must find just what
// the search in the decoded text finds: a key with a line break meets lone LFs and CRs and the
// break added at the end; characters other than ASCII letters share uppercase forms with them;
// invalid bytes and NULs are text too.
TEST(TextFile, ReplacesAsTheWholeTextWould) {
  struct TCase {
    std::string Bytes;
    std::u16string Old, New;
  };
  const TCase cases[] = {
      {"ax\nbx", u"x\r\n", u"y"},
      {"ax\rbx\r\n", u"x\r\nb", u"-"},
      {"a\r\n", u"\r\n", u"\n"},
      {"a\n\nb", u"\n", u"\r"},
      {"zz", u"z", u"\r\n\r"},
      {"\xC4\xB1s", u"IS", u"x"},           // dotless i finds I ignoring case
      {"\xC5\xBFtop", u"stop", u"x"},       // long s finds s ignoring case
      {"Stra\xC3\x9F" "e", u"STRASSE", u"x"},
      {"\xC3\xA4pfel", u"\u00C4PFEL", u"x"},
      {"a\xFF" "b", u"a\xDCFF" "b", u"x"},  // an invalid byte is found as its escape
      {"a\xFF" "b", u"ab", u"x"},
      {std::string("a\0b", 3), std::u16string(u"\0b", 2), u"x"},
      {"\xF0\x9F\x98\x80", u"\xDE00", u"x"},  // half of a pair
      {"\xF0\x9F\x98\x80" "a", u"a", u"\xD83D"},
      {kUtf8Mark + "\xC3\xA4" "a\n", u"\u00E4A", u"\u20AC"},
      {kUtf8Mark + "x", u"x", u""},
      {Utf16Bytes(u"ab\ncd", false), u"b\r\nC", u"-"},
      {Utf16Bytes(u"\u00E4b", true), u"\u00C4", u"x"},
      {kLeMark + "a\0b"s, u"A", u"c"},  // a last odd byte
  };
  for (const TCase& c : cases) {
    if (!c.Bytes.starts_with(kUtf8Mark) && !c.Bytes.starts_with(kLeMark) &&
        !c.Bytes.starts_with(kBeMark) && !OsSystemCodePageIsUtf8())
      continue;
    for (const size_t block : kBlockSizes)
      for (const bool ignoreCase : {false, true})
        ExpectReplacedAsTheLinesModelSays(c.Bytes, c.Old, c.New, ignoreCase, block);
  }
}

// Texts long enough to be taken in several pieces, in every encoding, with occurrences, breaks and
// characters of several bytes wherever the pieces end.
TEST(TextFile, ReplacesInLongTextsAsTheWholeTextWould) {
  const std::u16string parts[] = {u"a", u"B", u"\u00E4", u"\u20AC", u"\U0001F600",
                                  u"\r",  u"\n", u"\r\n", u"ab", u"\u0131"};
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> part(0, std::size(parts) - 1);
  std::u16string text;
  while (text.size() < 300000) text += parts[part(random)];
  std::string utf8;
  EncodeUtf8(text, utf8);
  std::vector<std::string> files = {kUtf8Mark + utf8, Utf16Bytes(text, false),
                                    Utf16Bytes(text, true)};
  if (OsSystemCodePageIsUtf8()) files.push_back(utf8 + "\xFF");
  const std::pair<std::u16string, std::u16string> replacements[] = {
      {u"aB", u"<>"}, {u"\u20AC", u"\u00E4\u00E4"}, {u"\r\n\r\n", u"|"}, {u"b\u00E4", u"\n"}};
  for (const std::string& bytes : files)
    for (const auto& [old, replacement] : replacements)
      for (const bool ignoreCase : {false, true})
        for (const size_t block : {TTextFile::kBlockBytes, size_t{4096}})
          ExpectReplacedAsTheLinesModelSays(bytes, old, replacement, ignoreCase, block);
}

}  // namespace
