/* The eight Rugg/Feldman loops, 300000 rounds each */
#include <math.h>
#include <stdio.h>

static volatile float a, b, c;
/* The counter is volatile so that even the empty loops run. A float counts whole numbers exactly
   up to 2^24, well beyond 300000. */
static volatile float k;
static float m[6];

static void subroutine(void) {}

int main(void) {
  const float n = 300000;
  for (k = 1; k <= n; k = k + 1) {
  }
  k = 0;
  do k = k + 1; while (k < n);
  k = 0;
  do { k = k + 1; a = k / k * k + k - k; } while (k < n);
  k = 0;
  do { k = k + 1; a = k / 2 * 3 + 4 - 5; } while (k < n);
  k = 0;
  do { k = k + 1; a = k / 2 * 3 + 4 - 5; subroutine(); } while (k < n);
  k = 0;
  do {
    k = k + 1; a = k / 2 * 3 + 4 - 5; subroutine();
    /* The inner counter is volatile too, or this empty loop could vanish. */
    for (volatile int l = 1; l <= 5; ++l) {
    }
  } while (k < n);
  k = 0;
  do {
    k = k + 1; a = k / 2 * 3 + 4 - 5; subroutine();
    /* Fills m[1] to m[5]; m[0] is unused. */
    for (volatile int l = 1; l <= 5; ++l) m[l] = a;
  } while (k < n);
  k = 0;
  do { k = k + 1; a = powf(k, 2); b = logf(k); c = sinf(k); } while (k < n);
  printf("%g %g\n", (double)k, (double)m[5]);
  return 0;
}
