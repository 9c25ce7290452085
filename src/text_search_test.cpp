#include "text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

size_t Expected(std::u16string_view Text, std::u16string_view Key, size_t From) {
  if (Key.empty()) return TTextSearch::NotFound;
  const size_t at = Text.find(Key, From);
  return at == std::u16string_view::npos ? TTextSearch::NotFound : at;
}

TEST(TextSearch, FindsTheLeftmostOccurrenceFromEveryStart) {
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> textLength(0, 150), keyLength(0, 9);
  for (const std::u16string_view alphabet : {u"ab", u"abc", u"a\xFF61\xD800"}) {
    for (int round = 0; round < 600; ++round) {
      const std::u16string text = RandomText(random, alphabet, textLength(random));
      std::u16string key = RandomText(random, alphabet, keyLength(random));
      // Every other key is cut from the text, so that most of them occur.
      if (round % 2 == 0 && key.size() <= text.size()) {
        std::uniform_int_distribution<size_t> start(0, text.size() - key.size());
        key = text.substr(start(random), key.size());
      }
      TTextSearch search(text, key);
      for (size_t from = 0; from <= text.size() + 1; ++from)
        ASSERT_EQ(search.Next(from), Expected(text, key, from))
            << "round " << round << ", from " << from;
    }
  }
}

// A key made of one unit repeated but for one place passes the quick test of its first and last
// unit almost everywhere in a run of that unit; the search must stay exact and linear.
TEST(TextSearch, StaysExactForSelfSimilarKeys) {
  std::mt19937 random(11);
  std::u16string text;
  while (text.size() < 200000) {
    text.append(std::uniform_int_distribution<size_t>(0, 300)(random), u'a');
    text += u'b';
  }
  const std::vector<std::u16string> keys = {
      std::u16string(60, u'a') + u'b' + std::u16string(60, u'a'),
      std::u16string(100, u'a') + u'b' + u'a',
      std::u16string(201, u'a'),
  };
  for (const auto& key : keys) {
    TTextSearch search(text, key);
    size_t from = 0, occurrences = 0;
    for (;;) {
      const size_t expected = Expected(text, key, from);
      ASSERT_EQ(search.Next(from), expected) << "key size " << key.size() << ", from " << from;
      if (expected == TTextSearch::NotFound) break;
      from = expected + key.size();
      ++occurrences;
    }
    EXPECT_GT(occurrences, 0u) << "key size " << key.size();
  }
}

}  // namespace
