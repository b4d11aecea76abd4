/* Build a line of words, find and overwrite some, 30000 times */
#include <stdio.h>
#include <string.h>

int main(void) {
  const char* words = "ALPHABRAVODELTAGAMMAOMEGA";
  long total = 0;
  char line[256];
  for (int r = 0; r < 30000; ++r) {
    size_t length = 0;
    for (int i = 1; i <= 40; ++i) {
      /* Forty words of six bytes fill 240 of the 256, leaving room for the NUL. */
      memcpy(line + length, words + (i % 5) * 5, 5);
      line[length + 5] = ',';
      length += 6;
    }
    line[length] = 0;
    int count = 0;
    for (char* p = strstr(line, "GAMMA"); p; p = strstr(p + 5, "GAMMA")) {
      ++count;
      memcpy(p, "gamma", 5);
    }
    /* OMEGA,ALPHA first starts at offset 18, so each round adds 8 + 18 + 1 = 27. */
    total += count + (strstr(line, "OMEGA,ALPHA") - line) + 1;
  }
  printf("%ld\n", total);
  return 0;
}
