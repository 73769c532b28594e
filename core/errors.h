// Errors raised by the core: exceptions carrying the system's own English messages.
#pragma once
#include <stdexcept>
#include <string>

namespace mv {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "List index out of bounds (%d)"
class ListIndexError : public Error {
public:
    explicit ListIndexError(long long index);
    long long index() const { return index_; }

private:
    long long index_;
};

// File open/create/read failures; the message names the file. code is the system's error
// number (errno) when the system gave one, else 0: messages to the user say the common
// causes in their own words.
class FileError : public Error {
public:
    explicit FileError(const std::string& what, int code = 0) : Error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// A container, JPEG or BMP file whose content is not acceptable.
class FormatError : public Error {
public:
    using Error::Error;
};

}  // namespace mv
