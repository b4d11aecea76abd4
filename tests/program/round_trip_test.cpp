// Tokenizing a listed line gives back the same bytes and the same listing, over a corpus of
// program lines that uses every keyword of both tables.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "program/keyword_table.h"
#include "program/lister.h"
#include "program/tokens.h"
#include "program_test_support.h"

namespace okb {
namespace {

// A file that cannot be opened gives an empty list, not an error, so a caller that depends on the
// corpus has to check the number of lines.
std::vector<std::string> CorpusLines() {
  std::ifstream file(std::string(OKBASIC_SOURCE_DIR) + "/tests/program/round_trip_corpus.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class RoundTripTest : public testing::ProgramTest {
 protected:
  std::string Expand(const std::vector<uint8_t>& text) {
    in_.mem.SetWord(kRecord, static_cast<uint16_t>(kRecord + 4 + text.size()));
    in_.mem.SetWord(kRecord + 2, 10);
    for (size_t i = 0; i < text.size(); ++i) {
      in_.mem.SetByte(static_cast<uint16_t>(kRecord + 4 + i), text[i]);
    }
    uint16_t length = ExpandLine(in_, kRecord);
    return std::string(in_.program.lineBuffer.begin(), in_.program.lineBuffer.begin() + length);
  }

  // The stored tokens of `text` as (prefix, token) pairs, outside strings, DATA and remarks.
  static void CollectTokens(const std::vector<uint8_t>& text,
                            std::set<std::pair<int, int>>* tokens) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
      uint8_t c = text[i];
      if (c == '"') inString = !inString;
      if (inString) continue;
      if (c >= 0x0B && c <= 0x1F) {
        // Number of data bytes after each lead byte from 0x0B to 0x1F. They are skipped because
        // they can look like tokens: 40000 is stored as 0x1D 0x00 0x40 0x1C 0x90, and without the
        // skip of 4 its 0x90 would count as a keyword.
        static const int kLength[] = {2, 2, 2, 2, 1, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 2, 4, 0, 8};
        i += kLength[c - 0x0B];
        continue;
      }
      if (c == token::kPrefixFD || c == token::kPrefixFE || c == token::kPrefixFF) {
        // Taking the second byte here keeps it from being counted again as a one-byte token.
        tokens->insert({c, text[++i]});
      } else if (c >= 0x80) {
        tokens->insert({0, c});
      }
      // The text after these tokens is literal, so bytes from 0x80 up are characters there. The
      // token itself is already in the set, but statements after a DATA on the same line are not
      // collected.
      if (c == token::kRem || c == token::kData) return;
    }
  }

  static constexpr uint16_t kRecord = 0x2000;
};

TEST_F(RoundTripTest, ListingAndTokenizingAgreeOnEveryCorpusLine) {
  std::vector<std::string> lines = CorpusLines();
  // Without this check a missing corpus would let the loop below pass without testing a line.
  ASSERT_GE(lines.size(), 300u);
  for (const std::string& line : lines) {
    std::vector<uint8_t> stored = Crunch(line);
    std::string listed = Expand(stored);
    EXPECT_EQ(listed, line) << "listing differs from the typed line";
    // Crunching the listing must give the same bytes again; comparing the text alone would miss
    // two encodings that list alike.
    std::vector<uint8_t> again = Crunch(listed);
    EXPECT_EQ(again, stored) << line;
    EXPECT_EQ(Expand(again), listed) << line;
  }
}

// Collects the tokens of the whole corpus first, then looks up each table entry by its prefix and
// token. One-byte tokens are collected under prefix 0, so a keyword added to either table needs a
// corpus line that uses it.
TEST_F(RoundTripTest, CorpusUsesEveryKeyword) {
  std::set<std::pair<int, int>> used;
  for (const std::string& line : CorpusLines()) CollectTokens(Crunch(line), &used);
  for (uint8_t letter = 'A'; letter <= 'Z'; ++letter) {
    for (auto list : {FirstTableKeywords(letter), SecondTableKeywords(letter)}) {
      for (const Keyword& k : list) {
        EXPECT_TRUE(used.count({k.prefix, k.token})) << k.text << " is not in the corpus";
      }
    }
  }
}

struct Rewriting {
  const char* typed;
  const char* listed;
};

// Lines whose listing differs from what was typed; the listing lists back to itself.
TEST_F(RoundTripTest, RewrittenLinesListStably) {
  // These lines change once and then stay as they are: 1E20 becomes 1E+20, which lists as 1E+20
  // again. Outside a string the byte 0xE9 is dropped and a control character becomes a blank.
  const Rewriting kRewritings[] = {
      {"?X", "PRINT X"},
      {"go to 10", "GOTO 10"},
      {"X=&17", "X=&O17"},
      {"X=40000", "X=40000!"},
      {"X=1.50", "X=1.5"},
      {"X=1E20", "X=1E+20"},
      {"X=0.5", "X=.5"},
      {"X=12345678", "X=12345678#"},
      {"X=\xE9Y", "X=Y"},
      {"X=A\x01"
       "B",
       "X=A B"},
      {"X=1%", "X=1"},
  };
  for (const Rewriting& r : kRewritings) {
    std::vector<uint8_t> stored = Crunch(r.typed);
    std::string listed = Expand(stored);
    EXPECT_EQ(listed, r.listed) << r.typed;
    EXPECT_EQ(Expand(Crunch(listed)), listed) << r.typed;
  }
}

}  // namespace
}  // namespace okb
