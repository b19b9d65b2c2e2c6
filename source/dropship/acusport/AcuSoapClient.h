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

    // A price text or number rounded to two decimals, half away from zero.
    static double roundCents(const bk::Value& price);

private:
    bk::RecordPtr call(const QString& operation, const std::vector<std::pair<QString, QString>>& arguments);

    Settings m_settings;
    bool m_valid = false;
    QString m_errorText;
};
