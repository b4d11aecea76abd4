/* String building and slicing, with fresh allocations as the interpreter makes them */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char* concat(const char* x, size_t xn, const char* y, size_t yn) {
  char* s = malloc(xn + yn + 1);
  memcpy(s, x, xn);
  memcpy(s + xn, y, yn);
  s[xn + yn] = 0;
  return s;
}

int main(void) {
  long l = 0;
  for (int r = 0; r < 400; ++r) {
    char* a = calloc(1, 1);
    size_t an = 0;
    for (int i = 1; i <= 100; ++i) {
      char ch = (char)(65 + i % 26);
      char* next = concat(a, an, &ch, 1);
      free(a);
      a = next;
      ++an;
    }
    for (int i = 1; i <= 100; ++i) {
      size_t mid = an - (i - 1) < 5 ? an - (i - 1) : 5;
      char* b1 = concat(a + i - 1, mid, a, i % 10);
      char* b = concat(b1, mid + i % 10, a + an - 3, 3);
      l += (long)strlen(b);
      free(b1);
      free(b);
    }
    free(a);
  }
  printf("%ld\n", l);
  return 0;
}
