/* The sieve with float flags, 60 passes */
#include <stdio.h>

static float flags[8191];

int main(void) {
  int count = 0;
  for (int r = 0; r < 60; ++r) {
    count = 0;
    for (int i = 0; i < 8191; ++i) flags[i] = 1;
    for (int i = 0; i < 8191; ++i) {
      if (flags[i] == 0) continue;
      /* Index i stands for 2i + 3: i = 0 strikes 3, 6, 9, which are 9, 15 and 21. */
      int prime = i + i + 3;
      ++count;
      for (int k = i + prime; k < 8191; k += prime) flags[k] = 0;
    }
  }
  printf("%d\n", count);
  return 0;
}
