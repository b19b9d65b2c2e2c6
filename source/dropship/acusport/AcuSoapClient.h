#pragma once

#include "Record.h"

#include <QString>

// The AcuSport item web service over SOAP 1.1: a POST of text/xml with the
// SOAPAction header through bkHTTP, the envelope written and the answer read
// with pugixml. No service description ships, so the namespace and the
// action are drop-ship settings (see README.md). A Fault or a transport
// failure answers no record and keeps the reason in errorText(), where the
// password never appears.
class AcuSoapClient {
public:
    struct Settings {
        QString rootURL;   // cAcuSportWebServiceRootURL
        QString nameSpace; // cAcuSportSoapNamespace
        QString action;    // cAcuSportSoapAction; empty: namespace + operation
        QString caFile;    // a certificate authority to trust besides the system's
    };

    explicit AcuSoapClient(Settings settings);
    // The settings of oConfigDropShip.
    static Settings fromSettings();

    // False when the client cannot be made (no service address).
    bool valid() const { return m_valid; }
    // The service address: the root followed by "?AcuWebService".
    QString address() const;
    QString errorText() const { return m_errorText; }

    // The item availability record (each child of the result as text), or
    // null.
    bk::RecordPtr getItemAvailQty(const QString& itemNo, const QString& upcCode, const QString& userName,
                                  const QString& password);

    // The order service (the root followed by "?AcuOrderWebService"). Each
    // answers the array of its result, one record per element (an element
    // with children a record, a known array a collection, the rest text), or
    // null with errorText() set.
    //
    // orders: records with "OrderHeader" (a record) and "OrderDetails" (a
    // collection of records), each field written under its own name.
    bk::Value placeOrders(const QString& customerId, const QString& password, const bk::CollectionPtr& orders);
    bk::Value getOrderAck(const QString& customerId, const QString& password, const QString& poNumber);
    bk::Value getOrderAsn(const QString& customerId, const QString& password, const QString& poNumber);
    QString orderAddress() const;

    // A price text or number rounded to two decimals, half away from zero.
    static double roundCents(const bk::Value& price);

private:
    using Arguments = std::vector<std::pair<QString, bk::Value>>;
    bk::RecordPtr call(const QString& operation, const std::vector<std::pair<QString, QString>>& arguments);
    // The operation's result element read into values; null on a failure.
    bk::Value callTree(const QString& address, const QString& operation, const Arguments& arguments);

    Settings m_settings;
    bool m_valid = false;
    QString m_errorText;
};
