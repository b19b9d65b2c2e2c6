#pragma once

#include "bkQuickBooksXML.h"

// One custom-field write (a QuickBooks data extension) of another qbXML
// object. The write is described by a record: DataExtName, ListDataExtType,
// ListID, FullName, DataExtValue and mode ("Save" or "Del").
class bkQBXDataExt : public bkQuickBooksXML {
    Q_OBJECT

public:
    explicit bkQBXDataExt(QObject* parent = nullptr);

    void setWrite(const bk::RecordPtr& write) { m_oRecord = write; }
    bk::RecordPtr write() const { return m_oRecord; }

    pugi::xml_node getRecordXML(pugi::xml_node parent) override;
    // An add of a data extension that exists already is sent once more as a
    // modify.
    bool processRequest() override;
};
