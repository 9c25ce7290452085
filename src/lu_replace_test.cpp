#include "lu_replace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform.h"
#include "test_support.h"

namespace {

struct TReplaceCase {
  std::u16string Source, Old, New;
  bool IgnoreCase;
  std::u16string Expected;
  int Count;
};

TEST(ReplaceAll, Cases) {
  const std::vector<TReplaceCase> cases = {
      // Left to right, no overlap.
      {u"aaa", u"aa", u"b", false, u"ba", 1},
      {u"aaaa", u"aa", u"b", false, u"bb", 2},
      {u"abababa", u"aba", u"X", false, u"XbX", 2},
      // Case.
      {u"Foo fOO", u"foo", u"bar", true, u"bar bar", 2},
      {u"Foo fOO", u"foo", u"bar", false, u"Foo fOO", 0},
      {u"xFoOy FOO", u"o", u"-", true, u"xF--y F--", 4},
      {u"Äpfel und äpfel", u"äpfel", u"Birnen", true, u"Birnen und Birnen", 2},
      {u"Straße", u"STRASSE", u"x", true, u"Straße", 0},
      {u"STRASSE", u"straße", u"x", true, u"STRASSE", 0},
      {u"Maß", u"ß", u"ss", true, u"Mass", 1},
      {u"Abc", u"aBC", u"abc", true, u"abc", 1},
      // Ends and sizes.
      {u"abc", u"c", u"X", false, u"abX", 1},
      {u"abc", u"a", u"X", false, u"Xbc", 1},
      {u"abc", u"abc", u"", false, u"", 1},
      {u"abc", u"abcd", u"X", false, u"abc", 0},
      {u"", u"a", u"X", false, u"", 0},
      {u"", u"", u"X", true, u"", 0},
      {u"abc", u"", u"X", false, u"abc", 0},
      {u"abc", u"", u"X", true, u"abc", 0},
      // The inserted text is never searched again.
      {u"a", u"a", u"aa", false, u"aa", 1},
      {u"aXa", u"a", u"AaA", true, u"AaAXAaA", 2},
      {u"ab", u"ab", u"abab", false, u"abab", 1},
      // Deleting, and units that are no letters.
      {u"a-b-c", u"-", u"", false, u"abc", 2},
      {std::u16string(u"a\0b\0c", 5), std::u16string(u"\0", 1), u"+", false, u"a+b+c", 2},
      {u"x\r\ny\r\n", u"\r\n", u"\n", false, u"x\ny\n", 2},
      // Surrogates are compared unit by unit and keep their value when case is ignored.
      {u"a\U0001F600b", u"\U0001F600", u"!", true, u"a!b", 1},
      {u"\U00010428", u"\U00010400", u"x", true, u"\U00010428", 0},
      {u"\U0001F600", std::u16string(1, u'\xDE00'), u"x", false, u"\xD83Dx", 1},
  };
  for (const auto& c : cases) {
    int count = -1;
    const std::u16string result = ReplaceAll(c.Source, c.Old, c.New, c.IgnoreCase, count);
    EXPECT_EQ(result, c.Expected) << "source size " << c.Source.size() << ", pattern size "
                                  << c.Old.size() << ", ignore case " << c.IgnoreCase;
    EXPECT_EQ(count, c.Count) << "source size " << c.Source.size();
  }
}

TEST(ReplaceAll, DenseOccurrencesOverALongText) {
  const std::u16string source(1 << 20, u'a');
  int count = 0;
  EXPECT_EQ(ReplaceAll(source, u"a", u"b", false, count), std::u16string(1 << 20, u'b'));
  EXPECT_EQ(count, 1 << 20);

  std::u16string grown;
  for (int i = 0; i < (1 << 20); ++i) grown += u"xYz";
  EXPECT_EQ(ReplaceAll(source, u"A", u"xYz", true, count), grown);
  EXPECT_EQ(count, 1 << 20);

  EXPECT_EQ(ReplaceAll(source, u"aaa", u"", false, count), u"a");
  EXPECT_EQ(count, (1 << 20) / 3);
}

// The routine as the algorithm states it: the searched part of the text is cut off after each
// occurrence, and Pos looks for the key from the start of what is left.
size_t Pos(std::u16string_view Sub, std::u16string_view S) {
  if (Sub.empty() || Sub.size() > S.size()) return 0;
  for (size_t at = 0; at + Sub.size() <= S.size(); ++at)
    if (S.substr(at, Sub.size()) == Sub) return at + 1;
  return 0;
}

std::u16string Upper(std::u16string Text) {
  OsUpperCase(Text.data(), Text.size());
  return Text;
}

std::u16string ReferenceReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                                   std::u16string_view NewPattern, bool IgnoreCase, int& Count) {
  std::u16string probe(Source), key(OldPattern);
  if (IgnoreCase) {
    probe = Upper(probe);
    key = Upper(key);
  }
  std::u16string rest(Source), result;
  Count = 0;
  while (!probe.empty()) {
    const size_t p = Pos(key, probe);
    if (p == 0) {
      result += rest;
      break;
    }
    result += rest.substr(0, p - 1);
    result += NewPattern;
    rest.erase(0, p - 1 + OldPattern.size());
    probe.erase(0, p - 1 + key.size());
    ++Count;
  }
  return result;
}

// Small alphabets make occurrences, near misses and self-overlapping patterns common; the lengths
// cross the widths that the search and the uppercasing work in.
TEST(ReplaceAll, AgreesWithTheAlgorithmOnGeneratedTexts) {
  const std::vector<std::u16string> alphabets = {
      u"ab",
      u"aAäÄßsS",
      u"@AZ[`az{\u00B5\u00FF",
      std::u16string(u"x\0\xD83D\xDE00\xDC00", 5),
  };
  std::mt19937 random(20240603);
  std::uniform_int_distribution<size_t> sourceLength(0, 90), oldLength(0, 5), newLength(0, 3);
  for (const auto& alphabet : alphabets) {
    for (int round = 0; round < 4000; ++round) {
      const std::u16string source = RandomText(random, alphabet, sourceLength(random));
      const std::u16string old = RandomText(random, alphabet, oldLength(random));
      const std::u16string replacement = RandomText(random, alphabet, newLength(random));
      for (const bool ignoreCase : {false, true}) {
        int count = -1, expectedCount = -2;
        const std::u16string expected =
            ReferenceReplaceAll(source, old, replacement, ignoreCase, expectedCount);
        ASSERT_EQ(ReplaceAll(source, old, replacement, ignoreCase, count), expected)
            << "round " << round << ", ignore case " << ignoreCase;
        ASSERT_EQ(count, expectedCount) << "round " << round;
      }
    }
  }
}

// Long texts, searched by uppercase forms, against the same algorithm written with a moving index:
// occurrences must be found wherever they lie in the text, and a long key as well as a short one.
TEST(ReplaceAll, AgreesWithTheAlgorithmOnLongTextsIgnoringCase) {
  std::mt19937 random(99);
  const auto reference = [](const std::u16string& Source, const std::u16string& Old,
                            const std::u16string& New, int& Count) {
    const std::u16string probe = Upper(Source), key = Upper(Old);
    std::u16string result;
    Count = 0;
    size_t done = 0;
    for (size_t at = probe.find(key); at != std::u16string::npos; at = probe.find(key, done)) {
      result += Source.substr(done, at - done) + New;
      done = at + key.size();
      ++Count;
    }
    return result + Source.substr(done);
  };
  std::vector<std::pair<std::u16string, std::u16string>> texts;  // source and pattern
  for (const size_t keyLength : {1, 2, 3, 5, 8, 13, 40}) {
    const std::u16string source = RandomText(random, u"aAbBäÄ", 150000);
    std::uniform_int_distribution<size_t> start(0, source.size() - keyLength);
    texts.emplace_back(source, source.substr(start(random), keyLength));
  }
  const std::u16string block = RandomText(random, u"aAbB", 20000);
  texts.emplace_back(u"x" + block + block + u"yy" + block, Upper(block));
  for (const auto& [source, old] : texts) {
    int count = -1, expectedCount = -2;
    const std::u16string expected = reference(source, old, u"<>", expectedCount);
    ASSERT_EQ(ReplaceAll(source, old, u"<>", true, count), expected) << "key size " << old.size();
    EXPECT_EQ(count, expectedCount) << "key size " << old.size();
    EXPECT_GT(count, 0) << "key size " << old.size();
  }
}

// Pieces cut anywhere, an occurrence parted between two of them included, give what the whole text
// gives; the result buffer of the second form is overwritten, whatever it held.
TEST(ReplaceAll, PiecesAndAReusedResultGiveTheWholeResult) {
  std::mt19937 random(7);
  std::u16string reused = u"left over from before";
  for (int round = 0; round < 300; ++round) {
    const std::u16string source = RandomText(random, u"aAbä", 400);
    const std::u16string old = RandomText(random, u"aAb", 1 + round % 6);
    for (const bool ignoreCase : {false, true}) {
      int expectedCount = -1, count = -2;
      const std::u16string expected = ReplaceAll(source, old, u"<>", ignoreCase, expectedCount);
      ReplaceAll(source, old, u"<>", ignoreCase, count, reused);
      ASSERT_EQ(reused, expected) << "round " << round;
      ASSERT_EQ(count, expectedCount);

      TReplacer replacer(old, u"<>", ignoreCase);
      std::u16string pieces;
      std::uniform_int_distribution<size_t> cut(0, 9);
      for (size_t at = 0; at < source.size();) {
        const size_t length = std::min(source.size() - at, cut(random));
        replacer.Replace(std::u16string_view(source).substr(at, length), false, pieces);
        at += length;
      }
      replacer.Replace({}, true, pieces);
      ASSERT_EQ(pieces, expected) << "round " << round << ", ignore case " << ignoreCase;
      ASSERT_EQ(replacer.Count(), static_cast<size_t>(expectedCount));
    }
  }
}

}  // namespace
