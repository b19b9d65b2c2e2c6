#pragma once

#include <stdexcept>
#include <string>

// A run-time fault: a bug, a broken invariant or an impossible request.
// Expected failures are answered by results and cErrorText instead.
class bkRuntimeError : public std::runtime_error {
public:
    bkRuntimeError(int number, const std::string& message)
        : std::runtime_error(message), m_number(number) {}

    int number() const noexcept { return m_number; }
    std::string message() const { return what(); }

private:
    int m_number;
};

namespace bk {

// The runtime's error numbers, kept because error logs, scripts and the error
// text table refer to them.
namespace err {
constexpr int FileNotFound = 1;
constexpr int FileInUse = 3;
constexpr int EndOfFile = 4;
constexpr int RecordOutOfRange = 5;
constexpr int BeginningOfFile = 38;
constexpr int DataTypeMismatch = 9;
constexpr int SyntaxError = 10;
constexpr int InvalidArgument = 11;      // function argument value, type or count
constexpr int VariableNotFound = 12;
constexpr int AliasNotFound = 13;
constexpr int NumericOverflow = 39;
constexpr int NoFields = 47;
constexpr int OperandTypeMismatch = 107;
constexpr int CannotUpdateCursor = 111;
constexpr int TagNotFound = 1683;
constexpr int PropertyNotFound = 1734;
constexpr int DivisionByZero = 1307;
constexpr int TooFewArguments = 1229;
constexpr int TooManyArguments = 1230;
constexpr int FieldNotFound = 1806;
constexpr int NotAnObject = 1924;
constexpr int FileAccessDenied = 1705;
constexpr int InvalidOperation = 1115;
constexpr int UserError = 1098;
} // namespace err

} // namespace bk
