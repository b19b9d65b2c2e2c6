/*
 * Loads a category table into m_all each time the dialog is shown and offers the rows that contain
 * the filter text. Text typed in the filter box, the Clear button and the start value set in
 * showHook all reach setCFilter through the box's textChanged signal. setCFilter calls requery,
 * which rebuilds m_aList and the list box, and then selects the first row, which sets m_cCategory
 * and enables OK. ok() stores the choice in the oApp settings, and cancel() empties it. cMode
 * picks the table and both setting names, so it must be set before the dialog is shown.
 */
#include "bkwGoogleCategoryPicker.h"

#include "ControlKit.h"
#include "EditorKit.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"

#include <algorithm>

using namespace bk::editors;
using bk::ui::namedMember;

bkwGoogleCategoryPicker::bkwGoogleCategoryPicker(QWidget* parent)
    : bkwModalDialog(Session::Private, parent), txtFilter(namedMember<bkTextBox>(this, "txtFilter")),
      lstCategories(namedMember<bkListBox>(this, "lstCategories")),
      chkRecallLastGoogleCategory(namedMember<bkCheckBox>(this, "chkRecallLastGoogleCategory")),
      cmdClear(namedMember<bkCommandButton>(this, "cmdClear"))
{
    setName(QStringLiteral("bkwGoogleCategoryPicker"));
    setWindowTitle(QStringLiteral("Select Google Category"));
    resize(720, 300);
    auto* lbl = namedMember<bkLabelControl>(this, "lblFilter");
    lbl->setText(QStringLiteral("Filter"));
    lbl->setGeometry(12, 16, 40, 20);
    txtFilter->setGeometry(56, 14, 560, 24);
    cmdClear->setText(QStringLiteral("Clear"));
    cmdClear->setGeometry(624, 13, 84, 26);
    lstCategories->setGeometry(12, 46, 696, 200);
    chkRecallLastGoogleCategory->setText(QStringLiteral("Remember last selected category"));
    chkRecallLastGoogleCategory->setGeometry(12, 260, 300, 24);
    ctrOKCancel->setGeometry(536, 256, 172, 30);

    connect(txtFilter, &QLineEdit::textChanged, this, [this](const QString& t) {
        guard("setCFilter", [&] { setCFilter(t.trimmed()); });
    });
    connect(cmdClear, &QAbstractButton::clicked, this, [this] { txtFilter->setValue(QString()); });
    connect(lstCategories, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling) return;
        // Row n of the list box is m_aList[n], because requery fills both together; row -1,
        // meaning no current row, gives an empty category.
        m_cCategory = row >= 0 && row < m_aList.size() ? m_aList[row] : QString();
        refreshOK();
    });
    connect(lstCategories, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_cCategory = item->text();
        hide();
    });
    connect(chkRecallLastGoogleCategory, &QAbstractButton::toggled, this,
            [this](bool on) { setSetting("oApp", recallSetting(), bk::Value(on)); });
}

bool bkwGoogleCategoryPicker::init(const QVariantList& values)
{
    // Only a string counts as a first filter. An empty string counts too, and then keeps showHook
    // from starting with the remembered category.
    if (values.value(0).typeId() == QMetaType::QString) {
        m_initialFilter = values.value(0).toString();
        m_hasInitialFilter = true;
    }
    return bkwModalDialog::init(values);
}

bool bkwGoogleCategoryPicker::googleMode() const
{
    // Any mode other than "google", compared without case or outer blanks, is treated as Bing.
    return m_cMode.trimmed().compare(QLatin1String("Google"), Qt::CaseInsensitive) == 0;
}

const char* bkwGoogleCategoryPicker::recallSetting() const
{
    return googleMode() ? "lRecallLastGoogleCategory" : "lRecallLastBingCategory";
}

const char* bkwGoogleCategoryPicker::lastSetting() const
{
    return googleMode() ? "cLastGoogleCategory" : "cLastBingCategory";
}

void bkwGoogleCategoryPicker::showHook()
{
    bkwModalDialog::showHook();
    // The mode's table, its caption and its remember setting.
    m_all.clear();
    const bk::CursorPtr table = bk::loadReferenceTable(googleMode() ? "googleCat" : "bingCat");
    const int first = 0;
    // Record numbers start at 1, so the loop includes reccount() itself, while the field index
    // starts at 0.
    for (bk::RecNo r = 1; r <= table->reccount(); ++r) {
        const bk::Value& v = table->value(r, first);
        m_all << (v.isText() ? QString::fromStdString(v.text()).trimmed() : QString());
    }
    // This order is case-sensitive, unlike the filter, and requery keeps it because it copies rows
    // from m_all in sequence.
    std::stable_sort(m_all.begin(), m_all.end());
    setWindowTitle(googleMode() ? QStringLiteral("Select Google Category") : QStringLiteral("Select Bing Category"));
    const bool recall = settingFlag("oApp", recallSetting());
    {
        // Without the blocker, showing the stored flag would fire toggled and write the same
        // setting back.
        const QSignalBlocker quiet(chkRecallLastGoogleCategory);
        chkRecallLastGoogleCategory->setChecked(recall);
    }
    QString start;
    if (m_hasInitialFilter) start = m_initialFilter;
    else if (recall) start = settingText("oApp", lastSetting());
    // Setting the box applies the filter, also when the text is unchanged.
    if (txtFilter->text() == start) setCFilter(start.trimmed());
    else txtFilter->setValue(start);
}

void bkwGoogleCategoryPicker::setCFilter(const QString& filter)
{
    m_cFilter = filter;
    // m_cWhere only describes the filter to readers of cWhere; requery does its own matching on
    // m_all.
    m_cWhere = filter.isEmpty() ? QString() : QStringLiteral("upper(catName) contains ") + filter.toUpper();
    requery();
    if (!m_aList.isEmpty() && lstCategories->count() > 0) lstCategories->setCurrentRow(0);
}

void bkwGoogleCategoryPicker::requery()
{
    const QString wanted = m_cFilter.toUpper();
    QStringList rows;
    for (const QString& c : m_all)
        if (wanted.isEmpty() || c.toUpper().contains(wanted)) rows << c;
    if (rows.isEmpty()) {
        postMessage(QStringLiteral("No records match filter."));
        // The nested textChanged runs setCFilter and requery for the shorter text before setValue
        // returns, so "shoex" ends with the rows for "shoe". The return then keeps this outer call
        // from overwriting them with its empty result. With an empty filter there is nothing left
        // to shorten, and the list is simply cleared.
        if (!m_cFilter.isEmpty()) {
            // Setting the box applies the shorter filter in turn.
            txtFilter->setValue(m_cFilter.left(m_cFilter.size() - 1));
            txtFilter->setFocus();
            txtFilter->setCursorPosition(txtFilter->text().size());
            return;
        }
    }
    m_aList = rows;
    // Clearing the list box can report a row change; the flag keeps the handler from acting on a
    // half-filled list.
    m_filling = true;
    lstCategories->clear();
    lstCategories->addItems(m_aList);
    m_filling = false;
    m_cCategory.clear();
    refreshOK();
}

void bkwGoogleCategoryPicker::refreshOK() { ctrOKCancel->cmdOK->setEnabled(lstCategories->currentRow() >= 0); }

void bkwGoogleCategoryPicker::ok()
{
    const bool recall = settingFlag("oApp", recallSetting());
    // With remembering switched off an empty string is stored, which also wipes a category kept
    // earlier.
    setSetting("oApp", lastSetting(), bk::Value((recall ? m_cCategory : QString()).toStdString()));
    if (QObject* app = bk::QObjectAdapter::globalObject("oApp"))
        if (bk::QObjectAdapter::hasMethod(app, "saveOptions"))
            bk::QObjectAdapter::invoke(app, "saveOptions", {bk::Value(std::string("User"))});
    hide();
}

void bkwGoogleCategoryPicker::cancel()
{
    m_cCategory.clear();
    bkwModalDialog::cancel();
}
