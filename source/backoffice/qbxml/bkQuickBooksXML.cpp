/*
 * Turns field specs and the current row into qbXML requests, sends them through the shared
 * QuickBooks session and reads the answers back into the cursor. A query repeats getXMLRequest,
 * processRequest and readPage until the iterator has nothing left, while save and deleteRecord
 * send one request. getXMLRequest stores the transaction type, and judgeResponse uses it to name
 * the answer element it looks for, so the request has to be built on the same object before its
 * answer is judged. The parsed answer may be kept in m_oXML between judging and reading, which
 * spares a second parse of a large page.
 */
#include "bkQuickBooksXML.h"

#include "AppServices.h"
#include "QbDesktopProfile.h"
#include "QbProcessorError.h"
#include "QbRequestProcessor.h"
#include "SecretNames.h"
#include "bkChilkatXML.h"
#include "bkDate.h"
#include "bkObjectFactory.h"
#include "bkQBXDataExt.h"
#include "bkQBXMasterObject.h"
#include "qbxmlutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QScopeGuard>

#include <cstdio>
#include <cstring>
#include <utility>

using namespace bk;

namespace {

// The default flags of pugixml drop the declaration and processing instructions. Without the two
// additions the request template would lose its xml and qbxml header lines when it is loaded.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi;
constexpr int kUnreadableResponse = 1098;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// Whether the answer as judged (kParseFlags) has the elements and texts the
// component parser's reading of the same text gives, so that one parse
// serves both. That reading keeps a text of blanks alone in an element that
// holds nothing else; the judged one drops every text of blanks. So each run
// of blanks between a '>' and a "</" must follow an end tag or an empty
// element's tag, where the element around it already holds a child and both
// readings drop the run. A processing instruction inside the document (a
// node of the judged reading only), a zero byte (the judged reading stops
// there) or anything not recognised sends the page to a parse of its own.
bool judgedTreeServesThePage(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == ':' || static_cast<unsigned char>(c) >= 0x80;
    };
    const std::size_t n = text.size();
    if (std::memchr(text.data(), '\0', n)) return false;
    // The document's element starts at the first '<' that opens no
    // declaration, instruction, comment or type declaration.
    std::size_t root = 0;
    for (;;) {
        root = text.find('<', root);
        if (root == std::string::npos || root + 1 >= n) return false;
        if (text[root + 1] != '?' && text[root + 1] != '!') break;
        ++root;
    }
    if (text.find("<?", root) != std::string::npos) return false;
    for (std::size_t gt = text.find('>', root); gt != std::string::npos; gt = text.find('>', gt + 1)) {
        std::size_t e = gt + 1;
        while (e < n && blank(text[e])) ++e;
        // Passes over a '>' that has no blanks after it, or whose blanks are not followed by an
        // end tag. Just the runs that close an element can be read differently by the two parsers.
        if (e == gt + 1 || e + 1 >= n || text[e] != '<' || text[e + 1] != '/') continue;
        if (gt > 0 && text[gt - 1] == '/') continue; // an empty element's tag
        // Walks back over the tag's name. For "</Name>" it stops behind "</" and the run is
        // accepted; for "<Name>" it stops behind "<" alone, so the blanks are that element's own
        // text and the answer is no. A tag ending in an attribute, a comment's end or a name with
        // a hyphen is refused too, which costs no more than a second parse.
        std::size_t b = gt;
        while (b > 0 && nameChar(text[b - 1])) --b;
        if (b == gt || b < 2 || text[b - 1] != '/' || text[b - 2] != '<') return false; // not an end tag
    }
    return true;
}

// "SalesOrPurchase/AccountRef/FullName" gives three parts. An empty path gives one empty part, so
// callers may use front() and back() without a check.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = path.find('/', start);
        out.push_back(path.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// A container of the record (reference, address, sales block) is made once
// and found again by name, so the specs of one container stand together.
pugi::xml_node container(pugi::xml_node parent, const std::string& name)
{
    pugi::xml_node c = parent.child(name.c_str());
    return c ? c : parent.append_child(name.c_str());
}

// Appends a new element on every call, unlike container, so several elements of one name, such as
// IncludeRetElement, can stand side by side.
void addValue(pugi::xml_node parent, const std::string& name, const std::string& text)
{
    parent.append_child(name.c_str()).text().set(text.c_str());
}

// Each value added to a container moves it to the end of its parent.
void moveToEnd(pugi::xml_node node) { node.parent().append_move(node); }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// An invalid time becomes the empty DateTime, and toQDateTime turns that back into an invalid one,
// so "no date limit" survives the round trip. Fractions of a second and the time zone are not
// carried over.
DateTime toDateTime(const QDateTime& t)
{
    if (!t.isValid()) return {};
    const QDate d = t.date();
    const QTime c = t.time();
    return DateTime::fromParts(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second());
}

QDateTime toQDateTime(DateTime t)
{
    if (t.isEmpty()) return {};
    const Date d = t.date();
    return QDateTime(QDate(d.year(), d.month(), d.day()), QTime(t.hour(), t.minute(), t.second()));
}

QString programName() { return AppServices::current().cAppName(); }
QString programLongName() { return AppServices::current().cAppCaption(); }

} // namespace

bkQuickBooksXML::bkQuickBooksXML(QObject* parent) : bkBizObj(parent) { m_name = QStringLiteral("bkQuickBooksXML"); }

bkQuickBooksXML::~bkQuickBooksXML() { bkQuickBooksXML::cleanup(); }

// The first value switches the automatic connection off, the second is the data session number;
// missing ones read as false and 0, and 0 leaves the choice of session to the base. The
// application id and name are set first because connect refuses to work without them. A failed
// automatic connection does not make init fail, so callers learn of it later from the connection
// state.
bool bkQuickBooksXML::init(const QVariantList& values)
{
    const bool manualConnect = values.value(0).toBool();
    const int session = values.value(1).toInt();
    if (QbDesktopProfile* p = QbDesktopProfile::installed()) {
        m_cAppID = p->cAppName();
        m_cAppName = p->cAppLongName();
    } else {
        m_cAppID = programName();
        m_cAppName = programLongName();
    }
    if (!bkBizObj::init(session > 0 ? QVariantList{session} : QVariantList{})) return false;
    if (!setAllProperties()) return false;
    if (m_lAutoConnect && !manualConnect) connect();
    return true;
}

bool bkQuickBooksXML::setAllProperties()
{
    // Used when no desktop profile is installed; the header line then reads version="7.0".
    int major = 7, minor = 0;
    if (QbDesktopProfile* p = QbDesktopProfile::installed()) {
        major = p->nQBXMLMajorVersion();
        minor = p->nQBXMLMinorVersion();
    }
    const QString crlf = QStringLiteral("\r\n");
    // The empty QBXMLMsgsRq element is the place where getXMLRequest appends its request. With
    // stopOnError, QuickBooks does not go on to later requests of the set once one has failed.
    m_cXMLRequestTemplate = QStringLiteral("<?xml version=\"1.0\"?>") + crlf +
                            QStringLiteral("<?qbxml version=\"%1.%2\"?>").arg(major).arg(minor) + crlf +
                            QStringLiteral("<QBXML>") + crlf +
                            QStringLiteral("\t<QBXMLMsgsRq onError=\"stopOnError\">") + crlf +
                            QStringLiteral("\t</QBXMLMsgsRq>") + crlf + QStringLiteral("</QBXML>") + crlf;
    return setupFieldArray();
}

// ---------------------------------------------------------------- field specs

bool bkQuickBooksXML::setupFieldArray(const QString& specs) { return setupFieldArray(specs, {}); }

bool bkQuickBooksXML::setupFieldArray(const QString& specs, const QString& customSpecs)
{
    // Classes that build their requests themselves declare no fields.
    if (specs.trimmed().isEmpty())
        m_aCursorFields = QStringList{QString()};
    else if (!bkBizObj::setupFieldArray(specs))
        return false;
    // A list with one empty entry stands for "no custom fields". The loops over both spec lists
    // skip blank entries, so they need no other test for it.
    m_aCustomFields = QStringList{QString()};
    if (m_lIncludeCustomFields && !customSpecs.trimmed().isEmpty()) {
        QStringList parts = customSpecs.split(QLatin1Char('|'));
        // A closing '|' would leave an empty last spec: "Colour C(10)|Size C(5)|" is meant as two
        // fields, not three.
        if (parts.size() > 1 && parts.last().trimmed().isEmpty()) parts.removeLast();
        for (QString& p : parts) p = p.trimmed();
        m_aCustomFields = parts;
    }
    return true;
}

QString bkQuickBooksXML::getFields(const QString& delimiter)
{
    const QString d = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    QStringList defs;
    const QString own = bkBizObj::getFields(d);
    // Own and custom specs are joined with the same delimiter, so the custom fields follow the
    // object's own ones in the definition list. An empty own list adds no leading delimiter.
    if (!own.isEmpty()) defs << own;
    for (const QString& spec : m_aCustomFields)
        if (!spec.trimmed().isEmpty()) defs << spec.trimmed();
    return defs.join(d);
}

void bkQuickBooksXML::addTags()
{
    // The idSearch tag is made just when the search expression is the name of a field of the
    // cursor; any other expression gets no tag here.
    if (!m_cIDSearchExpression.isEmpty() && isField(m_cIDSearchExpression))
        addTag(QStringLiteral("idSearch"), m_cIDSearchExpression);
    // Tags are for seeking; the rows stay in the order QuickBooks sent them.
    bkBizObj::addTags();
}

void bkQuickBooksXML::setIncludeCustomFields(bool on)
{
    m_lIncludeCustomFields = on;
    // The custom specs are taken over while the flag is on and dropped while it is off, so the
    // arrays have to be set up again after a change. A cursor that already exists is not rebuilt
    // by this call.
    setupFieldArray();
}

QDateTime bkQuickBooksXML::tFromModifiedDate() const { return toQDateTime(m_tFrom); }
void bkQuickBooksXML::setFromModifiedDate(const QDateTime& t) { m_tFrom = toDateTime(t); }
QDateTime bkQuickBooksXML::tToModifiedDate() const { return toQDateTime(m_tTo); }
void bkQuickBooksXML::setToModifiedDate(const QDateTime& t) { m_tTo = toDateTime(t); }

QString bkQuickBooksXML::modifiedDateText(DateTime t)
{
    bkDate d;
    d.fromT(t);
    return q(d.toISO_8601());
}

// ---------------------------------------------------------------- session

QObject* bkQuickBooksXML::oQBXML() const { return m_oQBXML.data(); }

bool bkQuickBooksXML::connect()
{
    return guard("connect", [&] {
        // An object that already holds the processor must not be counted again: cleanup takes away
        // one count per object, and a second one would keep the session open after the last user
        // has gone.
        if (m_oQBXML) return true;
        if (m_cAppID.isEmpty() || m_cAppName.isEmpty())
            throw bkRuntimeError(err::InvalidArgument, "The QuickBooks application id and name must not be empty.");
        bkQBXMasterObject* holder = bkQBXMasterObject::global();
        if (!holder) {
            // connectNewSession counts this object itself, so the count is raised here just for a
            // session that was found already running.
            if (!connectNewSession()) return false;
            holder = bkQBXMasterObject::global();
        } else {
            qbxml::trace(QStringLiteral("Incrementing session count for existing QuickBooks SDK session to ") +
                         QString::number(holder->getCount() + 1));
            holder->incrementCount();
        }
        m_oQBXML = holder->processor();
        m_cTicket = holder->cTicket();
        m_lConnected = true;
        return true;
    });
}

bool bkQuickBooksXML::connectNewSession()
{
    qbxml::trace(QStringLiteral("Establishing new QuickBooks SDK connection"));
    // Decided before anything is made, so an unattended run without a
    // company file stops here and no dialog waits for a person.
    const std::optional<QString> companyFile = getCompanyFile();
    if (!companyFile) {
        m_cErrorText = QString::fromLatin1(kNoCompanyFile);
        qbxml::trace(m_cErrorText);
        return false;
    }

    QbRequestProcessor* processor = nullptr;
    // Makes the processor in up to five attempts and leaves the loop at the first success. A
    // processor that cannot be created is merely traced, while other errors also reach the error
    // manager. Neither ends the loop early.
    for (int attempt = 1; attempt <= 5 && !processor; ++attempt) {
        try {
            QString cls, lib, app;
            bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(QStringLiteral("QBXML")), cls, lib, app);
            QObject* made = bkObjectFactory::createInstance(cls, {});
            processor = qobject_cast<QbRequestProcessor*>(made);
            if (!processor) {
                // The object made is of another class and nobody owns it. It is deleted before the
                // throw, or every further attempt would leave one behind.
                delete made;
                throw QbProcessorError(QbProcessorError::kCannotCreate,
                                       "The QuickBooks request processor " + s(cls) + " cannot be created.");
            }
        } catch (const bkRuntimeError& e) {
            if (e.number() == QbProcessorError::kCannotCreate) {
                qbxml::trace(QStringLiteral("Attempt #") + QString::number(attempt) + QStringLiteral("Error ") +
                             QString::number(e.number()) + QStringLiteral(" in connect at line ") +
                             QString::number(__LINE__) + QStringLiteral("."));
            } else {
                // The error manager hears of it; the next attempt follows all the same.
                error(e.number(), QStringLiteral("connect"), __LINE__, q(e.message()));
            }
        }
    }
    if (!processor) return false;

    m_cQBCompanyFile = *companyFile;
    qbxml::trace(QStringLiteral("Opening connection as ") + m_cAppID + QLatin1Char('/') + m_cAppName);
    bool opened = false;
    try {
        processor->openConnection(m_cAppID, m_cAppName);
        opened = true;
    } catch (const QbProcessorError& e) {
        recordProcessorError(e, QStringLiteral("connect"));
    }
    beginSession(*processor);
    // An empty ticket is the mark of a failed session. The connection is closed when it was opened
    // above, and the processor is deleted here because no holder has taken it over yet.
    if (m_cTicket.isEmpty()) {
        if (opened) {
            try {
                processor->closeConnection();
            } catch (const QbProcessorError& e) {
                qbxml::logNonFatal(e, QStringLiteral("connect"));
            }
        }
        delete processor;
        return false;
    }
    // From here on the holder owns the processor, so it must not be deleted in this method any
    // more. The count raised below stands for the object that is connecting.
    bkQBXMasterObject* holder = bkQBXMasterObject::createGlobal(processor, m_cTicket);
    qbxml::trace(QStringLiteral("Registering session (ticket=") + m_cTicket + QStringLiteral(")"));
    holder->incrementCount();
    return true;
}

void bkQuickBooksXML::beginSession(QbRequestProcessor& processor)
{
    qbxml::trace(QStringLiteral("Beginning session to ") + m_cQBCompanyFile);
    try {
        m_cTicket = processor.beginSession(m_cQBCompanyFile, QStringLiteral("2"));
    } catch (const QbProcessorError& e) {
        qbxml::trace(QStringLiteral("Error ") + QString::number(e.number()) +
                     QStringLiteral(" in QBBeginSession at line ") + QString::number(__LINE__) + QStringLiteral("."));
        // Cleared so that a ticket from an earlier session cannot pass for a new one:
        // connectNewSession tells success from failure by this text alone.
        m_cTicket.clear();
        m_cErrorText = QString::fromLatin1(kBeginSessionFailed) + QStringLiteral("\r\n\r\n") + q(e.message());
    }
}

// Asks the profile first, then, unless the program runs quietly, the user. No value means that
// there is no way to get a name and stops the connection. A dialog closed without a choice gives
// an empty name instead, and with that the connection is still tried.
std::optional<QString> bkQuickBooksXML::getCompanyFile()
{
    if (QbDesktopProfile* p = QbDesktopProfile::installed())
        if (!p->cQBFileName().trimmed().isEmpty()) return p->cQBFileName();
    if (AppServices::current().lQuiet()) return std::nullopt;
    // The program's open-file dialog, where it has one.
    QString cls, lib, app;
    bkObjectFactory::parseCreationText(bkObjectFactory::instance().getClass(QStringLiteral("commonDialog")), cls, lib, app);
    if (cls.isEmpty() || !bkObjectFactory::isRegistered(cls)) return std::nullopt;
    QObject* dialog = bkObjectFactory::createInstance(cls, {});
    if (!dialog) return std::nullopt;
    // The dialog's class is known by its registered name alone, so its methods and properties are
    // reached by name through the meta-object system.
    QMetaObject::invokeMethod(dialog, "addFilter", Q_ARG(QString, QStringLiteral("QuickBooks company file")),
                              Q_ARG(QString, QStringLiteral("*.qbw")));
    dialog->setProperty("cTitleBarText", QStringLiteral("Select the QuickBooks company file"));
    QMetaObject::invokeMethod(dialog, "showDialog");
    QString chosen;
    if (dialog->property("nFileCount").toInt() > 0)
        chosen = dialog->property("cFilePath").toString() + dialog->property("cFileName").toString();
    // Objects of the bkCustom family are let go through release(); any other object is simply
    // deleted.
    if (auto* kit = qobject_cast<bkCustom*>(dialog)) kit->release();
    else delete dialog;
    return chosen;
}

void bkQuickBooksXML::cleanup()
{
    if (m_cleanedUp) return;
    // Set first, because the destructor calls this method again after an explicit cleanup, and a
    // second pass would lower the session count twice.
    m_cleanedUp = true;
    bkBizObj::cleanup();
    if (bkQBXMasterObject* holder = bkQBXMasterObject::global()) {
        // Lowers the count if this object had raised it. The holder goes when no connected object
        // is left and automatic release is on, and that ends the QuickBooks session for the whole
        // process. The check comes after the decrement, so the last user is the one who releases
        // it.
        if (m_lConnected) holder->decrementCount();
        if (m_lAutoReleaseQBXML && holder->getCount() <= 0) bkQBXMasterObject::releaseGlobal();
    }
    m_lConnected = false;
    m_oQBXML = nullptr;
    m_cTicket.clear();
    if (!m_alias.isEmpty() && cursor()) workSession().close(s(m_alias));
}

// ---------------------------------------------------------------- requests

QString bkQuickBooksXML::newRequestID()
{
    m_cRequestID = qbxml::newRequestID();
    return m_cRequestID;
}

QString bkQuickBooksXML::documentText(const pugi::xml_document& document) { return qbxml::documentText(document); }

// Appends one request element to the document and returns it. The type is matched without regard
// to case or outer blanks; an unknown one throws before the document is touched. The transaction
// type stored on the way is needed later by getRecordXML, saveCopy and judgeResponse.
pugi::xml_node bkQuickBooksXML::getXMLRequest(const QString& typeIn, pugi::xml_document& document)
{
    const QString lower = typeIn.trimmed().toLower();
    QString type;
    if (lower == QLatin1String("query")) type = QStringLiteral("Query");
    else if (lower == QLatin1String("save")) type = QStringLiteral("Save");
    else if (lower == QLatin1String("del")) type = QStringLiteral("Del");
    else throw bkRuntimeError(err::InvalidArgument, "Unknown qbXML request type " + s(typeIn));

    // An empty document gets the template. A document that already has content is kept and the new
    // request is added behind the earlier ones, so a caller can collect several in one message
    // set.
    if (!document.first_child()) document.load_string(s(m_cXMLRequestTemplate).c_str(), kParseFlags);
    pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRq");
    if (!messages) throw bkRuntimeError(err::InvalidOperation, "The document holds no qbXML message set.");

    bool withRecord = false;
    QString tran;
    if (type == QLatin1String("Save")) {
        tran = m_lAdd ? QStringLiteral("Add") : QStringLiteral("Mod");
        withRecord = m_lGetRecordXML;
    } else if (type == QLatin1String("Del")) {
        // A DataExt record is deleted by a request of its own that can carry the record. Other
        // objects are deleted by the general ListDel request, which names the object type and its
        // ListID.
        if (m_cXMLName == QLatin1String("DataExt")) {
            tran = QStringLiteral("Del");
            withRecord = m_lGetRecordXML;
        } else {
            tran = QStringLiteral("ListDel");
        }
    } else {
        tran = QStringLiteral("Query");
    }
    m_cXMLTranType = tran;
    // True from the second page of an iterated query on. Such a request repeats the iterator's id
    // and keeps the request id of the first page.
    const bool continuing = tran == QLatin1String("Query") && m_lUseIterator && m_lContinueIteration;
    // "Customer" with "Query" gives CustomerQueryRq. ListDel has a fixed name, since the object
    // type stands inside that request.
    const QString element = tran == QLatin1String("ListDel") ? QStringLiteral("ListDelRq") : m_cXMLName + tran + QStringLiteral("Rq");
    pugi::xml_node rq = messages.append_child(s(element).c_str());

    if (withRecord) {
        getRecordXML(rq);
    } else if (tran == QLatin1String("ListDel")) {
        addValue(rq, "ListDelType", s(m_cXMLName));
        const Value id = isField(QStringLiteral("ListID")) ? getValue(QStringLiteral("ListID"), Value(true)) : Value("");
        addValue(rq, "ListID", id.isText() ? id.text() : std::string());
    } else if (tran == QLatin1String("Query")) {
        // The first page opens the iterator with "Start". Later pages send "Continue" with the id
        // that judgeResponse took from the first answer. MaxReturned goes along with both and sets
        // the page size.
        if (m_lUseIterator) {
            if (continuing) {
                rq.append_attribute("iterator") = "Continue";
                rq.append_attribute("iteratorID") = s(m_cIteratorID).c_str();
            } else {
                rq.append_attribute("iterator") = "Start";
            }
            addValue(rq, "MaxReturned", std::to_string(m_nMaxReturned));
        }
        // From here to OwnerID the elements stand in the order of the qbXML schema. QuickBooks
        // validates requests against it and rejects elements that are out of place, so new filters
        // must go in at their schema position.
        if (m_lIncludeInactive) addValue(rq, "ActiveStatus", "All");
        if (!m_tFrom.isEmpty()) addValue(rq, "FromModifiedDate", s(modifiedDateText(m_tFrom)));
        if (!m_tTo.isEmpty()) addValue(rq, "ToModifiedDate", s(modifiedDateText(m_tTo)));
        if (m_lIncludeRetElementList) {
            for (const QString& spec : m_aCursorFields) {
                if (spec.trimmed().isEmpty()) continue;
                // The top element of the path is what can be asked for: "BillAddress/City" asks
                // for BillAddress. Two fields of one address therefore write the same name twice.
                addValue(rq, "IncludeRetElement", splitPath(parseFieldSpec(s(spec)).path).front());
            }
            const bool anyCustom = std::any_of(m_aCustomFields.begin(), m_aCustomFields.end(),
                                               [](const QString& c) { return !c.trimmed().isEmpty(); });
            // Custom field values arrive in DataExtRet elements. Once the returned elements are
            // restricted by a list, these have to be on it or no custom value would come back.
            if (anyCustom) addValue(rq, "IncludeRetElement", "DataExtRet");
        }
        if (m_lIncludeCustomFields) addValue(rq, "OwnerID", "0");
    }
    if (!continuing) newRequestID();
    rq.prepend_attribute("requestID") = s(m_cRequestID).c_str();
    return rq;
}

// Gives the current row's field as request text. No value is returned when there is no current
// row, no such field or a null; an empty text is a result of its own. The format follows the type
// in the cursor's schema, not the spec, of which just the name is used.
std::optional<std::string> bkQuickBooksXML::valueText(const FieldSpec& spec)
{
    Cursor& c = requireCursor();
    if (c.eof() || c.bof()) return std::nullopt;
    const int fi = c.fieldIndex(spec.name);
    if (fi < 0) return std::nullopt;
    const Field& f = c.schema()[std::size_t(fi)];
    const Value v = c.get(spec.name);
    if (v.isNull()) return std::nullopt;
    switch (f.type) {
    case FieldType::Numeric:
        // The field's own number of decimals is written out in full: 2.5 in a field with two
        // decimals becomes "2.50". Currency below has a fixed four, so 12.5 becomes "12.5000".
        return s(QString::number(v.toDouble(), 'f', f.decimals));
    case FieldType::Integer:
        return std::to_string(v.toInt());
    case FieldType::Currency:
        return s(QString::number(v.toDouble(), 'f', 4));
    case FieldType::Date:
        if (v.isDate() && !v.date().isEmpty()) return ttoc(DateTime::fromDate(v.date()));
        return std::string();
    default:
        return castToXML(v);
    }
}

pugi::xml_node bkQuickBooksXML::getRecordXML(pugi::xml_node parent)
{
    pugi::xml_node record = parent.append_child(s(m_cXMLName + m_cXMLTranType).c_str());
    const bool mod = m_cXMLTranType == QLatin1String("Mod");
    // Specs name the block SalesOrPurchase in either case; when a record is modified the element
    // has to be called SalesOrPurchaseMod.
    const std::string block = mod ? "SalesOrPurchaseMod" : "SalesOrPurchase";
    for (const QString& specText : m_aCursorFields) {
        if (specText.trimmed().isEmpty()) continue;
        const FieldSpec spec = parseFieldSpec(s(specText));
        // Read-only fields and those read from an attribute come from QuickBooks and are not sent
        // back.
        if (spec.readOnly || !spec.attribute.empty()) continue;
        const std::vector<std::string> parts = splitPath(spec.path);
        const bool inBlock = parts.size() > 1 && parts.front() == "SalesOrPurchase";
        // The sales block stands in the record even when none of its fields has a value.
        pugi::xml_node blockNode = inBlock ? container(record, block) : pugi::xml_node();
        const std::optional<std::string> text = valueText(spec);
        if (!text || text->empty()) continue;
        if (inBlock) {
            // A path such as "SalesOrPurchase/AccountRef/FullName" needs a reference element
            // inside the block. Other fields of the block are written directly into it under the
            // last part of their path.
            if (parts.size() == 3 && parts[2] == "FullName") {
                pugi::xml_node ref = container(blockNode, parts[1]);
                addValue(ref, "FullName", *text);
                // Moves the reference behind what the block holds so far; the block itself is then
                // moved to the end of the record. The element order thus follows the last spec
                // with a value in each container, which makes the order of the specs significant.
                moveToEnd(ref);
            } else {
                addValue(blockNode, parts.back(), *text);
            }
            moveToEnd(blockNode);
        } else if (parts.size() == 1) {
            addValue(record, parts[0], *text);
        } else if (parts.size() == 2 && parts[1] == "FullName") {
            pugi::xml_node ref = container(record, parts[0]);
            addValue(ref, "FullName", *text);
            moveToEnd(ref);
        } else if (parts.size() == 2 && parts[0].find("Address") != std::string::npos) {
            pugi::xml_node address = container(record, parts[0]);
            addValue(address, parts[1], *text);
            moveToEnd(address);
        } else {
            // Any other path keeps its last part alone, written directly into the record:
            // "ParentRef/ListID" would give a plain ListID element.
            addValue(record, parts.back(), *text);
        }
    }
    return record;
}

void bkQuickBooksXML::saveCopy(const QString& text, const QString& kind) const
{
    // The name is put together from object, transaction and kind, as in
    // QBCustomerQueryRequest.xml. Without an installed profile no copy is kept.
    if (QbDesktopProfile* p = QbDesktopProfile::installed())
        p->saveXML(text, QStringLiteral("QB") + m_cXMLName + m_cXMLTranType + kind + QStringLiteral(".xml"));
}

void bkQuickBooksXML::recordProcessorError(const QbProcessorError& e, const QString& method)
{
    // submit tells success from failure by this flag, and processRequest lowers it again before
    // the next request.
    m_lErrorOccurred = true;
    m_cErrorText = qbxml::withoutTripleBlanks(q(e.message()));
    qbxml::logNonFatal(e, method);
}

bool bkQuickBooksXML::submit()
{
    saveCopy(m_cXMLRequest, QStringLiteral("Request"));
    qbxml::trace(QStringLiteral("Submitting request to QuickBooks SDK (ticket=") + m_cTicket + QStringLiteral(")"));
    // A missing connection is recorded like an error of the processor, so both take the same way
    // out below: the error text is saved in place of the response, logged, and the result is
    // false.
    if (!m_oQBXML) {
        recordProcessorError(QbProcessorError(QbProcessorError::kComException, "QuickBooks is not connected."),
                             QStringLiteral("processRequest"));
    } else {
        try {
            m_cResponseXML = m_oQBXML->processRequest(m_cTicket, m_cXMLRequest);
            qbxml::trace(QStringLiteral("Received response from QuickBooks SDK"));
        } catch (const QbProcessorError& e) {
            recordProcessorError(e, QStringLiteral("processRequest"));
        }
    }
    if (m_lErrorOccurred) {
        saveCopy(m_cErrorText, QStringLiteral("Response"));
        qbxml::logError(QStringLiteral("QuickBooks ") + m_cXMLName + QStringLiteral(" query failed: ") + m_cErrorText,
                        QStringLiteral("processRequest"));
        return false;
    }
    saveCopy(m_cResponseXML, QStringLiteral("Response"));
    return true;
}

bool bkQuickBooksXML::processRequest()
{
    return guard("processRequest", [&] {
        // Whatever the previous request left is cleared first. Otherwise an old record id or
        // response could be taken for the result of a request that failed.
        m_lErrorOccurred = false;
        m_cResponseXML.clear();
        m_cID.clear();
        m_answerKept = false;
        if (!submit()) return false;
        const bool ok = judgeResponse();
        // A query's page is read from the judged answer where that is the
        // same tree; it is emptied once the page is read.
        if (!ok) m_answerKept = false;
        if (!m_answerKept) m_oXML.reset();
        return ok;
    });
}

// Parses the response and decides whether QuickBooks accepted the request. On the way it takes
// over the iterator's state, the id and edit sequence of a single returned record, and the error
// text of a refusal. A response without the expected answer element counts as a failure.
bool bkQuickBooksXML::judgeResponse()
{
    // Read before the loop, which overwrites m_lContinueIteration with the state for the next
    // page.
    const bool firstPage = !m_lContinueIteration;
    m_oXML.reset();
    {
        const std::string text = s(m_cResponseXML);
        const pugi::xml_parse_result parsed = m_oXML.load_string(text.c_str(), kParseFlags);
        // The tree is kept for readPage just when query asked for it. The text is stored
        // alongside, so that takeJudgedAnswer can tell whether the tree still belongs to the
        // current response.
        m_answerKept = m_keepAnswer;
        m_answerText = m_cResponseXML;
        m_answerServesComponent = m_keepAnswer && parsed && judgedTreeServesThePage(text);
    }
    // Named ranges keep a pointer to the name: it must outlive the loop.
    const std::string rsName =
        s(m_cXMLTranType == QLatin1String("ListDel") ? QStringLiteral("ListDelRs") : m_cXMLName + m_cXMLTranType + QStringLiteral("Rs"));
    const std::string retName = s(m_cXMLName + QStringLiteral("Ret"));
    const bool pagedQuery = m_cXMLTranType == QLatin1String("Query") && m_lUseIterator;
    bool any = false;
    bool ok = true;
    int rets = 0;
    pugi::xml_node onlyRet;
    for (pugi::xml_node rs : m_oXML.child("QBXML").child("QBXMLMsgsRs").children(rsName.c_str())) {
        any = true;
        const QString message = q(rs.attribute("statusMessage").value());
        const bool success = qbxml::answerWritten(rs, retName.c_str());
        // An answer that was carried out but whose message does not start with "Status OK" holds a
        // warning. It is traced and the request still counts as successful.
        const bool warned = success && !message.startsWith(QLatin1String("Status OK"));
        if (pagedQuery) {
            if (firstPage) m_cIteratorID = q(rs.attribute("iteratorID").value());
            const pugi::xml_attribute remaining = rs.attribute("iteratorRemainingCount");
            // A remaining count of 0, or none at all, ends the iteration; with 250 records left
            // the query goes on to another page.
            m_lContinueIteration = remaining && remaining.as_int() > 0;
        }
        // The first refused answer supplies the error text and ends the loop, so later answers are
        // not looked at.
        if (!success) {
            m_cErrorText = message;
            ok = false;
            break;
        }
        if (warned) qbxml::trace(QStringLiteral("QuickBooks warning: ") + message);
        for (pugi::xml_node r : rs.children(retName.c_str())) {
            ++rets;
            onlyRet = r;
        }
    }
    if (!any) return false;
    // An id is unambiguous when exactly one record came back. With none or several, m_cID stays
    // empty as processRequest left it, and the edit sequence keeps its earlier value.
    if (ok && m_cXMLName != QLatin1String("DataExt") && rets == 1) {
        m_cID = q(onlyRet.child(s(m_cObjectType + QStringLiteral("ID")).c_str()).text().get());
        m_cEditSequence = q(onlyRet.child("EditSequence").text().get());
    }
    return ok;
}

// ---------------------------------------------------------------- query

int bkQuickBooksXML::query()
{
    return guard("query", [&]() -> int {
        emit progressStatus(QStringLiteral("Querying ") + m_cXMLName + QStringLiteral("..."));
        AppServices& app = AppServices::current();
        const bool componentParser = !QFileInfo::exists(QDir(app.getAppHome()).filePath(QStringLiteral("UseMSXMLForQB.txt")));
        const QString benchmark = app.benchmarkStart();
        // getXMLRequest reads these to choose between "Start" and "Continue", so they must be
        // reset before the first page. A query broken off earlier would otherwise be continued by
        // mistake.
        m_lContinueIteration = false;
        m_cIteratorID.clear();
        m_cRequestID.clear();
        QbDesktopProfile* profile = QbDesktopProfile::installed();
        m_parserLog = componentParser && profile &&
                      QFileInfo::exists(QDir(profile->cXMLPath()).filePath(QStringLiteral("Kestrix.XML.log.txt")));
        // Made once, before the loop: the rows of all pages are added to the same cursor.
        createCursor();
        for (;;) {
            QCoreApplication::processEvents();
            pugi::xml_document document;
            getXMLRequest(QStringLiteral("Query"), document);
            m_cXMLRequest = documentText(document);
            // Runs at the end of each round, also on a break or an exception. The kept tree and
            // text of a page do not outlive it, and a later request cannot read them.
            const auto dropAnswer = qScopeGuard([&] {
                m_keepAnswer = false;
                m_answerKept = false;
                m_answerServesComponent = false;
                m_answerText.clear();
                m_oXML.reset();
            });
            // The rows of the pages read before stay when a page fails.
            m_keepAnswer = true;
            const bool answered = processRequest();
            m_keepAnswer = false;
            if (!answered) break;
            readPage(componentParser);
            if (!m_lContinueIteration) break;
        }
        emit progressStatus(QString());
        app.benchmarkStop(benchmark, QString::fromLatin1(metaObject()->className()) + QStringLiteral(" query"),
                          QStringLiteral("query"), 1);
        // Counts the rows in the cursor, so a query whose third page failed still reports those of
        // the first two.
        return int(reccount());
    });
}

void bkQuickBooksXML::componentParserLog(const QString& line) const
{
    // The flag was settled at the start of the query by the presence of the log file, which spares
    // a look at the disk for each record. Lines pass through redactSecrets before they are
    // written.
    if (!m_parserLog) return;
    QbDesktopProfile* profile = QbDesktopProfile::installed();
    if (!profile) return;
    QFile f(QDir(profile->cXMLPath()).filePath(QStringLiteral("Kestrix.XML.log.txt")));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    f.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + bk::redactSecrets(line) +
             QLatin1Char('\n'))
                .toUtf8());
}

bool bkQuickBooksXML::readPage(bool componentParser)
{
    const std::string rsName = s(m_cXMLName + QStringLiteral("QueryRs"));
    const std::string retName = s(m_cXMLName + QStringLiteral("Ret"));
    if (componentParser) {
        qbxml::trace(QStringLiteral("Reading the QuickBooks response with the component XML parser"));
        // The answer's element is read where it is parsed: a page of
        // thousands of records is not copied out first.
        pugi::xml_node found;
        // The node found is a mere handle into the parser's document or into judgedAnswer below.
        // Both are declared outside the loop because they must live until the last row has been
        // read.
        bkChilkatXML parser;
        // The page's rows are read from a document of its own, whatever a
        // hook run for a row asks of this object meanwhile.
        pugi::xml_document judgedAnswer;
        const bool judged = takeJudgedAnswer(true, judgedAnswer);
        for (int attempt = 1; attempt <= 3 && !found; ++attempt) {
            componentParserLog(QStringLiteral("LoadXml: %1 characters").arg(m_cResponseXML.size()));
            if (judged) {
                found = bkChilkatXML::findNodeBelow(judgedAnswer.document_element(), rsName);
            } else if (parser.loadxml(s(m_cResponseXML))) {
                found = parser.findNode(rsName);
            }
            componentParserLog(QStringLiteral("SearchForTag %1: %2").arg(q(rsName), found ? QStringLiteral("found") : QStringLiteral("not found")));
            if (!found) qbxml::trace(QStringLiteral("Retry XML parser"));
        }
        if (!found)
            throw bkRuntimeError(kUnreadableResponse, "The QuickBooks " + s(m_cXMLName) + " response could not be read.");
        int n = 0;
        // While this is set, insert takes its shorter way for rows read from a page. The earlier
        // value is put back at the end, so a page read from within another page's hook does not
        // switch the mode off for the outer one.
        const bool wasReading = std::exchange(m_readingPage, true);
        const auto restore = qScopeGuard([&] { m_readingPage = wasReading; });
        for (pugi::xml_node record : found.children()) {
            if (record.type() != pugi::node_element) continue;
            // The line is made only for the log: a page holds thousands of records.
            ++n;
            if (m_parserLog) componentParserLog(QStringLiteral("Record %1: %2").arg(n).arg(q(record.name())));
            fillFromXMLC(record);
            if (m_lIncludeCustomFields)
                for (pugi::xml_node ext : record.children("DataExtRet")) fillCustomField(ext);
        }
        return true;
    }
    qbxml::trace(QStringLiteral("Reading the QuickBooks response with the XML document object model"));
    pugi::xml_document document;
    // The kept tree was parsed with the same flags, so it can serve here without the extra check
    // that the component parser's reading needs.
    if (!takeJudgedAnswer(false, document)) document.load_string(s(m_cResponseXML).c_str(), kParseFlags);
    for (pugi::xml_node record : document.child("QBXML").child("QBXMLMsgsRs").child(rsName.c_str()).children(retName.c_str())) {
        fillFromXML(record);
        if (m_lIncludeCustomFields)
            for (pugi::xml_node ext : record.children("DataExtRet")) fillCustomField(ext);
    }
    return true;
}

// Hands the tree parsed by judgeResponse to the reader, if it still fits, and returns whether it
// did. The offer holds for one call: the flags, the stored text and m_oXML are cleared in either
// case, so a second call returns false and the caller has to parse.
bool bkQuickBooksXML::takeJudgedAnswer(bool componentParser, pugi::xml_document& into)
{
    // The judged answer is of this very text (a changed text has another buffer).
    const bool kept = m_answerKept && m_answerText.constData() == m_cResponseXML.constData() &&
                      m_answerText.size() == m_cResponseXML.size() && (!componentParser || m_answerServesComponent);
    m_answerKept = false;
    m_answerServesComponent = false;
    m_answerText.clear();
    // Moving the document passes its nodes on without copying them and leaves the object's own one
    // empty.
    if (kept) into = std::move(m_oXML);
    m_oXML.reset();
    return kept;
}

void bkQuickBooksXML::fillCustomField(const pugi::xml_node& dataExtRet) { qbxml::fillCustomField(*this, dataExtRet); }

RecordPtr bkQuickBooksXML::insert(const RecordPtr& record)
{
    // Outside of page reading the base does the whole work, including the record it returns.
    if (!m_readingPage) return bkBizObj::insert(record);
    // The steps of bkBizObj::insert (appendBlank, then setRecord), each under
    // a guard of its own as there. Where those end by building the row's
    // record, only the record held for the pointer is marked to be built
    // again (the cursor is there: the step before used it), as no QuickBooks
    // class reads more from getRecord than the row.
    const auto rowChanged = [&] { reload(); };
    return guard("insert", [&]() -> RecordPtr {
        guard("appendBlank", [&] {
            if (!cursor()) createCursor();
            guard("appendBlank", [&] {
                requireCursor().append();
                setFieldDefaultValues();
                recount();
                checkRecordPointer();
                rowChanged();
            });
        });
        guard("setRecord", [&] {
            if (!record) return;
            if (m_lStripBlankFieldsOnSetRecord) stripBlanks(record);
            beforeSetRecord(record);
            requireCursor().fromRecord(*record);
            recount();
            rowChanged();
        });
        // No record is built for a row read from a page, so callers get null here and must not
        // rely on the result.
        return nullptr;
    });
}

// Tells whether a row may be added in one piece by appendReadRow. That way skips default values,
// blank stripping and the separate steps of insert, so it is open while none of them has anything
// to do: no stripping, no defaults, a writable unbuffered cursor, and nobody listening to the
// pointer or count signals. The two signal handles are static because the question can come up for
// every row.
bool bkQuickBooksXML::appendsReadRows(const Cursor& c)
{
    static const QMetaMethod pointerChanged = QMetaMethod::fromSignal(&bkRecordInterface::onRecordPointerChange);
    static const QMetaMethod countChanged = QMetaMethod::fromSignal(&bkRecordInterface::nFilterCountChanged);
    return m_readingPage && !m_lStripBlankFieldsOnSetRecord && (m_defaults.empty() || m_defaults.front().first.empty()) &&
           !c.readOnly() && c.buffering() == Buffering::None && !isSignalConnected(pointerChanged) &&
           !isSignalConnected(countChanged);
}

// Callers have to ask appendsReadRows first, as nothing is checked here. The row is moved into the
// cursor and is used up afterwards. The count, the record pointer and the held record are then
// brought up to date, as insert does.
void bkQuickBooksXML::appendReadRow(Cursor& c, std::vector<Value>&& row)
{
    c.append(std::move(row));
    recount();
    checkRecordPointer();
    reload();
}

// ---------------------------------------------------------------- save, delete

bool bkQuickBooksXML::save(const QString& request)
{
    return guard("save", [&] {
        // Runs before the request is built, so what the hook changes in the row is still sent.
        preSaveHook();
        if (!request.isEmpty()) {
            m_cXMLRequest = request;
        } else {
            pugi::xml_document document;
            getXMLRequest(QStringLiteral("Save"), document);
            // A request built here is escaped by the XML builder; one handed in is sent exactly as
            // it came.
            m_cXMLRequest = q(getXMLBuilder().escape(s(documentText(document)), true));
        }
        const bool ok = processRequest();
        if (ok) {
            // The record now exists in QuickBooks, so the next save of this object is a
            // modification.
            if (m_lAdd) m_lAdd = false;
            // Custom fields are sent as separate requests that refer to the record by its ListID,
            // so the record has to be accepted first. Their outcome does not change the result of
            // save.
            if (m_lIncludeCustomFields) saveCustomFields();
            postSaveHook();
        }
        return ok;
    });
}

bool bkQuickBooksXML::deleteRecord(const QString& request)
{
    return guard("delete", [&] {
        if (!request.isEmpty()) {
            m_cXMLRequest = request;
        } else {
            pugi::xml_document document;
            getXMLRequest(QStringLiteral("Del"), document);
            m_cXMLRequest = documentText(document);
        }
        const bool ok = processRequest();
        if (ok) {
            CursorPtr c = cursor();
            // The local row goes after QuickBooks has accepted the deletion, so a refused request
            // leaves it in place. Without a current row there is nothing to remove and the result
            // stays true.
            if (c && !c->eof() && !c->bof()) bkRecordInterface::delete_();
        }
        return ok;
    });
}

bool bkQuickBooksXML::saveCustomFields()
{
    bool all = true;
    for (const QString& spec : m_aCustomFields) {
        if (spec.trimmed().isEmpty()) continue;
        // The field name is the first word of the spec: "Colour C(30)" saves the field Colour. A
        // failure is remembered, but the remaining fields are still sent.
        if (!saveCustomField(spec.trimmed().section(QLatin1Char(' '), 0, 0))) all = false;
    }
    return all;
}

bool bkQuickBooksXML::saveCustomField(const QString& fieldName)
{
    return guard("saveCustomField", [&] {
        if (!isField(fieldName)) return false;
        auto* ext = qobject_cast<bkQBXDataExt*>(
            bkObjectFactory::instance().make(QStringLiteral("qbDataExt"), {}, {}, QVariantList{true}));
        if (!ext) return false;
        const auto text = [&](const QString& field) -> std::string {
            if (!isField(field)) return {};
            // The type and width are fillers that complete the spec. valueText uses the name
            // alone, so "C(1)" does not shorten a longer value.
            const std::optional<std::string> t = valueText(parseFieldSpec(s(field) + " C(1)"));
            return t ? *t : std::string();
        };
        const std::string value = text(fieldName);
        std::string listID = text(QStringLiteral("ListID"));
        // A row just added has no ListID of its own yet; QuickBooks named it in cID.
        if (listID.empty()) listID = s(m_cID);
        // An emptied field is removed in QuickBooks instead of being saved as an empty text.
        const QString mode = value.empty() ? QStringLiteral("Del") : QStringLiteral("Save");
        RecordPtr write = Record::make();
        write->set("DataExtName", Value(s(fieldName)));
        write->set("ListDataExtType", Value(s(m_cListDataExtType)));
        write->set("ListID", Value(listID));
        write->set("FullName", Value(text(QStringLiteral("FullName"))));
        write->set("DataExtValue", Value(value));
        write->set("mode", Value(s(mode)));
        ext->setWrite(write);
        if (mode == QLatin1String("Save")) ext->lAdd_assign(true);
        pugi::xml_document document;
        // Building the request also sets the transaction type of the helper object. That is needed
        // although the finished text is passed in below, since its answer is judged by that type.
        ext->getXMLRequest(mode, document);
        bool ok = false;
        if (ext->connect()) {
            const QString request = documentText(document);
            ok = mode == QLatin1String("Save") ? ext->save(request) : ext->deleteRecord(request);
        }
        ext->release();
        return ok;
    });
}

QString bkQuickBooksXML::getListID(const QString& search)
{
    return guard("getListID", [&]() -> QString {
        return m_cIDSearchExpression.isEmpty() ? QString() : qbxml::listIDOnSearchTag(*this, search);
    });
}

// ---------------------------------------------------------------- conversions

namespace {

// A number as scanf's "%Nd" reads it: blanks skipped, then a sign and
// digits, the sign counted in the width; false when no digit came.
bool scanNumber(const char*& p, int width, int& out)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const char* q = p;
    // The sign uses up one place: with a width of 2, "-12" reads as -1 and leaves the "2" unread.
    // The output is set just when a digit was found.
    int left = width;
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        ++q;
        --left;
    }
    int v = 0;
    const char* digits = q;
    for (; left > 0 && *q >= '0' && *q <= '9'; ++q, --left) v = v * 10 + (*q - '0');
    if (q == digits) return false;
    out = negative ? -v : v;
    p = q;
    return true;
}

} // namespace

std::optional<DateTime> bkQuickBooksXML::ctot(const std::string& text)
{
    // The date and clock time as written ("%4d-%2d-%2dT%2d:%2d:%2d"); the
    // zone suffix plays no part. Read by hand: every item of an answer
    // carries one, and a formatted scan costs more than the rest of it.
    int parts[6] = {0, 0, 0, 0, 0, 0};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    const char before[6] = {0, '-', '-', 'T', ':', ':'};
    const char* p = text.c_str();
    int n = 0;
    // "2024-03-05T14:07:09-08:00" fills all six parts and stops before the zone, so the clock time
    // is taken as written, without conversion. "2024-03-05" ends at the missing 'T' with three
    // parts and means midnight.
    for (; n < 6; ++n) {
        if (before[n]) {
            if (*p != before[n]) break;
            ++p;
        }
        if (!scanNumber(p, widths[n], parts[n])) break;
    }
    // Fewer than three parts, as in "2024-03", make no date. The result is then an empty DateTime
    // inside the optional, not a missing value.
    if (n < 3) return DateTime();
    return DateTime::fromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

std::optional<std::string> bkQuickBooksXML::ttoc(DateTime t)
{
    if (t.isEmpty()) return std::string();
    const Date d = t.date();
    // Writes the date alone and drops the time: 5 March 2024, 14:07 becomes "2024-03-05". Year,
    // month and day are padded with zeros to the fixed width that ISO dates have.
    return s(QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + twoDigits(d.month()) +
             QLatin1Char('-') + twoDigits(d.day()));
}
