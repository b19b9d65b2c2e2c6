#pragma once

#include "Value.h"

#include <pugixml.hpp>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string_view>

// How an ARS orders document reaches ARS. The ARS program's own import runs
// only where that program runs (not on this platform); the built-in import
// writes the orders into the ARS container itself, and an outside command
// may take the document file instead.
namespace bk::ars {

class ArsSalesOrderImport {
public:
    virtual ~ArsSalesOrderImport() = default;
    // The whole document, card numbers in full; true when ARS took it.
    virtual bool processXml(const pugi::xml_document& document) = 0;
    // Why the last processXml answered false (for the trace).
    QString errorText() const { return m_errorText; }

protected:
    QString m_errorText;
};

// Adds each order to SOCTLG and SALEHDR and its items to SODTL of the
// container, all orders in one transaction.
class ArsContainerImport : public ArsSalesOrderImport {
public:
    explicit ArsContainerImport(QString containerFile) : m_file(std::move(containerFile)) {}
    bool processXml(const pugi::xml_document& document) override;

private:
    QString m_file;
};

// Runs a program with the document's file as its last argument; exit code 0
// is success. The file is written in the temporary folder and removed after.
class ArsCommandImport : public ArsSalesOrderImport {
public:
    ArsCommandImport(QString program, QStringList arguments, int timeoutMs = 600000)
        : m_program(std::move(program)), m_arguments(std::move(arguments)), m_timeoutMs(timeoutMs)
    {
    }
    bool processXml(const pugi::xml_document& document) override;

private:
    QString m_program;
    QStringList m_arguments;
    int m_timeoutMs;
};

// An amount written as decimal text ("-12.5", "100.00"), exact to four
// decimals (a fifth rounds half away from zero); text that is no amount is 0.
bk::Currency amount(std::string_view text);

// The import the order writer uses for the container file: the built-in one
// unless a maker is set (a site's command, a test's stand-in).
using ImportMaker = std::function<std::unique_ptr<ArsSalesOrderImport>(const QString& containerFile)>;
std::unique_ptr<ArsSalesOrderImport> makeImport(const QString& containerFile);
void setImportMaker(ImportMaker maker);

} // namespace bk::ars
