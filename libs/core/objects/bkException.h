#pragma once

#include "SecretNames.h"
#include "bkRuntimeError.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <string_view>
#include <vector>

namespace bk {

// Thrown by an object's error hook when the action is "return to master":
// it abandons every running operation on its way to the boundary of the
// event loop (atBoundary). It is no std::exception on purpose, so that the
// operation guards, which catch faults, let it pass.
struct ReturnToMaster {
    int errorNo = 0;
};

// The number given to a fault that is not a bkRuntimeError (a library's
// std::exception): the runtime's number for an error raised by the program.
constexpr int kForeignFaultNumber = err::UserError;

// One running operation of an object, kept while its guard runs; the call
// stack of an error report is made of these.
struct OperationFrame {
    const QObject* object = nullptr;
    QString objectName;
    QString method;
    int line = 0;
};

class OperationScope {
public:
    OperationScope(const QObject* object, QString objectName, QString method, int line);
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
};

// Outermost first.
const std::vector<OperationFrame>& operationFrames();

// The running operations as text, innermost first, one line each:
// "Level: 01  Line: 0042  Method: name.method  Code: ". A negative level
// drops that many further entries from the innermost end.
QString callstack(int level = 0);

// A fault raised by throwexception: it carries details and the operation
// that raised it.
class bkRaisedError : public bkRuntimeError {
public:
    bkRaisedError(int number, const std::string& message, QString details, OperationFrame origin)
        : bkRuntimeError(number, message), m_details(std::move(details)), m_origin(std::move(origin))
    {
    }
    const QString& details() const { return m_details; }
    const OperationFrame& origin() const { return m_origin; }

private:
    QString m_details;
    OperationFrame m_origin;
};


// Raises a fault with the message, number (UserError when none) and
// details, placed at the running operation.
[[noreturn]] void throwexception(const QString& message = {}, int errorNo = 0, const QString& details = {});

} // namespace bk

// A run-time fault wrapped for the error manager: the error, where it
// happened and dumps of the program's state at that moment.
class bkException : public QObject {
    Q_OBJECT
    Q_PROPERTY(int errorno MEMBER errorno)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString procedure MEMBER procedure)
    Q_PROPERTY(int lineno MEMBER lineno)
    Q_PROPERTY(QString linecontents MEMBER linecontents)
    Q_PROPERTY(QString details MEMBER details)
    Q_PROPERTY(int stacklevel MEMBER stacklevel)
    Q_PROPERTY(QVariant uservalue MEMBER uservalue)
    Q_PROPERTY(QString memory MEMBER memory)
    Q_PROPERTY(QString objects MEMBER objects)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString stack MEMBER stack)

public:
    // Marks the error manager as processing an error and fills the dumps.
    // An empty procedure and a zero line are taken from the innermost
    // running operation.
    bkException(int errorNo, const QString& message, const QString& procedure = {}, int lineNo = 0,
                QObject* parent = nullptr);

    // From the fault being handled in the enclosing catch block; null outside
    // one (there is no pending error). Non-zero or non-empty arguments replace
    // what the fault gives.
    static bkException* fromPending(int errorNo = 0, const QString& procedure = {}, int lineNo = 0);

    // "object", "memory" or "status".
    QString dumpToStr(const QString& type) const { return listing(type); }
    static QString listing(const QString& type);

    // One row of nine texts for every open work area of the current data
    // session, in alias order: session, work area, alias, file, record
    // number, order, whether it is the selected one, buffer mode, a rule.
    static std::vector<QStringList> getDataInfo();
    Q_INVOKABLE QVariantList dataInfo() const;

    // The innermost of exceptions thrown as values (number 2071, the thrown
    // one in uservalue).
    static bkException* drillexception(bkException* e);

    int errorno = 0;
    QString message;
    QString procedure;
    int lineno = 0;
    QString linecontents;
    QString details;
    int stacklevel = 0;
    QVariant uservalue;
    QString memory;
    QString objects;
    QString status;
    QString stack;

    static constexpr int kThrownValue = 2071;
};
