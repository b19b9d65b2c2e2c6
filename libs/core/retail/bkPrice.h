#pragma once

#include "bkSession.h"

#include <optional>

// Works out a selling price from a cost and a target margin, with an optional
// cents ending and a minimum advertised price. Every input but the cost
// recalculates at once and raises propertyChange, so a dialog bound to the
// properties can refresh its boxes.
class bkPrice : public bkSession {
    Q_OBJECT
    Q_PROPERTY(double nCost READ nCost WRITE setNCost)
    Q_PROPERTY(double nMargin READ nMargin WRITE setNMargin)
    Q_PROPERTY(int nCents READ nCents WRITE setNCents)
    Q_PROPERTY(bool lRoundUp READ lRoundUp WRITE setLRoundUp)
    Q_PROPERTY(double nMAPPrice READ nMAPPrice WRITE setNMAPPrice)
    Q_PROPERTY(bool lUseMAPIfLower READ lUseMAPIfLower WRITE setLUseMAPIfLower)
    Q_PROPERTY(double nPrice READ nPrice WRITE setNPrice)
    Q_PROPERTY(int nMarginActual READ nMarginActual)
    Q_PROPERTY(bool lCalculating READ lCalculating)
    Q_PROPERTY(QString cErrorText READ cErrorText)

public:
    explicit bkPrice(QObject* parent = nullptr);

    double nCost() const { return m_nCost; }
    double nMargin() const { return m_nMargin; }
    int nCents() const { return m_nCents; }
    bool lRoundUp() const { return m_lRoundUp; }
    double nMAPPrice() const { return m_nMAPPrice; }
    bool lUseMAPIfLower() const { return m_lUseMAPIfLower; }
    double nPrice() const { return m_nPrice; }
    int nMarginActual() const { return m_nMarginActual; }
    bool lCalculating() const { return m_lCalculating; }
    QString cErrorText() const { return m_cErrorText; }

    // The cost alone recalculates nothing: callers set it before the rest.
    void setNCost(double v) { m_nCost = v; }
    void setNMargin(double v);
    void setNCents(int v);
    void setLRoundUp(bool v);
    void setNMAPPrice(double v);
    void setLUseMAPIfLower(bool v);
    void setNPrice(double v);

    // False when no price can be worked out from the margin (100% or more):
    // the price and actual margin are then 0 and cErrorText says why.
    Q_INVOKABLE bool calcPrice(std::optional<double> startingPrice = std::nullopt);
    Q_INVOKABLE double adjustCents(double price) const;
    Q_INVOKABLE int calcMargin() const;

signals:
    void propertyChange();

private:
    void storePrice(double price);

    double m_nCost = 0;
    double m_nMargin = 50;
    int m_nCents = 95;
    bool m_lRoundUp = false;
    double m_nMAPPrice = 0;
    bool m_lUseMAPIfLower = false;
    double m_nPrice = 0;
    int m_nMarginActual = 0;
    bool m_lCalculating = false;
    QString m_cErrorText;
};
