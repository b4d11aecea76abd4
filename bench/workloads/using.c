/* A formatted 20000-line table to a file, read back and measured */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  FILE* f = fopen("table.txt", "w");
  for (int i = 1; i <= 20000; ++i) {
    double money = i * 1.25;
    char text[16];
    /* Six places with leading zeros keep the group after the comma whole: 1005 gives $1,005.00. */
    snprintf(text, sizeof text, "$%d,%06.2f", (int)money / 1000, money - (int)money / 1000 * 1000);
    if (money < 1000) snprintf(text, sizeof text, "$%.2f", money);
    fprintf(f, "%5d  %7.2f  %10s\n", i, i / 7.0, text);
  }
  fclose(f);
  long n = 0, length = 0;
  double s = 0;
  char line[64];
  f = fopen("table.txt", "r");
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\n")] = 0;
    ++n;
    length += (long)strlen(line);
    /* The second column fills offsets 7 to 13, so this NUL ends it for atof. The length is taken
       before the cut. */
    line[14] = 0;
    s += atof(line + 7);
  }
  fclose(f);
  printf("%ld %ld %.2f\n", n, length, s);
  return 0;
}
