#include "text_file.h"

#include <gtest/gtest.h>

#include "disk.h"
#include "platform.h"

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

TEST(TextFile, RefusesInvalidUtf8AfterAMarkAndAUtf16BodyOfOneByte) {
  for (const std::string& bytes : {kUtf8Mark + "ok\xC3(", kLeMark + "a", kBeMark + "a"}) {
    TTextFile file;
    EXPECT_THROW(file.LoadFromBytes(bytes), EFileError) << bytes;
  }
}

TEST(TextFile, TellsContentTheLinesCannotHold) {
  const std::string cases[] = {
      "text\0more"s,             // a NUL
      kUtf8Mark + "a\0"s,        // a NUL after a UTF-8 mark
      kLeMark + "a\0b"s,         // a last odd byte of UTF-16
      kLeMark + "\0\0a\0\0\0"s,  // a UTF-32 mark reads as UTF-16 with NULs
  };
  for (const std::string& bytes : cases) {
    TTextFile file;
    file.LoadFromBytes(bytes);
    EXPECT_FALSE(file.HoldsAllContent()) << testing::PrintToString(bytes);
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

}  // namespace
