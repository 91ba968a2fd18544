// Test program of the uninstaller's end-to-end scenarios: appends its kind
// to a marker file and ends with the given exit code.
//   marker <file> <kind> <exit code>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) return 3;
  if (FILE* f = std::fopen(argv[1], "ab")) {
    std::fprintf(f, "%s\r\n", argv[2]);
    std::fclose(f);
  }
  return std::atoi(argv[3]);
}
