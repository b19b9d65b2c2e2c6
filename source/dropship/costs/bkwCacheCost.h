#pragma once

#include "Record.h"
#include "bkSession.h"

// A supplier's cost lookup, made by "cacheCost" + the supplier's short
// name so that callers never name a supplier. The base is the lookup of a
// supplier that offers none: it answers 0 without a network call. 0 always
// means "no cost known"; the callers rely on it alone.
class bkwCacheCost : public bkSession {
    Q_OBJECT

public:
    explicit bkwCacheCost(QObject* parent = nullptr);
    Q_INVOKABLE virtual double getCost(const bk::RecordPtr& record) { return 0.0; }
};

// The AcuSport item service, asked by the record's UPC with the feed login
// of the remote configuration; the price rounded to two decimals.
class bkwCacheCostAcu : public bkwCacheCost {
    Q_OBJECT

public:
    explicit bkwCacheCostAcu(QObject* parent = nullptr);
    double getCost(const bk::RecordPtr& record) override;
};

// The Sports South on-hand inquiry by the record's sku; one inquiry object
// serves every call of the same lookup.
class bkwCacheCostSS : public bkwCacheCost {
    Q_OBJECT
    Q_PROPERTY(QObject* oOnhandInquiry MEMBER m_oOnhandInquiry)

public:
    explicit bkwCacheCostSS(QObject* parent = nullptr);
    double getCost(const bk::RecordPtr& record) override;
    // The member inquiry, made on first use.
    QObject* onhandInquiry();

private:
    QObject* m_oOnhandInquiry = nullptr;
};
