/*
 * Checks the macro string runner by giving it a small command table whose handlers write what they
 * receive to a shared log. Each test sets up BASIC variables with Run, then passes string
 * expressions to Play, which crunches and runs them and returns the log, with the error number
 * added on failure. The expected text therefore shows both which commands ran, in order, and where
 * the string stopped. Variables persist from one case to the next within a test, while the log
 * starts afresh.
 */
#include "sound_events/macro_string.h"

#include <gtest/gtest.h>

#include <string>

#include "../expr/expr_test_support.h"

namespace okb {
namespace {

// What the test table's handlers saw, one word per command.
std::string g_log;

void Record(char letter, MacroNumber number) {
  if (!g_log.empty()) g_log += ' ';
  g_log += letter;
  // The raw value is logged, so a negative number appears modulo 65536: "A-5" gives 65536 - 5 =
  // A65531. A dash tells a missing number from a given zero.
  g_log += number.given ? std::to_string(number.value) : "-";
}

void CommandA(Interp&, MacroNumber number) {
  Record('A', number);
}
void CommandB(Interp&, MacroNumber number) {
  Record('B', number);
}
// A command reading its own "x,y" as DRAW's M does.
void CommandM(Interp& in, MacroNumber) {
  MacroNumber x = ReadMacroNumber(in);
  if (!MacroTakeChar(in, ',')) RaiseError(in, kIllegalFunctionCall);
  MacroNumber y = ReadMacroNumber(in);
  // Logging waits until both numbers are read, so "M1" fails at the missing comma and leaves no M
  // in the log.
  Record('M', x);
  g_log += ',' + std::to_string(y.Signed());
}

// With true the number is read before the handler runs; with false the handler gets none and reads
// any operands itself, as CommandM does.
constexpr MacroCommand kTestCommands[] = {
    {'A', true, CommandA},
    {'B', false, CommandB},
    {'M', false, CommandM},
    {'X', false, MacroSubstring},
};

class MacroStringTest : public expr_test::ExprTest {
 protected:
  // Runs the command string `expression`; the log, then " error N" if it failed.
  std::string Play(const std::string& expression) {
    g_log.clear();
    uint16_t stack = in_.stackPointer;
    try {
      Crunch(expression);
      RunMacroString(in_, kTestCommands);
      // A successful run must leave the stack balanced, nested X strings included.
      EXPECT_EQ(in_.stackPointer, stack) << expression;
      if (!IsEndOfStatement(CurrentChar(in_))) return g_log + " leftover";
    } catch (const BasicError& error) {
      // An error can leave nested entries on the stack, so the pointer is put back for the next
      // case.
      in_.stackPointer = stack;
      return g_log + " error " + std::to_string(error.number);
    }
    return g_log;
  }
};

TEST_F(MacroStringTest, LettersAndNumbers) {
  // N is 2.6 so that "A=n;B" shows rounding to 3, as well as lower-case names being accepted.
  ASSERT_EQ(Run("N%=300:N=2.6:S$=\"A1\""), 0);
  const struct {
    const char* expression;
    const char* log;
  } cases[] = {
      {"\"A12B\"", "A12 B-"},
      {"\"a 1 2 b\"", "A12 B-"},
      {"\"AB\"", "A- B-"},
      {"\"A-5\"", "A65531"},
      {"\"A+7\"", "A7"},
      {"\"A1;B\"", "A1 B-"},
      {"\"A12345\"", "A12345"},
      {"\"A=N%;\"", "A300"},
      {"\"A=n;B\"", "A3 B-"},
      {"\"A=Q;\"", "A0"},
      {"\"A=\"+VARPTR$(N%)", "A300"},
      {"\"A=\"+VARPTR$(N%)+\";B\"", "A300 B-"},
      {"\"A-=N%;\"", "A65236"},
      {"\"M10,-3\"", "M10,-3"},
      {"\"M=N%;,+4\"", "M300,4"},
      {"\"\"", ""},
      {"\"B\"+\"  \"", "B-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Play(c.expression), c.log) << c.expression;
}

TEST_F(MacroStringTest, BadCommandStringsAreIllegalFunctionCalls) {
  ASSERT_EQ(Run("S$=\"A\":N%=1"), 0);
  const struct {
    const char* expression;
    const char* log;
  } cases[] = {
      {"\"A1Z\"", "A1 error 5"},
      {"\"A123456\"", " error 5"},
      {"\"A12345B\"", " error 5"},  // five digits end the string
      {"\"A99999\"", " error 5"},
      {"\"A=N%\"", " error 5"},     // the name needs its ";"
      {"\"A=S$;\"", " error 5"},    // not a number
      {"\"A=1X;\"", " error 5"},    // not a name
      {"\"A=N(1);\"", " error 5"},  // a plain name only
      {"\"A=\"+STRING$(41,\"N\")+\";\"", " error 5"},
      {"\"M1\"", " error 5"},
      {"\"A\"+CHR$(6)+\"AB\"", "A- error 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Play(c.expression), c.log) << c.expression;
  // Forty characters is the longest name accepted, and the unset variable reads as 0; the table
  // above has 41 failing.
  EXPECT_EQ(Play("\"A=\"+STRING$(40,\"N\")+\";\""), "A0");
}

TEST_F(MacroStringTest, SubstringsRunInPlaceAndMayNotRecurse) {
  // R$ runs itself, while P$ and Q$ run each other, covering direct and indirect recursion.
  ASSERT_EQ(Run("S$=\"A1\":T$=\"A2XS$;A3\":E$=\"\":R$=\"A7XR$;\":P$=\"BXQ$;\":Q$=\"XP$;\""), 0);
  ASSERT_EQ(Run("N%=1:U$=\"XT$;XT$;\""), 0);
  const struct {
    const char* expression;
    const char* log;
  } cases[] = {
      {"\"XS$;A9\"", "A1 A9"},
      {"\"xs$;\"", "A1"},
      {"\"X\"+VARPTR$(T$)+\"B\"", "A2 A1 A3 B-"},
      {"\"XU$;\"", "A2 A1 A3 A2 A1 A3"},  // the same string twice, one after the other
      {"T$", "A2 A1 A3"},
      {"\"XE$;\"", " error 5"},
      {"\"XMISSING$;\"", " error 5"},
      {"\"XN%;\"", " error 5"},
      {"\"XR$;\"", "A7 error 5"},
      {"\"XP$;\"", "B- error 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Play(c.expression), c.log) << c.expression;
}

TEST_F(MacroStringTest, DeepNestingNeedsStackRoom) {
  // S1$ runs S2$ ... runs S40$; each level keeps 100 bytes of stack free.
  std::string setup = "S40$=\"A40\"";
  ASSERT_EQ(Run(setup), 0);
  for (int level = 39; level >= 1; --level) {
    ASSERT_EQ(Run("S" + std::to_string(level) + "$=\"XS" + std::to_string(level + 1) + "$;\""), 0);
  }
  in_.mem.SetWord(fv::StackFloor, static_cast<uint16_t>(in_.stackPointer - 1000));
  EXPECT_EQ(Play("S1$"), "A40");
  // Thirty-nine nested X commands must now fit in 400 bytes less the 100 kept free, under 8 bytes
  // a level. The failure comes before S40$ is reached, so no A40 is logged.
  in_.mem.SetWord(fv::StackFloor, static_cast<uint16_t>(in_.stackPointer - 400));
  EXPECT_EQ(Play("S1$"), " error 7");
}

}  // namespace
}  // namespace okb
