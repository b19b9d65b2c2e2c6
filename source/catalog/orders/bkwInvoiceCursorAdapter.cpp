/*
 * Turns stored orders into Invoice XML nodes, splitting an order into parts when it holds firearm
 * or drop-shipped lines. A move to an order runs computeOrderState, which loads its detail and
 * drop-ship rows, resets the tax and subtotal counters and has buildParts decide the split.
 * getPartXMLNode then filters the detail cursor to one part, and getInvoiceXMLNode writes that
 * part section by section. The sections share members such as the bill-to state, the part's
 * subtotal and the tax still to be handed out, so their order matters, and a split order's parts
 * are to be built once per computed state.
 */
#include "bkwInvoiceCursorAdapter.h"

#include "CatalogSettings.h"
#include "Cursor.h"
#include "OrderStatus.h"
#include "ServerBackend.h"
#include "bkRuntimeError.h"
#include "TextCompare.h"
#include "bkState.h"
#include "bkXMLBuilder.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"
#include "bkwJSONSerializer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using bk::Currency;
using bk::RecordPtr;
using bk::Value;
using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

const char* const kCRLF = "\r\n";

// Amounts are handled as whole units, 100 to the cent, so that sums and shares stay exact. A value
// that is not currency goes through a double first; 12.34 becomes 123400.
int64_t units(const Value& v) { return v.isCurrency() ? v.currency().units : Currency::fromDouble(v.toDouble()).units; }
Value money(int64_t u) { return Value(Currency::fromUnits(u)); }

// Rounds a / b, in units, to whole cents with halves away from zero.
int64_t roundedShare(int64_t partUnits, int64_t taxUnits, int64_t totalUnits)
{
    // The product of two 64-bit amounts can exceed 64 bits, hence the wider type. The factor 100
    // in the divisor turns units into cents. The total must not be zero; getTaxXML checks that
    // before calling.
    const __int128 num = __int128(partUnits) * taxUnits;
    const __int128 den = __int128(totalUnits) * 100;
    const __int128 mag = num < 0 ? -num : num;
    // Adding half the divisor rounds halves up in magnitude, and the sign returns afterwards. A
    // part of 50.00 with tax 8.25 on a total of 100.00 is 412.5 cents, which gives 413 and so
    // 41300 units.
    const __int128 cents = (mag * 2 + den) / (den * 2);
    return int64_t(num < 0 ? -cents : cents) * 100;
}

// Text loses its trailing blanks only; other kinds of value take the form the XML builder would
// write.
std::string rtrimmed(const Value& v) { return v.isText() ? bk::rtrim(v.text()) : bkXMLBuilder::textOf(v); }

bool startsWith(const std::string& s, const std::string& prefix)
{
    // An empty prefix matches nothing. Otherwise an empty tax SKU would make getDetailsXML take
    // each line for a tax line.
    return !prefix.empty() && s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bkwInvoiceCursorAdapter::bkwInvoiceCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwInvoiceCursorAdapter");
    m_alias = QStringLiteral("bkinvoice");
    useTable(QStringLiteral("INVOICE"));
    m_lCascadeDeletes = true;
    // A pair of false values stands for "no brand"; refreshOnDemandDropShippers overwrites it with
    // the first brand it finds.
    m_aOnDemandDropShippers = QVariantList{QVariantList{false, false}};
}

bool bkwInvoiceCursorAdapter::init(const QVariantList& values)
{
    if (!bkwCursorAdapter::init(values)) return false;
    // The order state is built through both child adapters, so opening fails when either cannot be
    // had.
    return oDetails() && oInvoiceDropShip();
}

// The cast gives null when the reference is missing or of another class. computeOrderState tests
// both child adapters before it calls buildParts, which uses them untested.
bkwInvoiceDetailCursorAdapter* bkwInvoiceCursorAdapter::oDetails()
{
    return qobject_cast<bkwInvoiceDetailCursorAdapter*>(
        getObjectRef(QStringLiteral("invoiceDetail"), QStringLiteral("oDetails")));
}

bkwInvoiceDropShipCursorAdapter* bkwInvoiceCursorAdapter::oInvoiceDropShip()
{
    return qobject_cast<bkwInvoiceDropShipCursorAdapter*>(
        getObjectRef(QStringLiteral("invoiceDropShip"), QStringLiteral("oInvoiceDropShip")));
}

bool bkwInvoiceCursorAdapter::serverIsSqlServer()
{
    // The dialect can be asked for only once a backend exists, so this connects on demand. Without
    // a backend the answer is false, and callers take their other server branch.
    if (!serverBackend()) sqlconnect();
    return serverBackend() && serverBackend()->dialect().isSqlServer();
}

// Chooses the unsynced condition by backend, since the flags are compared with 0 in one dialect
// and with false in the other. COALESCE makes a null flag count as not set. The local case is
// tested first, so a local query does not open a server connection through serverIsSqlServer.
bool bkwInvoiceCursorAdapter::preQueryHook()
{
    // Unsynced here means neither written to the back office nor failed; a
    // failed order waits until a user clears its flag.
    if (!isServer())
        m_cUnsyncedOnlyWhere = QStringLiteral("COALESCE(synced, 0) = 0 AND COALESCE(syncError, 0) = 0");
    else if (serverIsSqlServer())
        m_cUnsyncedOnlyWhere = QStringLiteral("COALESCE(synced, 0) = 0 AND COALESCE(syncError, 0) = 0");
    else
        m_cUnsyncedOnlyWhere = QStringLiteral("COALESCE(synced, false) = false AND COALESCE(syncError, false) = false");
    // The base hook runs last, with the condition already in place.
    return bkwCursorAdapter::preQueryHook();
}

// Limits the selection to recent orders by nOrderYears, with 1 as the default; zero or less
// selects all orders. A year counts as 365 days, without regard to leap years.
void bkwInvoiceCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select * from INVOICE");
    const int64_t years = setting("oApp", "nOrderYears", Value(int64_t(1))).toInt();
    if (years <= 0) return;
    if (!isServer()) {
        // After the start of the local day (365 x N - 1) days before today.
        const bk::DateTime today = bk::DateTime::fromDate(now().date());
        // For one year this is 364 days back, and today makes the 365th day. The comparison is
        // strict, so an order stamped exactly at that midnight is left out.
        const bk::DateTime start{today.secs - (365 * years - 1) * 86400};
        const bk::Date d = start.date();
        char iso[32];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d 00:00:00", d.year(), d.month(), d.day());
        m_selectCmd += QStringLiteral(" where enterDate > '%1'").arg(QLatin1String(iso));
        return;
    }
    // After midnight of the server's UTC date (365 x N + 1) days back.
    const qint64 days = 365 * years + 1;
    // The server does the date arithmetic itself, in UTC; for one year the limit lies 366 days
    // back. DATEADD is SQL Server syntax, while PostgreSQL subtracts a plain integer from a date.
    if (serverIsSqlServer())
        m_selectCmd += QStringLiteral(" where enterDate > DATEADD(day, -%1, CAST(GETUTCDATE() AS date))").arg(days);
    else
        m_selectCmd += QStringLiteral(" where enterDate > CAST(timezone('UTC', now()) AS date) - %1").arg(days);
}

void bkwInvoiceCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("invoiceNo"), QStringLiteral("invoiceNumber"));
    addTag(QStringLiteral("receiptNo"), QStringLiteral("receiptNumber"));
    addTag(QStringLiteral("enterDate"), QStringLiteral("enterDate"));
    // Each name tag joins both names, so that people who share the first part are ordered by the
    // second; upper keeps letter case out of the order.
    addTag(QStringLiteral("lastName"), QStringLiteral("upper(lastName) + upper(firstName)"));
    addTag(QStringLiteral("firstName"), QStringLiteral("upper(firstName) + upper(lastName)"));
    addTag(QStringLiteral("synced"), QStringLiteral("synced"));
    addTag(QStringLiteral("syncError"), QStringLiteral("syncError"));
}

void bkwInvoiceCursorAdapter::addGridColumns()
{
    const QString check = QStringLiteral("checkBox"), text = QStringLiteral("textBox");
    addGridColumn(QStringLiteral("synced"), QStringLiteral("Synced"), 40, check);
    addGridColumn(QStringLiteral("syncError"), QStringLiteral("Error"), 30, check);
    // The last argument is given where the tag from addTags has another name than the column, as
    // invoiceNo has for invoiceNumber.
    addGridColumn(QStringLiteral("invoiceNumber"), QStringLiteral("Order #"), 60, text, QStringLiteral("invoiceNo"));
    if (settingFlag("oWebApp", "lShowChannelOnOrders"))
        addGridColumn(QStringLiteral("channelName"), QStringLiteral("Channel"), 80, text);
    if (settingFlag("oApp", "lSquare"))
        addGridColumn(QStringLiteral("receiptNumber"), QStringLiteral("Receipt #"), 60, text, QStringLiteral("receiptNo"));
    addGridColumn(QStringLiteral("enterDate"), QStringLiteral("Enter Date"), 115, text);
    addGridColumn(QStringLiteral("status"), QStringLiteral("Status"), 120, text);
    addGridColumn(QStringLiteral("firstName"), QStringLiteral("First Name"), 70, text);
    addGridColumn(QStringLiteral("lastName"), QStringLiteral("Last Name"), 90, text);
    addGridColumn(QStringLiteral("email"), QStringLiteral("Email"), 114, QStringLiteral("emailTextBox"));
    addGridColumn(QStringLiteral("recipient"), QStringLiteral("Recipient"), 120, text);
    addGridColumn(QStringLiteral("tracking"), QStringLiteral("Tracking #"), 120, text);
    addGridColumn(QStringLiteral("total"), QStringLiteral("Total"), 120, text);
}

// Removes the order's detail lines and drop-ship rows. Each child adapter is pointed at the order
// before the delete and closed after it, so neither stays open on rows that are gone.
void bkwInvoiceCursorAdapter::cascadeDeletes(int64_t pk)
{
    bkwInvoiceDetailCursorAdapter* lines = oDetails();
    bkwInvoiceDropShipCursorAdapter* dropShips = oInvoiceDropShip();
    if (lines) {
        lines->setNFKInvoice(pk);
        lines->deleteByCascade(QStringLiteral("fkInvoice"), Value(pk));
        lines->cursorClose();
    }
    if (dropShips) {
        // These adapters are shared, and getInvoiceDropShipPK may have narrowed this one to a
        // single feed. The flags are set again so that the rows of all feeds are covered.
        dropShips->setLAllFeeds(true);
        dropShips->setLAllInvoices(false);
        dropShips->setNFKInvoice(pk);
        dropShips->deleteByCascade(QStringLiteral("fkInvoice"), Value(pk));
        dropShips->cursorClose();
    }
}

// ====================================================================== per-order state

void bkwInvoiceCursorAdapter::postQueryHook()
{
    bkwCursorAdapter::postQueryHook();
    // A new result can hold another order at the row number the pointer had:
    // the state follows the row the pointer stands on now.
    m_nOldRecNo = -1;
    // With the old position at -1, this counts as a move even when the row number has not changed,
    // so recordPointerChanged rebuilds the state.
    checkRecordPointer();
}

void bkwInvoiceCursorAdapter::recordPointerChanged()
{
    bkwCursorAdapter::recordPointerChanged();
    const bk::CursorPtr c = cursor();
    // A missing cursor and the end of the file both count as key 0, the case without a current
    // order.
    const int64_t pk = c && !c->eof() ? c->get("pk").toInt() : 0;
    if (pk <= 0) {
        // No current order: no parts of the last one may be built for it.
        m_parts.clear();
        m_nFFLDetails = m_nDirectFulfillDetails = m_nDropShipOrders = m_nTotalOrders = 0;
        m_aOnDemandDropShippers = QVariantList{QVariantList{false, false}};
        return;
    }
    guard("onRecordPointerChange", [&] { computeOrderState(pk); });
}

// Loads the child rows of the order and derives the state its XML nodes draw on. The queries come
// first because the line counts and buildParts read their results, and the brand list walks the
// same detail cursor at the end.
void bkwInvoiceCursorAdapter::computeOrderState(int64_t pk)
{
    // getTaxXML compares this count with m_nTotalOrders to recognise the last part, so it starts
    // again with each order.
    m_nOrderNodesProcessed = 0;
    // The brands of the order before stay behind only when this one fills
    // its own; with drop ship off it has none.
    m_aOnDemandDropShippers = QVariantList{QVariantList{false, false}};
    bkwInvoiceDetailCursorAdapter* lines = oDetails();
    bkwInvoiceDropShipCursorAdapter* dropShips = oInvoiceDropShip();
    if (!lines || !dropShips) return;
    // A filter left on the detail cursor would hide lines from the counts and from the split.
    lines->setFilter(QString());
    lines->setNFKInvoice(pk);
    lines->query();
    m_nFFLDetails = lines->nFFLDetails();
    m_nDirectFulfillDetails = lines->nDirectFulfillDetails();

    dropShips->setLAllFeeds(true);
    dropShips->setLAllInvoices(false);
    dropShips->setNFKInvoice(pk);
    // A negative query result counts as no drop-ship orders.
    m_nDropShipOrders = std::max(dropShips->query(), 0);

    const bk::CursorPtr c = cursor();
    // The totals stay fixed as the base for the shares, while the two remaining amounts run down
    // as getTaxXML handles the parts.
    m_nTaxTotal = m_nTaxRemaining = units(c->get("tax"));
    m_nOrderSubTotal = m_nSubTotalRemaining = units(c->get("subTotal"));
    // An order without a positive subtotal gets rate 0 instead of a division by zero.
    m_nTaxRate = m_nOrderSubTotal > 0 ? double(m_nTaxTotal) / double(m_nOrderSubTotal) : 0.0;

    buildParts();
    // Counted from the finished parts, not from the drop-ship rows, because a row without lines of
    // its own makes no part. A count too high would keep getTaxXML from ever reaching its last
    // part.
    m_nTotalOrders = int(m_parts.size());

    if (settingFlag("oRemoteConfig", "lDropShipEnabled")) refreshOnDemandDropShippers();
}

// Fills in the drop-ship suffixes on the first call after buildParts. The feed lookups are thus
// spared while a user only moves through the orders.
const std::vector<OrderPart>& bkwInvoiceCursorAdapter::parts()
{
    if (!m_lPartsNamed) {
        // Set before the lookups, so a pass that is cut short is not repeated until buildParts
        // clears the flag.
        m_lPartsNamed = true;
        guard("parts", [&] {
            for (OrderPart& part : m_parts)
                if (part.kind == OrderPart::Kind::DropShip) part.numberSuffix = feedSuffix(part.fkFeed);
        });
    }
    return m_parts;
}

// Divides the order's lines among parts: one for each firearm line, one for each drop-ship row
// that has other lines, and one for what the shop sends itself. Two firearms, one drop-shipped
// item and one direct item give four parts: two "ffl", one "noship" and one "standard". An order
// that needs no split becomes a single Whole part.
void bkwInvoiceCursorAdapter::buildParts()
{
    m_parts.clear();
    m_lPartsNamed = false;
    bkwInvoiceDetailCursorAdapter* lines = oDetails();
    bkwInvoiceDropShipCursorAdapter* dropShips = oInvoiceDropShip();
    // A split needs both the feature switched on and lines or rows of its kind.
    m_lSplit = (settingFlag("oApp", "lEnableFFLFeatures") && m_nFFLDetails > 0) ||
               (settingFlag("oRemoteConfig", "lDropShipEnabled") && m_nDropShipOrders > 0);
    if (!m_lSplit || !lines->cursor() || !dropShips->cursor()) {
        // The Whole part lists no line keys, so getPartXMLNode sets an empty filter and the
        // order's lines all stay visible.
        m_parts.push_back(OrderPart{OrderPart::Kind::Whole, QStringLiteral("standard"), {}, {}, 0, 0});
        return;
    }
    struct Line {
        int64_t pk, dropShip;
        bool firearm;
    };
    std::vector<Line> all;
    // Reading by row number leaves the detail cursor's own position alone.
    bk::Cursor& lc = *lines->cursor();
    for (bk::RecNo r : lines->visibleRows())
        all.push_back({lc.value(r, "pk").toInt(), lc.value(r, "fkinvoicedropship").toInt(),
                       bkwInvoiceDetailCursorAdapter::isFirearmLine(lc.value(r, "isfflshiponly"))});

    // A firearm line travels in its own part only, also when it is
    // drop-shipped: in both it would be billed twice.
    const std::vector<int64_t> firearms = lines->getFFLArray();
    for (std::size_t i = 0; i < firearms.size(); ++i) {
        QString suffix = QStringLiteral("-FFL");
        // A single firearm part is "-FFL"; two become "-FFL1" and "-FFL2", so that their invoice
        // numbers differ.
        if (firearms.size() > 1) suffix += QString::number(i + 1);
        m_parts.push_back(OrderPart{OrderPart::Kind::Firearm, QStringLiteral("ffl"), {firearms[i]}, suffix, 0, 0});
    }

    bool firstDropShip = true;
    bk::Cursor& dc = *dropShips->cursor();
    for (bk::RecNo r : dropShips->visibleRows()) {
        const int64_t dsPK = dc.value(r, "pk").toInt();
        OrderPart part{OrderPart::Kind::DropShip, {}, {}, {}, dsPK, dc.value(r, "fkfeed").toInt()};
        for (const Line& l : all)
            if (!l.firearm && l.dropShip == dsPK) part.lines.push_back(l.pk);
        // A drop-ship order left without lines of its own sends nothing.
        if (part.lines.empty()) continue;
        // getHeaderXML charges shipping for "standard" parts only. The first drop-ship part takes
        // that role when there are no direct lines; otherwise the direct part has it, and the
        // drop-ship parts must not charge it again.
        part.mode = firstDropShip && m_nDirectFulfillDetails == 0 ? QStringLiteral("standard") : QStringLiteral("noship");
        firstDropShip = false;
        m_parts.push_back(std::move(part));
    }
    dropShips->goTop();

    // These are the lines tied to no drop-ship row. The part comes last and carries the order's
    // shipping.
    if (m_nDirectFulfillDetails > 0) {
        OrderPart part{OrderPart::Kind::Direct, QStringLiteral("standard"), {}, {}, 0, 0};
        for (const Line& l : all)
            if (!l.firearm && l.dropShip == 0) part.lines.push_back(l.pk);
        m_parts.push_back(std::move(part));
    }
}

// Builds the ending that marks a drop-ship part's invoice number: a short name of "ABC" gives
// "-ABC", or "-DS-ABC" for the one supplier singled out below. It is empty when the feed key is
// not positive or the feed is not found; the latter is traced.
QString bkwInvoiceCursorAdapter::feedSuffix(int64_t fkFeed)
{
    auto* feeds = qobject_cast<bkRecordInterface*>(getObjectRef(QStringLiteral("cacheFeed"), QStringLiteral("oCacheFeed")));
    auto* table = qobject_cast<bkCursorAdapter*>(feeds);
    if (!table || fkFeed <= 0) return {};
    if (table->queryByPK(fkFeed) <= 0) {
        traceMsg(QStringLiteral("Supplier feed %1 not found: ").arg(fkFeed) + table->cErrorText(),
                 QStringLiteral("feedSuffix"));
        return {};
    }
    const std::string name = rtrimmed(table->getValue(QStringLiteral("name")));
    const std::string shortName = rtrimmed(table->getValue(QStringLiteral("shortName")));
    QString suffix;
    // The whole name: another supplier whose name begins so is not this one.
    if (name == "AcuSport") suffix += QStringLiteral("-DS");
    return suffix + QStringLiteral("-") + QString::fromStdString(shortName);
}

// Finds the current order's drop-ship row for a feed, or creates and saves one. Returns 0 when
// there is no adapter or no current order, or when the save fails.
qint64 bkwInvoiceCursorAdapter::getInvoiceDropShipPK(qint64 fkFeed)
{
    return guard("getInvoiceDropShipPK", [&]() -> qint64 {
        bkwInvoiceDropShipCursorAdapter* ds = oInvoiceDropShip();
        if (!ds || getPK() <= 0) return 0;
        // Narrows the shared adapter to one feed of this order. The restriction outlasts the call,
        // which is why computeOrderState sets these flags anew before its own query.
        ds->setLAllFeeds(false);
        ds->setLAllInvoices(false);
        ds->setNFKFeed(fkFeed);
        ds->setNFKInvoice(getPK());
        if (ds->query() > 0) {
            ds->goTop();
            return ds->getPK();
        }
        ds->new_();
        ds->replace(QStringLiteral("fkFeed"), Value(int64_t(fkFeed)));
        ds->replace(QStringLiteral("fkInvoice"), Value(getPK()));
        auto* feeds = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("cacheFeed"), QStringLiteral("oCacheFeed")));
        // The feed's name is copied into the row when the feed can be found; the row is saved
        // without it otherwise.
        if (feeds && feeds->queryByPK(fkFeed) > 0)
            ds->replace(QStringLiteral("feedName"), Value(rtrimmed(feeds->getValue(QStringLiteral("name")))));
        if (!ds->save()) return 0;
        return ds->getPK();
    });
}

// Lists, once each, the brands of lines that have no drop-ship row yet but whose brand is tied to
// a supplier feed. A row holds the brand's name and key. The walk moves the detail cursor and
// leaves it at the top, and it needs the lines already queried.
void bkwInvoiceCursorAdapter::refreshOnDemandDropShippers()
{
    guard("refreshOnDemandDropShippers", [&] {
        m_aOnDemandDropShippers = QVariantList{QVariantList{false, false}};
        bkwInvoiceDetailCursorAdapter* lines = oDetails();
        auto* brands = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("OEM"), QStringLiteral("oOEM")));
        if (!lines || !lines->cursor() || !brands) return;
        bool first = true;
        for (lines->goTop(); !lines->eof(); lines->skip(1)) {
            if (lines->getValue(QStringLiteral("fkInvoiceDropShip")).toInt() != 0) continue;
            const int64_t brand = lines->getFkOEM();
            if (brand == 0 || brands->queryByPK(brand) <= 0) continue;
            if (brands->getValue(QStringLiteral("fkCacheFeed")).toInt() <= 0) continue;
            bool listed = false;
            for (const QVariant& row : m_aOnDemandDropShippers) {
                const QVariant key = row.toList().value(1);
                // The placeholder's key is a bool and is passed over, so only real brand keys are
                // compared.
                if (key.typeId() != QMetaType::Bool && key.toLongLong() == brand) listed = true;
            }
            if (listed) continue;
            const QVariantList row{QString::fromStdString(rtrimmed(brands->getValue(QStringLiteral("name")))), qint64(brand)};
            // The first brand replaces the placeholder; later ones are appended.
            if (first) m_aOnDemandDropShippers[0] = row;
            else m_aOnDemandDropShippers << QVariant(row);
            first = false;
        }
        lines->goTop();
    });
}

// ====================================================================== the web-order XML

Value bkwInvoiceCursorAdapter::field(const char* name) { return getValue(QLatin1String(name)); }
std::string bkwInvoiceCursorAdapter::text(const char* name) { return rtrimmed(field(name)); }
bool bkwInvoiceCursorAdapter::cancelled() { return bk::catalog::isCancelledOrRefunded(text("status")); }

// Tells whether the order's channel occurs in the text of a setting, ignoring case. A setting of
// "Web,Outlet" covers the channel "outlet".
bool bkwInvoiceCursorAdapter::channelIn(const char* setting)
{
    const QString channel = QString::fromStdString(text("channelName"));
    // An empty name is contained in any text, so an order without a channel would otherwise match
    // whatever the setting holds.
    if (channel.isEmpty()) return false;
    return settingText("oBackOfficeApp", setting, QStringLiteral("BigCommerce")).contains(channel, Qt::CaseInsensitive);
}

// Appends one text element to the parent and returns it. Without a builder it throws, which ends
// the node being built.
pugi::xml_node bkwInvoiceCursorAdapter::leaf(pugi::xml_node parent, const char* name, const Value& value)
{
    auto* builder = qobject_cast<bkXMLBuilder*>(getObjectRef(QStringLiteral("xmlBuilder"), QStringLiteral("oXMLBuilder")));
    if (!builder) throw bkRuntimeError(1733, "the XML builder cannot be made");
    pugi::xml_node made = builder->getTextElement(name, value);
    // The builder makes the element inside its own document, and a pugixml node belongs to its
    // document, so a copy goes to the parent. The original is then removed, or the builder's
    // document would grow with each leaf.
    pugi::xml_node copy = parent.append_copy(made);
    made.parent().remove_child(made);
    return copy;
}

void bkwInvoiceCursorAdapter::fieldLeaves(pugi::xml_node parent,
                                          std::initializer_list<std::pair<const char*, const char*>> elementsAndFields)
{
    for (const auto& [element, name] : elementsAndFields) leaf(parent, element, field(name));
}

// Writes one part by showing the section methods only that part's lines; they walk the detail
// cursor without knowing of parts. Returns an empty node when there is no detail adapter.
pugi::xml_node bkwInvoiceCursorAdapter::getPartXMLNode(const OrderPart& part)
{
    return guard("getPartXMLNode", [&]() -> pugi::xml_node {
        bkwInvoiceDetailCursorAdapter* lines = oDetails();
        if (!lines) return {};
        QStringList keys;
        for (int64_t k : part.lines) keys << QStringLiteral("pk = %1").arg(k);
        lines->setFilter(keys.join(QStringLiteral(" OR ")));
        // getShipToFFLXML reads the dealer from the current line, so the cursor must stand on the
        // part's first line.
        lines->goTop();
        // Lifts the filter on each way out, exceptions included; a filter left behind would hide
        // lines from whatever uses the shared detail cursor next.
        struct Clear {
            bkwInvoiceDetailCursorAdapter* l;
            ~Clear()
            {
                l->setFilter(QString());
                l->goTop();
            }
        } clear{lines};
        pugi::xml_node invoice = getInvoiceXMLNode(part.mode);
        if (!part.numberSuffix.isEmpty()) {
            // The element was written by getHeaderXML; number 1234 with suffix "-FFL2" becomes
            // "1234-FFL2".
            pugi::xml_node number = invoice.child("InvoiceNumber");
            const std::string withSuffix = std::string(number.text().get()) + part.numberSuffix.toStdString();
            number.text().set(withSuffix.c_str());
        }
        return invoice;
    });
}

// Writes one Invoice node from the visible detail lines. The order of calls matters beyond the
// layout: getBillToXML sets the state code getCustomerXML uses, and getDetailsXML sums the
// subtotal that getTaxXML and the Total need. A blank mode means "standard".
pugi::xml_node bkwInvoiceCursorAdapter::getInvoiceXMLNode(const QString& modeIn)
{
    return guard("getInvoiceXMLNode", [&]() -> pugi::xml_node {
        const QString mode = modeIn.trimmed().isEmpty() ? QStringLiteral("standard") : modeIn.trimmed().toLower();
        traceMsg(QStringLiteral("getInvoiceXMLNode: mode: ") + mode, QStringLiteral("getInvoiceXMLNode"));
        traceMsg(QStringLiteral("Getting ") + mode + QStringLiteral(" XML for invoiceNumber: ") +
                     QString::number(field("invoiceNumber").toInt()),
                 QStringLiteral("getInvoiceXMLNode"));
        pugi::xml_node invoice = m_xml.append_child("Invoice");
        // Raised before getTaxXML runs, so that the last part finds the count equal to the number
        // of parts.
        ++m_nOrderNodesProcessed;
        getBillToXML(invoice);
        if (mode == QLatin1String("ffl")) getShipToFFLXML(invoice);
        else getShipToXML(invoice);
        const int64_t shipping = getHeaderXML(invoice, mode);
        getCustomerXML(invoice);

        std::string notes = field("merchantNotes").toString();
        // Cuts the notes at the first "{WX" and drops the blanks and line ends before it: "Call
        // first", a line break and such a block leave "Call first". Text after the block goes too.
        const std::size_t block = notes.find("{WX");
        if (block != std::string::npos) {
            notes.erase(block);
            while (!notes.empty() && (notes.back() == ' ' || notes.back() == '\r' || notes.back() == '\n'))
                notes.pop_back();
        }
        leaf(invoice, "merchantNotes", Value(notes));
        getDetailsXML(invoice);
        // When no line was summed, a plain integer 0 is written instead of a money value.
        leaf(invoice, "SubTotal", m_lSubTotalSummed ? money(m_nSubTotal) : Value(int64_t(0)));
        const int64_t share = getTaxXML(invoice);
        // Uses the same tax share and shipping that went into the Tax and Shipping elements, so
        // the node adds up.
        leaf(invoice, "Total", money(m_nSubTotal + (channelIn("cSyncTaxFromChannels") ? share : 0) + shipping));
        return invoice;
    });
}

void bkwInvoiceCursorAdapter::getBillToXML(pugi::xml_node invoice)
{
    fieldLeaves(invoice, {{"FirstName", "firstName"}, {"LastName", "lastName"}, {"Email", "email"}, {"Phone", "phone"},
                          {"BillToCity", "billToCity"}, {"BillToCompany", "billToCompany"},
                          {"BillToPhone", "billToPhone"}, {"BillToPostalCode", "billToPostalCode"}});
    auto* states = qobject_cast<bkState*>(getObjectRef(QStringLiteral("state"), QStringLiteral("oState")));
    const QString state = QString::fromStdString(text("billToState"));
    // Kept in a member because getCustomerXML writes the same code. Without a state adapter the
    // stored text is used as it is.
    m_cBillToState = states ? states->getStateCode(state) : state;
    leaf(invoice, "BillToState", Value(m_cBillToState.toStdString()));
    fieldLeaves(invoice, {{"BillToStreet", "billToStreet"}, {"BillToStreet2", "billToStreet2"}});
    leaf(invoice.append_child("BillToCountry"), "Name", field("billToCountry"));
    fieldLeaves(invoice, {{"Company", "company"}, {"CreditCardHolderName", "creditCardHolderName"}});
}

void bkwInvoiceCursorAdapter::getShipToXML(pugi::xml_node invoice)
{
    leaf(invoice, "isFFLOrder", Value("N"));
    const std::string recipient = text("recipient");
    // The recipient is split at the first blank: "Mary Ann Smith" gives "Mary" and "Ann Smith". A
    // single word becomes the first name and leaves the last name empty.
    const std::size_t blank = recipient.find(' ');
    leaf(invoice, "Recipient", Value(recipient));
    leaf(invoice, "ShipToFirstName", Value(recipient.substr(0, blank)));
    leaf(invoice, "ShipToLastName", Value(blank == std::string::npos ? std::string() : recipient.substr(blank + 1)));
    fieldLeaves(invoice, {{"ShipToPhone", "shipToPhone"}, {"ShipToCompany", "shipToCompany"},
                          {"ShipToStreet", "shipToStreet"}, {"ShipToStreet2", "shipToStreet2"},
                          {"ShipToCity", "shipToCity"}});
    auto* states = qobject_cast<bkState*>(getObjectRef(QStringLiteral("state"), QStringLiteral("oState")));
    const QString state = QString::fromStdString(text("shipToState"));
    leaf(invoice, "ShipToState", Value((states ? states->getStateCode(state) : state).toStdString()));
    leaf(invoice, "ShipToPostalCode", field("shipToPostalCode"));
}

// Writes the ship-to block of a firearm part from the dealer data stored as JSON on the current
// line. No data means pick-up in the store, with fixed texts in the address; data that does not
// parse to a record is passed on for a person to read. Each case marks the node as an FFL order.
void bkwInvoiceCursorAdapter::getShipToFFLXML(pugi::xml_node invoice)
{
    bkwInvoiceDetailCursorAdapter* lines = oDetails();
    const std::string json = lines && !lines->eof() ? lines->getValue(QStringLiteral("fflJSON")).toString() : std::string();
    if (bk::catalog::alltrim(json).empty()) {
        leaf(invoice, "Recipient", Value("Pick Up In Store"));
        leaf(invoice, "ShipToPhone", Value("9999999999"));
        leaf(invoice, "ShipToFirstName", Value("Pick Up"));
        leaf(invoice, "ShipToLastName", Value("In Store"));
        leaf(invoice, "ShipToCompany", Value(settingText("oApp", "cCompanyName").toStdString()));
        for (const char* element : {"ShipToStreet", "ShipToStreet2", "ShipToCity"}) leaf(invoice, element, Value("-Store-"));
        leaf(invoice, "ShipToState", Value(settingText("oApp", "cHomeState").toStdString()));
        leaf(invoice, "ShipToPostalCode", Value("99999-9999"));
        leaf(invoice, "isFFLOrder", Value("Y"));
        return;
    }
    bkwJSONSerializer reader;
    const Value parsed = reader.deserializeJSON(json);
    const auto dealer = parsed.isObject() ? std::dynamic_pointer_cast<bk::Record>(parsed.object()) : nullptr;
    // Covers both JSON that is no object and an object of another class. The raw text goes into
    // Notes, so the dealer's details are not lost.
    if (!dealer) {
        leaf(invoice, "Recipient", Value("Bad FFL data"));
        leaf(invoice, "Notes", Value(json));
        leaf(invoice, "isFFLOrder", Value("Y"));
        return;
    }
    // Brings a dealer field to trimmed text whatever its JSON type, so a postal code stored as a
    // number is written as well.
    const auto member = [&](const char* name) {
        const Value v = dealer->get(name);
        return Value(bk::catalog::alltrim(v.isText() ? v.text() : bkXMLBuilder::textOf(v)));
    };
    leaf(invoice, "ShipToPhone", member("Phone"));
    leaf(invoice, "Recipient", member("fflDealerName"));
    // The dealer's name goes whole into the last name, with "FFL:" as the first name when the
    // property exists.
    leaf(invoice, "ShipToFirstName", Value(dealer->hasProperty("fflDealerName") ? "FFL:" : ""));
    leaf(invoice, "ShipToLastName", member("fflDealerName"));
    leaf(invoice, "ShipToCompany", member("fflDealerName"));
    for (const auto& [element, name] : {std::pair{"ShipToStreet", "address1"}, std::pair{"ShipToStreet2", "address2"},
                                        std::pair{"ShipToCity", "city"}, std::pair{"ShipToState", "state"},
                                        std::pair{"ShipToPostalCode", "zip"}})
        leaf(invoice, element, member(name));
    leaf(invoice, "isFFLOrder", Value("Y"));
}

// Writes the order's header fields and returns the shipping charged, in units, for the Total.
int64_t bkwInvoiceCursorAdapter::getHeaderXML(pugi::xml_node invoice, const QString& mode)
{
    leaf(invoice, "Credit", money(units(field("credit"))));
    leaf(invoice.append_child("ShipToCountry"), "Name", field("shipToCountry"));
    fieldLeaves(invoice, {{"ChannelName", "channelName"}, {"PaymentMethod", "paymentMethod"},
                          {"ShipMethodDescription", "shipMethodDescription"}});
    // Shipping counts once per order, hence the test for "standard": "ffl" and "noship" parts
    // write zero. A cancelled or refunded order, or a channel outside the setting, also gives
    // zero.
    const bool ships = !cancelled() && mode == QLatin1String("standard") && channelIn("cSyncShippingFromChannels");
    const int64_t shipping = ships ? units(field("shipping")) : 0;
    leaf(invoice, "Shipping", money(shipping));
    leaf(invoice, "EnterDate", field("enterDate"));
    const int64_t number = field("invoiceNumber").toInt();
    // An order without an invoice number goes under its receipt number.
    leaf(invoice, "InvoiceNumber", number != 0 ? Value(number) : Value(text("receiptNumber")));
    fieldLeaves(invoice, {{"ReceiptNumber", "receiptNumber"}, {"BONumberSuffix", "boNumberSuffix"}});
    return shipping;
}

void bkwInvoiceCursorAdapter::getCustomerXML(pugi::xml_node invoice)
{
    pugi::xml_node customer = invoice.append_child("Customer");
    const std::string holder = text("creditCardHolderName");
    // The card holder's name is preferred; without one, first and last name are joined.
    leaf(customer, "FullName", Value(!holder.empty() ? holder : text("firstName") + " " + text("lastName")));
    fieldLeaves(customer, {{"Email", "email"}, {"Company", "billToCompany"}, {"FirstName", "firstName"},
                           {"LastName", "lastName"}, {"Street", "billToStreet"}, {"Street2", "billToStreet2"},
                           {"City", "billToCity"}});
    // Relies on getBillToXML having run for this same node; otherwise the state of an earlier
    // order would appear here.
    leaf(customer, "State", Value(m_cBillToState.toStdString()));
    fieldLeaves(customer, {{"PostalCode", "billToPostalCode"}, {"Phone", "billToPhone"}});
    leaf(customer, "HomeFax", Value(""));
    leaf(customer, "DefaultTaxCode", field("taxZone"));

    // The rest needs a linked customer on file. Each lookup that finds nothing ends the method,
    // and the elements already written stay.
    const int64_t webCustomer = field("webFKCustomer").toInt();
    if (webCustomer <= 0) return;
    auto* customers = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("customer"), QStringLiteral("oCustomer")));
    if (!customers) return;
    customers->setCWhere(QStringLiteral("webPK = %1").arg(webCustomer));
    if (customers->query() <= 0) return;
    customers->goTop();
    leaf(customer, "posPK", Value(bk::catalog::alltrim(customers->getValue(QStringLiteral("posPK")).toString())));
    leaf(customer, "customerNumber", customers->getValue(QStringLiteral("customerNumber")));
    leaf(customer, "mailNumber", customers->getValue(QStringLiteral("mailNumber")));
    const int64_t rep = customers->getValue(QStringLiteral("fkSalesRep")).toInt();
    if (rep <= 0) return;
    auto* reps = qobject_cast<bkCursorAdapter*>(getObjectRef(QStringLiteral("salesRep"), QStringLiteral("oSalesRep")));
    if (!reps || reps->queryByPK(rep) <= 0) return;
    leaf(customer, "posFKSalesRep", Value(bk::catalog::alltrim(reps->getValue(QStringLiteral("posPK")).toString())));
    leaf(customer, "repCode", Value(bk::catalog::alltrim(reps->getValue(QStringLiteral("repCode")).toString())));
}

// Writes the visible lines as InvoiceDetail elements and sums m_nSubTotal for them, leaving the
// cursor at the top. The Details element exists even when there are no lines.
void bkwInvoiceCursorAdapter::getDetailsXML(pugi::xml_node invoice)
{
    // Both start afresh for each node, since the subtotal belongs to one part and not to the
    // order.
    m_nSubTotal = 0;
    m_lSubTotalSummed = false;
    pugi::xml_node details = invoice.append_child("Details");
    bkwInvoiceDetailCursorAdapter* lines = oDetails();
    if (!lines || !lines->cursor()) return;
    const std::string taxSKU = settingText("oApp", "cSalesTaxSKU", QStringLiteral("WebTax")).toStdString();
    const std::string dropShipSKU = settingText("oConfigDropShip", "cDropShipSKU", QStringLiteral("DropShipItem")).toStdString();
    const bool taxChannel = channelIn("cSyncTaxFromChannels");
    const bool zero = cancelled();
    for (lines->goTop(); !lines->eof(); lines->skip(1)) {
        const auto line = [&](const char* name) { return lines->getValue(QLatin1String(name)); };
        const std::string sku = rtrimmed(line("sku"));
        const bool taxLine = startsWith(sku, taxSKU);
        // A tax line is sent only for channels whose tax is synced.
        if (taxLine && !taxChannel) continue;
        const bool dropShipped = line("fkInvoiceDropShip").toInt() != 0;
        const std::string upc = rtrimmed(line("upc"));
        pugi::xml_node item = details.append_child("InvoiceDetail");
        // Drop-shipped lines all go under one general SKU, which also fills the UPC. Their own
        // SKU, UPC, name and price are kept in Notes. Other lines without a UPC repeat the SKU
        // there.
        leaf(item, "SKU", Value(dropShipped ? dropShipSKU : sku));
        leaf(item, "UPC", Value(dropShipped ? dropShipSKU : (upc.empty() ? sku : upc)));
        if (dropShipped) {
            const int64_t price = units(line("price"));
            // Rounds the price to whole cents, halves away from zero: 12.345 is 123450 units,
            // gives 1235 cents and prints as $12.3500.
            const int64_t cents = (std::llabs(price) + 50) / 100 * (price < 0 ? -1 : 1);
            char amount[48];
            std::snprintf(amount, sizeof amount, "$%.4f", double(cents) / 100.0);
            leaf(item, "Notes", Value("SKU: " + sku + kCRLF + "UPC: " + upc + kCRLF + "Name: " + rtrimmed(line("name")) +
                                      kCRLF + "Price: " + amount));
        }
        const int64_t product = line("fkProduct").toInt();
        if (product > 0) leaf(item, "fkProduct", Value(product));
        leaf(item, "Name", line("name"));
        leaf(item, "AttributeText", line("optionDisplayValue"));
        leaf(item, "Quantity", zero ? Value(int64_t(0)) : Value(line("quantity").toInt()));
        leaf(item, "Price", zero ? Value("0.00") : money(units(line("price"))));
        leaf(item, "Total", zero ? Value("0.00") : money(units(line("extended"))));
        leaf(item.append_child("Product"), "ProductNumber", Value(line("webProductPK").toInt()));
        // Tax is reported by getTaxXML, so a tax line in the subtotal would count twice in the
        // Total.
        if (!taxLine) {
            m_nSubTotal += units(line("extended"));
            m_lSubTotalSummed = true;
        }
    }
    lines->goTop();
}

// Writes the tax of this node and returns it in units. For a split order the tax is shared by
// subtotal, and the last part takes what is left, so the shares add up to the order's tax exactly.
// It depends on m_nSubTotal from getDetailsXML and uses up the remaining amounts, so a second
// build of the same parts would not give the same shares.
int64_t bkwInvoiceCursorAdapter::getTaxXML(pugi::xml_node invoice)
{
    const bool taxChannel = channelIn("cSyncTaxFromChannels");
    const int64_t amount = taxChannel ? units(field("tax")) : 0;
    int64_t share = amount;
    if (amount > 0 && (settingFlag("oApp", "lEnableFFLFeatures") || settingFlag("oRemoteConfig", "lDropShipEnabled"))) {
        // A single part takes the whole tax and leaves the remainders untouched.
        if (m_nTotalOrders == 1) {
            share = amount;
        } else if (m_nOrderNodesProcessed < m_nTotalOrders) {
            m_nSubTotalRemaining -= m_nSubTotal;
            // The parts so far cover the whole subtotal, so the rest of the tax is due now; later
            // parts worth nothing then get zero.
            if (m_nSubTotalRemaining == 0) {
                share = m_nTaxRemaining;
                m_nTaxRemaining = 0;
            } else {
                // With tax 8.25 on 100.00, parts of 30.00, 30.00 and 40.00 get 2.48 and 2.48 here,
                // each rounded from 2.475. The last part gets the remaining 3.29 instead of 3.30.
                share = m_nOrderSubTotal > 0 ? roundedShare(m_nSubTotal, m_nTaxTotal, m_nOrderSubTotal) : 0;
                m_nTaxRemaining -= share;
            }
        } else {
            share = m_nTaxRemaining;
            m_nTaxRemaining = 0;
        }
    }
    // Without tax sync for the channel there is no Tax element at all, and the returned share is
    // 0.
    if (taxChannel) leaf(invoice, "Tax", money(share));
    return share;
}
