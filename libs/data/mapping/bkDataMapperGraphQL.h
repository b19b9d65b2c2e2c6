#pragma once

#include "bkDataMapper.h"

// The data mapper of GraphQL resources: also writes the selection block of a
// query from the same rows.
class bkDataMapperGraphQL : public bkDataMapper {
    Q_OBJECT
    Q_PROPERTY(bool lIncludePageInfo MEMBER m_lIncludePageInfo)

public:
    explicit bkDataMapperGraphQL(QObject* parent = nullptr);

    // Opens with "{" on the caller's endpoint line; two blanks per level and
    // CR LF after every line.
    QString getGQLFields();

    bool m_lIncludePageInfo = true;
};
