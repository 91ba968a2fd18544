// Parts of the C++ runtime that the stand-in images replace with smaller
// ones of their own.
#include <cstdlib>

namespace __gnu_cxx {

// An exception nobody catches ends the program. The library's handler first
// writes the exception's demangled type to standard error, which nobody
// reads here (the images have no console), and brings the whole demangler
// into each image for it; this one ends the program the same way, without
// the message.
[[noreturn]] void __verbose_terminate_handler() {
  std::abort();
}

} // namespace __gnu_cxx
