#include "Expr.h"

#include "Cursor.h"
#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "bkRuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace bk;

namespace {

Value D(int y, int m, int d) { return Value(Date::fromYmd(y, m, d)); }
Value T(int y, int m, int d, int h, int mi, int s) { return Value(DateTime::fromParts(y, m, d, h, mi, s)); }
Value Y(double v) { return Value(Currency::fromDouble(v)); }
Value I(int64_t v) { return Value(v); }
Value obj(std::shared_ptr<Object> o) { return Value(std::move(o)); }

std::string show(const Value& v)
{
    const char* kinds[] = {"Null", "Logical", "Integer", "Number", "Currency", "Text", "Date", "DateTime", "Object"};
    return std::string(kinds[static_cast<int>(v.kind())]) + " " + quote(v.isObject() ? Value() : v);
}

// Same kind and value; doubles to a relative tolerance.
::testing::AssertionResult same(const Value& actual, const Value& expected)
{
    bool ok = actual.kind() == expected.kind();
    if (ok && actual.kind() == Value::Kind::Number && actual.number() != expected.number())
        ok = std::fabs(actual.number() - expected.number()) <= 1e-9 * std::max(1.0, std::fabs(expected.number()));
    else if (ok)
        ok = actual == expected;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(actual) << ", expected " << show(expected);
}

struct Case {
    const char* text;
    Value expected;
};

void runTable(const std::vector<Case>& cases, const Params* params = nullptr)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            EXPECT_TRUE(same(evaluate(c.text, params), c.expected));
        } catch (const bkRuntimeError& e) {
            ADD_FAILURE() << "error " << e.number() << ": " << e.what();
        }
    }
}

int errorOf(std::string_view text, const EvalEnv& env = {})
{
    try {
        Expr::compile(text, env.cursor ? &env.cursor->schema() : nullptr)->eval(env);
    } catch (const bkRuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Every test gets a session of its own with exact off.
class ExprTest : public ::testing::Test {
protected:
    DataSession session;
    SessionScope scope{session};
};

TEST_F(ExprTest, OperatorsAndPrecedence)
{
    runTable({
        {"1 + 2 * 3", I(7)},
        {"(1 + 2) * 3", I(9)},
        {"10 - 2 - 3", I(5)},
        {"7 / 2", Value(3.5)},
        {"6 / 3", Value(2.0)},
        {"2 ^ 3 ^ 2", Value(64.0)},
        {"2 ** 3", Value(8.0)},
        {"-2 ^ 2", Value(4.0)},
        {"2 * -3", I(-6)},
        {"- (1 + 2)", I(-3)},
        {"+4", I(4)},
        {"7 % 3", I(1)},
        {"-7 % 3", I(2)},
        {"7 % -3", I(-2)},
        {"7.5 % 2", Value(1.5)},
        {"12.5 + .5", Value(13.0)},
        {"1e3", Value(1000.0)},
        {"9223372036854775807 + 1", Value(9223372036854775808.0)},
        {"3037000500 * 3037000500", Value(3037000500.0 * 3037000500.0)},
        {"$1.25 + 1", Y(2.25)},
        {"2 * $1.5", Y(3)},
        {"$10 / 4", Y(2.5)},
        {"$1 - $0.0001", Y(0.9999)},
        {"-$2.5", Y(-2.5)},
        {"$1.5 = 1.5", Value(true)},
        {"$0.1 = 0.1", Value(true)},
        {"1 = 1.0", Value(true)},
        {"2 > 1.5", Value(true)},
        {"2 >= 2", Value(true)},
        {"2 <= 1", Value(false)},
        {"1 <> 2", Value(true)},
        {"1 != 1", Value(false)},
        {"1 # 2", Value(true)},
        {".T. .AND. .F.", Value(false)},
        {".t. .or. .f.", Value(true)},
        {"NOT .T.", Value(false)},
        {"not .f.", Value(true)},
        {"!.F.", Value(true)},
        {".NOT. 1 > 2", Value(true)},
        {"NOT 1 = 2", Value(true)},
        {"NOT .F. AND .F.", Value(false)},
        {".T. OR .F. AND .F.", Value(true)},
        {"1 < 2 and 2 < 3 or .F.", Value(true)},
        {".T..AND..F.", Value(false)},
        {".Y.", Value(true)},
        {".N.", Value(false)},
        {".T. = !.F.", Value(true)},
        {".T. = .T.", Value(true)},
        {".T. <> .F.", Value(true)},
        {".T. == .T.", Value(true)},
        // Short circuit and lazy iif: the other side would divide by zero.
        {".F. AND 1/0 = 1", Value(false)},
        {".T. OR 1/0 = 1", Value(true)},
        {"iif(.T., 1, 1/0)", I(1)},
        {"iif(.F., 1/0, 2)", I(2)},
    });
}

TEST_F(ExprTest, TextOperators)
{
    runTable({
        {"'AB' + 'CD'", Value("ABCD")},
        {"'AB  ' - 'CD'", Value("ABCD  ")},
        {"'AB' - 'CD  '", Value("ABCD  ")},
        {"[a'b] + \"c\"", Value("a'bc")},
        {"\"it's\"", Value("it's")},
        {"'' $ 'abc'", Value(false)},
        {"'' $ ''", Value(false)},
        {"'b' $ 'abc'", Value(true)},
        {"'B' $ 'abc'", Value(false)},
        {"'abc' $ 'ab'", Value(false)},
        {"'ab' < 'ac'", Value(true)},
        {"'b' > 'a'", Value(true)},
        {"'AB' <= 'AB   '", Value(true)},
        {"'AB' >= 'AB   '", Value(true)},
        {"'AB' < 'AB '", Value(false)},
        {"'ab' == 'ab'", Value(true)},
        {"'ab  ' == 'ab'", Value(false)},
    });
}

// "=" follows the session's exact setting; "==" ignores it.
TEST_F(ExprTest, TextEqualityFollowsExactSetting)
{
    struct Row {
        const char* text;
        bool exactOff;
        bool exactOn;
    };
    const Row rows[] = {
        {"'ABCD' = 'AB'", true, false},
        {"'AB' = 'ABCD'", false, false},
        {"'AB' = 'AB   '", false, true},
        {"'ab' = 'ab '", false, true},
        {"'' = '   '", false, true},
        {"'AB   ' = 'AB'", true, true},
        {"'AB' = ''", true, false},
        {"'ABCD' <> 'AB'", false, true},
        {"'ABCD' != 'AB'", false, true},
        {"'ABCD' # 'AB'", false, true},
        {"'AB  ' == 'AB'", false, false},
        {"'AB' == 'AB'", true, true},
        {"inlist('ABCD', 'X', 'AB')", true, false},
    };
    for (bool exact : {false, true}) {
        session.settings().exact = exact;
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.text) + (exact ? " exact on" : " exact off"));
            EXPECT_TRUE(same(evaluate(r.text), Value(exact ? r.exactOn : r.exactOff)));
        }
    }

    // The environment's session wins over the current one.
    session.settings().exact = false;
    DataSession strict;
    strict.settings().exact = true;
    EvalEnv env;
    env.session = &strict;
    EXPECT_TRUE(same(Expr::compile("'ABCD' = 'AB'")->eval(env), Value(false)));
    EXPECT_TRUE(same(Expr::compile("inlist('ABCD', 'AB')")->eval(env), Value(false)));
    EXPECT_TRUE(same(evaluate("'ABCD' = 'AB'"), Value(true)));
}

TEST_F(ExprTest, DatesAndDateTimes)
{
    runTable({
        {"{^2024-01-31}", D(2024, 1, 31)},
        {"{^2024/01/31}", D(2024, 1, 31)},
        {"{}", Value(Date{})},
        {"{ }", Value(Date{})},
        {"{/:}", Value(DateTime{})},
        {"{^2024-01-31 13:45:00}", T(2024, 1, 31, 13, 45, 0)},
        {"{^2024-01-31T13:45:10}", T(2024, 1, 31, 13, 45, 10)},
        {"{^2024-01-31 01:45 PM}", T(2024, 1, 31, 13, 45, 0)},
        {"{^2024-01-31 12:00:00 AM}", T(2024, 1, 31, 0, 0, 0)},
        {"{^2024-01-31} + 1", D(2024, 2, 1)},
        {"1 + {^2024-01-31}", D(2024, 2, 1)},
        {"{^2024-03-01} - 1", D(2024, 2, 29)},
        {"{^2024-03-01} - {^2024-02-01}", I(29)},
        {"{^2024-02-01} - {^2024-03-01}", I(-29)},
        {"{} + 5", Value(Date{})},
        {"{^2024-01-31 13:45:00} + 60", T(2024, 1, 31, 13, 46, 0)},
        {"{^2024-01-31 00:00:30} - 60", T(2024, 1, 30, 23, 59, 30)},
        {"{^2024-01-31 13:45:00} - {^2024-01-31 13:00:00}", I(2700)},
        {"{^2024-01-31} > {^2024-01-30}", Value(true)},
        {"{} < {^0001-01-01}", Value(true)},
        {"{/:} < {^0001-01-01 00:00:00}", Value(true)},
        {"{^2024-01-31} = {^2024-01-31 00:00:00}", Value(true)},
        {"{^2024-01-31} < {^2024-01-31 00:00:01}", Value(true)},
        {"{^2024-01-31 00:00:01} > {^2024-01-31}", Value(true)},
    });
}

TEST_F(ExprTest, NullPropagation)
{
    runTable({
        {".NULL.", Value()},
        {".NULL. + 1", Value()},
        {"'a' + .NULL.", Value()},
        {"{^2024-01-01} + .NULL.", Value()},
        {"-.NULL.", Value()},
        {".NULL. = 1", Value()},
        {"'a' == .NULL.", Value()},
        {".NULL. $ 'a'", Value()},
        {".NULL. AND .F.", Value(false)},
        {".F. AND .NULL.", Value(false)},
        {".NULL. AND .T.", Value()},
        {".NULL. OR .T.", Value(true)},
        {".T. OR .NULL.", Value(true)},
        {".NULL. OR .F.", Value()},
        {"NOT .NULL.", Value()},
        {"isnull(.NULL. * 2)", Value(true)},
        {"isnull(0)", Value(false)},
        {"nvl(.NULL., 5)", I(5)},
        {"nvl(3, 5)", I(3)},
        {"upper(.NULL.)", Value()},
        {"substr('abc', .NULL.)", Value()},
        {"inlist(.NULL., 1)", Value()},
        {"inlist(2, 1, .NULL.)", Value()},
        {"inlist(1, 1, .NULL.)", Value(true)},
        {"iif(.NULL., 1, 2)", I(2)},
        {"empty(.NULL.)", Value(false)},
        {"vartype(.NULL.)", Value("X")},
        {"transform(.NULL.)", Value(".NULL.")},
    });
    // A condition that comes out null is not met.
    EXPECT_FALSE(Expr::compile(".NULL. = 1")->test({}));
    EXPECT_TRUE(Expr::compile("1 = 1")->test({}));
}

TEST_F(ExprTest, TextFunctions)
{
    runTable({
        {"upper('abc')", Value("ABC")},
        {"UPPER('abc')", Value("ABC")},
        {"lower('AbC')", Value("abc")},
        {"alltrim('  a b  ')", Value("a b")},
        {"trim('a  ')", Value("a")},
        {"rtrim('a  ')", Value("a")},
        {"ltrim('  a ')", Value("a ")},
        {"left('abcdef', 2)", Value("ab")},
        {"left('ab', 5)", Value("ab")},
        {"left('ab', -1)", Value("")},
        {"right('abcdef', 2)", Value("ef")},
        {"right('ab', 9)", Value("ab")},
        {"substr('abcdef', 2, 3)", Value("bcd")},
        {"substr('abcdef', 5)", Value("ef")},
        {"substr('abc', 9)", Value("")},
        {"substr('abc', 2, 99)", Value("bc")},
        {"len('abc  ')", I(5)},
        {"len('')", I(0)},
        {"padl('7', 3, '0')", Value("007")},
        {"padr('ab', 4)", Value("ab  ")},
        {"padc('ab', 6, '*')", Value("**ab**")},
        {"padc('ab', 5)", Value(" ab  ")},
        {"padl('abcdef', 3)", Value("abc")},
        {"padl(42, 5)", Value("   42")},
        {"space(3)", Value("   ")},
        {"replicate('ab', 3)", Value("ababab")},
        {"replicate('ab', 0)", Value("")},
        {"str(3.14159)", Value("         3")},
        {"str(2.5)", Value("         3")},
        {"str(-2.5, 5)", Value("   -3")},
        {"str(3.14159, 6, 2)", Value("  3.14")},
        {"str(1.005, 5, 2)", Value(" 1.01")},
        {"str(123.456, 5, 2)", Value("123.5")},
        {"str(0.5, 3, 2)", Value(".50")},
        {"str(123456, 3)", Value("***")},
        {"str(12345678901)", Value("**********")},
        {"str($12.5, 6, 1)", Value("  12.5")},
        {"val('12.5abc')", Value(12.5)},
        {"val('  -3')", Value(-3.0)},
        {"val('.5')", Value(0.5)},
        {"val('1e3')", Value(1000.0)},
        {"val('1e-999')", Value(0.0)}, // too small is zero, not an overflow
        {"val('')", Value(0.0)},
        {"val('abc')", Value(0.0)},
        {"transform(12.50)", Value("12.5")},
        {"transform(0.1 + 0.2)", Value("0.3")},
        {"transform(3)", Value("3")},
        {"transform($2.50)", Value("2.5")},
        {"transform(.T.)", Value(".T.")},
        {"transform('abc')", Value("abc")},
        {"transform('abc', '@!')", Value("ABC")},
        {"transform('abc', '!XX')", Value("Abc")},
        {"transform(3.14159, '999.99')", Value("  3.14")},
        {"transform(-3.5, '999.99')", Value(" -3.50")},
        {"transform(0.5, '999.99')", Value("  0.50")},
        {"transform(12345, '999')", Value("***")},
        {"transform(1234567.891, '9,999,999.99')", Value("1,234,567.89")},
        {"transform(1234.5, '9,999,999.99')", Value("    1,234.50")},
        {"at('b', 'abcb')", I(2)},
        {"at('b', 'abcb', 2)", I(4)},
        {"at('b', 'abcb', 3)", I(0)},
        {"at('x', 'abc')", I(0)},
        {"at('', 'abc')", I(0)},
        {"atc('B', 'abc')", I(2)},
        {"rat('b', 'abcb')", I(4)},
        {"rat('b', 'abcb', 2)", I(2)},
        {"occurs('ab', 'abcabab')", I(3)},
        {"occurs('', 'abc')", I(0)},
        {"strtran('a-b-c', '-', '+')", Value("a+b+c")},
        {"strtran('a-b-c', '-')", Value("abc")},
        {"strtran('abc', '', 'x')", Value("abc")},
        {"stuff('abcdef', 2, 3, 'XY')", Value("aXYef")},
        {"stuff('abc', 4, 0, 'd')", Value("abcd")},
        {"chrtran('abcabc', 'ab', 'X')", Value("XcXc")},
        {"proper('hello wORLD')", Value("Hello World")},
        {"chr(65)", Value("A")},
        {"asc('A')", I(65)},
        {"asc('')", I(0)},
        {"isdigit('1a')", Value(true)},
        {"isalpha('1a')", Value(false)},
        {"isalpha('')", Value(false)},
        {"isupper('Ab')", Value(true)},
        {"islower('Ab')", Value(false)},
        {"empty('   ')", Value(true)},
        {"empty('a')", Value(false)},
        {"between('b', 'a', 'c')", Value(true)},
        {"min('b', 'a')", Value("a")},
    });
}

TEST_F(ExprTest, NumberAndDateFunctions)
{
    runTable({
        {"int(-3.7)", I(-3)},
        {"int(7)", I(7)},
        {"round(2.345, 2)", Value(2.35)},
        {"round(-2.5, 0)", Value(-3.0)},
        {"round(1250, -2)", I(1300)},
        {"round(7, 2)", I(7)},
        {"round($1.23456, 2)", Y(1.23)},
        {"abs(-4)", I(4)},
        {"abs(-4.5)", Value(4.5)},
        {"abs(-$2)", Y(2)},
        {"max(3, 7.5, 2)", Value(7.5)},
        {"min(3, 7.5, 2)", I(2)},
        {"max({^2024-01-01}, {^2023-01-01})", D(2024, 1, 1)},
        {"mod(-7, 3)", I(2)},
        {"mod(7.5, 2)", Value(1.5)},
        {"ceiling(2.1)", I(3)},
        {"floor(-2.1)", I(-3)},
        {"sqrt(16)", Value(4.0)},
        {"sign(-5)", I(-1)},
        {"sign(0)", I(0)},
        {"exp(0)", Value(1.0)},
        {"log(1)", Value(0.0)},
        {"pi() > 3.14159 AND pi() < 3.1416", Value(true)},
        {"inlist(3, 1, 2, 3)", Value(true)},
        {"inlist(4, 1, 2, 3)", Value(false)},
        {"between(5, 1, 10)", Value(true)},
        {"between(11, 1, 10)", Value(false)},
        {"empty(0)", Value(true)},
        {"empty({})", Value(true)},
        {"date(2024, 2, 29)", D(2024, 2, 29)},
        {"datetime(2024, 1, 31, 13, 45, 0)", T(2024, 1, 31, 13, 45, 0)},
        {"datetime(2024, 1, 31)", T(2024, 1, 31, 0, 0, 0)},
        {"dtos({^2024-01-31})", Value("20240131")},
        {"dtos({})", Value("        ")},
        {"ttos({^2024-01-31 13:45:00})", Value("20240131134500")},
        {"dtoc({^2024-01-31}, 1)", Value("20240131")},
        {"ttoc({^2024-01-31 13:45:00}, 1)", Value("20240131134500")},
        {"ctod('01/31/2024')", D(2024, 1, 31)},
        {"ctod('garbage')", Value(Date{})},
        {"ctot('01/31/2024 01:45:00 PM')", T(2024, 1, 31, 13, 45, 0)},
        {"year({^2024-01-31})", I(2024)},
        {"month({^2024-01-31 10:00:00})", I(1)},
        {"day({^2024-01-31})", I(31)},
        {"year({})", I(0)},
        {"hour({^2024-01-31 13:45:10})", I(13)},
        {"minute({^2024-01-31 13:45:10})", I(45)},
        {"sec({^2024-01-31 13:45:10})", I(10)},
        {"dow({^2024-01-31})", I(4)},
        {"cmonth({^2024-01-31})", Value("January")},
        {"cdow({^2024-01-31})", Value("Wednesday")},
        {"gomonth({^2024-01-31}, 1)", D(2024, 2, 29)},
        {"gomonth({^2024-01-31}, -2)", D(2023, 11, 30)},
        {"gomonth({^2024-01-15}, 12)", D(2025, 1, 15)},
        {"ttod({^2024-01-31 13:45:00})", D(2024, 1, 31)},
        {"dtot({^2024-01-31})", T(2024, 1, 31, 0, 0, 0)},
        {"vartype('x')", Value("C")},
        {"vartype(1.5)", Value("N")},
        {"vartype($1)", Value("Y")},
        {"vartype({})", Value("D")},
        {"vartype({/:})", Value("T")},
        {"vartype(.T.)", Value("L")},
        {"type('1 + 1')", Value("N")},
        {"type('nosuchvar')", Value("U")},
        {"type('1 +')", Value("U")},
        {"evaluate('2 * 21')", I(42)},
        {"vartype(date())", Value("D")},
        {"vartype(datetime())", Value("T")},
        {"seconds() >= 0 AND seconds() < 86400", Value(true)},
    });
    EXPECT_TRUE(same(evaluate("date()"), Value(Date::today())));
}

TEST_F(ExprTest, ErrorsCarryTheRuntimeNumbers)
{
    struct Row {
        const char* text;
        int number;
    };
    const Row rows[] = {
        {"'a' + 1", err::OperandTypeMismatch},
        {"{^2024-01-01} * 2", err::OperandTypeMismatch},
        {"{^2024-01-01} + 'a'", err::OperandTypeMismatch},
        {".T. + 1", err::OperandTypeMismatch},
        {"'a' = 1", err::OperandTypeMismatch},
        {"'a' < 1", err::OperandTypeMismatch},
        {"{^2024-01-01} = 1", err::OperandTypeMismatch},
        {".T. < .F.", err::OperandTypeMismatch},
        {".T. = 1", err::OperandTypeMismatch},
        {"1 AND .T.", err::OperandTypeMismatch},
        {".F. OR 'x'", err::OperandTypeMismatch},
        {"NOT 1", err::OperandTypeMismatch},
        {"-'a'", err::OperandTypeMismatch},
        {"'x' $ 1", err::OperandTypeMismatch},
        {"1 / 0", err::DivisionByZero},
        {"1.5 / 0", err::DivisionByZero},
        {"5 % 0", err::DivisionByZero},
        {"mod(5, 0)", err::DivisionByZero},
        {"$1 / 0", err::DivisionByZero},
        {"1e308 * 10", err::NumericOverflow},
        {"-1e308 - 1e308", err::NumericOverflow},
        {"1e200 / 1e-200", err::NumericOverflow},
        {"10 ^ 400", err::NumericOverflow},
        {"val('1e999')", err::NumericOverflow},
        {"val('-1e999')", err::NumericOverflow},
        {"exp(1000)", err::NumericOverflow},
        {"nosuchvar", err::VariableNotFound},
        {"m.nosuchvar", err::VariableNotFound},
        {"nosuchalias.field", err::AliasNotFound},
        {"upper()", err::TooFewArguments},
        {"datetime(2024)", err::TooFewArguments},
        {"upper('a', 'b')", err::TooManyArguments},
        {"iif(.T., 1)", err::TooFewArguments},
        {"upper(1)", err::InvalidArgument},
        {"substr('abc', 'x')", err::InvalidArgument},
        {"date(2024, 13, 1)", err::InvalidArgument},
        {"date(2023, 2, 29)", err::InvalidArgument},
        {"sqrt(-1)", err::InvalidArgument},
        {"log(0)", err::InvalidArgument},
        {"chr(256)", err::InvalidArgument},
        {"space(-1)", err::InvalidArgument},
        {"replicate('ab', 100000000)", err::InvalidArgument},
        {"iif(1, 2, 3)", err::InvalidArgument},
        {"max(1, 'a')", err::InvalidArgument},
        {"evaluate(1)", err::InvalidArgument},
        {"nosuchfunction(1)", err::SyntaxError},
        {"evaluate('1 +')", err::SyntaxError},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(errorOf(r.text), r.number);
    }

    // A text that evaluates itself stops instead of exhausting the stack.
    Params self;
    self.set("x", Value("evaluate(x)"));
    EvalEnv selfEnv;
    selfEnv.params = &self;
    EXPECT_EQ(errorOf("evaluate(x)", selfEnv), err::SyntaxError);

    try {
        evaluate("'a' + 1");
        FAIL();
    } catch (const bkRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Operator/operand type mismatch.");
    }
    try {
        evaluate("nosuchvar + 1");
        FAIL();
    } catch (const bkRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Variable 'NOSUCHVAR' is not found.");
    }
    try {
        evaluate("nosuchfunction(1)");
        FAIL();
    } catch (const bkRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Function NOSUCHFUNCTION is not found.");
    }
    // Test answers a logical or fails.
    EXPECT_THROW(
        {
            try {
                Expr::compile("1 + 1")->test({});
            } catch (const bkRuntimeError& e) {
                EXPECT_EQ(e.number(), err::OperandTypeMismatch);
                throw;
            }
        },
        bkRuntimeError);
}

TEST_F(ExprTest, MalformedTextIsASyntaxError)
{
    const std::string deepParens = std::string(1000, '(') + "1" + std::string(1000, ')');
    std::string deepCalls;
    for (int i = 0; i < 300; ++i) deepCalls += "abs(";
    deepCalls += "1" + std::string(300, ')');
    const std::string texts[] = {
        "'abc", "\"abc", "[abc", "1 +", "(", ")", "(1", "1)", "a..b", "a.", ".", ".t", ".AND.", "{^2024-13-45}",
        "{^2024-02-30}", "{^2024-01-01", "{abc}", "{^2024-01-31 25:00}", "{^2024-01-31 13:00 XM}", "1 @ 2", "1 2",
        "'a' 'b'", "", "   ", "upper(1,", "upper(,)", "f(", "1 ++", "x = = 1", "&x", "1 ? 2", "a;b", "1e999",
        "$", "'a' $", "m.", "oApp.", "x.5", "1.2.3", "}", deepParens, deepCalls,
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 40));
        try {
            Expr::compile(t);
            ADD_FAILURE() << "compiled";
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), err::SyntaxError);
        }
    }

    try {
        Expr::compile("1 + (2 *");
        FAIL();
    } catch (const bkRuntimeError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("Syntax error"), std::string::npos) << msg;
        EXPECT_NE(msg.find("position 9"), std::string::npos) << msg;
        EXPECT_NE(msg.find("1 + (2 *"), std::string::npos) << msg;
    }
}

// Filters built clause by clause run long but not deep.
TEST_F(ExprTest, LongGeneratedChainsEvaluate)
{
    std::string anyOf = "x = 0", sum = "1", text = "''";
    for (int i = 1; i < 3000; ++i) {
        anyOf += " OR x = " + std::to_string(i);
        sum += (i % 2 ? " + 2" : " - 1");
        text += " + 'a'";
    }
    Params p;
    p.set("x", Value(2999));
    EXPECT_TRUE(same(evaluate(anyOf, &p), Value(true)));
    p.set("x", Value(3000));
    EXPECT_TRUE(same(evaluate(anyOf, &p), Value(false)));
    EXPECT_TRUE(same(evaluate(sum), I(1 + 1500 * 2 - 1499)));
    EXPECT_TRUE(same(evaluate("len(" + text + ")"), I(2999)));
    EXPECT_TRUE(same(evaluate("2 * 3 * 4 / 8 % 2"), Value(1.0)));
    EXPECT_TRUE(same(evaluate("1 - 2 + 3 - 4"), I(-2)));
}

// Whatever the text, compiling and evaluating ends in a value or a runtime error.
TEST_F(ExprTest, ArbitraryTokenSequencesNeverEscapeAsOtherErrors)
{
    const char* parts[] = {"1",  "'a'", "(", ")", "+", "-", "*",  "/",  ".T.", ".AND.", "x", ".",  "{^2024-01-01}",
                           ",",  "$",   "=", "==", "[", "]", "\"", "{",  "}",   "m.",    "!", "$1", "upper(",
                           "iif(", "oApp.", ".NULL.", "^", "evaluate('x')"};
    Params params;
    params.set("x", Value(1));
    auto app = Record::make();
    app->set("a", Value(2));
    GlobalScope g("oApp", obj(app));
    EvalEnv env;
    env.params = &params;
    int compiled = 0;
    for (const char* a : parts)
        for (const char* b : parts)
            for (const char* c : parts) {
                const std::string text = std::string(a) + b + " " + c;
                try {
                    auto e = Expr::compile(text);
                    ++compiled;
                    e->eval(env);
                } catch (const bkRuntimeError&) {
                } catch (const std::exception& ex) {
                    ADD_FAILURE() << text << ": " << ex.what();
                }
            }
    EXPECT_GT(compiled, 0);
}

TEST_F(ExprTest, QuoteReadsBackAsTheSameValue)
{
    const Value values[] = {
        Value(""),
        Value("plain"),
        Value("it's"),
        Value("say \"hi\""),
        Value("both ' and \""),
        Value("all three ' \" ]"),
        Value("]['\"]['\""),
        Value("'\"]"),
        Value("x' .or. .t. .or. 'y"),
        Value("line\nbreak\ttab"),
        Value("  padded  "),
        I(42),
        I(-7),
        I(std::numeric_limits<int64_t>::max()),
        I(std::numeric_limits<int64_t>::min()),
        Value(12.5),
        Value(12.0),
        Value(-0.1),
        Value(1e20),
        Value(1e-300),
        Value(0.1 + 0.2),
        Y(12.3456),
        Y(-1),
        Value(Currency::fromUnits(std::numeric_limits<int64_t>::min())),
        D(2024, 1, 31),
        D(1, 1, 1),
        Value(Date{}),
        T(2024, 1, 31, 13, 45, 59),
        Value(DateTime{}),
        Value(true),
        Value(false),
        Value(),
    };
    for (const auto& v : values) {
        const std::string q = quote(v);
        SCOPED_TRACE(q);
        try {
            EXPECT_TRUE(same(evaluate(q), v));
            // Embedded in a larger expression the literal still stands for the value.
            EXPECT_TRUE(same(evaluate("nvl(" + q + " == " + q + ", .T.)"), Value(true)));
        } catch (const bkRuntimeError& e) {
            ADD_FAILURE() << e.what();
        }
    }

    // A value built to break out of its literal stays one text.
    const std::string hostile = "x' .or. .t. .or. 'y";
    EXPECT_TRUE(same(evaluate("'abc' == " + quote(Value(hostile))), Value(false)));
    const std::string allThree = "a'b\"c]d";
    EXPECT_TRUE(same(evaluate("'AB  ' - " + quote(Value(allThree))), Value("AB" + allThree + "  ")));
    EXPECT_THROW(quote(Value(std::nan(""))), bkRuntimeError);
    try {
        quote(Value(std::numeric_limits<double>::infinity()));
        ADD_FAILURE() << "an infinity has no literal";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), err::NumericOverflow);
    }
    EXPECT_THROW(quote(obj(Record::make())), bkRuntimeError);
}

TEST_F(ExprTest, ParamsAreReadByNameInsteadOfPasted)
{
    Params p;
    p.set("cName", Value("O'Brien \"The\" [Great]"));
    p.set("nQty", Value(3));
    p.set("dWhen", D(2024, 1, 31));
    EXPECT_TRUE(p.has("CNAME"));
    EXPECT_FALSE(p.has("other"));
    runTable(
        {
            {"upper(cName)", Value("O'BRIEN \"THE\" [GREAT]")},
            {"m.cName == CNAME", Value(true)},
            {"nQty * 2", I(6)},
            {"dWhen + nQty", D(2024, 2, 3)},
            {"len(m.cname)", I(21)},
        },
        &p);

    // Params come before the public variables; without them the global is seen.
    GlobalScope g("nQty", Value(100));
    EXPECT_TRUE(same(evaluate("nQty", &p), I(3)));
    EXPECT_TRUE(same(evaluate("nQty"), I(100)));
    EXPECT_TRUE(same(evaluate("m.nQty + 1"), I(101)));
}

TEST_F(ExprTest, GlobalObjectPropertyChains)
{
    auto web = Record::make();
    web->set("cUrl", Value("https://wexmora.example"));
    auto list = Collection::make();
    list->add(Value("first"));
    list->add(Value("second"));
    auto app = Record::make();
    app->set("cName", Value("Wexmora"));
    app->set("oWeb", obj(web));
    app->set("oList", obj(list));
    GlobalScope g("oApp", obj(app));
    GlobalScope n("nPlain", Value(5));

    runTable({
        {"oApp.cName", Value("Wexmora")},
        {"OAPP.CNAME + '!'", Value("Wexmora!")},
        {"upper(oApp.oWeb.cUrl)", Value("HTTPS://WEXMORA.EXAMPLE")},
        {"m.oApp.cName", Value("Wexmora")},
        {"oApp.oList.Count", I(2)},
        {"oApp.oList.item(2)", Value("second")},
        {"upper(oApp.oList.item(1)) == 'FIRST'", Value(true)},
        {"vartype(oApp)", Value("O")},
        {"vartype(oApp.oWeb)", Value("O")},
        {"type('oApp.cName')", Value("C")},
        {"type('oApp.cMissing')", Value("U")},
    });

    struct Row {
        const char* text;
        int number;
    };
    const Row errors[] = {
        {"oApp.cMissing", err::PropertyNotFound},
        {"oApp.oWeb.cMissing", err::PropertyNotFound},
        {"oApp.noSuchMethod()", err::PropertyNotFound},
        {"oApp.cName.cMore", err::NotAnObject},
        {"oApp.oWeb.cUrl.x", err::NotAnObject},
        {"nPlain.x", err::NotAnObject},
        {"oNobody.x", err::AliasNotFound},
        {"oNobody.f()", err::VariableNotFound},
    };
    for (const auto& r : errors) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(errorOf(r.text), r.number);
    }
    try {
        evaluate("oApp.cMissing");
    } catch (const bkRuntimeError& e) {
        EXPECT_STREQ(e.what(), "Property CMISSING is not found.");
    }
    try {
        evaluate("nPlain.x");
    } catch (const bkRuntimeError& e) {
        EXPECT_STREQ(e.what(), "NPLAIN is not an object.");
    }

    // The chain sees the object as it is now, not as it was when compiled.
    auto e = Expr::compile("oApp.cName");
    app->set("cName", Value("Renamed"));
    EXPECT_TRUE(same(e->eval({}), Value("Renamed")));
}

TEST_F(ExprTest, FunctionRegistry)
{
    const FunctionDef* up = Functions::find("UPPER");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->minArgs, 1);
    EXPECT_EQ(up->maxArgs, 1);
    EXPECT_TRUE(same(up->fn({Value("ab")}), Value("AB")));
    EXPECT_EQ(Functions::find("iif"), nullptr); // needs the evaluator, not only its arguments

    std::vector<std::string> names;
    for (const FunctionDef* d : Functions::all()) names.push_back(lower(d->name));
    for (const char* want : {"alltrim", "str", "transform", "gomonth", "strtran", "inlist", "nvl", "addcomma",
                             "isnumeric", "least", "roundup"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    }

    // Registered after compiling: found when evaluated.
    auto late = Expr::compile("wxLateDouble(21)");
    auto tooMany = Expr::compile("wxLateDouble(1, 2)");
    EXPECT_EQ(errorOf("wxLateDouble(21)"), err::SyntaxError);
    Functions::add({"wxLateDouble", 1, 1, [](const std::vector<Value>& a) { return Value(a[0].toInt() * 2); }});
    EXPECT_TRUE(same(late->eval({}), I(42)));
    EXPECT_THROW(tooMany->eval({}), bkRuntimeError);
    EXPECT_EQ(errorOf("wxLateDouble()"), err::TooFewArguments);

    // Replacing a function changes what compiled expressions call.
    Functions::add({"wxLateDouble", 1, 1, [](const std::vector<Value>& a) { return Value(a[0].toInt() * 3); }});
    EXPECT_TRUE(same(late->eval({}), I(63)));

    runTable({
        {"addcomma('a')", Value("a,")},
        {"iseven(4)", Value(true)},
        {"isdigitstr('123')", Value(true)},
    });
}

TEST_F(ExprTest, ATextEvaluatedAgainFollowsTheFunctionsAsTheyAreNow)
{
    const auto outcome = [](const char* text) -> std::string {
        try {
            const Value v = evaluate(text);
            return v.isText() ? v.text() : v.toString();
        } catch (const bkRuntimeError& e) {
            return "error " + std::to_string(e.number());
        }
    };
    const std::string notFound = "error " + std::to_string(err::SyntaxError);
    const std::string tooFew = "error " + std::to_string(err::TooFewArguments);
    const std::string tooMany = "error " + std::to_string(err::TooManyArguments);
    // Each step changes the functions, then every text is evaluated twice.
    struct Step {
        std::function<void()> change;
        std::vector<std::pair<const char*, std::string>> outcomes;
    };
    const std::vector<Step> steps = {
        // Unknown when compiled, it is looked for again when evaluated.
        {[] {}, {{"wxKeptTwice(7)", notFound}}},
        {[] { Functions::add({"wxKeptTwice", 1, 1, [](const std::vector<Value>& a) { return Value(a[0].toInt() * 2); }}); },
         {{"wxKeptTwice(7)", "14"}, {"wxKeptTwice(2)", "4"}, {"wxKeptTwice(2, 3)", tooMany}}},
        {[] { Functions::add({"wxKeptTwice", 1, 1, [](const std::vector<Value>& a) { return Value(a[0].toInt() * 5); }}); },
         {{"wxKeptTwice(2)", "10"}, {"wxKeptTwice(2, 3)", tooMany}}},
        // Another count: what was compiled under the former one no longer holds.
        {[] {
             Functions::add({"wxKeptTwice", 2, 2, [](const std::vector<Value>& a) {
                                 return a.size() < 2 ? Value("called with the former count") : Value(a[0].toInt() * a[1].toInt());
                             }});
         },
         {{"wxKeptTwice(2)", tooFew}, {"wxKeptTwice(2, 3)", "6"}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        for (int round = 0; round < 2; ++round)
            for (const auto& [text, want] : steps[i].outcomes) EXPECT_EQ(outcome(text), want) << "step " << i << ": " << text;
    }

    // A function that evaluates many other texts while a text calling it is evaluated.
    Functions::add({"wxManyTexts", 0, 0, [](const std::vector<Value>&) {
                        int64_t sum = 0;
                        for (int k = 0; k < 300; ++k) sum += evaluate(std::to_string(k) + " + 1").toInt();
                        return Value(sum);
                    }});
    for (int round = 0; round < 3; ++round) EXPECT_EQ(outcome("wxManyTexts() + 1"), "45151");
}

class ExprCursorTest : public ExprTest {
protected:
    CursorPtr items()
    {
        auto c = Cursor::create("name C(10), price N(10,2), qty I", "items");
        c->append({Value("Apple"), Value(150.0), Value(3)});
        c->append({Value("Pear"), Value(80.0), Value(2)});
        c->append({Value("Plum"), Value(120.0), Value(9)});
        c->deleteRow(2);
        return c;
    }

    static Value at(const CursorPtr& c, std::string_view text, RecNo row)
    {
        EvalEnv env;
        env.cursor = c.get();
        env.row = row;
        return Expr::compile(text, &c->schema())->eval(env);
    }
};

TEST_F(ExprCursorTest, FieldsAndRowFunctions)
{
    auto c = items();
    const auto filter = Expr::compile("price > 100 .and. qty < 5", &c->schema());
    std::vector<bool> met;
    for (RecNo r = 1; r <= 3; ++r) {
        EvalEnv env;
        env.cursor = c.get();
        env.row = r;
        met.push_back(filter->test(env));
    }
    EXPECT_EQ(met, (std::vector<bool>{true, false, false}));

    struct Row {
        const char* text;
        RecNo row;
        Value expected;
    };
    const Row rows[] = {
        {"name", 1, Value("Apple     ")},
        {"NAME = 'Apple'", 1, Value(true)},
        {"name == 'Apple'", 1, Value(false)},
        {"alltrim(name) + '/' + str(qty, 2)", 3, Value("Plum/ 9")},
        {"price * qty", 2, Value(160.0)},
        {"items.qty", 3, I(9)},
        {"ITEMS.name = 'Pear'", 2, Value(true)},
        {"recno()", 2, I(2)},
        {"reccount()", 1, I(3)},
        {"deleted()", 2, Value(true)},
        {"deleted()", 1, Value(false)},
        {"deleted('items')", 2, Value(true)},
        {"alias()", 1, Value("items")},
        {"used('items')", 1, Value(true)},
        {"type('price')", 1, Value("N")},
        {"evaluate('qty + 1')", 3, I(10)},
        {"qty", 4, I(0)}, // past the last row: the empty value
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        try {
            EXPECT_TRUE(same(at(c, r.text, r.row), r.expected));
        } catch (const bkRuntimeError& e) {
            ADD_FAILURE() << e.what();
        }
    }

    // Row -1 is the cursor's current row.
    c->goTo(3);
    EXPECT_TRUE(same(at(c, "qty", -1), I(9)));
    EXPECT_TRUE(same(at(c, "recno()", -1), I(3)));
    EXPECT_TRUE(same(at(c, "eof()", -1), Value(false)));

    EvalEnv env;
    env.cursor = c.get();
    env.row = 1;
    EXPECT_EQ(errorOf("items.nofield", env), err::VariableNotFound);
    EXPECT_EQ(errorOf("nofield", env), err::VariableNotFound);
}

TEST_F(ExprCursorTest, OtherWorkAreasOfTheSession)
{
    auto c = items();
    auto rates = Cursor::create("code C(3), rate N(8,4)", "rates");
    rates->append({Value("EUR"), Value(1.1)});
    rates->append({Value("GBP"), Value(1.25)});
    session.open(rates);
    rates->goTo(2);

    struct Row {
        const char* text;
        Value expected;
    };
    const Row rows[] = {
        {"rates.rate * qty", Value(3.75)},
        {"rates.code", Value("GBP")},
        {"recno('rates')", I(2)},
        {"reccount('RATES')", I(2)},
        {"used('rates')", Value(true)},
        {"used('nothere')", Value(false)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_TRUE(same(at(c, r.text, 1), r.expected));
    }
    EvalEnv env;
    env.cursor = c.get();
    env.row = 1;
    EXPECT_EQ(errorOf("rates.nofield", env), err::VariableNotFound);
    EXPECT_EQ(errorOf("nothere.code", env), err::AliasNotFound);
    EXPECT_EQ(errorOf("recno('nothere')", env), err::AliasNotFound);

    // A global object of the alias's name is read before the work area.
    auto shadow = Record::make();
    shadow->set("code", Value("object"));
    GlobalScope g("rates", obj(shadow));
    EXPECT_TRUE(same(at(c, "rates.code", 1), Value("object")));
}

// An object a hostile condition would reach: it counts what is asked of it
// and answers every method with itself, so that a chain goes on.
class Reached : public Object, public std::enable_shared_from_this<Reached> {
public:
    std::string className() const override { return "Reached"; }
    bool hasProperty(std::string_view) const override { return true; }
    Value getProperty(std::string_view) const override
    {
        ++touched;
        return Value("read");
    }
    void setProperty(std::string_view, Value) override { ++touched; }
    std::vector<std::string> propertyNames() const override { return {}; }
    Value callMethod(std::string_view, const std::vector<Value>&) override
    {
        ++touched;
        return Value(std::shared_ptr<Object>(shared_from_this()));
    }
    mutable int touched = 0;
};

// A user's condition over rows reaches the row, constants and the pure
// functions; the global objects, functions with effects and texts compiled
// at run time are refused when compiled, before anything runs.
TEST_F(ExprCursorTest, RowConditionsReachOnlyTheRow)
{
    auto reached = std::make_shared<Reached>();
    GlobalScope factory("oFactory", Value(std::shared_ptr<Object>(reached)));
    GlobalScope app("oApp", Value(std::shared_ptr<Object>(reached)));
    // A function with effects, as the libraries above register them.
    auto sent = std::make_shared<int>(0);
    Functions::add({"sendrowfortest", 1, 1, [sent](const std::vector<Value>& a) {
                        ++*sent;
                        return a[0];
                    }});
    auto c = Cursor::create("name C(12), price N(10,2), added D", "items");
    c->append({Value("Bob's Shirt"), Value(150.0), D(2024, 3, 5)});
    c->append({Value("Pear"), Value(8.0), D(2024, 2, 1)});

    const char* const hostile[] = {
        "oFactory.make('bkHTTP').httpGetToFile('http://127.0.0.1:9/x', 'planted.wxPlugin')",
        "makeobject('bkHTTP') = .NULL.",
        "oApp.quit()",
        "price > 1 .AND. upper(sendrowfortest(name)) = 'X'",
        "iif(price > 1, oFactory.make('x') = 1, .F.)",
        "evaluate(\"oFactory.make('x')\")",
        "type('oApp.quit()') = 'U'",
        "m.oApp.cName = 'x'",
        "oApp.cName = 'x'",
        "oFactory = 1",
        "nosuch = 1",
        "upper(name).length = 1",
        "items.name.x = 1",
        "other.name = 'x'",
        "recno('other') = 1",
        "used('items')",
    };
    for (const char* text : hostile) {
        SCOPED_TRACE(text);
        try {
            Expr::compileRowCondition(text, c->schema(), c->alias());
            ADD_FAILURE() << "compiled";
        } catch (const bkRuntimeError& e) {
            EXPECT_EQ(e.number(), err::InvalidOperation);
            EXPECT_NE(std::string(e.what()).find("is not allowed"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(reached->touched, 0);
    EXPECT_EQ(*sent, 0);
    // The same text as the program's own expression does reach the object:
    // the spy above would have seen a call that slipped through.
    EXPECT_NO_THROW(Expr::compile("oApp.quit()")->eval({}));
    EXPECT_EQ(reached->touched, 1);

    struct Row {
        const char* text;
        bool row1, row2;
    };
    const Row ordinary[] = {
        {"price > 10 .AND. \"Shirt\" $ name", true, false},
        {"added >= {^2024-03-01}", true, false},
        {"name = \"Bob's\"", true, false},
        {"alltrim(name) == [Pear]", false, true},
        {"items.price < 10 OR year(added) > 2030", false, true},
        {"iif(deleted(), .F., recno() = 2)", false, true},
        {"between(price, 100, 200) .AND. !empty(alltrim(upper(name)))", true, false},
    };
    for (const Row& r : ordinary) {
        SCOPED_TRACE(r.text);
        const auto e = Expr::compileRowCondition(r.text, c->schema(), c->alias());
        EXPECT_EQ(c->evalCondition(*e, 1), r.row1);
        EXPECT_EQ(c->evalCondition(*e, 2), r.row2);
    }
}

} // namespace
