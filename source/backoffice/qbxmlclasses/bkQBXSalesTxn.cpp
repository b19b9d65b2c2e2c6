/*
 * Common base of the sales transactions: isInQB builds a query, adds the reference number, sends
 * it and searches the answer. A subclass has to set m_cXMLName, since the answer's element names
 * are made from it.
 */
#include "bkQBXSalesTxn.h"

#include <pugixml.hpp>

bkQBXSalesTxn::bkQBXSalesTxn(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXSalesTxn");
    m_cObjectType = QStringLiteral("Txn");
    m_lIncludeInactive = false;
}

bool bkQBXSalesTxn::isInQB(const QString& refNumber)
{
    return guard("isInQB", [&] {
        pugi::xml_document document;
        pugi::xml_node rq = getXMLRequest(QStringLiteral("Query"), document);
        // The reference number goes where the message description has it:
        // before the elements that shape the answer.
        pugi::xml_node before = rq.child("IncludeLineItems");
        // Tried in the order these elements have in a query, so the number lands before the first
        // one present; with none of them it goes last.
        if (!before) before = rq.child("IncludeRetElement");
        if (!before) before = rq.child("OwnerID");
        pugi::xml_node ref = before ? rq.insert_child_before("RefNumber", before) : rq.append_child("RefNumber");
        ref.text().set(refNumber.toStdString().c_str());
        m_cXMLRequest = documentText(document);
        // A failed request also gives false, so false alone does not prove that the number is
        // unused.
        if (!processRequest()) return false;
        // A transaction of another number is no answer to the question.
        pugi::xml_document answer;
        answer.load_string(m_cResponseXML.toStdString().c_str());
        const std::string rsName = (m_cXMLName + QStringLiteral("QueryRs")).toStdString();
        const std::string retName = (m_cXMLName + QStringLiteral("Ret")).toStdString();
        // A missing level gives an empty pugixml node, so the loop does not run and the result is
        // false. Blanks at the ends do not count, but leading zeros do: 1001 matches a padded
        // 1001, not 01001.
        for (pugi::xml_node ret : answer.child("QBXML").child("QBXMLMsgsRs").child(rsName.c_str()).children(retName.c_str()))
            if (QString::fromUtf8(ret.child("RefNumber").text().get()).trimmed() == refNumber.trimmed()) return true;
        return false;
    });
}
