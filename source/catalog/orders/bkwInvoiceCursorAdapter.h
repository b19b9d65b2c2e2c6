#pragma once

#include "bkwCursorAdapter.h"

#include <QPointer>
#include <QVariantList>

#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

class bkwInvoiceDetailCursorAdapter;
class bkwInvoiceDropShipCursorAdapter;
class bkXMLBuilder;

// One part of a web order as the back office receives it: a firearm line on
// its own, the lines of one drop-ship supplier, or the directly shipped lines;
// an order that is not split is one part of all its lines.
struct OrderPart {
    enum class Kind { Firearm, DropShip, Direct, Whole };
    Kind kind = Kind::Whole;
    QString mode;                // "standard", "noship" or "ffl"
    std::vector<int64_t> lines;  // pks of the lines; empty for a whole order
    QString numberSuffix;        // appended to the part's InvoiceNumber
    int64_t dropShipPK = 0;      // the drop-ship order of a drop-ship part
    int64_t fkFeed = 0;          // its supplier feed
};

// The web orders. Whenever the current order changes, its lines and drop-ship
// orders are loaded into the two members and the per-order state is worked
// out: how the order splits into parts and how its sales tax is shared
// between them. Each part becomes one Invoice element of the web-order XML.
//
// The parts of one order are built one after the other while the order stays
// current, in the order parts() answers them: the last one built takes the
// tax that remains, so the shares always add up to the order's tax.
class bkwInvoiceCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(int nFFLDetails MEMBER m_nFFLDetails)
    Q_PROPERTY(int nDirectFulfillDetails MEMBER m_nDirectFulfillDetails)
    Q_PROPERTY(int nDropShipOrders MEMBER m_nDropShipOrders)
    Q_PROPERTY(int nTotalOrders MEMBER m_nTotalOrders)
    Q_PROPERTY(int nOrderNodesProcessed MEMBER m_nOrderNodesProcessed)
    Q_PROPERTY(QVariantList aOnDemandDropShippers MEMBER m_aOnDemandDropShippers)

public:
    explicit bkwInvoiceCursorAdapter(QObject* parent = nullptr);

    // The base's creation, then the two member tables.
    bool init(const QVariantList& values = {}) override;

    bkwInvoiceDetailCursorAdapter* oDetails();
    bkwInvoiceDropShipCursorAdapter* oInvoiceDropShip();

    int nFFLDetails() const { return m_nFFLDetails; }
    int nDirectFulfillDetails() const { return m_nDirectFulfillDetails; }
    int nDropShipOrders() const { return m_nDropShipOrders; }
    int nTotalOrders() const { return m_nTotalOrders; }
    int nOrderNodesProcessed() const { return m_nOrderNodesProcessed; }
    const QVariantList& aOnDemandDropShippers() const { return m_aOnDemandDropShippers; }
    // Money of the working state, in units of 1/10000.
    int64_t nTaxRemaining() const { return m_nTaxRemaining; }

    // The current order is split into parts: firearm features on with a
    // firearm line, or drop ship on with a drop-ship order.
    bool lSplit() const { return m_lSplit; }
    // The parts of the current order in the order they must be built. The
    // supplier feeds that name the drop-ship parts are read on first use, so
    // moving through the order list reads only the two member tables.
    const std::vector<OrderPart>& parts();

    // The current order's drop-ship order for that supplier feed, made when
    // missing; the lines of one order and supplier share it.
    Q_INVOKABLE qint64 getInvoiceDropShipPK(qint64 fkFeed);
    // The brands of the current order's lines not yet drop-shipped whose
    // supplier takes orders on demand: rows of (name, pk).
    Q_INVOKABLE void refreshOnDemandDropShippers();
    // The current order's lines, drop-ship orders and candidate brands read
    // again, as a move to it does: for a caller that changed them behind the
    // pointer's back (the on-demand drop ship).
    void onRecordPointerChange() { recordPointerChanged(); }

    // The Invoice element of the current part: the line table holds the
    // part's lines (no filter: all lines). The element lives in the class's
    // document; callers append a copy to their own.
    pugi::xml_node getInvoiceXMLNode(const QString& mode = {});
    // The element of one part: the line table filtered to its lines, the
    // number suffix appended, the filter cleared again.
    pugi::xml_node getPartXMLNode(const OrderPart& part);

    // The builders of one Invoice element, in the order they run.
    void getBillToXML(pugi::xml_node invoice);
    void getShipToXML(pugi::xml_node invoice);
    void getShipToFFLXML(pugi::xml_node invoice);
    // Answers the shipping amount the part carries.
    int64_t getHeaderXML(pugi::xml_node invoice, const QString& mode);
    void getCustomerXML(pugi::xml_node invoice);
    void getDetailsXML(pugi::xml_node invoice);
    // Answers the part's share of the tax.
    int64_t getTaxXML(pugi::xml_node invoice);

    // The order's channel is in the list the setting holds.
    bool channelIn(const char* setting);

protected:
    void addTags() override;
    void addGridColumns() override;
    void cascadeDeletes(int64_t pk) override;
    bool preQueryHook() override;
    void setupSelectCmd() override;
    void postQueryHook() override;
    void recordPointerChanged() override;

private:
    void computeOrderState(int64_t pk);
    void buildParts();
    QString feedSuffix(int64_t fkFeed);
    // One leaf through the XML builder's typed text element.
    pugi::xml_node leaf(pugi::xml_node parent, const char* name, const bk::Value& value);
    // Leaves of fields of the order row: element name, field name.
    void fieldLeaves(pugi::xml_node parent, std::initializer_list<std::pair<const char*, const char*>> elementsAndFields);
    bk::Value field(const char* name);
    std::string text(const char* name);
    bool serverIsSqlServer();
    bool cancelled();

    int m_nFFLDetails = 0;
    int m_nDirectFulfillDetails = 0;
    int m_nDropShipOrders = 0;
    int m_nTotalOrders = 0;
    int m_nOrderNodesProcessed = 0;
    int64_t m_nSubTotal = 0;
    bool m_lSubTotalSummed = false;
    int64_t m_nSubTotalRemaining = 0;
    int64_t m_nTaxTotal = 0;
    int64_t m_nTaxRemaining = 0;
    int64_t m_nOrderSubTotal = 0;
    double m_nTaxRate = 0;
    QString m_cBillToState;
    QVariantList m_aOnDemandDropShippers;
    bool m_lSplit = false;
    std::vector<OrderPart> m_parts;
    bool m_lPartsNamed = false;
    pugi::xml_document m_xml;
};
