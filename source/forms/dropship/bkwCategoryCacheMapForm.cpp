/*
 * Maps the categories of one feed at a time to the store's own categories, one map row for each.
 * The feed combo on the grid page drives the form: choosing a feed sets its key on the map
 * adapter, runs the query again and redraws the grid. The edit page's bound controls then change
 * the current map row. Before a save the chosen category's name is copied into that row as well,
 * so the row holds both the key and the text the grid shows.
 */
#include "bkwCategoryCacheMapForm.h"

#include "AppServices.h"
#include "DrawingHold.h"
#include "FeedSwitches.h"
#include "FieldBinding.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkPage.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The map table's alias: the table classes keep theirs unless it is in use.
QString mapField(bkCursorAdapter* map, const char* name) { return map->alias() + QLatin1Char('.') + QLatin1String(name); }

// The combo's items from rows {text, key}.
void fill(bkCombobox* combo, const QVariantList& rows)
{
    combo->clear();
    for (const QVariant& row : rows) {
        const QVariantList r = row.toList();
        // A row with fewer than two parts is left out. The key is stored as a 64-bit item value,
        // the form in which findData looks it up later.
        if (r.size() >= 2) combo->addItem(r.at(0).toString(), r.at(1).toLongLong());
    }
}

QVariantList listOf(bkCursorAdapter* adapter)
{
    QVariantList rows;
    // Called by name through Qt's meta-object system, so getListArray must be invokable on the
    // adapter. If the call fails, rows stays empty and the caller sees an empty list.
    if (adapter) QMetaObject::invokeMethod(adapter, "getListArray", Q_RETURN_ARG(QVariantList, rows));
    return rows;
}

} // namespace

bkwCategoryCacheMapForm::bkwCategoryCacheMapForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Map Cache Categories"));
    setHideOnClose(false);
}

bool bkwCategoryCacheMapForm::init(const QVariantList& values)
{
    if (!bkwMaintForm::init(values)) return false;
    // Has to follow the base init: the bindings ask m_map for its alias, and m_map is set in
    // addCursorAdapters.
    buildPages();
    refreshCategoryArray();
    refreshFeedArray();
    resize(720, 480);
    return true;
}

void bkwCategoryCacheMapForm::addCursorAdapters()
{
    m_map = addCursorAdapter(QStringLiteral("categoryCacheMap"), {}, QStringLiteral("cCFullname"));
    m_categories = addCursorAdapter(QStringLiteral("category2"));
    // The supplier catalogue is shared by every installation: read only.
    m_feeds = addCursorAdapter(QStringLiteral("cacheFeed"), {}, {}, false, true);
}

void bkwCategoryCacheMapForm::addFilterFields()
{
    addFilterField(QStringLiteral("cCFullname"));
    addFilterField(QStringLiteral("cFullname"));
}

void bkwCategoryCacheMapForm::buildPages()
{
    m_lblFeed = new QLabel(QStringLiteral("Feed"), bkPage1);
    m_lblFeed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboFeed = new bkCombobox(bkPage1);
    cboFeed->setObjectName(QStringLiteral("cboFeed"));
    cboFeed->init();
    // The activated signal comes from a user's choice and not from setCurrentIndex, so setNFKFeed
    // can set the combo without being called again.
    connect(cboFeed, &QComboBox::activated, this, [this](int i) { setNFKFeed(cboFeed->itemData(i).toLongLong()); });
    m_lblFeed->show();
    cboFeed->show();
    placeFeed();

    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    const auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, bkPage2);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    txtCacheCategory = new bkTextBox(bkPage2);
    txtCacheCategory->setObjectName(QStringLiteral("txtCacheCategory"));
    txtCacheCategory->setReadOnly(true);
    bk::editors::bindField(txtCacheCategory, mapField(m_map, "cCFullname"));
    grid->addWidget(caption(QStringLiteral("Cache Category")), 0, 0);
    grid->addWidget(txtCacheCategory, 0, 1);
    lblCategory = caption(bk::AppServices::current().cCompanyName() + QStringLiteral(" Category"));
    cboCategory = new bkCombobox(bkPage2);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->init();
    bk::editors::bindField(cboCategory, mapField(m_map, "fkCategory"));
    grid->addWidget(lblCategory, 1, 0);
    grid->addWidget(cboCategory, 1, 1);
    chkFirearm = new bkCheckBox(bkPage2);
    chkFirearm->setObjectName(QStringLiteral("chkFirearm"));
    chkFirearm->setText(QStringLiteral("Add products as firearms (ship to FFL only)"));
    bk::editors::bindField(chkFirearm, mapField(m_map, "isFFLShipOnly"));
    grid->addWidget(chkFirearm, 2, 1);
    // Row 3 holds nothing and takes the spare height, which keeps the three rows of controls at
    // the top.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    bkPage2->setLayout(grid);
}

void bkwCategoryCacheMapForm::placeFeed()
{
    // A resize can arrive before buildPages has run. The label is made before the combo, so
    // testing the combo covers both.
    if (!cboFeed) return;
    // To the right of the filter box, on the grid page's top line.
    m_lblFeed->setGeometry(250, 8, 40, 22);
    // The label ends at 250 + 40 = 290, which leaves 6 pixels before the combo.
    cboFeed->setGeometry(296, 8, 200, 22);
}

void bkwCategoryCacheMapForm::resizeEvent(QResizeEvent* e)
{
    bkwMaintForm::resizeEvent(e);
    placeFeed();
}

void bkwCategoryCacheMapForm::refreshCategoryArray()
{
    m_aCategories = listOf(m_categories);
    // An empty category list still gets one blank item with key 0, the key that preSave takes to
    // mean no category.
    if (m_aCategories.isEmpty()) m_aCategories << QVariant(QVariantList{QString(), qint64(0)});
    if (cboCategory) fill(cboCategory, m_aCategories);
}

void bkwCategoryCacheMapForm::refreshFeedArray()
{
    m_aFeeds = bk::dropship::enabledFeeds(m_feeds);
    if (cboFeed) {
        fill(cboFeed, m_aFeeds);
        // findData gives -1 when the current feed is not among the items, and the combo then shows
        // no choice.
        cboFeed->setCurrentIndex(cboFeed->findData(m_nFKFeed));
    }
}

void bkwCategoryCacheMapForm::setNFKFeed(qint64 feed)
{
    // Kept even when there is no map adapter, so that refreshFeedArray can select this feed
    // whenever it fills the combo.
    m_nFKFeed = feed;
    if (!m_map) return;
    oWait->waitMessage(QStringLiteral("Refreshing..."));
    {
        // The hold ends with this block, before the wait message is cleared.
        bk::ui::DrawingHold hold(this);
        // The adapter drops its rows and its supplier categories follow the
        // feed; its query adds the rows of new supplier categories and
        // removes those of the ones gone.
        m_map->setProperty("nFKCacheFeed", feed);
        m_map->query();
        if (m_map->isOpen()) {
            m_map->setOrder(QStringLiteral("cCFullname"));
            m_map->goTop();
        }
        refreshGridPage();
    }
    oWait->clear();
    // Matters when the feed was set from code; after a user's choice the combo already stands on
    // it.
    if (cboFeed) cboFeed->setCurrentIndex(cboFeed->findData(feed));
}

void bkwCategoryCacheMapForm::refreshCursors()
{
    // The search takes in nested widgets too. Captions and other widgets without a bound source
    // are passed over.
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
}

void bkwCategoryCacheMapForm::preSave()
{
    // The grid shows the new mapping after the save without a re-read.
    bk::RecordPtr row = m_map->getRecord();
    if (!row) return;
    // No selection and the blank item with key 0 both store an empty name, so unmapping a category
    // also clears the text in the grid.
    QString shown = cboCategory && cboCategory->currentIndex() >= 0 && cboCategory->currentData().toLongLong() != 0
                              ? cboCategory->currentText()
                              : QString();
    // The list pads every name to the widest; the path's own indentation stays.
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    // The cut to 239 characters comes after the trailing blanks are gone, so padding does not use
    // up the limit.
    row->set("cFullname", bk::Value(shown.left(239).toStdString()));
    m_map->setRecord(row);
}
