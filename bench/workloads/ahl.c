/* Ahl's benchmark, a hundred and fifty times */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  float s = 0, r = 0;
  for (int t = 0; t < 150; ++t) {
    s = 0;
    r = 0;
    for (int n = 1; n <= 100; ++n) {
      float a = (float)n;
      for (int i = 0; i < 10; ++i) {
        a = sqrtf(a);
        r += (float)rand() / RAND_MAX;
      }
      for (int i = 0; i < 10; ++i) {
        a = powf(a, 2);
        r += (float)rand() / RAND_MAX;
      }
      s += a;
    }
  }
  /* Ten squarings undo ten roots, so s nears 5050 and s / 5 nears 1010; r sums 2000 random numbers
     averaging one half, about 1000. */
  printf("%g\n%g\n", fabsf(1010 - s / 5), fabsf(1000 - r));
  return 0;
}
