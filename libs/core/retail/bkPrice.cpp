/*
 * Keeps a selling price and its actual margin in step with the cost, target margin, cents ending
 * and advertised minimum. Each setter here stores its value, runs calcPrice and then emits
 * propertyChange. calcPrice hands its result back through setNPrice, and m_lCalculating tells that
 * setter to store instead of calculating again.
 */
#include "bkPrice.h"

#include "Value.h"

#include <cmath>

bkPrice::bkPrice(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkPrice");
}

void bkPrice::setNMargin(double v)
{
    m_nMargin = v;
    calcPrice();
    emit propertyChange();
}

void bkPrice::setNCents(int v)
{
    m_nCents = v;
    calcPrice();
    emit propertyChange();
}

void bkPrice::setLRoundUp(bool v)
{
    m_lRoundUp = v;
    calcPrice();
    emit propertyChange();
}

void bkPrice::setNMAPPrice(double v)
{
    m_nMAPPrice = v;
    calcPrice();
    emit propertyChange();
}

void bkPrice::setLUseMAPIfLower(bool v)
{
    m_lUseMAPIfLower = v;
    calcPrice();
    emit propertyChange();
}

void bkPrice::setNPrice(double v)
{
    // While the flag is set the value comes from a running calcPrice; calculating again here would
    // recurse without end.
    if (m_lCalculating) {
        m_nPrice = v;
    } else {
        calcPrice(v);
    }
    emit propertyChange();
}

void bkPrice::storePrice(double price)
{
    // Through the property, so that listeners see the new price before the
    // actual margin follows.
    setNPrice(bk::Currency::fromDouble(price).toDouble());
}

bool bkPrice::calcPrice(std::optional<double> startingPrice)
{
    m_lCalculating = true;
    m_cErrorText.clear();
    bool ok = true;
    double price = 0;
    // A starting price of 0 counts as none, so the margin decides.
    if (startingPrice && *startingPrice != 0) {
        price = adjustCents(*startingPrice);
    } else if (m_nMargin >= 100) {
        // A reused calculator must not keep the last link's price for this one.
        m_cErrorText = QStringLiteral("Margin must be less than 100%.");
        ok = false;
    } else {
        // The margin is a share of the price, not of the cost: cost 10 at 50% gives 10 / 0.5 = 20.
        price = adjustCents(m_nCost / (1.0 - m_nMargin / 100.0));
    }
    // An advertised minimum of 0 means there is none.
    if (ok && m_nMAPPrice != 0 && (m_nMAPPrice > price || m_lUseMAPIfLower)) price = m_nMAPPrice;
    storePrice(price);
    m_nMarginActual = calcMargin();
    m_lCalculating = false;
    return ok;
}

double bkPrice::adjustCents(double price) const
{
    if (!m_lRoundUp) return price;
    const double whole = std::trunc(price);
    // Judged in currency units: 20.95 - 20 is not exactly .95 in binary.
    const int64_t fraction = std::llround((price - whole) * 10000.0);
    // With 95 cents, 20.50 becomes 20.95, 20.95 stays, and 20.97 moves on to 21.95.
    double result = whole + m_nCents / 100.0;
    if (fraction > int64_t(m_nCents) * 100) result += 1;
    return result;
}

int bkPrice::calcMargin() const
{
    if (m_nPrice == 0) return 0;
    return int(bk::roundDecimal((m_nPrice - m_nCost) / m_nPrice * 100.0, 0));
}
