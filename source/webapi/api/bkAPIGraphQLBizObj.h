#pragma once

#include "bkAPIBizObj.h"

// The base of API families that read through GraphQL: the query text of one
// resource from the endpoint (the connection field), the argument list and
// the selection block of the GraphQL data mapper, wrapped in the JSON body
// GraphQL servers expect; each record is taken from its edge's node. The
// family supplies the transport, the success test and the cursor paging.
class bkAPIGraphQLBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(bool lIncludePageInfo MEMBER m_lIncludePageInfo)

public:
    explicit bkAPIGraphQLBizObj(QObject* parent = nullptr);

    QString buildQuery();
    // " (", then one argument per line (four blanks, separated by commas),
    // then two blanks and ") ".
    QString getQueryParms() override;
    // {"<verb>": "<text>"} without the non-ASCII escaping of serialize.
    static std::string makeJSON(const QString& verb, const QString& text);
    bk::Value getDataNode(const bk::Value& item) override;

    bool m_lIncludePageInfo = true;

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
};
