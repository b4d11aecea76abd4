/* Matrix multiply, 60 by 60, single precision, thirty times */
#include <stdio.h>

#define N 60
/* Row and column 0 stay unused, as the loops count from 1 to N. */
static float a[N + 1][N + 1], b[N + 1][N + 1];
/* Being volatile, c must receive every store, though all thirty passes write the same values. */
static volatile float c[N + 1][N + 1];

int main(void) {
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      a[i][j] = (float)(i + j);
      b[i][j] = (float)(i - j);
    }
  for (int t = 0; t < 30; ++t)
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) {
        float s = 0;
        for (int k = 1; k <= N; ++k) s = s + a[i][k] * b[k][j];
        c[i][j] = s;
      }
  printf("%g\n", (double)c[N][N]);
  return 0;
}
