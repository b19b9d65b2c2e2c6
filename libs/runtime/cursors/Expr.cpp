/*
 * Compiles expression texts into trees of nodes and evaluates them against a row, parameters, work
 * areas and public variables. A text goes through the lexer into tokens and through a
 * recursive-descent parser into nodes; Expr keeps the root together with the schema that fixed the
 * field numbers. Evaluation walks the tree with a context made for that call, so one compiled
 * expression serves many rows. Function names resolve in a process-wide registry that is filled
 * with the built-ins on first use and guarded by a mutex. Its generation counter tells the
 * per-thread store behind evaluate() when to compile again. quote() works the other way and writes
 * a value as a literal the lexer can read.
 */
#include "Expr.h"

#include "DataSession.h"
#include "Globals.h"
#include "Record.h"
#include "Schema.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"
#include "textutils.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>

namespace bk {

namespace exprdetail {
// Built on the stack for one evaluation; env is held by reference and must outlive the walk
// through the tree.
struct EvalCtx {
    const EvalEnv& env;
    // Nodes compare it by address with the cursor's schema to decide whether stored field numbers
    // apply. EvaluateNode also compiles its text against it, so the schema must still exist when
    // such a node runs.
    const Schema* schema; // the schema the expression was compiled for
};
} // namespace exprdetail

using exprdetail::EvalCtx;

// A node answers a reference either to storage that outlives the call (a
// literal, a cursor field, a parameter) or to the caller's scratch value, so
// field references and comparisons evaluate without copying texts.
struct Expr::Node {
    virtual ~Node() = default;
    virtual const Value& eval(const EvalCtx& c, Value& tmp) const = 0;

    // Nesting below this node; bounded so that evaluation cannot exhaust the stack.
    int depth = 1;
    // False when evaluating may run code that changes cursors or objects, so
    // a reference taken before it may no longer be valid.
    bool pure = true;

    // Called from a node's constructor once the child is complete. The depth becomes one more than
    // the deepest child, so children of depths 1 and 3 give 4, and one impure child makes the
    // whole subtree impure. Null children, such as an omitted alias argument, are skipped.
    void absorb(const std::unique_ptr<Node>& child)
    {
        if (!child) return;
        depth = std::max(depth, child->depth + 1);
        pure = pure && child->pure;
    }
};

namespace {

using Node = Expr::Node;
using NodePtr = std::unique_ptr<Node>;
using Args = std::vector<Value>;

// Shared results that outlive every call: comparisons and logic return references to them and
// leave the caller's scratch value alone.
const Value kNull;
const Value kTrue(true);
const Value kFalse(false);
inline const Value& boolRef(bool b) { return b ? kTrue : kFalse; }

constexpr int kMaxDepth = 256;        // node nesting of one expression
constexpr int kMaxParenNesting = 128; // parser recursion
// Counted per thread, because each evaluate() compiles a fresh tree whose own depth starts again
// at one and so cannot limit this kind of recursion.
constexpr int kMaxEvalNesting = 16;   // evaluate() / type() inside each other
// Upper limit in bytes for texts built by operators and functions. Joining texts beyond it is an
// overflow in arith(), while checkLength() reports an invalid argument.
constexpr std::size_t kMaxText = 16777184;

// Environment of the innermost evaluation running on this thread, or null outside of one. EnvGuard
// is what sets and restores it.
thread_local const EvalEnv* t_env = nullptr;
thread_local int t_evalNesting = 0;

// ---------------------------------------------------------------- errors

[[noreturn]] void mismatch()
{
    throw bkRuntimeError(err::OperandTypeMismatch, "Operator/operand type mismatch.");
}
// Functions complain about a wrong kind of argument with this error, operators with mismatch().
[[noreturn]] void badArg()
{
    throw bkRuntimeError(err::InvalidArgument, "Function argument value, type, or count is invalid.");
}
[[noreturn]] void divisionByZero() { throw bkRuntimeError(err::DivisionByZero, "Division by zero."); }
[[noreturn]] void numericOverflow(const std::string& what)
{
    throw bkRuntimeError(err::NumericOverflow, what);
}
[[noreturn]] void variableNotFound(std::string_view n)
{
    throw bkRuntimeError(err::VariableNotFound, "Variable '" + upper(n) + "' is not found.");
}
// A name or function a row condition may not reach: refused when compiled.
[[noreturn]] void outOfReach(const std::string& what)
{
    throw bkRuntimeError(err::InvalidOperation,
                         "A filter may use the row's fields, constants and text, number, date and logical functions only: " +
                             what + " is not allowed.");
}
[[noreturn]] void aliasNotFound(std::string_view n)
{
    throw bkRuntimeError(err::AliasNotFound, "Alias '" + upper(n) + "' is not found.");
}
[[noreturn]] void notAnObject(std::string_view n)
{
    throw bkRuntimeError(err::NotAnObject, upper(n) + " is not an object.");
}
[[noreturn]] void propertyNotFound(std::string_view n)
{
    throw bkRuntimeError(err::PropertyNotFound, "Property " + upper(n) + " is not found.");
}
[[noreturn]] void tooFew() { throw bkRuntimeError(err::TooFewArguments, "Too few arguments."); }
[[noreturn]] void tooMany() { throw bkRuntimeError(err::TooManyArguments, "Too many arguments."); }
[[noreturn]] void tooComplex() { throw bkRuntimeError(err::SyntaxError, "Syntax error: expression is too complex."); }

// A negative maxArgs means no upper limit, as for inlist() and max().
void checkCount(std::size_t n, int minArgs, int maxArgs)
{
    if (static_cast<int>(n) < minArgs) tooFew();
    if (maxArgs >= 0 && static_cast<int>(n) > maxArgs) tooMany();
}

// ---------------------------------------------------------------- characters

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes from 0x80 up count as letters, so names with non-ASCII characters stay whole. The cast
// matters where char is signed: there such bytes are negative and would fail the comparison.
bool isIdentStart(char c) { return isAlpha(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }
bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// ---------------------------------------------------------------- sessions

DataSession& sessionOf(const EvalEnv& env) { return env.session ? *env.session : DataSession::current(); }

bool exactOf(const EvalEnv& env) { return sessionOf(env).settings().exact; }

// For the registry functions, which see only their arguments.
bool currentExact()
{
    // Outside an evaluation, when a registered function is called directly, there is no
    // environment and the thread's current session decides.
    if (t_env) return exactOf(*t_env);
    return DataSession::current().settings().exact;
}

// The previous pointer is put back on destruction, also after an exception, so an evaluation
// nested in another one leaves the outer environment in force again.
struct EnvGuard {
    explicit EnvGuard(const EvalEnv* e) : prev(t_env) { t_env = e; }
    ~EnvGuard() { t_env = prev; }
    const EvalEnv* prev;
};

// ---------------------------------------------------------------- numbers

constexpr double kTwo63 = 9223372036854775808.0;
// The upper bound is exclusive because 2^63 itself does not fit an int64_t, and casting a double
// outside the range is undefined behaviour. NaN fails both comparisons and is refused as well.
bool fitsInt64(double d) { return d >= -kTwo63 && d < kTwo63; }

// Half away from zero, as the runtime rounds; the small allowance lets
// 1.005 round up although its binary value lies just below.
double roundHalfAway(double v, int dec)
{
    // Infinity and NaN have nothing to round and pass through; the caller decides whether they are
    // an error.
    if (!std::isfinite(v)) return v;
    dec = std::clamp(dec, -18, 18);
    // The magnitude is rounded and the sign put back at the end, so -2.5 goes to -3 just as 2.5
    // goes to 3.
    const double a = std::fabs(v);
    double r;
    if (dec >= 0) {
        const double p = std::pow(10.0, dec);
        const double x = a * p;
        // A scaled value this large has no fraction left in a double, so the number is returned
        // untouched rather than disturbed by multiplying and dividing.
        if (x >= 4503599627370496.0) return v;
        // For 1.005 and two decimals x is about 100.49999999999999; adding 0.5 and the allowance
        // of about 1e-12 takes it just past 101, and the result is 1.01.
        r = std::floor(x + 0.5 + x * 1e-14) / p;
    } else {
        const double q = std::pow(10.0, -dec);
        const double x = a / q;
        // Negative decimals round to tens, hundreds and so on: 1250 with dec = -2 gives x = 12.5,
        // which becomes 13 and then 1300.
        r = std::floor(x + 0.5 + x * 1e-14) * q;
    }
    return std::copysign(r, v);
}

// Fixed-point digits; independent of the C locale, which the application may set.
std::string fixedText(double v, int decimals)
{
    // Large enough for the longest case: a double has at most 309 digits before the point, and a
    // sign, the point and 18 decimals come on top.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::clamp(decimals, 0, 18));
    if (res.ec != std::errc()) return numberToText(v);
    std::string s(buf, res.ptr);
    // A small negative value can round to zero: -0.004 at two decimals prints as "-0.00". A text
    // of nothing but minus, zeros and point loses its sign.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Zeros are removed only behind a decimal point, so "100" stays as it is while "12.500" becomes
// "12.5" and "3.000" becomes "3".
void trimZeros(std::string& s)
{
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

// A double as people read it: fifteen significant digits, no trailing zeros.
std::string plainNumberText(double v)
{
    if (!std::isfinite(v)) return numberToText(v);
    const double a = std::fabs(v);
    // Values below 1 are counted as one digit, which also keeps zero away from the logarithm.
    // 1234.5 has a logarithm of about 3.09 and so four digits.
    const int intDigits = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
    // The digits left over from fifteen become decimals. The sum of 0.1 and 0.2 is printed with 14
    // decimals, where its binary error vanishes, and trimming leaves "0.3".
    std::string s = fixedText(v, std::clamp(15 - intDigits, 0, 15));
    trimZeros(s);
    return s;
}

// A double takes the fifteen-digit form; the other kinds use their own text form.
std::string textForm(const Value& v)
{
    if (v.kind() == Value::Kind::Number) return plainNumberText(v.number());
    return v.toString();
}

// Value of a numeric operand as a long double; currency by its units.
long double amountOf(const Value& v)
{
    // Currency is counted in ten-thousandths: 125000 units are 12.5.
    if (v.isCurrency()) return static_cast<long double>(v.currency().units) / 10000.0L;
    return static_cast<long double>(v.toDouble());
}

// A result beyond the range of a number is an overflow, never an infinity
// that a field could not hold.
Value finite(double v)
{
    // NaN is refused along with infinity, so a negative base raised to a fractional power is
    // reported here too.
    if (!std::isfinite(v)) numericOverflow("Numeric overflow.");
    return Value(v);
}

Value currencyFromUnits(long double units)
{
    // Written as a negated "less than" so that NaN is refused as well. The test must come before
    // llroundl(), whose result is unspecified when the value does not fit.
    if (!(std::fabs(units) < 9.2233720368547758e18L)) numericOverflow("Numeric overflow: currency out of range.");
    return Value(Currency::fromUnits(static_cast<int64_t>(std::llroundl(units))));
}

// The remainder takes the sign of the divisor: -7 by 3 has an fmod of -1 and gives 2, and 7 by -3
// gives -2. The callers rule out y == 0 beforehand.
double floorMod(double x, double y)
{
    double r = std::fmod(x, y);
    if (r != 0 && ((r < 0) != (y < 0))) r += y;
    return r;
}

// Expects at least one operand to be currency. The sum or difference of two currencies is computed
// on the units and stays exact; the other cases go through long double and are rounded back to
// whole units.
Value currencyArith(char op, const Value& a, const Value& b)
{
    if (a.isCurrency() && b.isCurrency() && (op == '+' || op == '-')) {
        int64_t r;
        const bool ovf = op == '+' ? __builtin_add_overflow(a.currency().units, b.currency().units, &r)
                                   : __builtin_sub_overflow(a.currency().units, b.currency().units, &r);
        if (ovf) numericOverflow("Numeric overflow: currency out of range.");
        return Value(Currency::fromUnits(r));
    }
    const long double x = amountOf(a), y = amountOf(b);
    switch (op) {
    case '+': return currencyFromUnits((x + y) * 10000.0L);
    case '-': return currencyFromUnits((x - y) * 10000.0L);
    // $2.50 times 3 is 7.5, then 75000 units, which is $7.50.
    case '*': return currencyFromUnits(x * y * 10000.0L);
    case '/':
        if (y == 0) divisionByZero();
        return currencyFromUnits(x / y * 10000.0L);
    case '%':
        if (y == 0) divisionByZero();
        return currencyFromUnits(static_cast<long double>(floorMod(static_cast<double>(x), static_cast<double>(y))) *
                                 10000.0L);
    // A power leaves the currency kind and gives a plain number.
    case '^': return finite(std::pow(static_cast<double>(x), static_cast<double>(y)));
    }
    mismatch();
}

// Integers stay integers while the result fits. An overflow breaks out of the switch and the same
// operation is done in doubles below, so a large product loses precision instead of failing.
Value numberArith(char op, const Value& a, const Value& b)
{
    if (a.isCurrency() || b.isCurrency()) return currencyArith(op, a, b);
    if (a.kind() == Value::Kind::Integer && b.kind() == Value::Kind::Integer) {
        const int64_t x = a.integer(), y = b.integer();
        int64_t r;
        switch (op) {
        case '+':
            if (!__builtin_add_overflow(x, y, &r)) return Value(r);
            break;
        case '-':
            if (!__builtin_sub_overflow(x, y, &r)) return Value(r);
            break;
        case '*':
            if (!__builtin_mul_overflow(x, y, &r)) return Value(r);
            break;
        case '%':
            if (y == 0) divisionByZero();
            // The remainder by -1 is zero for any integer, and working it out for the smallest
            // int64_t would overflow inside the division.
            if (y == -1) return Value(int64_t{0});
            r = x % y;
            // C++ gives the remainder the sign of the dividend; this moves it to the divisor's
            // sign, so that integers agree with floorMod(): -7 % 3 starts as -1 and becomes 2.
            if (r != 0 && ((r < 0) != (y < 0))) r += y;
            return Value(r);
        // "/" and "^" have no integer form: 7 / 2 goes on to the doubles and gives 3.5.
        default: break;
        }
    }
    const double x = a.toDouble(), y = b.toDouble();
    switch (op) {
    case '+': return finite(x + y);
    case '-': return finite(x - y);
    case '*': return finite(x * y);
    case '/':
        if (y == 0) divisionByZero();
        return finite(x / y);
    case '%':
        if (y == 0) divisionByZero();
        return finite(floorMod(x, y));
    case '^': return finite(std::pow(x, y));
    }
    mismatch();
}

// ---------------------------------------------------------------- dates

int32_t minDays() { static const int32_t d = Date::fromYmd(1, 1, 1).days; return d; }
int32_t maxDays() { static const int32_t d = Date::fromYmd(9999, 12, 31).days; return d; }

// An empty date stays empty whatever is added. Fractions of a day are cut off, so adding 1.9 moves
// the date by one day.
Value addDays(Date d, const Value& n, bool subtract)
{
    if (d.isEmpty()) return Value(d);
    const double x = n.toDouble();
    // Checked before the cast: a double out of int64_t range must not be converted, and the
    // bounded count also keeps the sum below from overflowing.
    if (!std::isfinite(x) || std::fabs(x) > 1e7) numericOverflow("Date is out of range.");
    int64_t days = static_cast<int64_t>(std::trunc(x));
    days = subtract ? d.days - days : d.days + days;
    if (days < minDays() || days > maxDays()) numericOverflow("Date is out of range.");
    return Value(Date{static_cast<int32_t>(days)});
}

// Unlike days, seconds are rounded to the nearest whole one, so adding 1.5 moves the time by two
// seconds. An empty date-time stays empty.
Value addSeconds(DateTime t, const Value& n, bool subtract)
{
    if (t.isEmpty()) return Value(t);
    const double x = n.toDouble();
    if (!std::isfinite(x) || std::fabs(x) > 1e12) numericOverflow("Date-time is out of range.");
    int64_t secs = static_cast<int64_t>(std::llround(x));
    secs = subtract ? t.secs - secs : t.secs + secs;
    // The upper bound is the midnight after the last day and is exclusive, so the last second of
    // that day is still in range.
    if (secs < static_cast<int64_t>(minDays()) * 86400 || secs >= (static_cast<int64_t>(maxDays()) + 1) * 86400)
        numericOverflow("Date-time is out of range.");
    return Value(DateTime{secs});
}

// ---------------------------------------------------------------- operators

Value arith(char op, const Value& a, const Value& b)
{
    // Comes before every check of kinds: an operator with a null operand gives null, even where
    // the other operand would not suit it.
    if (a.isNull() || b.isNull()) return Value();
    if (a.isNumeric() && b.isNumeric()) return numberArith(op, a, b);
    if (a.isText() && b.isText()) {
        if (a.text().size() + b.text().size() > kMaxText) numericOverflow("String is too long to fit.");
        if (op == '+') return Value(a.text() + b.text());
        // Subtracting texts moves the trailing blanks of the left one to the end, so the total
        // length is kept: 'ab  ' - 'cd' gives 'abcd  '.
        if (op == '-') {
            const std::string_view l = rtrimView(a.text());
            std::string r;
            r.reserve(a.text().size() + b.text().size());
            r.append(l).append(b.text()).append(a.text().size() - l.size(), ' ');
            return Value(std::move(r));
        }
        mismatch();
    }
    if (op == '+' || op == '-') {
        const bool sub = op == '-';
        if (a.isDate() && b.isNumeric()) return addDays(a.date(), b, sub);
        if (a.isDateTime() && b.isNumeric()) return addSeconds(a.dateTime(), b, sub);
        // Only the sum works in either order; a number minus a date ends in the mismatch below.
        if (!sub && a.isNumeric() && b.isDate()) return addDays(b.date(), a, false);
        if (!sub && a.isNumeric() && b.isDateTime()) return addSeconds(b.dateTime(), a, false);
        if (sub && a.isDate() && b.isDate()) {
            // A difference with an empty date is zero rather than a count of days from some
            // internal origin. Date-times follow the same rule.
            if (a.date().isEmpty() || b.date().isEmpty()) return Value(int64_t{0});
            return Value(static_cast<int64_t>(a.date().days) - b.date().days);
        }
        if (sub && a.isDateTime() && b.isDateTime()) {
            if (a.dateTime().isEmpty() || b.dateTime().isEmpty()) return Value(int64_t{0});
            return Value(a.dateTime().secs - b.dateTime().secs);
        }
    }
    mismatch();
}

// Eq is "=" and Exact is "==". They differ for texts alone, where Eq follows the session's exact
// setting and Exact ignores it.
enum class Cmp { Eq, Exact, Ne, Lt, Gt, Le, Ge };

// Order of two values of comparable kinds; false when they are not comparable.
bool orderOf(const Value& a, const Value& b, int& ord)
{
    // Compares instead of subtracting, because the difference of two far-apart integers could
    // overflow.
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    using K = Value::Kind;
    const K ka = a.kind(), kb = b.kind();
    // Integers are compared as integers, since neighbouring values beyond 2^53 can turn into the
    // same double.
    if (ka == K::Integer && kb == K::Integer) { ord = sign(a.integer(), b.integer()); return true; }
    if (a.isNumeric() && b.isNumeric()) {
        if (ka == K::Currency && kb == K::Currency) ord = sign(a.currency().units, b.currency().units);
        else ord = sign(a.toDouble(), b.toDouble());
        return true;
    }
    if (ka == K::Text && kb == K::Text) { ord = textCompare(a.text(), b.text()); return true; }
    if (ka == K::Date && kb == K::Date) { ord = sign(a.date().days, b.date().days); return true; }
    if (ka == K::DateTime && kb == K::DateTime) { ord = sign(a.dateTime().secs, b.dateTime().secs); return true; }
    // A date is converted to a date-time first, so the two kinds can be mixed in comparisons,
    // between(), max() and min().
    if (ka == K::Date && kb == K::DateTime) {
        ord = sign(DateTime::fromDate(a.date()).secs, b.dateTime().secs);
        return true;
    }
    if (ka == K::DateTime && kb == K::Date) {
        ord = sign(a.dateTime().secs, DateTime::fromDate(b.date()).secs);
        return true;
    }
    if (ka == K::Logical && kb == K::Logical) { ord = sign(int(a.logical()), int(b.logical())); return true; }
    return false;
}

// Expects ord to be negative, zero or positive. Texts arrive here only for the four ordering
// operators when compare() is the caller, which settles their equality itself.
bool fromOrder(Cmp op, int ord)
{
    switch (op) {
    case Cmp::Eq:
    case Cmp::Exact: return ord == 0;
    case Cmp::Ne: return ord != 0;
    case Cmp::Lt: return ord < 0;
    case Cmp::Gt: return ord > 0;
    case Cmp::Le: return ord <= 0;
    case Cmp::Ge: return ord >= 0;
    }
    return false;
}

// Returns a reference to one of the shared constants. The integer pair comes first as the quickest
// case, and a null on either side then gives null for every operator.
const Value& compare(Cmp op, const Value& a, const Value& b, const EvalEnv& env)
{
    using K = Value::Kind;
    const K ka = a.kind(), kb = b.kind();
    if (ka == K::Integer && kb == K::Integer) {
        const int64_t x = a.integer(), y = b.integer();
        return boolRef(fromOrder(op, x < y ? -1 : (x > y ? 1 : 0)));
    }
    if (ka == K::Null || kb == K::Null) return kNull;
    if (ka == K::Text && kb == K::Text) {
        switch (op) {
        // The exact setting is read at each comparison, so an expression compiled earlier follows
        // a later change of it.
        case Cmp::Eq: return boolRef(textEquals(a.text(), b.text(), exactOf(env)));
        case Cmp::Ne: return boolRef(!textEquals(a.text(), b.text(), exactOf(env)));
        case Cmp::Exact: return boolRef(textIdentical(a.text(), b.text()));
        default: return boolRef(fromOrder(op, textCompare(a.text(), b.text())));
        }
    }
    // Logical values know equality but no order, and they compare with nothing but another logical
    // value; orderOf() on its own would be more lenient.
    if (ka == K::Logical || kb == K::Logical) {
        if (ka != kb || !(op == Cmp::Eq || op == Cmp::Exact || op == Cmp::Ne)) mismatch();
        // For "<>" the right-hand side is false, which turns the answer round: .T. <> .F. computes
        // false == false and gives true.
        return boolRef((a.logical() == b.logical()) == (op != Cmp::Ne));
    }
    int ord;
    if (!orderOf(a, b, ord)) mismatch();
    return boolRef(fromOrder(op, ord));
}

// "=" of inlist(): the comparison's rules, with a function's error.
bool looselyEqual(const Value& a, const Value& b, bool exact)
{
    if (a.isText() && b.isText()) return textEquals(a.text(), b.text(), exact);
    int ord;
    if (!orderOf(a, b, ord)) badArg();
    return ord == 0;
}

// ---------------------------------------------------------------- variables

// Params first, then the public variables; null when neither has the name.
const Value* findVariable(const EvalEnv& env, std::string_view name, Value& tmp)
{
    // A parameter is answered by its own address and not copied, so the reference depends on
    // params staying unchanged. It also hides a public variable of the same name.
    if (env.params)
        if (const Value* p = env.params->find(name)) return p;
    if (Globals::exists(name)) {
        // The public variable is copied into tmp, so the answer no longer depends on the variable
        // itself.
        tmp = Globals::get(name);
        return &tmp;
    }
    return nullptr;
}

// ---------------------------------------------------------------- nodes

struct LiteralNode : Node {
    explicit LiteralNode(Value v) : value(std::move(v)) {}
    const Value& eval(const EvalCtx&, Value&) const override { return value; }
    Value value;
};

// Resolved by name at every evaluation, since one compiled expression may meet other parameters
// and variables each time.
struct VariableNode : Node {
    explicit VariableNode(std::string n) : name(std::move(n)) {}
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        if (const Value* v = findVariable(c.env, name, tmp)) return *v;
        variableNotFound(name);
    }
    std::string name;
};

// Reads a field of the row under evaluation. Without a cursor, or when the cursor has no such
// field, the name is tried as a variable unless rowOnly forbids it.
struct FieldNode : Node {
    FieldNode(int i, std::string n, bool only = false) : index(i), name(std::move(n)), rowOnly(only) {}
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        if (const Cursor* cur = c.env.cursor) {
            // Bound to the compiled schema; another cursor's fields are found by name.
            const int i = &cur->schema() == c.schema ? index : cur->schema().indexOf(name);
            // A negative row in the environment stands for the cursor's current row. A negative
            // index means the cursor lacks the field.
            if (i >= 0) return cur->value(c.env.row < 0 ? cur->current() : c.env.row, i);
        }
        if (!rowOnly)
            if (const Value* v = findVariable(c.env, name, tmp)) return *v;
        variableNotFound(name);
    }
    int index;
    std::string name;
    bool rowOnly; // a row condition never falls back to the variables
};

// One step behind a dot: a property, or a method call with its arguments when call is set.
struct Segment {
    std::string name;
    bool call = false;
    std::vector<NodePtr> args;
};

// Evaluates strictly from left to right. The resulting list owns its values, so an argument
// already taken is not affected by what a later one changes.
Args evalArgs(const EvalCtx& c, const std::vector<NodePtr>& nodes)
{
    Args args;
    args.reserve(nodes.size());
    for (const auto& n : nodes) {
        Value t;
        const Value& v = n->eval(c, t);
        // Only a value the node placed in t may be moved away. Any other reference points into a
        // literal, a field or a parameter and has to be copied.
        args.push_back(&v == &t ? std::move(t) : v);
    }
    return args;
}

// Follows the chain from segs[from] on, each step working on the object found by the step before.
// base must not lie in tmp, because tmp is overwritten at each step.
const Value& applySegments(const EvalCtx& c, const Value& base, std::string_view baseName,
                           const std::vector<Segment>& segs, std::size_t from, Value& tmp)
{
    const Value* cur = &base;
    // Tracks the last name passed, for the error text: in a.b.c, when b holds no object, the
    // message names b.
    std::string_view name = baseName;
    for (std::size_t i = from; i < segs.size(); ++i) {
        const Segment& s = segs[i];
        if (!cur->isObject()) notAnObject(name);
        // Holding its own reference keeps the object alive during the call, and also while tmp,
        // which may contain the only other reference, is overwritten.
        const std::shared_ptr<Object> obj = cur->object();
        if (s.call) {
            Args args = evalArgs(c, s.args);
            tmp = obj->callMethod(s.name, args);
        } else {
            if (!obj->hasProperty(s.name)) propertyNotFound(s.name);
            tmp = obj->getProperty(s.name);
        }
        cur = &tmp;
        name = s.name;
    }
    return *cur;
}

// Adds a chain's share to depth and purity: every segment counts as one level, on top of what its
// arguments need.
void absorbSegments(Node& n, const std::vector<Segment>& segs)
{
    for (const auto& s : segs) {
        // A method can run any code, so it makes the node impure; reading a property does not.
        if (s.call) n.pure = false;
        for (const auto& a : s.args) n.absorb(a);
    }
    n.depth += static_cast<int>(segs.size());
}

// A value followed by properties and method calls: m.obj.prop, f().prop.
struct MemberNode : Node {
    MemberNode(NodePtr b, std::string bn, std::vector<Segment> s)
        : base(std::move(b)), baseName(std::move(bn)), segs(std::move(s))
    {
        absorb(base);
        absorbSegments(*this, segs);
    }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        // The base gets a scratch value of its own, since applySegments() writes its results into
        // tmp while still reading the base.
        Value t;
        const Value& b = base->eval(c, t);
        return applySegments(c, b, baseName, segs, 0, tmp);
    }
    NodePtr base;
    std::string baseName;
    std::vector<Segment> segs;
};

// "a.b...": an object variable's property chain or a work area's field,
// told apart when evaluated because variables and work areas change.
struct DottedNameNode : Node {
    // fieldIndex is the field's number in the compiled schema, or -1 when there is no schema or no
    // such field. It is used only if the alias turns out to be that of the cursor under
    // evaluation.
    DottedNameNode(std::string f, std::vector<Segment> s, int idx)
        : first(std::move(f)), segs(std::move(s)), fieldIndex(idx)
    {
        absorbSegments(*this, segs);
    }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        Value vt;
        const Value* var = findVariable(c.env, first, vt);
        // An object variable wins over a work area of the same name. A variable of another kind
        // does not hide an alias; it is reported only when no work area answers.
        if (var && var->isObject()) return applySegments(c, *var, first, segs, 0, tmp);
        if (!segs[0].call) {
            const Cursor* cur = nullptr;
            CursorPtr hold;
            RecNo row = 0;
            int idx = -1;
            const Cursor* envCur = c.env.cursor;
            // The cursor under evaluation is asked before the session, because its field must be
            // read at the row in the environment and not at the position of an open work area.
            if (envCur && !envCur->alias().empty() && iequals(envCur->alias(), first)) {
                cur = envCur;
                row = c.env.row < 0 ? cur->current() : c.env.row;
                idx = &cur->schema() == c.schema && fieldIndex >= 0 ? fieldIndex
                                                                   : cur->schema().indexOf(segs[0].name);
            } else if ((hold = sessionOf(c.env).find(first))) {
                // Any other work area is read at its own current row.
                cur = hold.get();
                row = cur->current();
                idx = cur->schema().indexOf(segs[0].name);
            }
            if (cur) {
                if (idx < 0) variableNotFound(segs[0].name);
                const Value& fv = cur->value(row, idx);
                if (segs.size() == 1) return fv;
                // The field was segs[0], so the rest of the chain starts at 1 with the field's
                // value as its base.
                return applySegments(c, fv, segs[0].name, segs, 1, tmp);
            }
        }
        // Reached when neither an object nor a work area fits: a variable that exists is not an
        // object, a call on an unknown name is a missing variable, and all else is a missing
        // alias.
        if (var) notAnObject(first);
        if (segs[0].call) variableNotFound(first);
        aliasNotFound(first);
    }
    std::string first;
    std::vector<Segment> segs;
    int fieldIndex;
};

// Serves both signs. The unary plus changes nothing but still insists on a numeric or null
// operand.
struct NegateNode : Node {
    NegateNode(NodePtr o, bool neg) : operand(std::move(o)), negate(neg) { absorb(operand); }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        // v may refer to tmp itself. That is fine because each new value below is built completely
        // before it is assigned over it.
        const Value& v = operand->eval(c, tmp);
        if (v.isNull()) return kNull;
        if (!v.isNumeric()) mismatch();
        if (!negate) return v;
        switch (v.kind()) {
        case Value::Kind::Integer:
            // The smallest int64_t has no positive counterpart, so its negation continues as a
            // double.
            if (v.integer() == std::numeric_limits<int64_t>::min()) tmp = Value(-static_cast<double>(v.integer()));
            else tmp = Value(-v.integer());
            break;
        case Value::Kind::Number: tmp = Value(-v.number()); break;
        default:
            // Currency has no wider form to fall back on, so here the same case is an overflow.
            if (v.currency().units == std::numeric_limits<int64_t>::min())
                numericOverflow("Numeric overflow: currency out of range.");
            tmp = Value(Currency::fromUnits(-v.currency().units));
            break;
        }
        return tmp;
    }
    NodePtr operand;
    bool negate;
};

// The negation of null is null, as for the comparisons.
struct NotNode : Node {
    explicit NotNode(NodePtr o) : operand(std::move(o)) { absorb(operand); }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        const Value& v = operand->eval(c, tmp);
        if (v.isNull()) return kNull;
        if (!v.isLogical()) mismatch();
        return boolRef(!v.logical());
    }
    NodePtr operand;
};

// A run of ANDs or ORs, flattened so that long generated filters do not nest
// deeply; short circuit, and a null operand decides nothing.
struct LogicNode : Node {
    LogicNode(std::vector<NodePtr> ops, bool isAnd) : operands(std::move(ops)), andOp(isAnd)
    {
        for (const auto& o : operands) absorb(o);
    }
    const Value& eval(const EvalCtx& c, Value&) const override
    {
        // A false settles an AND and a true settles an OR, and the operands behind it are not
        // evaluated. So .NULL. AND .F. gives .F., while .NULL. AND .T. gives null, because nothing
        // decided it.
        bool sawNull = false;
        for (const auto& o : operands) {
            Value t;
            const Value& v = o->eval(c, t);
            if (v.isNull()) sawNull = true;
            else if (!v.isLogical()) mismatch();
            else if (v.logical() != andOp) return boolRef(!andOp);
        }
        return sawNull ? kNull : boolRef(andOp);
    }
    std::vector<NodePtr> operands;
    bool andOp;
};

// Common part of the operators with two operands. The callback receives both values while the
// scratch values behind them still exist, so it must not return a reference to either.
struct BinaryNode : Node {
    BinaryNode(NodePtr l, NodePtr r) : left(std::move(l)), right(std::move(r))
    {
        absorb(left);
        absorb(right);
    }
    // Both sides evaluated; the left one copied only when the right side may
    // invalidate what it refers to.
    template <class F>
    const Value& both(const EvalCtx& c, F&& f) const
    {
        Value lt, rt;
        const Value* a = &left->eval(c, lt);
        if (!right->pure && a != &lt) {
            lt = *a;
            a = &lt;
        }
        const Value& b = right->eval(c, rt);
        return f(*a, b);
    }
    NodePtr left, right;
};

struct ArithNode : BinaryNode {
    ArithNode(NodePtr l, NodePtr r, char o) : BinaryNode(std::move(l), std::move(r)), op(o) {}
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        return both(c, [&](const Value& a, const Value& b) -> const Value& {
            tmp = arith(op, a, b);
            return tmp;
        });
    }
    char op;
};

// Three or more operands of one precedence level, left to right.
struct ArithChainNode : Node {
    // The depth grows with the deepest operand and not with their number, so a sum of hundreds of
    // terms stays within kMaxDepth.
    ArithChainNode(std::vector<NodePtr> o, std::string p) : operands(std::move(o)), ops(std::move(p))
    {
        for (const auto& x : operands) absorb(x);
    }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        Value acc;
        const Value* a = &operands[0]->eval(c, acc);
        for (std::size_t i = 1; i < operands.size(); ++i) {
            // Matters for the first operand only: from the first step on, a points to acc, which
            // no later operand can change.
            if (!operands[i]->pure && a != &acc) {
                acc = *a;
                a = &acc;
            }
            Value rt;
            const Value& b = operands[i]->eval(c, rt);
            // a may point to acc, so the result is built separately before acc is replaced. With
            // 10 - 3 - 2 the steps give 7 and then 5.
            Value r = arith(ops[i - 1], *a, b);
            acc = std::move(r);
            a = &acc;
        }
        tmp = std::move(acc);
        return tmp;
    }
    std::vector<NodePtr> operands;
    std::string ops; // ops[i - 1] joins operands[i - 1] and operands[i]
};

struct CompareNode : BinaryNode {
    CompareNode(NodePtr l, NodePtr r, Cmp o) : BinaryNode(std::move(l), std::move(r)), op(o) {}
    const Value& eval(const EvalCtx& c, Value&) const override
    {
        return both(c, [&](const Value& a, const Value& b) -> const Value& { return compare(op, a, b, c.env); });
    }
    Cmp op;
};

// "$" asks whether the left text occurs in the right one, byte by byte and with regard to case. An
// empty left text is not found in anything.
struct ContainsNode : BinaryNode {
    using BinaryNode::BinaryNode;
    const Value& eval(const EvalCtx& c, Value&) const override
    {
        return both(c, [&](const Value& a, const Value& b) -> const Value& {
            if (a.isNull() || b.isNull()) return kNull;
            if (!a.isText() || !b.isText()) mismatch();
            return boolRef(!a.text().empty() && b.text().find(a.text()) != std::string::npos);
        });
    }
};

struct Registry {
    // Guards defs and builtins. The generation is atomic so that compiledText() can read it
    // without taking the lock.
    std::mutex mutex;
    // Each definition lives on the heap, so its address stays the same while the map grows.
    // Compiled calls keep that address.
    std::map<std::string, std::unique_ptr<FunctionDef>, INameLess> defs;
    std::set<const FunctionDef*> builtins; // known to leave cursors and objects alone
    // Moves with every function added or replaced: what was compiled before
    // may have resolved a name, checked a count or judged a call otherwise.
    std::atomic<uint64_t> generation{0};
};
Registry& registry();
// Goes by the address and not by the name. Functions::add() takes the address out of the set when
// it replaces a built-in, so the replacement no longer passes as one.
bool isBuiltin(const FunctionDef* def)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.builtins.count(def) > 0;
}

struct CallNode : Node {
    CallNode(std::string n, const FunctionDef* d, std::vector<NodePtr> a)
        : name(std::move(n)), def(d), args(std::move(a))
    {
        for (const auto& x : args) absorb(x);
        // A function unknown at compile time may turn out to be anything once it is registered, so
        // it counts as impure like those added from outside.
        if (!def || !isBuiltin(def)) pure = false;
    }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        const FunctionDef* d = def;
        if (!d) {
            // Not known when compiled: it may have been registered since.
            d = Functions::find(name);
            if (!d) throw bkRuntimeError(err::SyntaxError, "Function " + upper(name) + " is not found.");
            // For a known function makeCall() has checked the count already; here the function has
            // just been found, so the check has to be made up for.
            checkCount(args.size(), d->minArgs, d->maxArgs);
        }
        Args vals = evalArgs(c, args);
        tmp = d->fn(vals);
        // Some functions return their double unchecked. exp(1000), for instance, is infinite and
        // becomes an overflow here.
        if (tmp.kind() == Value::Kind::Number && std::isinf(tmp.number())) numericOverflow("Numeric overflow.");
        return tmp;
    }
    std::string name;
    const FunctionDef* def;
    std::vector<NodePtr> args;
};

struct IifNode : Node {
    IifNode(NodePtr c, NodePtr a, NodePtr b) : cond(std::move(c)), yes(std::move(a)), no(std::move(b))
    {
        absorb(cond);
        absorb(yes);
        absorb(no);
    }
    // Only the chosen branch is evaluated, so the other may contain what would fail, such as a
    // division by zero. A null condition chooses the second branch. The condition has its own
    // scratch value, which leaves tmp to the branch.
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        Value t;
        const Value& v = cond->eval(c, t);
        if (!v.isNull() && !v.isLogical()) badArg();
        return (v.isLogical() && v.logical()) ? yes->eval(c, tmp) : no->eval(c, tmp);
    }
    NodePtr cond, yes, no;
};

struct NestingGuard {
    NestingGuard()
    {
        // The check comes before the increment: when a constructor throws, its destructor does not
        // run, and a count already raised would stay raised for this thread.
        if (t_evalNesting >= kMaxEvalNesting) tooComplex();
        ++t_evalNesting;
    }
    ~NestingGuard() { --t_evalNesting; }
};

// evaluate(text) and type(text): the text compiled for the same schema and
// evaluated in the same place.
struct EvaluateNode : Node {
    EvaluateNode(NodePtr a, bool t) : arg(std::move(a)), typeOnly(t)
    {
        absorb(arg);
        // The text is known only when the node runs and may call anything.
        pure = false;
    }
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        Value t;
        const Value& v = arg->eval(c, t);
        if (!v.isText()) badArg();
        if (!typeOnly) {
            NestingGuard g;
            // Runs as a full evaluation with the same environment, so the text sees the same row
            // and parameters. The result is returned by value, because the compiled expression is
            // gone after this statement.
            tmp = Expr::compile(v.text(), c.schema)->eval(c.env);
            return tmp;
        }
        // For type() any failure of the text gives U, be it a syntax error, an unknown name, an
        // error while evaluating or too deep nesting. The text is really evaluated, so its calls
        // take effect. Errors in the argument itself lie outside the try and are reported.
        char letter = 'U';
        try {
            NestingGuard g;
            letter = Expr::compile(v.text(), c.schema)->eval(c.env).typeLetter();
        } catch (const std::exception&) {
            letter = 'U';
        }
        tmp = Value(std::string(1, letter));
        return tmp;
    }
    NodePtr arg;
    bool typeOnly;
};

enum class CursorFn { Deleted, Recno, Reccount, Eof, Bof };

struct CursorFnNode : Node {
    CursorFnNode(CursorFn f, NodePtr a) : fn(f), aliasArg(std::move(a)) { absorb(aliasArg); }
    // Chooses the cursor in this order: the alias given, the cursor under evaluation, the selected
    // work area. With none of them the functions answer false or zero.
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        const Cursor* cur = nullptr;
        CursorPtr hold;
        RecNo row = 0;
        // Set when the chosen cursor is the one under evaluation, so that the row comes from the
        // environment instead of the cursor's own position.
        bool envRow = false;
        if (aliasArg) {
            Value t;
            const Value& a = aliasArg->eval(c, t);
            if (!a.isText()) badArg();
            const std::string name(rtrimView(a.text()));
            if (c.env.cursor && iequals(c.env.cursor->alias(), name)) {
                cur = c.env.cursor;
                envRow = true;
            } else {
                // An alias that is not open raises an error here, in contrast to having no work
                // area selected at all.
                hold = sessionOf(c.env).cursor(name);
                cur = hold.get();
            }
        } else if (c.env.cursor) {
            cur = c.env.cursor;
            envRow = true;
        } else {
            hold = sessionOf(c.env).selectedCursor();
            cur = hold.get();
        }
        if (cur) row = envRow && c.env.row >= 0 ? c.env.row : cur->current();
        switch (fn) {
        // A position outside 1 to reccount(), such as the one behind the last row, is no deleted
        // row and is not passed to isDeleted().
        case CursorFn::Deleted: return boolRef(cur && row > 0 && row <= cur->reccount() && cur->isDeleted(row));
        case CursorFn::Recno:
            // While rows are being evaluated this is the number of the row in the environment;
            // otherwise the cursor reports its own.
            tmp = Value(!cur ? RecNo{0} : (envRow && c.env.row > 0 ? c.env.row : cur->recno()));
            return tmp;
        case CursorFn::Reccount:
            tmp = Value(!cur ? int64_t{0} : cur->reccount());
            return tmp;
        // eof() and bof() describe the cursor's own position even when the environment names
        // another row.
        case CursorFn::Eof: return boolRef(cur && cur->eof());
        case CursorFn::Bof: return boolRef(cur && cur->bof());
        }
        return kNull;
    }
    CursorFn fn;
    NodePtr aliasArg;
};

struct AliasFnNode : Node {
    // The cursor under evaluation comes before the session's selected work area.
    const Value& eval(const EvalCtx& c, Value& tmp) const override
    {
        if (c.env.cursor) tmp = Value(c.env.cursor->alias());
        else tmp = Value(sessionOf(c.env).selected());
        return tmp;
    }
};

struct UsedNode : Node {
    explicit UsedNode(NodePtr a) : arg(std::move(a)) { absorb(arg); }
    const Value& eval(const EvalCtx& c, Value&) const override
    {
        Value t;
        const Value& a = arg->eval(c, t);
        if (!a.isText()) badArg();
        const std::string_view name = rtrimView(a.text());
        // The cursor under evaluation counts as in use even if the session has no work area of
        // that name.
        if (c.env.cursor && !name.empty() && iequals(c.env.cursor->alias(), name)) return kTrue;
        return boolRef(sessionOf(c.env).used(name));
    }
    NodePtr arg;
};

// ---------------------------------------------------------------- lexer

struct Token {
    enum Kind { End, Literal, Ident, Dot, Op, LParen, RParen, Comma } kind = End;
    std::string text; // identifier as written, operator in its canonical form
    // Filled for literals only.
    Value value;
    std::size_t pos = 0;
};

[[noreturn]] void syntaxError(std::string_view text, std::size_t pos, std::string_view detail)
{
    // Long texts are cut for the message, but the position still counts in the full text. pos
    // starts at zero and is shown starting at one.
    std::string shown(text.substr(0, 200));
    if (text.size() > 200) shown += "...";
    throw bkRuntimeError(err::SyntaxError, "Syntax error: " + std::string(detail) + " at position " +
                                               std::to_string(pos + 1) + " in expression: " + shown);
}

// Moves i past the digits it reads, at most maxDigits of them, and fails when there is none.
// Further digits are left for the caller, which then finds something other than the separator it
// expects.
bool readDigits(std::string_view s, std::size_t& i, int maxDigits, int& out)
{
    int n = 0, v = 0;
    while (i < s.size() && n < maxDigits && isDigit(s[i])) {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    out = v;
    return n > 0;
}

// The inside of {...}: ^yyyy-mm-dd [hh[:mm[:ss]] [AM|PM]], or blanks and
// separators for the empty date ({}) and date-time ({/:}).
bool parseDateLiteral(std::string_view s, Value& out)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // Without the caret nothing but blanks and separators is accepted. A text like {01/02/2024} is
    // refused, since its order of day and month would be open.
    if (i == s.size() || s[i] != '^') {
        if (s.find_first_not_of(" /-.:,") != std::string_view::npos) return false;
        if (s.find(':') != std::string_view::npos) out = Value(DateTime{});
        else out = Value(Date{});
        return true;
    }
    ++i;
    int y, m, d;
    if (!readDigits(s, i, 4, y) || i >= s.size()) return false;
    const char sep = s[i];
    if (sep != '-' && sep != '/' && sep != '.') return false;
    ++i;
    // Both separators must be the same character: ^2024-01/02 is refused.
    if (!readDigits(s, i, 2, m) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!readDigits(s, i, 2, d)) return false;
    if (!Date::isValidYmd(y, m, d)) return false;
    std::size_t j = i;
    while (j < s.size() && (s[j] == ' ' || s[j] == 'T' || s[j] == 't' || s[j] == ',')) ++j;
    if (j == s.size()) {
        out = Value(Date::fromYmd(y, m, d));
        return true;
    }
    // Characters follow the day without a blank, comma or T between them, which is neither a date
    // nor a date-time.
    if (j == i) return false;
    i = j;
    int h = 0, mi = 0, sec = 0;
    if (!readDigits(s, i, 2, h)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!readDigits(s, i, 2, mi)) return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!readDigits(s, i, 2, sec)) return false;
        }
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i + 1 < s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm')) {
        const char ap = asciiUpper(s[i]);
        if (ap != 'A' && ap != 'P') return false;
        // With AM or PM the hour runs from 1 to 12. 12 AM becomes hour 0, 12 PM stays 12, and 3 PM
        // becomes 15.
        if (h < 1 || h > 12) return false;
        if (ap == 'A' && h == 12) h = 0;
        if (ap == 'P' && h != 12) h += 12;
        i += 2;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i != s.size()) return false;
    // The range is checked after the conversion, so it covers both ways of writing the hour.
    if (h > 23 || mi > 59 || sec > 59) return false;
    out = Value(DateTime::fromParts(y, m, d, h, mi, sec));
    return true;
}

// Turns the text into tokens in one pass. It keeps only a view of the text but the tokens own
// their parts, so they can outlive it. One object serves for one run, since run() gives its list
// away.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s(text) {}

    std::vector<Token> run()
    {
        while (true) {
            while (i < s.size() && isBlankChar(s[i])) ++i;
            if (i >= s.size()) break;
            next();
        }
        // The list always ends with an End token, which lets the parser look at the next token
        // without checking bounds.
        Token end;
        end.kind = Token::End;
        end.pos = s.size();
        out.push_back(std::move(end));
        return std::move(out);
    }

private:
    std::string_view s;
    std::size_t i = 0;
    std::vector<Token> out;

    [[noreturn]] void fail(std::size_t pos, std::string_view detail) const { syntaxError(s, pos, detail); }

    Token::Kind prevKind() const { return out.empty() ? Token::End : out.back().kind; }
    // Some characters mean different things after an operand and where one is expected: "$" is the
    // containment operator in a $ b, but can begin a currency amount in a = $5.
    bool afterOperand() const
    {
        const auto k = prevKind();
        return k == Token::Literal || k == Token::Ident || k == Token::RParen;
    }
    // A member dot may follow a name or a closing parenthesis, but not a literal.
    bool afterName() const { return prevKind() == Token::Ident || prevKind() == Token::RParen; }

    void push(Token::Kind k, std::size_t pos, std::string text = {}, Value v = {})
    {
        Token t;
        t.kind = k;
        t.pos = pos;
        t.text = std::move(text);
        t.value = std::move(v);
        out.push_back(std::move(t));
    }

    void next()
    {
        const std::size_t start = i;
        const char c = s[i];
        // A leading point starts a number only where an operand is expected, as in ".5".
        if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]) && !afterOperand())) return number();
        if (c == '.') return dot();
        if (c == '\'' || c == '"' || c == '[') {
            // The text runs to the next closing delimiter, and there is no way to escape one
            // inside. quoteText() has to work around that.
            const char close = c == '[' ? ']' : c;
            const std::size_t e = s.find(close, i + 1);
            if (e == std::string_view::npos) fail(start, "unclosed text literal");
            push(Token::Literal, start, {}, Value(std::string(s.substr(i + 1, e - i - 1))));
            i = e + 1;
            return;
        }
        if (c == '{') {
            const std::size_t e = s.find('}', i + 1);
            if (e == std::string_view::npos) fail(start, "unclosed date literal");
            Value v;
            if (!parseDateLiteral(s.substr(i + 1, e - i - 1), v)) fail(start, "invalid date literal");
            push(Token::Literal, start, {}, std::move(v));
            i = e + 1;
            return;
        }
        if (isIdentStart(c)) {
            while (i < s.size() && isIdentChar(s[i])) ++i;
            std::string word(s.substr(start, i - start));
            // After a member dot these words are ordinary names, so an object may have a property
            // called Not.
            if (prevKind() != Token::Dot) {
                const std::string u = upper(word);
                if (u == "AND" || u == "OR" || u == "NOT") return push(Token::Op, start, u);
            }
            return push(Token::Ident, start, std::move(word));
        }
        if (c == '$' && !afterOperand() && i + 1 < s.size() &&
            (isDigit(s[i + 1]) || (s[i + 1] == '.' && i + 2 < s.size() && isDigit(s[i + 2]))))
            return currency();
        // Operators are stored in one canonical spelling so that the parser compares with a single
        // one: "#", "!=" and "<>" all become "<>", and "**" becomes "^".
        auto op = [&](std::size_t len, const char* canon) {
            push(Token::Op, start, canon);
            i += len;
        };
        const char n = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (c) {
        case '(': ++i; return push(Token::LParen, start);
        case ')': ++i; return push(Token::RParen, start);
        case ',': ++i; return push(Token::Comma, start);
        case '+': return op(1, "+");
        case '-': return op(1, "-");
        case '*': return n == '*' ? op(2, "^") : op(1, "*");
        case '/': return op(1, "/");
        case '%': return op(1, "%");
        case '^': return op(1, "^");
        case '$': return op(1, "$");
        case '#': return op(1, "<>");
        case '=': return n == '=' ? op(2, "==") : op(1, "=");
        case '!': return n == '=' ? op(2, "<>") : op(1, "NOT");
        case '<':
            if (n == '>') return op(2, "<>");
            return n == '=' ? op(2, "<=") : op(1, "<");
        case '>': return n == '=' ? op(2, ">=") : op(1, ">");
        default: break;
        }
        // Control characters are shown by their number, as they would be invisible in the message.
        std::string shown = static_cast<unsigned char>(c) < 0x20 ? "character " + std::to_string(int(c))
                                                                 : std::string("'") + c + "'";
        fail(start, "unexpected " + shown);
    }

    // ".T." and the other dot-words, a member dot, or a stray dot.
    void dot()
    {
        const std::size_t start = i;
        std::size_t j = i + 1;
        while (j < s.size() && isAlpha(s[j])) ++j;
        std::string word;
        if (j < s.size() && s[j] == '.' && j > i + 1) word = upper(s.substr(i + 1, j - i - 1));
        // Tested before the member dot, so x.AND.y reads as two operands joined and not as a chain
        // of names.
        if (word == "AND" || word == "OR" || word == "NOT") {
            push(Token::Op, start, word);
            i = j + 1;
            return;
        }
        // The name must follow directly; a blank behind the dot makes it a stray one.
        if (afterName() && i + 1 < s.size() && isIdentStart(s[i + 1])) {
            push(Token::Dot, start);
            ++i;
            return;
        }
        // Reached with a dot that is no member dot. Behind a name the dot-words do not count as
        // literals: a.T.b is a chain of three names.
        if (!afterOperand()) {
            Value v;
            bool lit = true;
            if (word == "T" || word == "Y") v = Value(true);
            else if (word == "F" || word == "N") v = Value(false);
            else if (word == "NULL") v = Value();
            else lit = false;
            if (lit) {
                push(Token::Literal, start, {}, std::move(v));
                i = j + 1;
                return;
            }
        }
        fail(start, "unexpected '.'");
    }

    void number()
    {
        const std::size_t start = i;
        bool real = false;
        while (i < s.size() && isDigit(s[i])) ++i;
        // A point followed by a letter is left alone, because in 1.AND.x it belongs to the
        // operator.
        if (i < s.size() && s[i] == '.' && !(i + 1 < s.size() && isAlpha(s[i + 1]))) {
            real = true;
            ++i;
            while (i < s.size() && isDigit(s[i])) ++i;
        }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            // The exponent counts only if a digit follows; otherwise i still stands before the
            // letter, which is then read as the start of a name.
            if (j < s.size() && isDigit(s[j])) {
                real = true;
                i = j;
                while (i < s.size() && isDigit(s[i])) ++i;
            }
        }
        std::string digits(s.substr(start, i - start));
        // Digits without point or exponent become an integer. If they do not fit an int64_t, they
        // fall through and are read as a double.
        if (!real) {
            int64_t v = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (r.ec == std::errc() && r.ptr == digits.data() + digits.size())
                return push(Token::Literal, start, {}, Value(v));
        }
        // Completes the short forms before the conversion: ".5" becomes "0.5" and "7." becomes
        // "7".
        if (digits[0] == '.') digits.insert(digits.begin(), '0');
        if (digits.back() == '.') digits.pop_back();
        double d = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) fail(start, "number out of range");
        push(Token::Literal, start, {}, Value(d));
    }

    // $12.5: a currency amount, read exactly to four decimals.
    void currency()
    {
        const std::size_t start = i++;
        // Wider than the result, so that the sum can pass the 64-bit limit and be noticed instead
        // of wrapping.
        __int128 units = 0;
        while (i < s.size() && isDigit(s[i])) {
            units = units * 10 + (s[i] - '0');
            // Checked after every digit, which keeps the value small enough that neither the next
            // step nor the factor of 10000 can overflow 128 bits.
            if (units > static_cast<__int128>(std::numeric_limits<int64_t>::max()))
                fail(start, "currency out of range");
            ++i;
        }
        units *= 10000;
        if (i < s.size() && s[i] == '.') {
            ++i;
            int64_t scale = 1000;
            bool roundUp = false;
            int n = 0;
            // Four decimals go into the units, the fifth decides the rounding and the rest are
            // skipped. For $12.34567 the units are 120000 + 3456 = 123456, and the 7 raises them
            // to 123457.
            while (i < s.size() && isDigit(s[i])) {
                if (n < 4) {
                    units += (s[i] - '0') * scale;
                    scale /= 10;
                } else if (n == 4) {
                    roundUp = s[i] >= '5';
                }
                ++n;
                ++i;
            }
            if (roundUp) ++units;
        }
        // Checked again, because the scaling, the decimals and the rounding came after the check
        // in the loop.
        if (units > static_cast<__int128>(std::numeric_limits<int64_t>::max())) fail(start, "currency out of range");
        push(Token::Literal, start, {}, Value(Currency::fromUnits(static_cast<int64_t>(units))));
    }
};

// ---------------------------------------------------------------- parser

NodePtr makeCall(std::string name, std::vector<NodePtr> args);

// One method per level of binding, from loosest to tightest: OR, AND, NOT, comparisons, "+ -", "*
// / %", "^", signs, operands. Signs bind tighter than the power, so -2^2 is 4. The constructor
// already reads all tokens, so an unreadable character is reported before any error of grammar.
class Parser {
public:
    Parser(std::string_view text, const Schema* schema, ExprAccess access = ExprAccess::Full,
           std::string_view rowAlias = {})
        : m_text(text), m_schema(schema), m_toks(Lexer(text).run()), m_row(access == ExprAccess::Row),
          m_rowAlias(rowAlias)
    {
    }

    NodePtr parse()
    {
        if (peek().kind == Token::End) syntaxError(m_text, 0, "empty expression");
        NodePtr n = parseOr();
        // A complete expression followed by more, as in "1 2", is an error and not silently cut.
        if (peek().kind != Token::End) fail(peek(), "unexpected " + describe(peek()));
        return n;
    }

private:
    std::string_view m_text;
    const Schema* m_schema;
    std::vector<Token> m_toks;
    std::size_t m_p = 0;
    int m_nesting = 0;
    bool m_row;
    std::string m_rowAlias;

    // A call a row condition may make: the language's own functions and the
    // row's own state; nothing that reaches another cursor, an object or a
    // text compiled at run time.
    void checkRowCall(const std::string& name, std::size_t argCount) const
    {
        const std::string u = upper(name);
        if (u == "IIF") return;
        // Without an argument both speak about the row itself. This has to come before the list
        // below, which refuses the same names when an alias is given.
        if ((u == "DELETED" || u == "RECNO") && argCount == 0) return;
        static const char* const kOutOfRow[] = {"TYPE", "EVALUATE", "DELETED", "RECNO", "RECCOUNT", "EOF", "BOF",
                                                 "ALIAS", "USED"};
        for (const char* f : kOutOfRow)
            if (u == f) outOfReach("the function " + u + "()");
        // The function must exist and be built in at this moment. An unknown name, which other
        // expressions may leave open until evaluation, is refused.
        const FunctionDef* def = Functions::find(name);
        if (!def || !isBuiltin(def)) outOfReach("the function " + u + "()");
    }

    const Token& peek() const { return m_toks[m_p]; }
    // Never moves past the End token. The references stay valid afterwards, since the list of
    // tokens does not change while parsing; several callers rely on that.
    const Token& take() { return m_toks[m_p < m_toks.size() - 1 ? m_p++ : m_p]; }
    bool isOp(const char* op) const { return peek().kind == Token::Op && peek().text == op; }

    [[noreturn]] void fail(const Token& t, const std::string& detail) const { syntaxError(m_text, t.pos, detail); }

    static std::string describe(const Token& t)
    {
        switch (t.kind) {
        case Token::End: return "end of expression";
        case Token::Literal: return "literal";
        case Token::Ident: return "name '" + t.text + "'";
        case Token::Dot: return "'.'";
        case Token::Op: return "operator " + t.text;
        case Token::LParen: return "'('";
        case Token::RParen: return "')'";
        case Token::Comma: return "','";
        }
        return "token";
    }

    // Passes a newly built inner node through if its depth is within bounds. The constructor has
    // already worked out the depth from the children, so a tree too deep is stopped on its way up.
    NodePtr checked(NodePtr n)
    {
        if (n->depth > kMaxDepth) tooComplex();
        return n;
    }

    // The OR level takes whole AND runs as operands: a OR b AND c becomes an OR of a and the run b
    // AND c. A single operand is returned as it is, without a node around it.
    NodePtr parseLogic(bool isAnd)
    {
        NodePtr first = isAnd ? parseNot() : parseLogic(true);
        if (!isOp(isAnd ? "AND" : "OR")) return first;
        std::vector<NodePtr> ops;
        ops.push_back(std::move(first));
        while (isOp(isAnd ? "AND" : "OR")) {
            take();
            ops.push_back(isAnd ? parseNot() : parseLogic(true));
        }
        return checked(std::make_unique<LogicNode>(std::move(ops), isAnd));
    }

    NodePtr parseOr() { return parseLogic(false); }

    // NOT stands above the comparisons, so NOT a = b negates the result of a = b.
    NodePtr parseNot()
    {
        if (isOp("NOT")) {
            take();
            Nest g(*this);
            return checked(std::make_unique<NotNode>(parseNot()));
        }
        return parseCompare();
    }

    // All comparisons and "$" share one level and group from the left: a = b = c compares the
    // result of a = b with c. Any other operator ends the level and is left to the caller.
    NodePtr parseCompare()
    {
        NodePtr l = parseAdd();
        while (peek().kind == Token::Op) {
            const std::string& op = peek().text;
            Cmp c;
            bool contains = false;
            if (op == "=") c = Cmp::Eq;
            else if (op == "==") c = Cmp::Exact;
            else if (op == "<>") c = Cmp::Ne;
            else if (op == "<") c = Cmp::Lt;
            else if (op == ">") c = Cmp::Gt;
            else if (op == "<=") c = Cmp::Le;
            else if (op == ">=") c = Cmp::Ge;
            else if (op == "$") contains = true, c = Cmp::Eq;
            else break;
            take();
            NodePtr r = parseAdd();
            if (contains) l = checked(std::make_unique<ContainsNode>(std::move(l), std::move(r)));
            else l = checked(std::make_unique<CompareNode>(std::move(l), std::move(r), c));
        }
        return l;
    }

    // One precedence level of arithmetic: "+-", "*/%" or "^".
    NodePtr parseArith(int level)
    {
        // Indexed by level. Each level groups from the left, the power included: 2 ^ 3 ^ 2 is 8 ^
        // 2 = 64.
        static const char* const kOps[] = {"+-", "*/%", "^"};
        auto operand = [&] { return level < 2 ? parseArith(level + 1) : parseUnary(); };
        auto atOp = [&] {
            return peek().kind == Token::Op && peek().text.size() == 1 &&
                   std::strchr(kOps[level], peek().text[0]) != nullptr;
        };
        NodePtr first = operand();
        if (!atOp()) return first;
        std::vector<NodePtr> operands;
        std::string ops;
        operands.push_back(std::move(first));
        while (atOp()) {
            ops += take().text[0];
            operands.push_back(operand());
        }
        if (operands.size() == 2)
            return checked(std::make_unique<ArithNode>(std::move(operands[0]), std::move(operands[1]), ops[0]));
        return checked(std::make_unique<ArithChainNode>(std::move(operands), std::move(ops)));
    }

    NodePtr parseAdd() { return parseArith(0); }

    // Counts the parser's own recursion through parentheses, arguments, NOT and signs. The depth
    // of the nodes cannot replace it: ((((1)))) nests four times but yields a single literal node.
    struct Nest {
        explicit Nest(Parser& p) : parser(p)
        {
            if (++parser.m_nesting > kMaxParenNesting) tooComplex();
        }
        ~Nest() { --parser.m_nesting; }
        Parser& parser;
    };

    NodePtr parseUnary()
    {
        if (isOp("-") || isOp("+")) {
            const bool neg = take().text == "-";
            Nest g(*this);
            NodePtr o = parseUnary();
            // Fold negative literals so that quoted numbers stay literals.
            if (auto* lit = dynamic_cast<LiteralNode*>(o.get()); lit && neg && lit->value.isNumeric()) {
                const Value& v = lit->value;
                // The smallest integer is left out because it cannot be negated; it would get a
                // NegateNode instead.
                if (v.kind() == Value::Kind::Integer && v.integer() != std::numeric_limits<int64_t>::min())
                    return std::make_unique<LiteralNode>(Value(-v.integer()));
                // A currency literal is not folded; the NegateNode below negates it when
                // evaluated.
                if (v.kind() == Value::Kind::Number) return std::make_unique<LiteralNode>(Value(-v.number()));
            }
            return checked(std::make_unique<NegateNode>(std::move(o), neg));
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        // Remains valid after take(), which only moves an index.
        const Token& t = peek();
        switch (t.kind) {
        case Token::Literal: {
            take();
            return std::make_unique<LiteralNode>(t.value);
        }
        case Token::LParen: {
            take();
            Nest g(*this);
            NodePtr n = parseOr();
            if (peek().kind != Token::RParen) fail(peek(), "')' expected instead of " + describe(peek()));
            take();
            return n;
        }
        case Token::Op:
            // "x = !y": a negation where an operand is expected.
            if (t.text == "NOT") {
                // Here the negation takes in a whole comparison: x = !y = z is read as x = !(y =
                // z).
                take();
                Nest g(*this);
                return checked(std::make_unique<NotNode>(parseCompare()));
            }
            fail(t, "operand expected instead of " + describe(t));
        case Token::Ident: return parseName();
        case Token::End: fail(t, "operand expected at end of expression");
        default: fail(t, "operand expected instead of " + describe(t));
        }
    }

    std::vector<NodePtr> parseArgs()
    {
        // Expects the opening parenthesis to be the next token.
        take(); // (
        Nest g(*this);
        std::vector<NodePtr> args;
        if (peek().kind == Token::RParen) {
            take();
            return args;
        }
        while (true) {
            args.push_back(parseOr());
            // After a comma another argument is required, so a trailing comma ends in the error
            // "operand expected".
            if (peek().kind == Token::Comma) {
                take();
                continue;
            }
            if (peek().kind == Token::RParen) {
                take();
                return args;
            }
            fail(peek(), "',' or ')' expected instead of " + describe(peek()));
        }
    }

    // Reads as many ".name" and ".name(...)" steps as follow, and returns an empty list when the
    // next token is no dot.
    std::vector<Segment> parseSegments()
    {
        std::vector<Segment> segs;
        while (peek().kind == Token::Dot) {
            take();
            if (peek().kind != Token::Ident) fail(peek(), "name expected after '.'");
            Segment s;
            s.name = take().text;
            if (peek().kind == Token::LParen) {
                s.call = true;
                s.args = parseArgs();
            }
            segs.push_back(std::move(s));
        }
        return segs;
    }

    NodePtr parseName()
    {
        const Token& t = take();
        std::string name = t.text;
        // Row conditions branch off before anything else, so none of the forms below is open to
        // them.
        if (m_row) return parseRowName(name);
        if (peek().kind == Token::LParen) {
            std::vector<NodePtr> args = parseArgs();
            NodePtr call = checked(makeCall(name, std::move(args)));
            std::vector<Segment> segs = parseSegments();
            if (segs.empty()) return call;
            return checked(std::make_unique<MemberNode>(std::move(call), name, std::move(segs)));
        }
        if (peek().kind == Token::Dot) {
            std::vector<Segment> segs = parseSegments();
            // The prefix m. always means a variable, even if the row has a field of that name.
            // Followed by a call, m is treated like any other name.
            if (iequals(name, "m") && !segs[0].call) {
                NodePtr var = std::make_unique<VariableNode>(segs[0].name);
                if (segs.size() == 1) return var;
                std::string varName = segs[0].name;
                // The first name has become the base, so the chain must begin behind it.
                segs.erase(segs.begin());
                return checked(std::make_unique<MemberNode>(std::move(var), varName, std::move(segs)));
            }
            // Looked up in advance for the case that the first name proves to be the alias of the
            // row's cursor. Whether it is a variable or a work area shows only at evaluation.
            const int idx = m_schema && !segs[0].call ? m_schema->indexOf(segs[0].name) : -1;
            return checked(std::make_unique<DottedNameNode>(name, std::move(segs), idx));
        }
        // A field of the schema wins over a variable of the same name. Without a schema a bare
        // name is always a variable, even when a cursor is present at evaluation.
        if (m_schema) {
            const int idx = m_schema->indexOf(name);
            if (idx >= 0) return std::make_unique<FieldNode>(idx, name);
        }
        return std::make_unique<VariableNode>(name);
    }

    // The narrow counterpart of parseName(): what is accepted is a field of the schema, that field
    // with the row's alias in front, or a permitted call. Everything else is refused while
    // compiling, before any row is read.
    NodePtr parseRowName(const std::string& name)
    {
        if (peek().kind == Token::LParen) {
            std::vector<NodePtr> args = parseArgs();
            // The arguments have gone through the same checks already, since they were parsed
            // first; a forbidden name inside them is the one reported.
            checkRowCall(name, args.size());
            if (peek().kind == Token::Dot) outOfReach("a property or method of " + upper(name) + "()");
            return checked(makeCall(name, std::move(args)));
        }
        if (peek().kind == Token::Dot) {
            // Only "alias.field" of the row itself.
            std::vector<Segment> segs = parseSegments();
            const bool ownField = !m_rowAlias.empty() && iequals(name, m_rowAlias) && segs.size() == 1 &&
                                  !segs[0].call && m_schema && m_schema->indexOf(segs[0].name) >= 0;
            if (!ownField) {
                // Rebuilds the whole chain for the message, with "()" behind each call.
                std::string what = name;
                for (const Segment& s : segs) what += "." + s.name + (s.call ? "()" : "");
                outOfReach("'" + what + "'");
            }
            return std::make_unique<FieldNode>(m_schema->indexOf(segs[0].name), segs[0].name, true);
        }
        const int idx = m_schema ? m_schema->indexOf(name) : -1;
        if (idx < 0) outOfReach("'" + name + "', which is not a field of the row,");
        return std::make_unique<FieldNode>(idx, name, true);
    }
};

// Special forms are matched by name before the registry. iif() must not evaluate both branches,
// and the cursor functions need the environment, which a registered function does not receive. A
// function registered under one of these names is therefore not reached from an expression.
NodePtr makeCall(std::string name, std::vector<NodePtr> args)
{
    const std::string u = upper(name);
    const std::size_t n = args.size();
    // Moves the argument out, so each index may be asked for once. A missing one gives a null
    // pointer, which the nodes with an optional alias accept.
    auto argOr = [&](std::size_t i) { return i < n ? std::move(args[i]) : NodePtr(); };
    if (u == "IIF") {
        checkCount(n, 3, 3);
        return std::make_unique<IifNode>(argOr(0), argOr(1), argOr(2));
    }
    if (u == "TYPE" || u == "EVALUATE") {
        checkCount(n, 1, 1);
        return std::make_unique<EvaluateNode>(argOr(0), u == "TYPE");
    }
    static const std::pair<const char*, CursorFn> cursorFns[] = {{"DELETED", CursorFn::Deleted},
                                                                 {"RECNO", CursorFn::Recno},
                                                                 {"RECCOUNT", CursorFn::Reccount},
                                                                 {"EOF", CursorFn::Eof},
                                                                 {"BOF", CursorFn::Bof}};
    for (const auto& [fname, fn] : cursorFns) {
        if (u == fname) {
            checkCount(n, 0, 1);
            return std::make_unique<CursorFnNode>(fn, argOr(0));
        }
    }
    if (u == "ALIAS") {
        checkCount(n, 0, 0);
        return std::make_unique<AliasFnNode>();
    }
    if (u == "USED") {
        checkCount(n, 1, 1);
        return std::make_unique<UsedNode>(argOr(0));
    }
    // An unknown name is no error yet: CallNode looks for it again at evaluation. For a known
    // function a wrong count fails right here.
    const FunctionDef* def = Functions::find(name);
    if (def) checkCount(n, def->minArgs, def->maxArgs);
    return std::make_unique<CallNode>(std::move(name), def, std::move(args));
}

// ---------------------------------------------------------------- built-in functions

const std::string& textArg(const Args& a, std::size_t i)
{
    // The index must be below the count guaranteed by the registration. The reference points into
    // the argument list and lives as long as that does.
    if (!a[i].isText()) badArg();
    return a[i].text();
}

double numArg(const Args& a, std::size_t i)
{
    if (!a[i].isNumeric()) badArg();
    return a[i].toDouble();
}

int64_t intArg(const Args& a, std::size_t i)
{
    const double d = numArg(a, i);
    if (!std::isfinite(d) || !fitsInt64(d)) badArg();
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. An integer is taken directly,
    // because the way through a double would cost large ones their last digits.
    return a[i].kind() == Value::Kind::Integer ? a[i].integer() : static_cast<int64_t>(d);
}

// A count or length: negative is an invalid argument, huge ones are capped by the caller.
std::size_t sizeArg(const Args& a, std::size_t i)
{
    const int64_t n = intArg(a, i);
    if (n < 0) badArg();
    return static_cast<std::size_t>(n);
}

// Accepts a date-time as well and drops its time; dateTimeArg() does the reverse for a date.
Date dateArg(const Args& a, std::size_t i)
{
    if (a[i].isDate()) return a[i].date();
    if (a[i].isDateTime()) return a[i].dateTime().date();
    badArg();
}

DateTime dateTimeArg(const Args& a, std::size_t i)
{
    if (a[i].isDateTime()) return a[i].dateTime();
    if (a[i].isDate()) return DateTime::fromDate(a[i].date());
    badArg();
}

void checkLength(std::size_t n)
{
    if (n > kMaxText) badArg();
}

// Expects a whole number and keeps it an integer where it fits, so that int() or floor() of a very
// large double still has a result.
Value intOrDouble(double d)
{
    if (std::isfinite(d) && fitsInt64(d)) return Value(static_cast<int64_t>(d));
    return Value(d);
}

std::string ltrimText(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

std::string lowerText(std::string_view s) { return lower(s); }

// Position (1-based) of the n-th occurrence, 0 when there is none.
int64_t findOccurrence(std::string_view needle, std::string_view hay, int64_t occurrence)
{
    if (needle.empty() || occurrence < 1) return 0;
    std::size_t from = 0;
    for (int64_t k = 1;; ++k) {
        const std::size_t p = hay.find(needle, from);
        if (p == std::string_view::npos) return 0;
        if (k == occurrence) return static_cast<int64_t>(p) + 1;
        // The search goes on behind the match, so occurrences do not overlap: the second 'aa' in
        // 'aaaa' is at position 3.
        from = p + needle.size();
    }
}

int64_t findOccurrenceFromRight(std::string_view needle, std::string_view hay, int64_t occurrence)
{
    if (needle.empty() || occurrence < 1) return 0;
    std::size_t limit = hay.size();
    for (int64_t k = 1;; ++k) {
        // Without this check the subtraction below would wrap round, as both sizes are unsigned.
        if (limit < needle.size()) return 0;
        const std::size_t p = hay.rfind(needle, limit - needle.size());
        if (p == std::string_view::npos) return 0;
        if (k == occurrence) return static_cast<int64_t>(p) + 1;
        // The next match must end before this one begins. In 'aaaa' the first 'aa' from the right
        // is at 3, and the second at 1.
        limit = p;
    }
}

// Uses the third argument, which defaults to the first occurrence; zero or less is refused.
int64_t occurrenceArg(const Args& a)
{
    if (a.size() < 3) return 1;
    const int64_t n = intArg(a, 2);
    if (n < 1) badArg();
    return n;
}

std::string strText(double v, int64_t len, int64_t dec)
{
    if (len < 0 || len > 255 || dec < 0) badArg();
    dec = std::min<int64_t>(dec, 18);
    if (len == 0) return {};
    const std::size_t width = static_cast<std::size_t>(len);
    if (std::isfinite(v)) {
        // Gives up decimals one by one until the text fits: 123.456 with width 5 and two decimals
        // is "123.46", too long by one, and then "123.5". The value is rounded afresh from the
        // original each time, so rounding errors do not add up.
        for (int64_t d = dec; d >= 0; --d) {
            std::string s = fixedText(roundHalfAway(v, static_cast<int>(d)), static_cast<int>(d));
            if (s.size() > width && d > 0) {
                // ".50" rather than giving up a decimal for the leading zero.
                if (s.compare(0, 2, "0.") == 0) s.erase(0, 1);
                else if (s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
            }
            if (s.size() <= width) return std::string(width - s.size(), ' ') + s;
        }
    }
    // Stars show that not even the whole number fits, or that the value is infinite or NaN.
    return std::string(width, '*');
}

// Fills the digit places of a picture with a number rounded to the picture's decimals. 1234.5 in
// "99,999.99" gives " 1,234.50", and -1234.5 gives "-1,234.50". The result is as long as the
// picture.
std::string numericPicture(double v, std::string_view pic)
{
    const std::size_t dot = pic.find('.');
    int decs = 0;
    if (dot != std::string_view::npos)
        for (std::size_t k = dot + 1; k < pic.size(); ++k)
            if (pic[k] == '9' || pic[k] == '#') ++decs;
    const double r = roundHalfAway(v, decs);
    const bool neg = r < 0;
    const std::string digits = fixedText(std::fabs(r), decs);
    const std::size_t dd = digits.find('.');
    const std::string intDigits = digits.substr(0, dd);
    const std::string fracDigits = dd == std::string::npos ? std::string() : digits.substr(dd + 1);
    std::string res(pic);
    const std::size_t intEnd = dot == std::string_view::npos ? pic.size() : dot;
    std::size_t k = intDigits.size();
    bool signPlaced = !neg;
    // Goes from the point to the left and takes the digits from the last to the first. The minus
    // sign goes into the first digit place left free.
    for (std::size_t p = intEnd; p-- > 0;) {
        const char ch = pic[p];
        if (ch == '9' || ch == '#') {
            if (k > 0) res[p] = intDigits[--k];
            else if (!signPlaced) res[p] = '-', signPlaced = true;
            else res[p] = ' ';
        } else if (ch == ',') {
            // A comma with no digit left to its left becomes a blank.
            res[p] = k > 0 ? ',' : ' ';
        }
    }
    // Digits left over, or a sign without a place, mean the number does not fit: both 1000 and
    // -999 in "999" give stars.
    if (k > 0 || !signPlaced) return std::string(pic.size(), '*');
    std::size_t f = 0;
    for (std::size_t p = intEnd + 1; p < pic.size() && dot != std::string_view::npos; ++p)
        if (pic[p] == '9' || pic[p] == '#') res[p] = f < fracDigits.size() ? fracDigits[f++] : '0';
    return res;
}

bool hasDigitPlaces(std::string_view pic) { return pic.find_first_of("9#") != std::string_view::npos; }

Value transformFn(const Args& a)
{
    const Value& v = a[0];
    if (a.size() < 2 || a[1].isNull()) return Value(textForm(v));
    std::string_view fmt = textArg(a, 1);
    bool toUpper = false;
    std::string_view pic = fmt;
    // A leading "@" introduces codes up to the first blank; the picture follows behind it. Of the
    // codes only "!" has an effect here, and "@!" alone leaves the picture empty.
    if (!fmt.empty() && fmt[0] == '@') {
        const std::size_t sp = fmt.find(' ');
        const std::string_view codes = fmt.substr(1, sp == std::string_view::npos ? std::string_view::npos : sp - 1);
        toUpper = codes.find('!') != std::string_view::npos;
        pic = sp == std::string_view::npos ? std::string_view() : fmt.substr(sp + 1);
    }
    std::string out;
    if (v.isNumeric() && hasDigitPlaces(pic)) {
        out = numericPicture(v.toDouble(), pic);
    } else if (v.isText() && !pic.empty()) {
        const std::string& s = v.text();
        std::size_t k = 0;
        for (char ch : pic) {
            // These characters take one character of the text each, the others are copied:
            // '1234567' in "999-9999" gives '123-4567'. A short text is filled up with blanks, and
            // what exceeds the picture is dropped.
            if (std::string_view("!X9A#NYL").find(ch) != std::string_view::npos) {
                char x = k < s.size() ? s[k++] : ' ';
                out += ch == '!' ? asciiUpper(x) : x;
            } else {
                out += ch;
            }
        }
    } else {
        out = textForm(v);
    }
    if (toUpper) out = upper(out);
    return Value(std::move(out));
}

Value valFn(const std::string& s) { return finite(bk::val(s)); }

std::string padText(const Value& v, std::size_t width, const Args& a, int side)
{
    checkLength(width);
    const std::string s = v.isText() ? v.text() : textForm(v);
    char fill = ' ';
    if (a.size() > 2) {
        const std::string& f = textArg(a, 2);
        if (!f.empty()) fill = f[0];
    }
    // A text too long keeps its beginning whichever side is padded: padl('abcdef', 3) gives 'abc'.
    if (s.size() >= width) return s.substr(0, width);
    const std::size_t gap = width - s.size();
    if (side < 0) return std::string(gap, fill) + s;
    if (side > 0) return s + std::string(gap, fill);
    // When the gap is odd, the extra character goes to the right: 'ab' centred in 5 gets one blank
    // before and two after it.
    return std::string(gap / 2, fill) + s + std::string(gap - gap / 2, fill);
}

Value roundFn(const Args& a)
{
    if (!a[0].isNumeric()) badArg();
    const int dec = static_cast<int>(std::clamp<int64_t>(intArg(a, 1), -18, 18));
    const Value& v = a[0];
    switch (v.kind()) {
    case Value::Kind::Integer: {
        if (dec >= 0) return v;
        const double r = roundHalfAway(static_cast<double>(v.integer()), dec);
        return intOrDouble(r);
    }
    case Value::Kind::Currency: {
        if (dec >= 4) return v;
        // q is the size of the rounding step in units. For two decimals it is 100: $12.345 has
        // 123450 units, (123450 + 50) / 100 * 100 is 123500, and the result is $12.35. The 128
        // bits hold even the largest step for 18 places before the point.
        __int128 q = 1;
        for (int k = dec; k < 4; ++k) q *= 10;
        const __int128 u = v.currency().units;
        // Taken in 128 bits, where the smallest int64_t has a positive counterpart as well.
        const __int128 au = u < 0 ? -u : u;
        __int128 rr = (au + q / 2) / q * q;
        if (u < 0) rr = -rr;
        if (rr > std::numeric_limits<int64_t>::max() || rr < std::numeric_limits<int64_t>::min())
            numericOverflow("Numeric overflow: currency out of range.");
        return Value(Currency::fromUnits(static_cast<int64_t>(rr)));
    }
    default: return Value(roundHalfAway(v.number(), dec));
    }
}

// Remembers the index of the best argument and moves only on a strictly better one, so the first
// of equal values is returned, in its own kind.
Value extremum(const Args& a, bool wantMax)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        int ord;
        if (!orderOf(a[i], a[best], ord)) badArg();
        if (wantMax ? ord > 0 : ord < 0) best = i;
    }
    return a[best];
}

// Currency gives a plain whole number and does not stay currency.
Value floorCeil(const Value& v, bool ceil)
{
    switch (v.kind()) {
    case Value::Kind::Integer: return v;
    case Value::Kind::Number: return intOrDouble(ceil ? std::ceil(v.number()) : std::floor(v.number()));
    case Value::Kind::Currency: {
        const double d = v.currency().toDouble();
        return intOrDouble(ceil ? std::ceil(d) : std::floor(d));
    }
    default: badArg();
    }
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Indexed with dayOfWeek() - 1, so Sunday is day 1.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

Value goMonth(const Args& a)
{
    const Date d = dateArg(a, 0);
    const int64_t n = intArg(a, 1);
    if (d.isEmpty()) return Value(d);
    int y, m, day;
    d.toYmd(y, m, day);
    if (n > 120000 || n < -120000) badArg();
    // Months are counted from zero here so that division and remainder split them again. From 31
    // January 2024, one month on gives 24289, which is year 2024 and month index 1, February.
    const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + n;
    const int ny = static_cast<int>(total / 12);
    const int nm = static_cast<int>(total % 12) + 1;
    // A negative total needs its own test, because the division rounds toward zero and could make
    // it look like a small year.
    if (total < 0 || ny < 1 || ny > 9999) badArg();
    // A day the target month lacks moves back to its last day: 31 January plus one month ends on
    // 29 February 2024.
    int nd = day;
    while (nd > 28 && !Date::isValidYmd(ny, nm, nd)) --nd;
    return Value(Date::fromYmd(ny, nm, nd));
}

double secondsSinceMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    // Local time is meant. localtime_r() fills the caller's structure, so threads evaluating at
    // once share no buffer.
    localtime_r(&t, &tm);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec + static_cast<double>(ms) / 1000.0;
}

// An empty text and a first byte beyond ASCII give false. The predicates below are independent of
// the C locale.
bool firstCharIs(const std::string& s, int (*pred)(int))
{
    return !s.empty() && static_cast<unsigned char>(s[0]) < 0x80 && pred(static_cast<unsigned char>(s[0]));
}

int isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
int isAsciiAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int isAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
int isAsciiLower(int c) { return c >= 'a' && c <= 'z'; }

using Fn = std::function<Value(const Args&)>;

// For built-ins only, while the registry is being filled: it marks the function as one and takes
// no lock. The reference returned lets the caller set further properties of the definition.
FunctionDef& addTo(Registry& r, std::string name, int minArgs, int maxArgs, Fn fn, bool nullGivesNull = true)
{
    FunctionDef d;
    d.name = std::move(name);
    d.minArgs = minArgs;
    d.maxArgs = maxArgs;
    // By default a null argument makes the result null and the function itself is not called.
    // Functions that must see nulls, such as nvl() and isnull(), are added with false.
    if (nullGivesNull) {
        d.fn = [f = std::move(fn)](const Args& a) -> Value {
            for (const auto& v : a)
                if (v.isNull()) return Value();
            return f(a);
        };
    } else {
        d.fn = std::move(fn);
    }
    auto p = std::make_unique<FunctionDef>(std::move(d));
    r.builtins.insert(p.get());
    const std::string key = p->name;
    FunctionDef& added = *p;
    r.defs[key] = std::move(p);
    return added;
}

// Runs once from registry(). The counts given here are enforced before a call from an expression,
// so the functions may read their required arguments without checking how many there are.
void registerBuiltins(Registry& r)
{
    auto text1 = [&r](const char* name, std::string (*f)(std::string_view)) {
        addTo(r, name, 1, 1, [f](const Args& a) { return Value(f(textArg(a, 0))); });
    };
    text1("upper", [](std::string_view s) { return upper(s); });
    text1("lower", [](std::string_view s) { return lowerText(s); });
    text1("alltrim", [](std::string_view s) { return ltrimText(rtrimView(s)); });
    text1("trim", [](std::string_view s) { return rtrim(s); });
    text1("rtrim", [](std::string_view s) { return rtrim(s); });
    text1("ltrim", [](std::string_view s) { return ltrimText(s); });
    text1("proper", [](std::string_view s) { return proper(s); });

    addTo(r, "left", 2, 2, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        const int64_t n = intArg(a, 1);
        return Value(n <= 0 ? std::string() : s.substr(0, static_cast<std::size_t>(n)));
    });
    addTo(r, "right", 2, 2, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        const int64_t n = intArg(a, 1);
        if (n <= 0) return Value(std::string());
        // Asking for more than there is gives the whole text; without this the subtraction below
        // would wrap round.
        if (static_cast<uint64_t>(n) >= s.size()) return Value(s);
        return Value(s.substr(s.size() - static_cast<std::size_t>(n)));
    });
    addTo(r, "substr", 2, 3, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        const int64_t start = intArg(a, 1);
        const int64_t len = a.size() > 2 ? intArg(a, 2) : static_cast<int64_t>(s.size());
        if (len < 0) badArg();
        // Positions start at 1. A start outside the text gives an empty text and no error, while
        // substr('abcdef', 3, 2) gives 'cd'.
        if (start < 1 || static_cast<uint64_t>(start) > s.size()) return Value(std::string());
        return Value(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len)));
    });
    // Counts bytes, as the positions of the other text functions do.
    addTo(r, "len", 1, 1, [](const Args& a) { return Value(static_cast<int64_t>(textArg(a, 0).size())); });
    addTo(r, "padl", 2, 3, [](const Args& a) { return Value(padText(a[0], sizeArg(a, 1), a, -1)); });
    addTo(r, "padr", 2, 3, [](const Args& a) { return Value(padText(a[0], sizeArg(a, 1), a, 1)); });
    addTo(r, "padc", 2, 3, [](const Args& a) { return Value(padText(a[0], sizeArg(a, 1), a, 0)); });
    addTo(r, "space", 1, 1, [](const Args& a) {
        const std::size_t n = sizeArg(a, 0);
        checkLength(n);
        return Value(std::string(n, ' '));
    });
    addTo(r, "replicate", 2, 2, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        const std::size_t n = sizeArg(a, 1);
        // Dividing the limit avoids the product, which could overflow before it is compared.
        if (!s.empty() && n > kMaxText / s.size()) badArg();
        std::string out;
        out.reserve(s.size() * n);
        for (std::size_t k = 0; k < n; ++k) out += s;
        return Value(std::move(out));
    });
    addTo(r, "str", 1, 3, [](const Args& a) {
        const double v = numArg(a, 0);
        return Value(strText(v, a.size() > 1 ? intArg(a, 1) : 10, a.size() > 2 ? intArg(a, 2) : 0));
    });
    addTo(r, "val", 1, 1, [](const Args& a) { return valFn(textArg(a, 0)); });
    addTo(r, "transform", 1, 2, transformFn, false);
    // Null is a value of its own, not an empty one: empty(.NULL.) is false.
    addTo(r, "empty", 1, 1, [](const Args& a) { return Value(!a[0].isNull() && a[0].isEmpty()); }, false);
    addTo(r, "isnull", 1, 1, [](const Args& a) { return Value(a[0].isNull()); }, false);
    addTo(r, "nvl", 2, 2, [](const Args& a) { return a[0].isNull() ? a[1] : a[0]; }, false);
    addTo(r, "vartype", 1, 1, [](const Args& a) { return Value(std::string(1, a[0].typeLetter())); }, false);
    addTo(
        r, "inlist", 2, -1,
        [](const Args& a) {
            // A null to look for gives null. Otherwise a match wins over nulls in the list:
            // inlist(1, .NULL., 1) is true, but inlist(2, .NULL., 1) is null, since the unknown
            // entry might have matched.
            if (a[0].isNull()) return Value();
            const bool exact = currentExact();
            bool sawNull = false;
            for (std::size_t i = 1; i < a.size(); ++i) {
                if (a[i].isNull()) sawNull = true;
                else if (looselyEqual(a[0], a[i], exact)) return Value(true);
            }
            return sawNull ? Value() : Value(false);
        },
        false);
    addTo(r, "between", 3, 3, [](const Args& a) {
        int lo, hi;
        // Both bounds belong to the range. Any kinds that orderOf() can compare are accepted,
        // texts and dates included.
        if (!orderOf(a[0], a[1], lo) || !orderOf(a[0], a[2], hi)) badArg();
        return Value(lo >= 0 && hi <= 0);
    });

    // ---- dates ----
    addTo(r, "date", 0, 3, [](const Args& a) {
        if (a.empty()) return Value(Date::today());
        // One or two arguments lie between the registered limits of 0 and 3 and so pass
        // checkCount(); they have to be refused here.
        if (a.size() < 3) tooFew();
        const int64_t y = intArg(a, 0), m = intArg(a, 1), d = intArg(a, 2);
        // The ranges are checked on the 64-bit values, before the casts to int could cut them to
        // something that looks valid.
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 ||
            !Date::isValidYmd(int(y), int(m), int(d)))
            badArg();
        return Value(Date::fromYmd(int(y), int(m), int(d)));
    }).refusedCounts = {1, 2};
    addTo(r, "datetime", 0, 6, [](const Args& a) {
        if (a.empty()) return Value(DateTime::now());
        if (a.size() < 3) tooFew();
        int64_t p[6] = {0, 0, 0, 0, 0, 0};
        for (std::size_t i = 0; i < a.size(); ++i) p[i] = intArg(a, i);
        for (int64_t x : p)
            if (x < 0 || x > 9999) badArg();
        const DateTime t = DateTime::fromParts(int(p[0]), int(p[1]), int(p[2]), int(p[3]), int(p[4]), int(p[5]));
        // An empty result here means that the parts form no date-time.
        if (t.isEmpty()) badArg();
        return Value(t);
    }).refusedCounts = {1, 2};
    addTo(r, "dtos", 1, 1, [](const Args& a) { return Value(dtos(dateArg(a, 0))); });
    addTo(r, "ttos", 1, 1, [](const Args& a) { return Value(ttos(dateTimeArg(a, 0))); });
    addTo(r, "dtoc", 1, 2, [](const Args& a) {
        const Date d = dateArg(a, 0);
        // A second argument of 1 asks for the form of dtos(), which does not depend on the
        // settings for date texts.
        if (a.size() > 1 && intArg(a, 1) == 1) return Value(dtos(d));
        return Value(formatDate(d, textSettings().century));
    });
    addTo(r, "ttoc", 1, 2, [](const Args& a) {
        const DateTime t = dateTimeArg(a, 0);
        if (a.size() > 1 && intArg(a, 1) == 1) return Value(ttos(t));
        return Value(formatDateTime(t, textSettings().century));
    });
    addTo(r, "ctod", 1, 1, [](const Args& a) { return Value(parseDate(textArg(a, 0))); });
    addTo(r, "ctot", 1, 1, [](const Args& a) { return Value(parseDateTime(textArg(a, 0))); });
    addTo(r, "year", 1, 1, [](const Args& a) { return Value(static_cast<int64_t>(dateArg(a, 0).year())); });
    addTo(r, "month", 1, 1, [](const Args& a) { return Value(static_cast<int64_t>(dateArg(a, 0).month())); });
    addTo(r, "day", 1, 1, [](const Args& a) { return Value(static_cast<int64_t>(dateArg(a, 0).day())); });
    // hour(), minute() and sec() insist on a date-time; a plain date is an invalid argument.
    auto timePart = [](const Args& a) {
        if (!a[0].isDateTime()) badArg();
        return a[0].dateTime();
    };
    addTo(r, "hour", 1, 1, [timePart](const Args& a) { return Value(static_cast<int64_t>(timePart(a).hour())); });
    addTo(r, "minute", 1, 1,
          [timePart](const Args& a) { return Value(static_cast<int64_t>(timePart(a).minute())); });
    addTo(r, "sec", 1, 1, [timePart](const Args& a) { return Value(static_cast<int64_t>(timePart(a).second())); });
    addTo(r, "dow", 1, 1, [](const Args& a) { return Value(static_cast<int64_t>(dateArg(a, 0).dayOfWeek())); });
    addTo(r, "cmonth", 1, 1, [](const Args& a) {
        const Date d = dateArg(a, 0);
        // An empty date has no month to index the table with and gives an empty text; cdow() does
        // the same.
        return Value(d.isEmpty() ? std::string() : std::string(kMonths[d.month() - 1]));
    });
    addTo(r, "cdow", 1, 1, [](const Args& a) {
        const Date d = dateArg(a, 0);
        return Value(d.isEmpty() ? std::string() : std::string(kDays[d.dayOfWeek() - 1]));
    });
    addTo(r, "gomonth", 2, 2, goMonth);
    addTo(r, "ttod", 1, 1, [](const Args& a) { return Value(dateArg(a, 0)); });
    addTo(r, "dtot", 1, 1, [](const Args& a) { return Value(dateTimeArg(a, 0)); });
    addTo(r, "seconds", 0, 0, [](const Args&) { return Value(secondsSinceMidnight()); });

    // ---- numbers ----
    addTo(r, "int", 1, 1, [](const Args& a) {
        const Value& v = a[0];
        switch (v.kind()) {
        case Value::Kind::Integer: return v;
        // Cuts toward zero: int(-2.7) is -2. The integer division in the currency case behaves the
        // same way.
        case Value::Kind::Number: return intOrDouble(std::trunc(v.number()));
        case Value::Kind::Currency: return Value(v.currency().units / 10000);
        default: badArg();
        }
    });
    addTo(r, "round", 2, 2, roundFn);
    addTo(r, "abs", 1, 1, [](const Args& a) {
        const Value& v = a[0];
        switch (v.kind()) {
        case Value::Kind::Integer:
            // The smallest integer has no positive counterpart and becomes a double; for currency
            // the same case is an overflow.
            if (v.integer() == std::numeric_limits<int64_t>::min()) return Value(-static_cast<double>(v.integer()));
            return Value(v.integer() < 0 ? -v.integer() : v.integer());
        case Value::Kind::Number: return Value(std::fabs(v.number()));
        case Value::Kind::Currency:
            if (v.currency().units == std::numeric_limits<int64_t>::min())
                numericOverflow("Numeric overflow: currency out of range.");
            return Value(Currency::fromUnits(v.currency().units < 0 ? -v.currency().units : v.currency().units));
        default: badArg();
        }
    });
    addTo(r, "max", 2, -1, [](const Args& a) { return extremum(a, true); });
    addTo(r, "min", 2, -1, [](const Args& a) { return extremum(a, false); });
    addTo(r, "mod", 2, 2, [](const Args& a) {
        if (!a[0].isNumeric() || !a[1].isNumeric()) badArg();
        // Shares the code of the "%" operator, so both agree on signs and on division by zero.
        return numberArith('%', a[0], a[1]);
    });
    addTo(r, "ceiling", 1, 1, [](const Args& a) { return floorCeil(a[0], true); });
    addTo(r, "floor", 1, 1, [](const Args& a) { return floorCeil(a[0], false); });
    addTo(r, "sqrt", 1, 1, [](const Args& a) {
        const double d = numArg(a, 0);
        if (d < 0) badArg();
        return Value(std::sqrt(d));
    });
    addTo(r, "exp", 1, 1, [](const Args& a) { return Value(std::exp(numArg(a, 0))); });
    addTo(r, "log", 1, 1, [](const Args& a) {
        const double d = numArg(a, 0);
        if (d <= 0) badArg();
        return Value(std::log(d));
    });
    addTo(r, "pi", 0, 0, [](const Args&) { return Value(3.14159265358979323846); });
    addTo(r, "sign", 1, 1, [](const Args& a) {
        const double d = numArg(a, 0);
        return Value(static_cast<int64_t>(d > 0 ? 1 : (d < 0 ? -1 : 0)));
    });

    // ---- characters and searching ----
    addTo(r, "chr", 1, 1, [](const Args& a) {
        const int64_t n = intArg(a, 0);
        if (n < 0 || n > 255) badArg();
        return Value(std::string(1, static_cast<char>(n)));
    });
    addTo(r, "asc", 1, 1, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        return Value(static_cast<int64_t>(s.empty() ? 0 : static_cast<unsigned char>(s[0])));
    });
    addTo(r, "at", 2, 3, [](const Args& a) {
        return Value(findOccurrence(textArg(a, 0), textArg(a, 1), occurrenceArg(a)));
    });
    addTo(r, "atc", 2, 3, [](const Args& a) {
        return Value(findOccurrence(lower(textArg(a, 0)), lower(textArg(a, 1)), occurrenceArg(a)));
    });
    addTo(r, "rat", 2, 3, [](const Args& a) {
        return Value(findOccurrenceFromRight(textArg(a, 0), textArg(a, 1), occurrenceArg(a)));
    });
    addTo(r, "occurs", 2, 2, [](const Args& a) {
        const std::string& needle = textArg(a, 0);
        const std::string& hay = textArg(a, 1);
        int64_t n = 0;
        // Counts without overlap: 'aa' occurs once in 'aaa'. An empty text to look for is counted
        // as not occurring.
        if (!needle.empty())
            for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + needle.size()))
                ++n;
        return Value(n);
    });
    addTo(r, "strtran", 2, 3, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        const std::string& find = textArg(a, 1);
        const std::string repl = a.size() > 2 ? textArg(a, 2) : std::string();
        // An empty search text would be found at every position without moving the search on.
        if (find.empty()) return Value(s);
        std::string out;
        std::size_t from = 0;
        for (std::size_t p = s.find(find); p != std::string::npos; p = s.find(find, from)) {
            out.append(s, from, p - from).append(repl);
            // Checked after every replacement, so a long replacement for a frequent text stops
            // soon after passing the limit.
            checkLength(out.size());
            // Continues behind the match in the source. Replaced text is not searched again, so
            // replacing 'a' by 'aa' comes to an end.
            from = p + find.size();
        }
        out.append(s, from, std::string::npos);
        return Value(std::move(out));
    });
    addTo(r, "stuff", 4, 4, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        int64_t start = intArg(a, 1);
        const int64_t len = intArg(a, 2);
        const std::string& repl = textArg(a, 3);
        if (len < 0) badArg();
        // A start before the text means its beginning, one beyond it means appending.
        // stuff('abcdef', 2, 3, 'X') takes out 'bcd' and gives 'aXef'.
        start = std::clamp<int64_t>(start, 1, static_cast<int64_t>(s.size()) + 1);
        const std::size_t b = static_cast<std::size_t>(start - 1);
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::min<int64_t>(len, INT32_MAX)),
                                                    s.size() - b);
        checkLength(s.size() - n + repl.size());
        return Value(s.substr(0, b) + repl + s.substr(b + n));
    });
    addTo(r, "chrtran", 3, 3, [](const Args& a) {
        const std::string& s = textArg(a, 0);
        const std::string& from = textArg(a, 1);
        const std::string& to = textArg(a, 2);
        std::string out;
        out.reserve(s.size());
        for (char ch : s) {
            const std::size_t k = from.find(ch);
            // Characters not listed are kept, listed ones are replaced by their counterpart, and
            // those without one are dropped: chrtran('abc', 'bc', 'X') gives 'aX'.
            if (k == std::string::npos) out += ch;
            else if (k < to.size()) out += to[k];
        }
        return Value(std::move(out));
    });
    addTo(r, "isdigit", 1, 1, [](const Args& a) { return Value(firstCharIs(textArg(a, 0), isAsciiDigit)); });
    addTo(r, "isalpha", 1, 1, [](const Args& a) { return Value(firstCharIs(textArg(a, 0), isAsciiAlpha)); });
    addTo(r, "isupper", 1, 1, [](const Args& a) { return Value(firstCharIs(textArg(a, 0), isAsciiUpper)); });
    addTo(r, "islower", 1, 1, [](const Args& a) { return Value(firstCharIs(textArg(a, 0), isAsciiLower)); });

    // ---- helpers of the scripts and filter builders ----
    auto optBool = [](const Args& a, std::size_t i) {
        // A missing argument counts as false; a number is accepted in place of a logical value.
        if (i >= a.size()) return false;
        if (a[i].isLogical()) return a[i].logical();
        if (a[i].isNumeric()) return a[i].toBool();
        badArg();
    };
    text1("addcomma", [](std::string_view s) { return addcomma(s); });
    text1("addfs", [](std::string_view s) { return addfs(s); });
    text1("addquotes", [](std::string_view s) { return addquotes(s); });
    text1("striplastcrlf", [](std::string_view s) { return striplastcrlf(s); });
    text1("justext2", [](std::string_view s) { return justext2(s); });
    addTo(r, "stripchars", 2, 2, [](const Args& a) { return Value(stripchars(textArg(a, 0), textArg(a, 1))); });
    addTo(r, "wordsoccur", 2, 3, [optBool](const Args& a) {
        return Value(wordsoccur(textArg(a, 0), textArg(a, 1), optBool(a, 2)));
    });
    addTo(r, "andtoexpr", 2, 2, [](const Args& a) { return Value(andtoexpr(textArg(a, 0), textArg(a, 1))); });
    addTo(r, "ortoexpr", 2, 2, [](const Args& a) { return Value(ortoexpr(textArg(a, 0), textArg(a, 1))); });
    addTo(
        r, "isnumeric", 1, 3,
        [optBool](const Args& a) { return Value(isnumeric(a[0], optBool(a, 1), optBool(a, 2))); }, false);
    addTo(r, "isdigitstr", 1, 1, [](const Args& a) { return Value(isdigitstr(textArg(a, 0))); });
    addTo(r, "isboolean", 1, 1, [](const Args& a) { return Value(isboolean(a[0])); }, false);
    addTo(r, "isvalidvarname", 1, 1, [](const Args& a) { return Value(isvalidvarname(textArg(a, 0))); });
    addTo(r, "iseven", 1, 1, [](const Args& a) { return Value(iseven(numArg(a, 0))); });
    addTo(r, "emptyval", 1, 1, [](const Args& a) { return emptyval(a[0]); }, false);
    addTo(r, "least", 1, 10, [](const Args& a) { return least(a); }, false);
    addTo(r, "roundup", 1, 1, [](const Args& a) { return Value(roundup(numArg(a, 0))); });
    // Functions::add() clears this flag, so a built-in from the list loses it when it is replaced.
    for (const char* name : {"upper", "lower", "alltrim", "trim", "rtrim", "ltrim", "proper", "left", "right", "substr",
                             "padl", "padr", "padc", "space", "replicate", "nvl", "isnull", "empty"})
        if (const auto it = r.defs.find(name); it != r.defs.end()) it->second->deterministic = true;
}

Registry& registry()
{
    static Registry r;
    // Static initialisation runs once even when several threads arrive together, so no caller gets
    // the registry before it is filled. registerBuiltins() receives r as an argument, because
    // calling registry() from there would enter the unfinished initialisation again.
    static const bool ready = [] {
        registerBuiltins(r);
        return true;
    }();
    (void)ready;
    return r;
}

// ---------------------------------------------------------------- quoting

std::string quoteText(const std::string& s)
{
    // Takes the first kind of delimiter that does not occur in the text, as the lexer knows no
    // escape.
    if (s.find('\'') == std::string::npos) return "'" + s + "'";
    if (s.find('"') == std::string::npos) return "\"" + s + "\"";
    if (s.find(']') == std::string::npos) return "[" + s + "]";
    // Every delimiter occurs: pieces each free of one of them, joined.
    std::string out = "(";
    std::size_t i = 0;
    while (i < s.size()) {
        bool single = true, dbl = true, bracket = true;
        std::size_t j = i;
        for (; j < s.size(); ++j) {
            // A piece grows as long as at least one delimiter is absent from it, and the flags
            // change only when the character is taken. A text of all three, '"] , is split before
            // the bracket: the two quotes go into brackets and the bracket into single quotes.
            const bool ns = single && s[j] != '\'', nd = dbl && s[j] != '"', nb = bracket && s[j] != ']';
            if (!ns && !nd && !nb) break;
            single = ns, dbl = nd, bracket = nb;
        }
        if (i > 0) out += " + ";
        const std::string piece = s.substr(i, j - i);
        if (single) out += "'" + piece + "'";
        else if (dbl) out += "\"" + piece + "\"";
        else out += "[" + piece + "]";
        i = j;
    }
    // The parentheses make the joined pieces one operand, so the literal can stand beside any
    // operator.
    return out + ")";
}

std::string quoteDouble(double d)
{
    if (std::isnan(d))
        throw bkRuntimeError(err::InvalidArgument, "A number that is not a number has no literal.");
    // No expression gives an infinity (it is an overflow), so none has a literal.
    if (std::isinf(d)) throw bkRuntimeError(err::NumericOverflow, "Numeric overflow: an infinite number has no literal.");
    char buf[64];
    // Without a precision to_chars() writes the shortest digits that read back as the same double,
    // whatever the locale.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    // "5" would be read back as an integer; "5.0" keeps it a double. A text with an exponent is
    // read as a double anyway.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

} // namespace

// ================================================================ Params

void Params::set(std::string_view name, Value v) { m_values.insert_or_assign(std::string(name), std::move(v)); }

bool Params::has(std::string_view name) const { return m_values.find(name) != m_values.end(); }

const Value* Params::find(std::string_view name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

// ================================================================ Functions

void Functions::add(FunctionDef def)
{
    if (def.name.empty() || !def.fn)
        throw bkRuntimeError(err::InvalidArgument, "A function needs a name and a body.");
    // What the function reads is not known here.
    def.deterministic = false;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Moves for a replacement as well as for a new name, since either can change what an already
    // compiled text means.
    ++r.generation;
    auto it = r.defs.find(def.name);
    if (it != r.defs.end()) {
        // Replaced in place: compiled expressions hold the address.
        r.builtins.erase(it->second.get());
        *it->second = std::move(def);
        return;
    }
    // Copied first, because def and its name with it are moved in the next statement.
    const std::string key = def.name;
    r.defs.emplace(key, std::make_unique<FunctionDef>(std::move(def)));
}

// The pointer remains usable after the lock is released: definitions are not removed, only
// overwritten at the same address. The search ignores case.
const FunctionDef* Functions::find(std::string_view name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.defs.find(name);
    return it == r.defs.end() ? nullptr : it->second.get();
}

std::vector<const FunctionDef*> Functions::all()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<const FunctionDef*> out;
    out.reserve(r.defs.size());
    for (const auto& [k, d] : r.defs) out.push_back(d.get());
    return out;
}

std::size_t Functions::count()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.defs.size();
}

// ================================================================ Expr

Expr::~Expr() = default;

// Throws on any error, so an expression that is returned always has a root. The text is copied,
// but the schema is kept by address only and must stay alive for evaluations that use it.
std::shared_ptr<const Expr> Expr::compile(std::string_view text, const Schema* schema)
{
    std::shared_ptr<Expr> e(new Expr);
    e->m_text = std::string(text);
    e->m_schema = schema;
    NodePtr root = Parser(text, schema).parse();
    e->m_root = std::shared_ptr<Node>(std::move(root));
    return e;
}

std::shared_ptr<const Expr> Expr::boundTo(const Schema* schema) const
{
    // The nodes hold nothing of a schema but field numbers and names, which
    // an equal schema shares; they are only read, so both may share them.
    std::shared_ptr<Expr> e(new Expr);
    e->m_text = m_text;
    // With this binding the field numbers are used directly for cursors of the new schema. If its
    // fields had another order, the nodes would read the wrong ones.
    e->m_schema = schema;
    e->m_root = m_root;
    return e;
}

std::shared_ptr<const Expr> Expr::compileRowCondition(std::string_view text, const Schema& schema,
                                                       std::string_view rowAlias)
{
    std::shared_ptr<Expr> e(new Expr);
    e->m_text = std::string(text);
    e->m_schema = &schema;
    // The parser in row mode refuses here what a row condition may not use, so evaluation needs no
    // checks of its own for it.
    e->m_root = std::shared_ptr<Node>(Parser(text, &schema, ExprAccess::Row, rowAlias).parse());
    return e;
}

Value Expr::eval(const EvalEnv& env) const
{
    EnvGuard g(&env);
    const EvalCtx c{env, m_schema};
    Value tmp;
    const Value& r = m_root->eval(c, tmp);
    // Either way the caller gets a value of its own: tmp is local and can be moved out, while a
    // reference into a field, a literal or a parameter is copied.
    if (&r == &tmp) return tmp;
    return r;
}

// For conditions: null counts as not fulfilled, and any other kind than logical is an error. The
// result is read through the reference, so no value is copied out.
bool Expr::test(const EvalEnv& env) const
{
    EnvGuard g(&env);
    const EvalCtx c{env, m_schema};
    Value tmp;
    const Value& r = m_root->eval(c, tmp);
    if (r.isNull()) return false;
    if (!r.isLogical()) mismatch();
    return r.logical();
}

namespace {

// The texts evaluate() compiled last on this thread (a new row's defaults
// come through it every time). Compiled without a schema, an expression
// depends on nothing but its text and the functions known when it was
// compiled, so it is compiled again only when a function has come or changed.
struct CompiledText {
    uint64_t generation = 0;
    std::shared_ptr<const Expr> expr;
};

std::shared_ptr<const Expr> compiledText(std::string_view text)
{
    constexpr std::size_t kKept = 64;
    // One store per thread needs no lock. The transparent comparison lets a view be looked up
    // without building a string.
    thread_local std::map<std::string, CompiledText, std::less<>> kept;
    // Read before compiling. If a function is added meanwhile, the entry carries the older number
    // and is compiled again at the next use.
    const uint64_t now = registry().generation.load();
    auto it = kept.find(text);
    if (it != kept.end() && it->second.generation == now) return it->second.expr;
    std::shared_ptr<const Expr> e = Expr::compile(text);
    // The iterator is still valid here, because compiling evaluates nothing and so cannot change
    // the store.
    if (it != kept.end()) {
        it->second = CompiledText{now, e};
    } else {
        // A full store is emptied as a whole instead of tracking which texts were used last.
        if (kept.size() >= kKept) kept.clear();
        kept.emplace(std::string(text), CompiledText{now, e});
    }
    return e;
}

} // namespace

// Evaluates without a cursor or schema, so bare names are looked up in params and then in the
// public variables. Fields of work areas can still be reached as alias.field.
Value evaluate(std::string_view text, const Params* params)
{
    EvalEnv env;
    env.params = params;
    // Held here: an evaluation may evaluate other texts, which may drop it from the kept ones.
    const std::shared_ptr<const Expr> e = compiledText(text);
    return e->eval(env);
}

// Writes a literal that compiles back to the same value and kind, for building expression texts.
// Objects have none and raise an error.
std::string quote(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return ".NULL.";
    case Value::Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Value::Kind::Integer:
        // The lexer reads the digits before the sign, and this number without its sign does not
        // fit an integer. Written directly, it would come back as a double.
        if (v.integer() == std::numeric_limits<int64_t>::min()) return "(-9223372036854775807 - 1)";
        return std::to_string(v.integer());
    case Value::Kind::Number: return quoteDouble(v.number());
    case Value::Kind::Currency: {
        const int64_t u = v.currency().units;
        // The same problem in currency: the amount without its sign would be out of range, so it
        // is reached by subtracting the smallest unit from the lowest amount that can be written.
        if (u == std::numeric_limits<int64_t>::min()) return "(-$922337203685477.5807 - $0.0001)";
        // The sign must stand before the "$", because the lexer takes "$" for an amount only if a
        // digit or a point with a digit follows.
        if (u < 0) return "-$" + Currency::fromUnits(-u).toString();
        return "$" + v.currency().toString();
    }
    case Value::Kind::Text: return quoteText(v.text());
    case Value::Kind::Date: {
        const Date d = v.date();
        // The empty date and the empty date-time have literals of their own, {} and {/:}, which
        // parseDateLiteral() tells apart by the colon.
        if (d.isEmpty()) return "{}";
        char buf[32];
        // Year first and padded with zeros, the one order of a date that the lexer accepts,
        // whatever the session's date format.
        std::snprintf(buf, sizeof buf, "{^%04d-%02d-%02d}", d.year(), d.month(), d.day());
        return buf;
    }
    case Value::Kind::DateTime: {
        const DateTime t = v.dateTime();
        if (t.isEmpty()) return "{/:}";
        const Date d = t.date();
        char buf[48];
        // Hours are written from 0 to 23 without AM or PM, so midnight is 00:00:00.
        std::snprintf(buf, sizeof buf, "{^%04d-%02d-%02d %02d:%02d:%02d}", d.year(), d.month(), d.day(), t.hour(),
                      t.minute(), t.second());
        return buf;
    }
    case Value::Kind::Object: break;
    }
    throw bkRuntimeError(err::InvalidArgument, "An object has no literal.");
}

} // namespace bk
