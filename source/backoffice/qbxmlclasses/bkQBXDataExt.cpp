/*
 * Builds the request element for one custom-field write from the record given to setWrite, and
 * turns a refused add into a modify. The transaction type has to be set before the element is
 * built, because it completes the element's name.
 */
#include "bkQBXDataExt.h"

bkQBXDataExt::bkQBXDataExt(QObject* parent) : bkQuickBooksXML(parent)
{
    m_name = QStringLiteral("bkQBXDataExt");
    m_cXMLName = QStringLiteral("DataExt");
    m_alias = QStringLiteral("qbDataExt");
    m_lGetRecordXML = true;
    m_lIncludeCustomFields = false;
}

// With type Add the element is DataExtAdd. The record's mode does not choose the name, so mode and
// type have to agree.
pugi::xml_node bkQBXDataExt::getRecordXML(pugi::xml_node parent)
{
    pugi::xml_node record = parent.append_child(("DataExt" + m_cXMLTranType.toStdString()).c_str());
    // A missing record or a value that is not text gives an empty string, so the element is still
    // built, with empty children.
    const auto text = [&](const char* name) {
        const bk::Value v = m_oRecord ? m_oRecord->get(name) : bk::Value();
        return v.isText() ? v.text() : std::string();
    };
    const auto add = [](pugi::xml_node into, const char* name, const std::string& value) {
        into.append_child(name).text().set(value.c_str());
    };
    add(record, "OwnerID", "0");
    add(record, "DataExtName", text("DataExtName"));
    add(record, "ListDataExtType", text("ListDataExtType"));
    // ListID wins when both references are filled; FullName is written only without it, even if it
    // is empty too.
    pugi::xml_node ref = record.append_child("ListObjRef");
    if (!text("ListID").empty())
        add(ref, "ListID", text("ListID"));
    else
        add(ref, "FullName", text("FullName"));
    // The comparison is exact, so a Del write carries no value.
    if (text("mode") == "Save") add(record, "DataExtValue", text("DataExtValue"));
    return record;
}

bool bkQBXDataExt::processRequest()
{
    bool ok = bkQuickBooksXML::processRequest();
    if (!ok && m_cXMLTranType == QLatin1String("Add") &&
        m_cErrorText.contains(QLatin1String("Attribute with specified name already exists."))) {
        // Renames every occurrence in the request text, opening and closing tags alike:
        // DataExtAddRq becomes DataExtModRq. The body stays as it was built.
        m_cXMLRequest.replace(QLatin1String("DataExtAdd"), QLatin1String("DataExtMod"));
        // The type stays Mod on this object after the resend; a caller that reuses it for an add
        // has to set the type again.
        m_cXMLTranType = QStringLiteral("Mod");
        m_cErrorText.clear();
        ok = bkQuickBooksXML::processRequest();
    }
    return ok;
}
