/*
 * Keeps a list of the object operations running on a thread and turns a caught fault into a report
 * with text dumps of the program's state. Each OperationScope adds a frame, which callstack,
 * throwexception and the bkException constructor read. A fault from throwexception carries a copy
 * of its frame; fromPending, called inside a catch block, rethrows the fault to learn its type and
 * builds the report from it. The listings read the globals and the current data session at that
 * moment.
 */
#include "bkException.h"

#include "DataSession.h"
#include "Globals.h"
#include "Names.h"
#include "QObjectAdapter.h"
#include "bkErrorMgr.h"

#include <QStringList>

#include <exception>

namespace bk {

namespace {
// Each thread has its own list, outermost operation first, so a report shows just the operations
// of the thread that builds it.
thread_local std::vector<OperationFrame> t_frames;

// Pads but does not cut: 7 at width 2 gives "07", while 12345 at width 4 stays "12345".
QString pad(int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }
} // namespace

OperationScope::OperationScope(const QObject* object, QString objectName, QString method, int line)
{
    t_frames.push_back(OperationFrame{object, std::move(objectName), std::move(method), line});
}

// Pops the last frame without checking whose it is, so scopes must end in the reverse order of
// their making and on the same thread, as local variables do.
OperationScope::~OperationScope() { t_frames.pop_back(); }

const std::vector<OperationFrame>& operationFrames() { return t_frames; }

QString callstack(int level)
{
    const auto& frames = t_frames;
    long count = long(frames.size());
    // With 5 frames, level -2 leaves the 3 outermost; level -9 is held at 0 and gives an empty
    // text. Zero and positive levels keep every frame.
    if (level < 0) count = std::max(0L, count + level);
    QString out;
    for (long i = 0; i < count; ++i) {
        const OperationFrame& f = frames[std::size_t(i)];
        const QString line = QStringLiteral("Level: ") + pad(int(i + 1), 2) + QStringLiteral("  Line: ") +
                             pad(f.line, 4) + QStringLiteral("  Method: ") + f.objectName + QLatin1Char('.') +
                             f.method + QStringLiteral("  Code: ");
        // Prepending puts the innermost first although the numbers count from the outermost: of
        // three frames, Level 03 is the first line and Level 01 the last.
        out = line + QStringLiteral("\r\n") + out;
    }
    return out;
}

void throwexception(const QString& message, int errorNo, const QString& details)
{
    OperationFrame origin;
    if (!t_frames.empty()) origin = t_frames.back();
    throw bkRaisedError(errorNo ? errorNo : err::UserError, message.toStdString(), details, origin);
}

} // namespace bk

using namespace bk;

namespace {

QString valueText(const Value& v)
{
    if (v.isNull()) return {};
    if (v.isObject()) return QStringLiteral("(Object)");
    return QString::fromStdString(redactSecrets(v.toString()));
}

QString memoryListing()
{
    QString out;
    for (const std::string& n : Globals::names()) {
        const Value v = Globals::get(n);
        // A name that counts as secret hides its value whole. Other values still pass through
        // redactSecrets in valueText, since a secret can sit inside an ordinary text.
        out += QString::fromStdString(upper(n)) + QStringLiteral("\tPub\t") + QChar(v.typeLetter()) +
               QLatin1Char('\t') + (isSecretName(n) ? QString::fromLatin1(kRedacted) : valueText(v)) +
               QStringLiteral("\r\n");
    }
    return out;
}

QString objectsListing()
{
    QString out;
    for (const std::string& n : Globals::names()) {
        const Value v = Globals::get(n);
        if (!v.isObject() || !v.object()) continue;
        out += QString::fromStdString(upper(n)) + QLatin1Char('\t') +
               QString::fromStdString(v.object()->className()) + QStringLiteral("\r\n");
    }
    return out;
}

QString statusListing()
{
    DataSession& s = DataSession::current();
    const SessionSettings& st = s.settings();
    const auto onOff = [](bool b) { return b ? QStringLiteral("ON") : QStringLiteral("OFF"); };
    QString out = QStringLiteral("Data session: %1\r\n").arg(s.id());
    out += QStringLiteral("Century: %1  Deleted: %2  Exact: %3  Exclusive: %4  Multilocks: %5  Reprocess: %6\r\n")
               .arg(onOff(st.century), onOff(st.deleted), onOff(st.exact), onOff(st.exclusive),
                    onOff(st.multiLocks), QString::number(st.reprocess));
    for (const std::string& a : s.aliases()) {
        CursorPtr c = s.find(a);
        if (!c) continue;
        out += QStringLiteral("Alias: %1  Record #: %2  Order: %3%4\r\n")
                   .arg(QString::fromStdString(upper(a)))
                   .arg(c->recno())
                   .arg(QString::fromStdString(c->order()))
                   .arg(iequals(a, s.selected()) ? QStringLiteral("  Selected") : QString());
    }
    return out;
}

} // namespace

bkException::bkException(int errorNo, const QString& message_, const QString& procedure_, int lineNo,
                         QObject* parent)
    : QObject(parent), errorno(errorNo), message(redactSecrets(message_)), procedure(procedure_), lineno(lineNo)
{
    if (bkErrorMgr* em = bkErrorMgr::global()) em->setProcessingError(true);
    objects = dumpToStr(QStringLiteral("object"));
    memory = dumpToStr(QStringLiteral("memory"));
    status = dumpToStr(QStringLiteral("status"));
    stack = callstack(0);
    const auto& frames = operationFrames();
    stacklevel = int(frames.size());
    if (!frames.empty()) {
        const OperationFrame& f = frames.back();
        if (procedure.isEmpty()) procedure = f.objectName + QLatin1Char(':') + f.method;
        if (lineno == 0) lineno = f.line;
    }
}

bkException* bkException::fromPending(int errorNo, const QString& procedure, int lineNo)
{
    std::exception_ptr p = std::current_exception();
    if (!p) return nullptr;
    int number = kForeignFaultNumber;
    QString msg, details, proc = procedure;
    int line = lineNo;
    // Rethrowing lets the handlers sort the fault by type. bkRaisedError must come before its base
    // bkRuntimeError, or the details and the origin would be lost.
    try {
        std::rethrow_exception(p);
    } catch (const bkRaisedError& e) {
        number = e.number();
        msg = QString::fromStdString(e.message());
        details = e.details();
        if (proc.isEmpty() && !e.origin().method.isEmpty())
            proc = e.origin().objectName + QLatin1Char(':') + e.origin().method;
        if (line == 0) line = e.origin().line;
    } catch (const bkRuntimeError& e) {
        number = e.number();
        msg = QString::fromStdString(e.message());
    } catch (const std::exception& e) {
        msg = QString::fromUtf8(e.what());
    } catch (const ReturnToMaster&) {
        return nullptr; // an unwinding, not an error
    } catch (...) {
        msg = QStringLiteral("Unknown fault.");
    }
    // The report has no parent, so the caller has to see to its deletion.
    auto* ex = new bkException(errorNo ? errorNo : number, msg, proc, line);
    // The constructor redacts the message but knows nothing of details, so they are redacted here.
    ex->details = redactSecrets(details);
    return ex;
}

QString bkException::listing(const QString& type)
{
    if (type.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0) return objectsListing();
    if (type.compare(QLatin1String("memory"), Qt::CaseInsensitive) == 0) return memoryListing();
    if (type.compare(QLatin1String("status"), Qt::CaseInsensitive) == 0) return statusListing();
    return {};
}

bkException* bkException::drillexception(bkException* e)
{
    // Ends at the first report that wraps no other: when uservalue holds something else, such as a
    // number, the wrapper itself is returned. Null gives null.
    while (e && e->errorno == kThrownValue) {
        auto* inner = qobject_cast<bkException*>(QObjectAdapter::objectOf(e->uservalue));
        if (!inner) break;
        e = inner;
    }
    return e;
}

std::vector<QStringList> bkException::getDataInfo()
{
    std::vector<QStringList> rows;
    const bk::DataSession& session = bk::DataSession::current();
    int area = 0;
    for (const std::string& alias : session.aliases()) {
        // Counted before the cursor is checked, so the number is the alias's place in the list: if
        // the second of three has no cursor, the third still shows work area 3.
        ++area;
        const bk::CursorPtr c = session.find(alias);
        if (!c) continue;
        const bool selected = bk::iequals(alias, session.selected());
        // The runtime's buffer mode numbers: 1 none, 3 optimistic row, 5 optimistic table.
        const int bufferMode = c->buffering() == bk::Buffering::Row ? 3 : c->buffering() == bk::Buffering::Table ? 5 : 1;
        rows.push_back({QStringLiteral("Datasession: %1").arg(session.id()), QStringLiteral("Work area: %1").arg(area),
                        QStringLiteral("Alias: ") + QString::fromStdString(bk::upper(alias)),
                        // Cursors live in memory: no table file stands behind them.
                        QStringLiteral("DBF file: "), QStringLiteral("Record #: %1").arg(c->recno()),
                        QStringLiteral("Order: ") + QString::fromStdString(c->order()),
                        selected ? QStringLiteral("**Selected: Y") : QStringLiteral(" Selected: N"),
                        QStringLiteral("Buffer mode: %1").arg(bufferMode), QString(30, QLatin1Char('-'))});
    }
    return rows;
}

QVariantList bkException::dataInfo() const
{
    QVariantList rows;
    for (const QStringList& row : getDataInfo()) rows << QVariant(row);
    return rows;
}
