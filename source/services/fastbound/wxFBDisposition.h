#pragma once

#include "wxFBBizObj.h"

// FastBound dispositions, read only. The list may be limited to those
// recorded on a 4473 form; a disposition's items are kept as their ids
// joined by ","; one read by id carries the contact it went to, whose
// members are flattened into the row through the map "DispositionsByID".
class wxFBDisposition : public wxFBBizObj {
    Q_OBJECT
    Q_PROPERTY(bool lOnly4473s MEMBER m_lOnly4473s)

public:
    explicit wxFBDisposition(QObject* parent = nullptr);

    QString cEndPoint() const override;
    // Always starts empty; by id, lOnly4473s is switched off for good.
    using wxFBBizObj::query;
    int query(const QString& id, bool append) override;
    bool fillHook(const bk::Value& node) override;

    bool m_lOnly4473s = false;
};
