/* The Byte sieve: primes among the first 16383 odd numbers, three hundred times */
#include <stdio.h>

static short f[8192];

int main(void) {
  short c = 0;
  for (int r = 0; r < 300; ++r) {
    c = 0;
    for (short i = 0; i <= 8190; ++i) f[i] = 1;
    for (short i = 0; i <= 8190; ++i) {
      if (f[i] == 0) continue;
      short p = i + i + 3;
      ++c;
      for (short k = i + p; k <= 8190; k += p) f[k] = 0;
    }
  }
  printf("%d\n", c);
  return 0;
}
