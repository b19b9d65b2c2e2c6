#pragma once

#include "Cursor.h"
#include "Names.h"
#include "Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

class DataSession;
class Schema;

// Named values an expression may read ("m.name" or a bare name that is not a
// field). Callers bind values here instead of pasting them into the text.
class Params {
public:
    void set(std::string_view name, Value v);
    bool has(std::string_view name) const;
    const Value* find(std::string_view name) const;

private:
    std::map<std::string, Value, INameLess> m_values;
};

// Where an expression is evaluated: the cursor whose fields bare names refer
// to and the row (-1: the cursor's current row), the session whose work areas
// "alias.field" reaches and whose exact setting "=" follows (null: the
// current one), and the named values.
struct EvalEnv {
    const Cursor* cursor = nullptr;
    RecNo row = -1;
    DataSession* session = nullptr;
    const Params* params = nullptr;
};

// A function of the language that needs nothing but its arguments; these
// are also what the SQL layer registers with the database.
struct FunctionDef {
    std::string name;
    int minArgs = 0;
    int maxArgs = 0; // -1: any number
    std::function<Value(const std::vector<Value>&)> fn;
    // Counts between the two that the function refuses all the same (date()
    // takes none or three), so that SQL keeps its own function of the name there.
    std::vector<int> refusedCounts = {};
    // Gives the same answer for the same arguments and reads nothing else (no
    // clock, setting, row or object), so SQL may work out a call of it with
    // constant arguments once for a statement. Only the language's own
    // functions are marked so; one added or replaced never is.
    bool deterministic = false;
};

class Functions {
public:
    // Adds or replaces a function (names compare without regard to case).
    static void add(FunctionDef def);
    static const FunctionDef* find(std::string_view name);
    static std::vector<const FunctionDef*> all();
    // How many there are (a replaced one counts once).
    static std::size_t count();
};

// What a compiled expression may reach. A text the program or its shipped
// tables carry reaches everything; a condition a user types over rows (an
// export filter) reaches only the row: its fields (bare, or qualified by the
// row's alias), literals, operators, iif(), deleted() and recno() of the row
// and the language's own functions, which neither change nor read anything
// but their arguments. Any other name, a method call, m.name, evaluate() and
// functions registered by the libraries above (dialogs and the like) are
// refused when compiled, so nothing of such a text runs.
enum class ExprAccess { Full, Row };

// A compiled expression of the xBase-style language: literals (.T., .F.,
// .NULL., {^2024-01-31}, 'x', "x", [x], numbers), arithmetic, text and date
// operators, comparisons with "=" and "==", "$", .AND./.OR./.NOT. and the
// words AND, OR, NOT, fields, alias.field, m.name, property chains of the
// global objects and the functions. Field names are bound to the schema it
// was compiled for. Errors (syntax, unknown name, type mismatch, bad
// argument) throw bkRuntimeError with the runtime's number.
class Expr {
public:
    static std::shared_ptr<const Expr> compile(std::string_view text, const Schema* schema = nullptr);
    // A condition a user typed over the rows of the schema (see ExprAccess::Row);
    // rowAlias, when given, may qualify the fields. A name or function out
    // of reach throws bkRuntimeError (err::InvalidOperation) naming it.
    static std::shared_ptr<const Expr> compileRowCondition(std::string_view text, const Schema& schema,
                                                           std::string_view rowAlias = {});
    virtual ~Expr();

    Value eval(const EvalEnv& env) const;
    // A condition: the result must be logical (error 107 otherwise); null is false.
    bool test(const EvalEnv& env) const;
    const std::string& text() const { return m_text; }
    const Schema* schema() const { return m_schema; }
    // The same compiled expression over another schema equal to its own
    // (the next fill of a table): what was compiled holds for it unchanged.
    std::shared_ptr<const Expr> boundTo(const Schema* schema) const;

    struct Node;

protected:
    Expr() = default;
    std::string m_text;
    const Schema* m_schema = nullptr;
    std::shared_ptr<Node> m_root;
};

// Evaluates a text once without a cursor (constant expressions, defaults).
Value evaluate(std::string_view text, const Params* params = nullptr);

// The literal that stands for a value in expression text, so that a value
// never changes what an expression does: texts are delimited by whichever of
// ' " [ ] they do not contain (or joined from delimited pieces with +), dates as
// {^yyyy-mm-dd}, date-times as {^yyyy-mm-dd hh:mm:ss}, numbers as digits,
// logicals .T./.F., null .NULL.
std::string quote(const Value& v);

} // namespace bk
