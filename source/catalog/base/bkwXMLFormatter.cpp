/*
 * Parses text into one pugixml document held for the object's lifetime and writes that document
 * back out with two-space indents and CRLF line ends.
 */
#include "bkwXMLFormatter.h"

#include "xmlescape.h"

#include <pugixml.hpp>

#include <sstream>

bkwXMLFormatter::bkwXMLFormatter(QObject* parent) : QObject(parent), m_doc(std::make_unique<pugi::xml_document>()) {}

bkwXMLFormatter::~bkwXMLFormatter() = default;

bool bkwXMLFormatter::loadXml(const QString& text)
{
    std::string why;
    return bk::parseXmlDocument(text.toStdString(), *m_doc, why);
}

QString bkwXMLFormatter::GetXml() const
{
    std::ostringstream out;
    m_doc->save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    QString s = QString::fromStdString(out.str());
    // CRLF pairs become LF first, otherwise the second replace would turn them into CR CR LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}
