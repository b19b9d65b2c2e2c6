/*
 * Carries a Point of Sale object from connection to parsed answer. connect() joins the shared
 * session or begins one; getXMLRequest() then builds a request, processRequest() sends it, and
 * judgeResponse() parses the answer into m_oXML, from which readPage() fills the cursor. The steps
 * share state: the transaction type set while building decides which response element is looked
 * for, and the iterator fields carry a query from page to page. cleanup() gives up this object's
 * share of the session.
 */
#include "bkQuickBooksPOS.h"

#include "AppServices.h"
#include "QbDesktopProfile.h"
#include "QbPosRequestProcessor.h"
#include "QbProcessorError.h"
#include "bkObjectFactory.h"
#include "bkQBPOSMasterObject.h"
#include "qbxmlutil.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <memory>

using namespace bk;

namespace {

// Line ends in texts are kept as the point of sale sent them (CR LF).
constexpr unsigned kParseFlags = (pugi::parse_default | pugi::parse_declaration | pugi::parse_pi) & ~pugi::parse_eol;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The empty message set that getXMLRequest() appends to; it is built once and copied into each
// object's request template.
const QString& envelope()
{
    static const QString text = [] {
        const QString crlf = QStringLiteral("\r\n");
        return QStringLiteral("<?xml version=\"1.0\"?>") + crlf + QStringLiteral("<?qbposxml version=\"3.0\"?>") + crlf +
               QStringLiteral("<QBPOSXML>") + crlf + QStringLiteral("\t<QBPOSXMLMsgsRq onError=\"stopOnError\">") + crlf +
               QStringLiteral("\t</QBPOSXMLMsgsRq>") + crlf + QStringLiteral("</QBPOSXML>");
    }();
    return text;
}

void addValue(pugi::xml_node parent, const std::string& name, const std::string& text)
{
    parent.append_child(name.c_str()).text().set(text.c_str());
}

} // namespace

bkQuickBooksPOS::bkQuickBooksPOS(QObject* parent) : bkBizObj(parent), m_cXMLRequestTemplate(envelope())
{
    m_name = QStringLiteral("bkQuickBooksPOS");
}

// The qualified call names this class's own cleanup(), which does nothing if it has run before.
bkQuickBooksPOS::~bkQuickBooksPOS() { bkQuickBooksPOS::cleanup(); }

bool bkQuickBooksPOS::init(const QVariantList& values)
{
    // Values left out read as false and 0, so init() without arguments allows the automatic
    // connect and joins no given data session.
    const bool manualConnect = values.value(0).toBool();
    const int session = values.value(1).toInt();
    // Only the application object names the program to the point of sale.
    if (QbDesktopProfile* p = QbDesktopProfile::installed()) {
        m_cAppID = p->cAppName();
        m_cAppName = p->cAppLongName();
    }
    if (!bkBizObj::init(session > 0 ? QVariantList{session} : QVariantList{})) return false;
    if (!setAllProperties()) return false;
    if (m_lAutoConnect && !manualConnect) connect();
    return true;
}

bool bkQuickBooksPOS::setAllProperties() { return setupFieldArray(); }

bool bkQuickBooksPOS::setupFieldArray(const QString& specs)
{
    if (specs.trimmed().isEmpty()) {
        // The single blank entry stands for no fields; getRecordXML() skips it.
        m_aCursorFields = QStringList{QString()};
        return true;
    }
    return bkBizObj::setupFieldArray(specs);
}

void bkQuickBooksPOS::addTags()
{
    // getListID() searches on this tag, and answers an empty text for classes that give no
    // expression.
    if (!m_cIDSearchExpression.isEmpty()) addTag(QStringLiteral("idSearch"), m_cIDSearchExpression);
    bkBizObj::addTags();
}

// ---------------------------------------------------------------- session

QObject* bkQuickBooksPOS::oQBPOSXML() const { return m_oQBPOSXML.data(); }

QString bkQuickBooksPOS::computerName()
{
    const QString set = qEnvironmentVariable("COMPUTERNAME");
    return set.isEmpty() ? QSysInfo::machineHostName() : set;
}

void bkQuickBooksPOS::getConnectionString(QObject* processor)
{
    // Only this outer form is guarded. beginNewSession() calls buildConnectionString() directly,
    // so that a fault reaches its own catch block and the opened connection can be closed.
    guard("getConnectionString", [&] { buildConnectionString(processor); });
}

void bkQuickBooksPOS::buildConnectionString(QObject* processor)
{
    QbDesktopProfile* profile = QbDesktopProfile::installed();
    const QString setting = profile ? profile->cPOSConnectionString() : QString();
    // A configured setting wins before the processor is looked at, so the processor may be null in
    // that case.
    if (!setting.isEmpty()) {
        m_cConnectionString = setting;
        return;
    }
    auto* p = qobject_cast<QbPosRequestProcessor*>(processor);
    if (!p) throw bkRuntimeError(err::InvalidArgument, "No QuickBooks Point of Sale request processor was given.");
    // For a computer TILL1 with the company Shop open, this gives "Computer Name=TILL1;Company
    // Data=Shop".
    m_cConnectionString = QStringLiteral("Computer Name=") + computerName() + QStringLiteral(";Company Data=") +
                          p->currentCompanyFileName();
}

bool bkQuickBooksPOS::connect()
{
    return guard("connect", [&] {
        if (m_cAppID.isEmpty() || m_cAppName.isEmpty()) throw bkRuntimeError(err::InvalidArgument, kNoAppIdentity);
        // An object already connected must not count itself in a second time, since cleanup()
        // counts it out only once.
        if (m_oQBPOSXML) return true;
        bkQBPOSMasterObject* holder = bkQBPOSMasterObject::global();
        if (holder) {
            holder->incrementCount();
        } else {
            // createGlobal() starts the count at 1 for this object, so only the joining branch
            // increments.
            beginNewSession();
            holder = bkQBPOSMasterObject::global();
        }
        // Remembering the holder lets cleanup() tell this session from one begun later under the
        // same global name.
        m_joined = holder;
        m_oQBPOSXML = holder->processor();
        m_cTicket = holder->cTicket();
        return true;
    });
}

void bkQuickBooksPOS::beginNewSession()
{
    QString cls, lib, app;
    // The key QBPOSXML is resolved to a class here, so the platform's registration decides which
    // processor is made.
    bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(QStringLiteral("QBPOSXML")), cls, lib, app);
    // Until release() below, this pointer owns the processor and deletes it on each path that
    // throws.
    std::unique_ptr<QObject> made(bkObjectFactory::createInstance(cls, {}));
    auto* processor = qobject_cast<QbPosRequestProcessor*>(made.get());
    if (!processor)
        throw QbProcessorError(QbProcessorError::kCannotCreate,
                               "The QuickBooks Point of Sale request processor " + s(cls) + " cannot be created.");
    // A session that cannot be begun leaves no holder behind: the next
    // connect starts afresh instead of joining a session that is not there.
    bool opened = false;
    try {
        buildConnectionString(processor);
        processor->openConnection(m_cAppID, m_cAppName);
        opened = true;
        m_cTicket = processor->beginSession(m_cConnectionString);
    } catch (...) {
        m_cTicket.clear();
        // Only a connection that did open is closed; a fault in building the string or in
        // openConnection() skips this.
        if (opened) {
            try {
                processor->closeConnection();
            } catch (const QbProcessorError&) {
                // The fault that stopped the session is the one reported.
            }
        }
        throw;
    }
    // Ownership passes to the holder, so the unique_ptr must let go first or the processor would
    // be deleted twice.
    made.release();
    bkQBPOSMasterObject::createGlobal(processor, m_cTicket);
}

void bkQuickBooksPOS::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    bkBizObj::cleanup();
    bkQBPOSMasterObject* holder = bkQBPOSMasterObject::global();
    // Only the session this object joined counts it; a later one does not.
    if (holder && m_joined && holder == m_joined.data()) {
        // With two users the count is 2: the first cleanup leaves 1 and the session stays, the
        // second leaves 0 and releases it. With m_lAutoReleaseQBPOSXML off, the holder stays at 0
        // for a later connect() to join.
        holder->decrementCount();
        if (m_lAutoReleaseQBPOSXML && holder->getCount() <= 0) bkQBPOSMasterObject::releaseGlobal();
    }
    m_joined = nullptr;
    m_oQBPOSXML = nullptr;
    m_cTicket.clear();
    // The cursor is closed by its alias, so an object without an alias closes none here.
    if (!m_alias.isEmpty() && cursor()) workSession().close(s(m_alias));
}

QString bkQuickBooksPOS::error(int errorNo, const QString& method, int lineNo, const QString& message)
{
    // Stored before the base handles the error, so the text is already there for whatever the
    // handling calls.
    m_cErrorText = message;
    return bkBizObj::error(errorNo, method, lineNo, message);
}

// ---------------------------------------------------------------- requests

pugi::xml_node bkQuickBooksPOS::getXMLRequest(const QString& typeIn, pugi::xml_document& document)
{
    const QString type = typeIn.trimmed().toLower();
    if (type != QLatin1String("query") && type != QLatin1String("save"))
        throw bkRuntimeError(err::InvalidArgument, "Unknown qbposXML request type " + s(typeIn));
    // A document that already has content is kept, so several requests can be gathered in one
    // message set. The parse flags keep the XML declaration and the qbposxml instruction, which a
    // default parse would drop.
    if (!document.first_child()) document.load_string(s(m_cXMLRequestTemplate).c_str(), kParseFlags);
    pugi::xml_node messages = document.child("QBPOSXML").child("QBPOSXMLMsgsRq");
    if (!messages) throw bkRuntimeError(err::InvalidOperation, "The document holds no qbposXML message set.");

    const bool query = type == QLatin1String("query");
    // judgeResponse() builds the expected response name from this value, so the request sent
    // should be the one built last. A save on Customer gives CustomerAddRq while m_lAdd is set,
    // otherwise CustomerModRq.
    m_cXMLTranType = query ? QStringLiteral("Query") : m_lAdd ? QStringLiteral("Add") : QStringLiteral("Mod");
    const bool continuing = query && m_lUseIterator && m_lContinueIteration;
    pugi::xml_node rq = messages.append_child(s(m_cXMLName + m_cXMLTranType + QStringLiteral("Rq")).c_str());
    // Classes without m_lGetRecordXML get an empty request element, which the caller fills through
    // the returned node.
    if (!query && m_lGetRecordXML) getRecordXML(rq);
    if (query) {
        if (m_lUseIterator) {
            // The first page asks for Start; later pages send Continue with the iterator id taken
            // from the first answer.
            rq.append_attribute("iterator") = continuing ? "Continue" : "Start";
            if (continuing) rq.append_attribute("iteratorID") = s(m_cIteratorID).c_str();
            addValue(rq, "MaxReturned", std::to_string(m_nMaxReturned));
        }
        if (m_lIncludeCustomFields) addValue(rq, "OwnerID", "0");
    }
    // Every page of one query carries the same request id; a new one is made only when a request
    // starts afresh.
    if (!continuing) m_cRequestID = qbxml::newRequestID();
    rq.prepend_attribute("requestID") = s(m_cRequestID).c_str();
    return rq;
}

std::optional<std::string> bkQuickBooksPOS::recordText(const FieldSpec& spec)
{
    Cursor& c = requireCursor();
    // With no current row, or a column the cursor lacks, there is nothing to send and the element
    // is left out.
    if (c.eof() || c.bof() || c.fieldIndex(spec.name) < 0) return std::nullopt;
    const Value v = c.get(spec.name);
    if (v.isNull()) return std::nullopt;
    // An empty text or date says nothing and is left out; logical and
    // numeric values always say something, false and zero too.
    if ((v.isDate() && v.date().isEmpty()) || (v.isDateTime() && v.dateTime().isEmpty())) return std::nullopt;
    std::optional<std::string> text = castToXML(v);
    if (v.isText() && text && text->empty()) return std::nullopt;
    return text;
}

pugi::xml_node bkQuickBooksPOS::getRecordXML(pugi::xml_node parent)
{
    pugi::xml_node record = parent.append_child(s(m_cXMLName + m_cXMLTranType).c_str());
    // Elements follow the order of the field list, so reordering the specs changes the record
    // sent.
    for (const QString& specText : m_aCursorFields) {
        if (specText.trimmed().isEmpty()) continue;
        const FieldSpec spec = parseFieldSpec(s(specText));
        if (spec.readOnly) continue;
        const std::optional<std::string> text = recordText(spec);
        if (!text) continue;
        // BillAddress/City splits at the slash into the group BillAddress and the child City; a
        // path without a slash becomes a direct child of the record.
        const std::size_t slash = spec.path.find('/');
        if (slash == std::string::npos) {
            addValue(record, spec.path, *text);
            continue;
        }
        // The parts of one address gather in its element, which follows the
        // last value written into it.
        const std::string group = spec.path.substr(0, slash);
        pugi::xml_node container = record.child(group.c_str());
        if (!container) container = record.append_child(group.c_str());
        addValue(container, spec.path.substr(slash + 1), *text);
        record.append_move(container);
    }
    return record;
}

QString bkQuickBooksPOS::documentText(const pugi::xml_document& document) { return qbxml::documentText(document); }

void bkQuickBooksPOS::saveCopy(const QString& text, const QString& kind) const
{
    // Without an installed profile no copy is made. A customer query is handed over as
    // QBPOSCustomerQueryRequest.xml, and its answer as QBPOSCustomerQueryResponse.xml.
    if (QbDesktopProfile* p = QbDesktopProfile::installed())
        p->saveXML(text, QStringLiteral("QBPOS") + m_cXMLName + m_cXMLTranType + kind + QStringLiteral(".xml"));
}

bool bkQuickBooksPOS::processRequest()
{
    return guard("processRequest", [&] {
        // Cleared before sending, so a call that fails cannot leave the id or answer of the
        // previous one behind.
        m_cID.clear();
        m_cResponseXML.clear();
        saveCopy(m_cXMLRequest, QStringLiteral("Request"));
        if (!m_oQBPOSXML)
            throw QbProcessorError(QbProcessorError::kComException, "QuickBooks Point of Sale is not connected.");
        QString answer = m_oQBPOSXML->processRequest(m_cTicket, m_cXMLRequest);
        // The point of sale writes a line break inside a text as a vertical tab.
        answer.replace(QStringLiteral("&#11;"), QStringLiteral("\r\n"));
        m_cResponseXML = answer;
        saveCopy(m_cResponseXML, QStringLiteral("Response"));
        return judgeResponse();
    });
}

bool bkQuickBooksPOS::judgeResponse()
{
    // Must be read before the loop, which overwrites m_lContinueIteration with the state for the
    // next page.
    const bool firstPage = !m_lContinueIteration;
    const bool pagedQuery = m_cXMLTranType == QLatin1String("Query") && m_lUseIterator;
    m_oXML.reset();
    m_oXML.load_string(s(m_cResponseXML).c_str(), kParseFlags);
    // Named ranges keep a pointer to the name: it must outlive the loop.
    const std::string rsName = s(m_cXMLName + m_cXMLTranType + QStringLiteral("Rs"));
    const std::string retName = s(m_cXMLName + QStringLiteral("Ret"));
    bool any = false;
    bool ok = true;
    int rets = 0;
    pugi::xml_node onlyRet;
    for (pugi::xml_node rs : m_oXML.child("QBPOSXML").child("QBPOSXMLMsgsRs").children(rsName.c_str())) {
        any = true;
        if (pagedQuery) {
            if (firstPage) m_cIteratorID = q(rs.attribute("iteratorID").value());
            const pugi::xml_attribute remaining = rs.attribute("iteratorRemainingCount");
            // Compared as text: "250" sorts after "0" and asks for another page, while "0", an
            // empty value or a missing attribute ends the query.
            m_lContinueIteration = remaining && QString::fromUtf8(remaining.value()) > QLatin1String("0");
        }
        const QString message = QString::fromUtf8(rs.attribute("statusMessage").value());
        // Success is told by the start of the message alone. The first response with another text
        // supplies the error text and ends the loop, so later responses are not looked at.
        if (!message.startsWith(QLatin1String("Status OK"))) {
            m_cErrorText = message;
            ok = false;
            break;
        }
        for (pugi::xml_node r : rs.children(retName.c_str())) {
            ++rets;
            onlyRet = r;
        }
    }
    // An answer that does not parse, or holds no response of the expected name, lands here and
    // counts as failed.
    if (!any) return false;
    // An id is taken only when exactly one record came back, since with several there is no single
    // one to name. The element is ListID for list types and TxnID for transactions.
    if (ok && rets == 1) m_cID = q(onlyRet.child(s(m_cObjectType + QStringLiteral("ID")).c_str()).text().get());
    return ok;
}

// ---------------------------------------------------------------- query

int bkQuickBooksPOS::query()
{
    return guard("query", [&]() -> int {
        AppServices& app = AppServices::current();
        const QString benchmark = app.benchmarkStart();
        // Paging state left by an earlier query would make the first request a Continue, so it is
        // reset before the loop.
        m_lContinueIteration = false;
        m_cIteratorID.clear();
        m_cRequestID.clear();
        createCursor();
        // If three answers report 250, 50 and 0 remaining, the loop sends three requests: one
        // Start and two Continue. Without the iterator it ends after one.
        for (;;) {
            // Pending events are handled before each page, so the program can still react during a
            // long read.
            QCoreApplication::processEvents();
            pugi::xml_document document;
            getXMLRequest(QStringLiteral("Query"), document);
            m_cXMLRequest = documentText(document);
            // The rows of the pages read before stay when a page fails.
            if (!processRequest()) break;
            // The page has to be read before the next processRequest(), which resets m_oXML.
            readPage();
            if (!m_lContinueIteration) break;
        }
        app.benchmarkStop(benchmark, QString::fromLatin1(metaObject()->className()) + QStringLiteral(" query"),
                          QStringLiteral("query"), 1);
        // After a failed page this is the number of rows read up to then, so the count alone does
        // not show failure.
        return int(reccount());
    });
}

void bkQuickBooksPOS::readPage()
{
    const std::string rsName = s(m_cXMLName + QStringLiteral("QueryRs"));
    const std::string retName = s(m_cXMLName + QStringLiteral("Ret"));
    // The answer judged last is the page: it is read as parsed there.
    const pugi::xml_document& document = m_oXML;
    // The page is counted once it is in: a count after every row would make
    // a long list cost its square.
    for (pugi::xml_node record :
         document.child("QBPOSXML").child("QBPOSXMLMsgsRs").child(rsName.c_str()).children(retName.c_str())) {
        appendFromXML(record);
        // Custom fields come as DataExtRet children and are written to the row just appended, so
        // this must follow appendFromXML().
        if (m_lIncludeCustomFields)
            for (pugi::xml_node ext : record.children("DataExtRet")) qbxml::writeCustomField(*this, ext);
    }
    recount();
    getRecord();
}

void bkQuickBooksPOS::fillCustomField(const pugi::xml_node& dataExtRet) { qbxml::fillCustomField(*this, dataExtRet); }

// ---------------------------------------------------------------- save

bool bkQuickBooksPOS::save(const QString& request)
{
    return guard("save", [&] {
        // The hook runs before the request is built, so changes it makes to the row go into the
        // record.
        preSaveHook();
        if (!request.isEmpty()) {
            m_cXMLRequest = request;
        } else {
            pugi::xml_document document;
            getXMLRequest(QStringLiteral("Save"), document);
            m_cXMLRequest = documentText(document);
        }
        const bool ok = processRequest();
        if (ok) {
            // Once added, the row exists at the point of sale, so the next save becomes a Mod.
            // After a failure m_lAdd stays set and another save sends an Add again. postSaveHook()
            // already sees the flag cleared.
            if (m_lAdd) m_lAdd = false;
            postSaveHook();
        }
        return ok;
    });
}

QString bkQuickBooksPOS::getListID(const QString& search)
{
    return guard("getListID", [&]() -> QString {
        return m_cIDSearchExpression.isEmpty() ? QString() : qbxml::listIDOnSearchTag(*this, search);
    });
}

// ---------------------------------------------------------------- conversions

DateTime bkQuickBooksPOS::CtoT(const std::string& text)
{
    if (text.size() < 10) return DateTime();
    // Characters past the end of a text read as nothing, as a substring does.
    const auto part = [&](std::size_t from, std::size_t length) {
        return from < text.size() ? std::atoi(text.substr(from, length).c_str()) : 0;
    };
    // From "2024-03-05T14:07:09-05:00" the fixed positions give 2024, 3, 5, 14, 7 and 9, and the
    // zone is never reached. A bare "2024-03-05" is 10 characters long, so the three time parts
    // start past its end and read as 0.
    return DateTime::fromParts(part(0, 4), part(5, 2), part(8, 2), part(11, 2), part(14, 2), part(17, 2));
}
