#pragma once

#include "bkOptionsMgr.h"
#include "bkPrice.h"
#include "bkwModalDialog.h"

#include <QPointer>

class QLabel;
class bkCheckBox;
class bkTextBox;

// "Create all products from cache": the pricing of drop-ship products made
// from supplier products. The pricing properties are the calculator's own
// (oPrice): reading one reads it there, assigning one assigns it there, so
// the price follows every change. Callers assign the cost before the MAP
// price. The user's margin, cents and rules are kept in createFromCache.XML
// of the application home; OK rewrites that file, whoever showed the dialog.
class bkwCreateAllProductsDialog : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(double nCost READ nCost WRITE setNCost)
    Q_PROPERTY(double nMAPPrice READ nMAPPrice WRITE setNMAPPrice)
    Q_PROPERTY(int nMargin READ nMargin WRITE setNMargin)
    Q_PROPERTY(int nCents READ nCents WRITE setNCents)
    Q_PROPERTY(bool lRoundUp READ lRoundUp WRITE setLRoundUp)
    Q_PROPERTY(bool lUseMapIfLower READ lUseMapIfLower WRITE setLUseMapIfLower)
    Q_PROPERTY(double nPrice READ nPrice WRITE setNPrice)
    Q_PROPERTY(int nMarginActual READ nMarginActual)
    Q_PROPERTY(bool lShowConvert READ lShowConvert WRITE setLShowConvert)
    Q_PROPERTY(bool lConvertToDropShip READ lConvertToDropShip WRITE setLConvertToDropShip)
    Q_PROPERTY(QObject* oPrice READ oPriceObject)
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgrObject)

public:
    static constexpr const char* kOptionsFile = "createFromCache.XML";

    explicit bkwCreateAllProductsDialog(QWidget* parent = nullptr);
    ~bkwCreateAllProductsDialog() override;

    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override;
    // The boxes from the calculator, and which of them show.
    Q_INVOKABLE void refresh();

    double nCost() const;
    void setNCost(double v);
    double nMAPPrice() const;
    void setNMAPPrice(double v);
    // One product's cost and MAP price, as assigning nCost and then
    // nMAPPrice leaves them; the boxes are written once, with the price.
    void setCostAndMAPPrice(double cost, double map);
    int nMargin() const;
    void setNMargin(int v);
    int nCents() const;
    void setNCents(int v);
    bool lRoundUp() const;
    void setLRoundUp(bool v);
    bool lUseMapIfLower() const;
    void setLUseMapIfLower(bool v);
    double nPrice() const;
    void setNPrice(double v);
    int nMarginActual() const;
    bool lShowConvert() const { return m_lShowConvert; }
    void setLShowConvert(bool v);
    bool lConvertToDropShip() const { return m_lConvertToDropShip; }
    void setLConvertToDropShip(bool v);

    bkPrice* oPrice() const { return m_oPrice; }
    bkOptionsMgr* oOptionsMgr() const { return m_oOptionsMgr; }
    // The options file of the current user.
    static QString optionsFile();

    QLabel* lblCost;
    bkTextBox* txtCost;
    QLabel* lblMAP;
    bkTextBox* txtMAPPrice;
    QLabel* lblPrice;
    bkTextBox* txtPrice;
    QLabel* lblMarginTarget;
    bkTextBox* txtMargin;
    QLabel* lblMarginActual;
    bkTextBox* txtMarginActual;
    bkCheckBox* chkRoundUp;
    bkTextBox* txtCents;
    bkCheckBox* chkUseMapIfLower;
    bkCheckBox* chkConvert;

    // "$ 9999.99": the currency boxes' text of an amount.
    static QString money(double amount);
    // The amount of a currency box's text; a leading "$" and blanks are allowed.
    static double moneyValue(const QString& text);

private:
    QObject* oPriceObject() const;
    QObject* oOptionsMgrObject() const;
    void refreshPrice();
    void refreshRoundUp();

    QPointer<bkPrice> m_oPrice;
    QPointer<bkOptionsMgr> m_oOptionsMgr;
    bool m_lShowConvert = true;
    bool m_lConvertToDropShip = false;
    bool m_refreshing = false;
    bool m_roundUpShown = false;
    // Inside one of the calculator's setters, which announces the change
    // once more when its calculation has ended.
    bool m_inPriceSetter = false;
    // Runs one of the calculator's setters.
    template <typename Setter>
    void setPrice(Setter set);
};
