#pragma once
// Strings, geometry and the exception classes that every layer above the toolkit uses.

#include <cstdint>
#include <stdexcept>
#include <string>

using String = std::string;  // UTF-8 throughout

// The root of every error the program raises and reports in the standard error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& Message) : std::runtime_error(Message) {}
    String Message() const { return what(); }
};

class EInvalidOperation : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EOutOfResources : public Exception { using Exception::Exception; };
class EConvertError : public Exception { using Exception::Exception; };
// A stored layout that cannot be read; the message names the line.
class ELayoutError : public Exception { using Exception::Exception; };
