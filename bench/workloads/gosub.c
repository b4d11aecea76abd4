/* Two nested calls per step, 900000 steps; the calls are kept out of line so they happen */
#include <stdio.h>

__attribute__((noinline)) static float remainder7(float x) {
  return x - (float)(int)(x / 7) * 7;
}

__attribute__((noinline)) static float doubled_remainder(float x) {
  return remainder7(x) * 2;
}

int main(void) {
  float s = 0;
  for (int n = 1; n <= 900000; ++n) s += doubled_remainder((float)n);
  printf("%g\n", (double)s);
  return 0;
}
