#include <gtest/gtest.h>

#include "number/arithmetic.h"
#include "number/number_text.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using NumberTextTest = NumberTest;

TEST_F(NumberTextTest, FreeFormatExamples) {
  struct Case {
    const char* input;
    const char* text;
  };
  const Case cases[] = {
      {"0", " 0"},
      {"0#", " 0"},
      {"-32768", "-32768"},
      {"32767", " 32767"},
      {"123", " 123"},
      {"-5", "-5"},
      {".5", " .5"},
      {"-2.5", "-2.5"},
      {"1234567", " 1234567"},
      {"12345678!", " 1.234568E+07"},
      {"1E7", " 1E+07"},
      {"1E-7", " .0000001"},
      {"1.5E-7", " 1.5E-07"},
      {"1E-8", " 1E-08"},
      {"1.5E-8", " 1.5E-08"},
      {"1E38", " 9.999999E+37"},
      {"3.14159265!", " 3.141593"},
      {"100!", " 100"},
      {"1E30", " 1E+30"},
      {"1D15", " 1000000000000000"},
      {"1D16", " 1D+16"},
      {"1D-16", " .0000000000000001"},
      {"1.5D-16", " 1.5D-16"},
      {"123456789012345678#", " 1.234567890123457D+17"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reprint(c.input), c.text) << c.input;
}

}  // namespace
}  // namespace okb::number_test
