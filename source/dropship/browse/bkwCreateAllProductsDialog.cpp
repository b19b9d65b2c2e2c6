/*
 * Prices drop-ship products through a bkPrice calculator and shows its answer in the boxes. An
 * entry goes from its box through a property setter into the calculator, and the calculator's
 * propertyChange signal brings the result back through refresh, which rewrites the boxes.
 * m_refreshing keeps checkbox signals raised by that rewriting from going to the calculator as if
 * a person had made them, and m_inPriceSetter holds back announcements made halfway through a
 * calculation. The pricing setters have no effect until init has made the calculator; init also
 * restores the remembered choices, which ok saves.
 */
#include "bkwCreateAllProductsDialog.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "bkCheckBox.h"
#include "bkObjectFactory.h"
#include "bkOKCancelButtons.h"
#include "bkOptionsMgr.h"
#include "bkPrice.h"
#include "bkTextBox.h"

#include <QDir>
#include <QIntValidator>
#include <QLabel>
#include <QRegularExpressionValidator>

#include <exception>

namespace {

const QString kRoundUp = QStringLiteral("Round up to cents");

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& at, bool right = true)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    l->setGeometry(at);
    return l;
}

// With the range 0 to 99, toInt on the text needs no check of its own. QIntValidator does not
// accept an emptied box, so QLineEdit holds back editingFinished and the calculator keeps its last
// value.
void twoDigits(bkTextBox* box)
{
    box->setMaxLength(2);
    box->setValidator(new QIntValidator(0, 99, box));
    box->setAlignment(Qt::AlignRight);
}

} // namespace

bkwCreateAllProductsDialog::bkwCreateAllProductsDialog(QWidget* parent)
    : bkwModalDialog(parent), lblCost(caption(this, "lblCost", QStringLiteral("Cost"), QRect(8, 14, 80, 22))),
      txtCost(bk::ui::namedMember<bkTextBox>(this, "txtCost")),
      lblMAP(caption(this, "lblMAP", QStringLiteral("MAP"), QRect(196, 14, 60, 22))),
      txtMAPPrice(bk::ui::namedMember<bkTextBox>(this, "txtMAPPrice")),
      lblPrice(caption(this, "lblPrice", QStringLiteral("Price"), QRect(8, 44, 80, 22))),
      txtPrice(bk::ui::namedMember<bkTextBox>(this, "txtPrice")),
      lblMarginTarget(caption(this, "lblMarginTarget", QStringLiteral("Margin Target"), QRect(8, 80, 90, 22))),
      txtMargin(bk::ui::namedMember<bkTextBox>(this, "txtMargin")),
      lblMarginActual(caption(this, "lblMarginActual", QStringLiteral("Margin Actual"), QRect(176, 80, 90, 22))),
      txtMarginActual(bk::ui::namedMember<bkTextBox>(this, "txtMarginActual")),
      chkRoundUp(bk::ui::namedMember<bkCheckBox>(this, "chkRoundUp")),
      txtCents(bk::ui::namedMember<bkTextBox>(this, "txtCents")),
      chkUseMapIfLower(bk::ui::namedMember<bkCheckBox>(this, "chkUseMapIfLower")),
      chkConvert(bk::ui::namedMember<bkCheckBox>(this, "chkConvert"))
{
    setName(QStringLiteral("bkwCreateAllProductsDialog"));
    setWindowTitle(QStringLiteral("Create all products from cache"));
    // Only OK or Cancel ends it: the caller must know which.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setHideOnClose(true);

    // Takes an optional dollar sign, up to four digits and up to two decimals: "$ 1234.5" passes,
    // "12345" does not. Empty text passes too, and moneyValue then reads it as 0.
    const QString amount = QStringLiteral("^\\s*\\$?\\s*\\d{0,4}(\\.\\d{0,2})?\\s*$");
    txtCost->setGeometry(94, 14, 90, 22);
    txtMAPPrice->setGeometry(262, 14, 90, 22);
    txtPrice->setGeometry(94, 44, 90, 22);
    for (bkTextBox* box : {txtCost, txtMAPPrice, txtPrice}) {
        box->setAlignment(Qt::AlignRight);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(amount), box));
    }
    txtCost->setReadOnly(true);
    txtMAPPrice->setReadOnly(true);

    txtMargin->setGeometry(104, 80, 36, 22);
    caption(this, "lblMarginPercent", QStringLiteral("%"), QRect(144, 80, 16, 22), false);
    txtMarginActual->setGeometry(272, 80, 36, 22);
    caption(this, "lblActualPercent", QStringLiteral("%"), QRect(312, 80, 16, 22), false);
    twoDigits(txtMargin);
    twoDigits(txtMarginActual);
    txtMarginActual->setEnabled(false);

    chkRoundUp->setText(kRoundUp);
    chkRoundUp->setGeometry(16, 114, 160, 22);
    txtCents->setGeometry(178, 114, 36, 22);
    twoDigits(txtCents);
    chkUseMapIfLower->setText(QStringLiteral("Use MAP price even if below desired margin"));
    chkUseMapIfLower->setGeometry(16, 142, 340, 22);
    chkConvert->setText(QStringLiteral("Convert existing product to drop ship"));
    chkConvert->setGeometry(16, 170, 340, 22);

    resize(372, 244);
    // Placed from the dialog's own size, so this has to follow resize: 372 - 184 gives x 188, and
    // 244 - 42 gives y 202.
    ctrOKCancel->setGeometry(width() - 184, height() - 42, 172, 30);

    // The person's entries go to the calculator, which answers with the price.
    connect(txtMargin, &QLineEdit::editingFinished, this, [this] { setNMargin(txtMargin->text().toInt()); });
    connect(txtCents, &QLineEdit::editingFinished, this, [this] { setNCents(txtCents->text().toInt()); });
    connect(txtPrice, &QLineEdit::editingFinished, this, [this] {
        if (!m_refreshing) setNPrice(moneyValue(txtPrice->text()));
    });
    // setChecked in refresh raises toggled as well; without the test a refresh could write back
    // into the calculator that has just announced a change.
    connect(chkRoundUp, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) setLRoundUp(on);
    });
    connect(chkUseMapIfLower, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) setLUseMapIfLower(on);
    });
    // Needs no test of m_refreshing: refresh ticks this box from the same member, so the value
    // stored is the one already there.
    connect(chkConvert, &QCheckBox::toggled, this, [this](bool on) { m_lConvertToDropShip = on; });
}

bkwCreateAllProductsDialog::~bkwCreateAllProductsDialog() = default;

QString bkwCreateAllProductsDialog::optionsFile()
{
    return QDir(bk::AppServices::current().getAppHome()).filePath(QString::fromLatin1(kOptionsFile));
}

bool bkwCreateAllProductsDialog::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    // The calculator comes before the options, because the pricing setters return without effect
    // while m_oPrice is null. The cast gives null when the factory returns nothing or another
    // type, and a plain bkPrice then takes its place.
    m_oPrice = qobject_cast<bkPrice*>(bkObjectFactory::instance().make(QStringLiteral("price")));
    if (!m_oPrice) m_oPrice = new bkPrice();
    m_oPrice->setParent(this);
    connect(m_oPrice, &bkPrice::propertyChange, this, [this] {
        // The calculator announces its new price before its actual margin
        // follows; a setter of ours announces the whole result again at
        // its end, and the boxes are written then.
        if (m_inPriceSetter && m_oPrice->lCalculating()) return;
        refresh();
    });

    auto* options = new bkOptionsMgr(this);
    const QString file = optionsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    bool ok = false;
    // The remembered choices are a convenience: without them the dialog
    // still prices from the calculator's own defaults.
    try {
        ok = options->init(this, [&file](bkOptionsMgr& m) {
            // These names match the dialog's Q_PROPERTY names and have to be renamed together with
            // them.
            m.setProperty("cOptionsListUser", QStringLiteral("lConvertToDropShip,lRoundUp,lUseMapIfLower,nCents,nMargin"));
            m.setProperty("cPrefsFileUser", file);
            m.setProperty("cXMLHeader", QStringLiteral("<createFromCache/>"));
        });
    } catch (const std::exception& e) {
        bk::AppServices::current().trace(QString::fromUtf8(e.what()), QStringLiteral("bkwCreateAllProductsDialog.init"));
    }
    // m_oOptionsMgr stays null after a failure or an exception, and ok then skips the save.
    if (ok) m_oOptionsMgr = options;
    else delete options;
    refresh();
    return true;
}

void bkwCreateAllProductsDialog::ok()
{
    // A failed save is traced and goes no further, so the base class's ok still runs.
    try {
        if (m_oOptionsMgr) m_oOptionsMgr->save();
    } catch (const std::exception& e) {
        bk::AppServices::current().trace(QString::fromUtf8(e.what()), QStringLiteral("bkwCreateAllProductsDialog.ok"));
    }
    bkwModalDialog::ok();
}

QObject* bkwCreateAllProductsDialog::oPriceObject() const { return m_oPrice.data(); }
QObject* bkwCreateAllProductsDialog::oOptionsMgrObject() const { return m_oOptionsMgr.data(); }

// ---- the calculator's properties

double bkwCreateAllProductsDialog::nCost() const { return m_oPrice ? m_oPrice->nCost() : 0; }
// Without a calculator the getters answer 0 or false, which lets refresh run before init, for
// instance from setLShowConvert.
double bkwCreateAllProductsDialog::nMAPPrice() const { return m_oPrice ? m_oPrice->nMAPPrice() : 0; }
int bkwCreateAllProductsDialog::nMargin() const { return m_oPrice ? int(m_oPrice->nMargin()) : 0; }
int bkwCreateAllProductsDialog::nCents() const { return m_oPrice ? m_oPrice->nCents() : 0; }
bool bkwCreateAllProductsDialog::lRoundUp() const { return m_oPrice && m_oPrice->lRoundUp(); }
bool bkwCreateAllProductsDialog::lUseMapIfLower() const { return m_oPrice && m_oPrice->lUseMAPIfLower(); }
double bkwCreateAllProductsDialog::nPrice() const { return m_oPrice ? m_oPrice->nPrice() : 0; }
int bkwCreateAllProductsDialog::nMarginActual() const { return m_oPrice ? m_oPrice->nMarginActual() : 0; }

// Goes to the calculator directly and refreshes here, so the boxes are written even if the
// calculator announces nothing for a new cost.
void bkwCreateAllProductsDialog::setNCost(double v)
{
    if (!m_oPrice) return;
    m_oPrice->setNCost(v);
    refresh();
}
// Sets m_inPriceSetter for the length of one calculator setter, so the handler connected in init
// can skip announcements made while lCalculating is true. A call that arrives during a calculation
// sets the flag to false instead, so its single announcement does reach refresh.
template <typename Setter>
void bkwCreateAllProductsDialog::setPrice(Setter set)
{
    if (!m_oPrice) return;
    // Read before the flag changes: in a nested call it holds the outer call's value, which
    // Restore puts back when the inner call ends, by return or by exception.
    const bool outer = m_inPriceSetter;
    // Called while the calculator is at work, its setter announces only once.
    m_inPriceSetter = !m_oPrice->lCalculating();
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{m_inPriceSetter, outer};
    set(*m_oPrice);
}

void bkwCreateAllProductsDialog::setCostAndMAPPrice(double cost, double map)
{
    if (!m_oPrice) return;
    // Passes by the dialog's setNCost, whose refresh would show the new cost beside the old MAP
    // price.
    m_oPrice->setNCost(cost);
    // Its calculation announces the change, and every box is written then.
    setNMAPPrice(map);
}

// Like the other setters built on setPrice, this one does not refresh by itself; the boxes follow
// through the calculator's announcement.
void bkwCreateAllProductsDialog::setNMAPPrice(double v)
{
    setPrice([v](bkPrice& p) { p.setNMAPPrice(v); });
}
void bkwCreateAllProductsDialog::setNMargin(int v)
{
    setPrice([v](bkPrice& p) { p.setNMargin(v); });
}
void bkwCreateAllProductsDialog::setNCents(int v)
{
    setPrice([v](bkPrice& p) { p.setNCents(v); });
}
void bkwCreateAllProductsDialog::setLRoundUp(bool v)
{
    setPrice([v](bkPrice& p) { p.setLRoundUp(v); });
}
void bkwCreateAllProductsDialog::setLUseMapIfLower(bool v)
{
    setPrice([v](bkPrice& p) { p.setLUseMAPIfLower(v); });
}
void bkwCreateAllProductsDialog::setNPrice(double v)
{
    setPrice([v](bkPrice& p) { p.setNPrice(v); });
}

void bkwCreateAllProductsDialog::setLShowConvert(bool v)
{
    m_lShowConvert = v;
    refresh();
}

void bkwCreateAllProductsDialog::setLConvertToDropShip(bool v)
{
    m_lConvertToDropShip = v;
    refresh();
}

// ---- the boxes

QString bkwCreateAllProductsDialog::money(double amount) { return QStringLiteral("$ ") + QString::number(amount, 'f', 2); }

double bkwCreateAllProductsDialog::moneyValue(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('$'))) t = t.mid(1).trimmed();
    return t.toDouble();
}

void bkwCreateAllProductsDialog::refresh()
{
    const bool single = nCost() > 0;
    for (QWidget* w : {static_cast<QWidget*>(lblCost), static_cast<QWidget*>(txtCost), static_cast<QWidget*>(txtMAPPrice),
                       static_cast<QWidget*>(lblPrice)})
        w->setVisible(single);
    chkConvert->setVisible(m_lShowConvert);
    // Covers the setChecked calls below. It is a plain flag, not a counter, and refreshPrice
    // clears it at its end, so refreshPrice is called after this block and not inside it.
    m_refreshing = true;
    txtCost->setText(money(nCost()));
    txtMAPPrice->setText(money(nMAPPrice()));
    txtMargin->setText(QString::number(nMargin()));
    txtCents->setText(QString::number(nCents()));
    chkRoundUp->setChecked(lRoundUp());
    chkUseMapIfLower->setChecked(lUseMapIfLower());
    chkConvert->setChecked(m_lConvertToDropShip);
    m_refreshing = false;
    // Reads the tick from the box, not from the calculator, so it has to come after setChecked.
    refreshRoundUp();
    refreshPrice();
}

void bkwCreateAllProductsDialog::refreshPrice()
{
    m_refreshing = true;
    txtPrice->setText(money(nPrice()));
    txtMarginActual->setText(QString::number(nMarginActual()));
    m_refreshing = false;
}

void bkwCreateAllProductsDialog::refreshRoundUp()
{
    const bool on = chkRoundUp->isChecked();
    chkRoundUp->setText(on ? kRoundUp + QLatin1Char(':') : kRoundUp);
    // The cents box shows at opening whatever the rule; from then on it
    // follows the box being ticked or unticked.
    if (on != m_roundUpShown) txtCents->setVisible(on);
    // Starts as false. Opening with the rule off finds no change and leaves the cents box alone;
    // ticking makes it true and shows the box, and unticking then differs from true and hides it.
    m_roundUpShown = on;
}
