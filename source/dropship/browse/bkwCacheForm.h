#pragma once

#include "CursorAdapterRows.h"
#include "bkForm.h"
#include "bkwModalDialog.h"
#include "Record.h"

#include <QSet>
#include <QSize>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <vector>

class bkCheckBox;
class bkClearableTextbox;
class bkCommandButton;
class bkCursorAdapter;
class bkLabelControl;
class bkPage;
class bkPageFrame;
class bkSelectionGrid;
class bkTextBox;
class bkWaitMessage;
class bkwCacheProductCursorAdapter;
class cntDetails;

// One supplier's catalogue from the shared cache: listed by cache category
// or all at once, searched as plain text, a product's details on the second
// page, and rows ticked for adding to the store's own catalogue. A product
// whose UPC the catalogue already has is painted orange and cannot be
// ticked. The tables live in the form's own data session.
class bkwCacheForm : public bkForm {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed MEMBER m_nFKFeed)
    Q_PROPERTY(QString cFeedTextTemplate MEMBER m_cFeedTextTemplate)
    Q_PROPERTY(qint64 nFKCategory READ nFKCategory WRITE setNFKCategory)
    Q_PROPERTY(int nSelected READ nSelected)
    Q_PROPERTY(double nCost READ nCost)
    Q_PROPERTY(QString cImageFile READ cImageFile)
    Q_PROPERTY(bool lReadOnly MEMBER m_lReadOnly)
    Q_PROPERTY(bool lAdding READ lAdding)
    Q_PROPERTY(bool lDataOpenFailed READ lDataOpenFailed)
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(QObject* oCacheCost MEMBER m_oCacheCost)
    Q_PROPERTY(QObject* oHTTP MEMBER m_oHTTP)
    Q_PROPERTY(QVariantList aCursorAdapters READ aCursorAdapters)
    Q_PROPERTY(QStringList aFilterFields READ aFilterFields)
    Q_PROPERTY(QObject* oWait READ oWaitObject)

public:
    explicit bkwCacheForm(QWidget* parent = nullptr);
    ~bkwCacheForm() override;

    bool init(const QVariantList& values = {}) override;
    // A form only hidden (hide-on-close) starts over when shown again.
    bool release() override;
    void releaseObject() override { release(); }

    // ---- tables ----
    // The key goes through the factory's class lookup; the object is made in
    // the form's session. Null, with lDataOpenFailed, when none results.
    bkCursorAdapter* addCursorAdapter(const QString& key, const QString& classLib = {}, const QString& order = {},
                                      bool descending = false, bool noQuery = false);
    // The eight tables of the browse, in order; false when one failed.
    virtual bool addCursorAdapters();
    void addFilterField(const QString& field);
    virtual void addFilterFields();
    // Loads every table from the second on that is not marked no-query (with
    // an alias only that one); false without a first table.
    Q_INVOKABLE bool query(const QString& alias = {});
    // By position (1 the supplier products) or by alias, case ignored.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = 1) const;
    bkCursorAdapter* cursorAdapter(const QVariant& search = 1) const;
    bkCursorAdapter* oCursor() const;
    void releaseCursorAdapters();

    // ---- the list ----
    Q_INVOKABLE void filterGrid(const QString& value, const QString& filter = {});
    Q_INVOKABLE void find(const QVariant& value, const QString& tag = {});
    qint64 nFKCategory() const { return m_nFKCategory; }
    // Reloads the list when the category differs, or when it is 0 and the
    // list is empty.
    void setNFKCategory(qint64 category);
    // "Select Category for Display": the cache category dialog of the feed.
    Q_INVOKABLE void selectCategory();
    // The product of the current row is already in the catalogue.
    Q_INVOKABLE bool isProduct();
    // The same for a supplier UPC.
    bool upcInCatalogue(const QString& upc);
    Q_INVOKABLE void adjustSelected();
    Q_INVOKABLE void selectAllRows();
    // The colour of the row being painted: "FORECOLOR" or "BACKCOLOR".
    Q_INVOKABLE QColor setGridColColors(const QString& which);
    // Whether the header shows the ticked box.
    bool allTicked() const { return m_allTicked; }
    Q_INVOKABLE void refreshListPage();
    Q_INVOKABLE void resetFormState();

    // ---- details ----
    Q_INVOKABLE void edit(bool add = false);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE bool getImage();
    // The supplier's cost of the current row (0 when none is known).
    Q_INVOKABLE double getCost();
    Q_INVOKABLE bool save();
    Q_INVOKABLE bool postDelete();

    // ---- creation ----
    // Caption and state of the create button from nSelected.
    Q_INVOKABLE void refreshCreateButton();
    // ---- creation (bkwCacheFormCreate.cpp) ----
    // The current supplier product as a priced drop-ship product with its
    // pricing link, category link and photo, all in one transaction or
    // none of it. Without a dialog one is made and shown for this product.
    // False when the dialog was cancelled or the product was rolled back
    // (cCreateError says why).
    Q_INVOKABLE bool createProduct(QObject* dialog = nullptr);
    // The ticked rows (or every listed row) whose product the catalogue
    // lacks, made into products; answers how many were made.
    Q_INVOKABLE virtual int createAllProducts(bool selectedOnly = true);
    // The current row of the catalogue product table made a drop-ship
    // product of the current supplier product.
    Q_INVOKABLE bool convertProduct(QObject* dialog = nullptr);
    QString cCreateError() const { return m_cCreateError; }

    int nSelected() const { return m_nSelected; }
    double nCost() const { return m_nCost; }
    QString cImageFile() const { return m_cImageFile; }
    bool lAdding() const { return m_lAdding; }
    bool lDataOpenFailed() const { return m_lDataOpenFailed; }
    QVariantList aCursorAdapters() const { return bk::ui::cursorAdapterRows(m_rows); }
    QStringList aFilterFields() const { return m_aFilterFields; }
    QString feedShortName();

    bkPageFrame* pgfData;
    bkPage* bkPage1;
    bkPage* bkPage2;
    bkLabelControl* lblFetch;
    bkCheckBox* chkAll;
    bkCommandButton* cmdCategory;
    bkLabelControl* lblCategory;
    bkClearableTextbox* oFind;
    bkLabelControl* lblRecordsDisplayed;
    bkTextBox* txtCount;
    bkSelectionGrid* grdSelect;
    bkCommandButton* cmdDetails;
    bkCommandButton* cmdCreate;
    bkCommandButton* cmdClose;
    bkCommandButton* cmdOK;
    bkWaitMessage* oWait;

    cntDetails* details() const;

protected:
    void beforeGetObjectRef(QString& key, QString& property) override;
    void releaseMembers() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    virtual bool validate() { return true; }
    virtual void postSave() {}

    qint64 m_nFKFeed = 0;
    QString m_cFeedTextTemplate;

private:
    QObject* oCursorObject() const;
    QObject* oWaitObject() const;
    void buildPages();
    void placeControls();
    void setupGrid();
    void reload(qint64 category);
    void rowChanged();
    void setAllTicked(bool on);
    bool listHasRows();
    void deleteImageFile();
    // getImage for a picture that becomes a product's photo; with checkLater
    // the supplier table checks it as a picture while the form goes on, and
    // settleImage waits for that check (the file gone when it failed).
    bool fetchImage(bool toKeep, bool checkLater = false);
    void settleImage();
    // The Slctd value of the current row, kept through a re-read.
    void refreshCurrentRow();
    // The pricing dialog's values asked for one product, shown when no
    // dialog was passed; false when cancelled.
    bool priceProduct(QObject*& dialog, DialogPtr& own, const bk::RecordPtr& record, bool convert);
    double preparedCost(const bk::RecordPtr& record);
    void untick(bk::RecNo row);

    std::vector<bk::ui::CursorAdapterRow> m_rows;
    QStringList m_aFilterFields;
    QSet<QString> m_catalogueUPCs;
    bool m_catalogueRead = false;
    QObject* m_oCacheCost = nullptr;
    QObject* m_oHTTP = nullptr;
    qint64 m_nFKCategory = 0;
    int m_nSelected = 0;
    double m_nCost = 0;
    QString m_cImageFile;
    // The size of its picture, as the supplier table read it.
    QSize m_imageSize;
    // The supplier table checking m_cImageFile, until settleImage.
    QPointer<bkwCacheProductCursorAdapter> m_imageChecker;
    // While createAllProducts runs: its products share one photo table,
    // made by the first of them and read again by each.
    bool m_sharePhotos = false;
    bkCursorAdapter* m_runPhotos = nullptr;
    QString m_runPhotosError;
    // While createAllProducts runs: the supplier product it makes after the
    // current one, whose picture the current one starts fetching.
    qint64 m_pictureAhead = 0;
    QString m_cShortName;
    bool m_lReadOnly = false;
    bool m_lAdding = false;
    bool m_lDataOpenFailed = false;
    bool m_allTicked = false;
    bool m_ready = false;
    QMetaObject::Connection m_rowChange;
    QString m_cCreateError;
};

class bkwCacheAcuSportForm : public bkwCacheForm {
    Q_OBJECT
public:
    explicit bkwCacheAcuSportForm(QWidget* parent = nullptr);
};

class bkwCacheSportsSouthForm : public bkwCacheForm {
    Q_OBJECT
public:
    explicit bkwCacheSportsSouthForm(QWidget* parent = nullptr);
};
