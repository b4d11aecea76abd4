// Runs whole interpreter sessions in child processes, so that a crash, a sanitizer report or a
// hang of one session is seen from outside and every session starts from a fresh interpreter.
#pragma once

#include <string>
#include <vector>

namespace okb::fuzz {

// One session: `keys` is its standard input (lines as typed, each ending in CR LF), and it
// counts as hung after `seconds`.
struct IsolatedSession {
  std::string keys;
  unsigned seconds = 30;
};

// What became of one session: clean when it ended by SYSTEM, an error or the end of its
// input in time; otherwise `what` says how it ended ("signal 11", "exit 1" after a sanitizer
// report, "hang").
struct IsolatedOutcome {
  bool clean = false;
  std::string what;
};

// Runs the sessions, up to `parallel` at once, each in an emptied folder of its own under
// `scratch` that is mounted as the current drive. The outcomes are in the sessions' order.
std::vector<IsolatedOutcome> RunIsolated(const std::vector<IsolatedSession>& sessions,
                                         const std::string& scratch, int parallel);

}  // namespace okb::fuzz
