#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace pugi {
class xml_document;
}

// The XML formatter of the sync memos: a document loaded from text and
// written out again indented.
class bkwXMLFormatter : public QObject {
    Q_OBJECT

public:
    explicit bkwXMLFormatter(QObject* parent = nullptr);
    ~bkwXMLFormatter() override;
    // False, with the document left as it was, for text that does not parse.
    Q_INVOKABLE bool loadXml(const QString& text);
    Q_INVOKABLE QString GetXml() const;

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};
