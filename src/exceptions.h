// The program's failures. Each carries the name of its class, which the failure report prints.
#pragma once

#include <string>

class Exception {
 public:
  explicit Exception(std::u16string message) : Message(std::move(message)) {}
  virtual ~Exception() = default;
  virtual const char16_t* ClassName() const { return u"Exception"; }
  std::u16string Message;
};

// A failed write to standard output.
class EInOutError : public Exception {
 public:
  EInOutError(int errorCode, std::u16string message)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  const char16_t* ClassName() const override { return u"EInOutError"; }
  int ErrorCode;
};

// Memory ran out.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception(u"Zu wenig Arbeitsspeicher") {}
  const char16_t* ClassName() const override { return u"EOutOfMemory"; }
};
