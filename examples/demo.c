/* A call, the three accuracy classes, and a warning status. */
#include <stdio.h>
#include <zelvm.h>

int main(void) {
  enum { count = 4 };
  const Flt64 x[count] = {-1.0, 0.5, 1.0, 10.0};
  Flt64 high[count], low[count], fast[count];

  zelsExp_64f_A53(x, high, count);
  zelsExp_64f_A50(x, low, count);
  zelsExp_64f_A26(x, fast, count);

  const LibVersionRecord* version = zelvmGetLibVersion();
  printf("%s %s\n", version->libraryName, version->versionText);
  printf("(the variant is named for SSE2; its kernels use SSE3 too, so it needs SSE3)\n\n");
  printf("%6s  %-22s %-22s %s\n", "x", "Exp A53", "Exp A50", "Exp A26");
  for (int i = 0; i < count; ++i) {
    printf("%6g  %-22.17g %-22.17g %.17g\n", x[i], high[i], low[i], fast[i]);
  }

  /* In place. A warning does not stop the call: every element gets its result. */
  Flt64 y[2] = {1000.0, 2.0};
  const VmStatus status = zelsExp_64f_A53(y, y, 2);
  printf("\nExp of {1000, 2} is {%g, %g}, with status %d%s\n", y[0], y[1], status,
         status == VmWarnOverflow ? " (VmWarnOverflow)" : "");
  return status == VmWarnOverflow ? 0 : 1;
}
