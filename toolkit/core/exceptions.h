// Errors raised by the component layer. Every error carries a message meant for people.
#pragma once

#include <stdexcept>
#include <string>

namespace tk {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* ClassName() const { return "Exception"; }
};

#define TK_DECLARE_ERROR(Name, Base)                         \
  class Name : public Base {                                 \
   public:                                                   \
    using Base::Base;                                        \
    const char* ClassName() const override { return #Name; } \
  }

// Index outside 0..count-1 on a list or collection.
TK_DECLARE_ERROR(EListError, Exception);
// Assign between incompatible persistent objects.
TK_DECLARE_ERROR(EConvertError, Exception);
// Bad component name, duplicate name, bad ownership.
TK_DECLARE_ERROR(EComponentError, Exception);
// A property value outside its allowed range.
TK_DECLARE_ERROR(EPropertyError, Exception);
// A named resource that the program does not carry.
TK_DECLARE_ERROR(EResNotFound, Exception);
// A stored definition that cannot be read.
TK_DECLARE_ERROR(EReadError, Exception);
// An operation that is not allowed in the object's current state.
TK_DECLARE_ERROR(EInvalidOperation, Exception);
// The window system cannot be reached: no display, or one that does not answer.
TK_DECLARE_ERROR(ENoDisplay, Exception);

#undef TK_DECLARE_ERROR

}  // namespace tk
