// Retvue.exe: ends with the number its user types.
#include "retvue/URetvue.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RetvueMain();
}
