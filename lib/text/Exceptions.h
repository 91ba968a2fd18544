// The exception hierarchy of the system. Routines report failure by their
// result; only the classes derived from Exception are ever thrown.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string msg) : Message(std::move(msg)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

// The run-time's integer-overflow error: raised by guarded size and index
// arithmetic instead of letting a value wrap.
class EIntOverflow : public Exception {
public:
  EIntOverflow() : Exception("Arithmetic overflow") {}
};

// The general out-of-memory error, raised when the allocator behind strings
// returns nothing.
class EOutOfMemory : public Exception {
public:
  EOutOfMemory() : Exception("Out of memory") {}
};

// The run-time's range-check error: an index or count outside the fixed
// bounds of a structure (a programming error, never a reaction to input).
class ERangeError : public Exception {
public:
  ERangeError() : Exception("Range check error") {}
};
