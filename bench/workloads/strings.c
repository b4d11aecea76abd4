/* String building and slicing, in buffers as a C programmer keeps them */
#include <stdio.h>
#include <string.h>

int main(void) {
  long total = 0;
  char a[128], b[128];
  for (int r = 0; r < 6000; ++r) {
    size_t an = 0;
    for (int i = 1; i <= 100; ++i) a[an++] = (char)(65 + i % 26);
    for (int i = 1; i <= 100; ++i) {
      /* At most five characters from position i, fewer near the end: i = 98 leaves 100 - 97 = 3. */
      size_t mid = an - (i - 1) < 5 ? an - (i - 1) : 5;
      size_t bn = 0;
      memcpy(b + bn, a + i - 1, mid);
      bn += mid;
      memcpy(b + bn, a, i % 10);
      bn += i % 10;
      memcpy(b + bn, a + an - 3, 3);
      bn += 3;
      total += (long)bn;
      /* Tells the compiler that b may be read here, so the copies are really made. */
      __asm__ volatile("" : : "r"(b) : "memory");
    }
  }
  printf("%ld\n", total);
  return 0;
}
