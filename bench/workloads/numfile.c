/* 100000 numbers printed to a file and read back */
#include <stdio.h>

int main(void) {
  FILE* f = fopen("numbers.txt", "w");
  for (long i = 1; i <= 100000; ++i) fprintf(f, " %g \n", (double)(i * 1.5f));
  fclose(f);
  double s = 0;
  float x;
  f = fopen("numbers.txt", "r");
  while (fscanf(f, "%f", &x) == 1) s += x;
  fclose(f);
  printf("%.16g\n", s);
  return 0;
}
