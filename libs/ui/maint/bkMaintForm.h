#pragma once

#include "CursorAdapterRows.h"
#include "bkForm.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <vector>

class bkAddButton;
class bkCancelButton;
class bkClearableTextbox;
class bkCloseButton;
class bkCommandButton;
class bkContainerControl;
class bkCursorAdapter;
class bkDeleteButton;
class bkEditButton;
class bkLabelControl;
class bkPage;
class bkPageFrame;
class bkSaveButton;
class bkSelectionGrid;
class bkWaitMessage;

namespace bk {
class CatalogTransactions;
}

// The form that browses one kind of record in a selection grid with a filter
// box (page "Grid") and edits one record at a time (page "Edit"). Its cursor
// adapters live in the form's private data session, so its cursors,
// positions and transactions are its own. Subclasses declare adapters and
// filter fields in the hooks, place edit controls on bkPage2 and fill in the
// edit hooks; the tree-view form reuses the edit session and the save.
//
// Opening runs addCursorAdapters, addFilterFields and query from init(); an
// adapter that could not be made refuses the form with the open-failure
// message, so the factory answers null.
class bkMaintForm : public bkForm {
    Q_OBJECT
    Q_PROPERTY(QVariantList aCursorAdapters READ aCursorAdapters)
    Q_PROPERTY(QStringList aFilterFields READ aFilterFields)
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(QObject* oGridCursor READ oGridCursorObject)
    // The form's message bar, which the refresh button writes on.
    Q_PROPERTY(QObject* oWait READ oWaitObject)
    Q_PROPERTY(int nGridCursorIndex READ nGridCursorIndex)
    Q_PROPERTY(bool lUseGridCursor MEMBER m_lUseGridCursor)
    Q_PROPERTY(bool lReadOnly MEMBER m_lReadOnly)
    Q_PROPERTY(bool lCanAdd MEMBER m_lCanAdd)
    Q_PROPERTY(bool lCanDelete MEMBER m_lCanDelete)
    Q_PROPERTY(bool lDataOpenFailed MEMBER m_lDataOpenFailed)
    Q_PROPERTY(QString cEditSession READ cEditSession)
    Q_PROPERTY(bool lAdding MEMBER m_lAdding)
    Q_PROPERTY(QString cDeleteMessage MEMBER m_cDeleteMessage)
    Q_PROPERTY(bool lDeleteConfirmed MEMBER m_lDeleteConfirmed)
    Q_PROPERTY(bool lCloseAfterSave MEMBER m_lCloseAfterSave)
    Q_PROPERTY(bool lCloseAfterCancel MEMBER m_lCloseAfterCancel)
    Q_PROPERTY(bool lCanceled MEMBER m_lCanceled)

public:
    explicit bkMaintForm(QWidget* parent = nullptr);
    ~bkMaintForm() override;

    bool init(const QVariantList& values = {}) override;

    // ---- adapters ----
    // The class (and library) go through the class factory; the instance is
    // made in the form's session. Null, with lDataOpenFailed set, when none
    // could be made.
    bkCursorAdapter* addCursorAdapter(const QString& className, const QString& classLib = {}, const QString& order = {},
                                      bool descending = false, bool noSave = false, bool noQuery = false,
                                      bool gridCursor = false);
    // Empty or 0: row 1; a number: that row; a text: the first adapter whose
    // alias begins with it, case ignored.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = {}) const;
    bkCursorAdapter* cursorAdapter(const QVariant& search = {}) const;
    bkCursorAdapter* getGridCursorAdapter() const;
    bkCursorAdapter* oCursor() const;
    // A field name or a text-valued expression over the record; the filter
    // looks at its upper-case value.
    void addFilterField(const QString& field);
    // With an alias only the adapters whose alias begins with it.
    Q_INVOKABLE bool query(const QString& alias = {});
    void releaseCursorAdapters();

    // ---- grid page ----
    // value: the typed text, trailing blanks trimmed and upper-cased by the
    // caller; taken literally. filter: an extra condition.
    Q_INVOKABLE void filterGrid(const QString& value, const QString& filter = {});
    // The condition filterGrid applies: the text contained in the upper-case
    // value of at least one field, joined with filter and hook by AND; empty
    // for no filter. A typed text without any field adds nothing.
    static QString filterCondition(const QString& value, const QStringList& fields, const QString& filter = {},
                                   const QString& hook = {});
    Q_INVOKABLE void find(const QVariant& value, const QString& tag = {});
    Q_INVOKABLE void cancel() override;
    Q_INVOKABLE void resetFormState();
    // The Grid page's controls again: grid rows, buttons, the count.
    Q_INVOKABLE virtual void refreshGridPage();

    // ---- editing ----
    Q_INVOKABLE virtual void edit(bool add = false);
    Q_INVOKABLE void add() { edit(true); }
    Q_INVOKABLE bool save();
    Q_INVOKABLE bool cancelEdit();
    Q_INVOKABLE bool delete_();

    bool release() override;
    void releaseObject() override { release(); }
    bool closeRequest() override;

    QVariantList aCursorAdapters() const;
    QStringList aFilterFields() const { return m_aFilterFields; }
    QString cEditSession() const { return m_cEditSession; }
    int nGridCursorIndex() const { return m_nGridCursorIndex; }
    bool lDataOpenFailed() const { return m_lDataOpenFailed; }
    bool lAdding() const { return m_lAdding; }
    bool lCanceled() const { return m_lCanceled; }

    bkPageFrame* pgfData;
    bkPage* bkPage1;
    bkPage* bkPage2;
    bkClearableTextbox* oFind;
    bkSelectionGrid* grdSelect;
    bkEditButton* cmdEdit;
    bkCloseButton* cmdClose;
    bkAddButton* cmdAdd;
    bkDeleteButton* cmdDelete;
    bkLabelControl* lblRecordsDisplayed;
    bkLabelControl* lblFilterCount;
    bkContainerControl* ctrSaveCancel;
    bkCancelButton* cmdCancel;
    bkSaveButton* cmdSave;
    bkWaitMessage* oWait;

signals:
    // Raised by cancel; the form manager closes the form under its cIndex.
    void cancelling();

protected:
    // Without a grid the Grid page lists the records some other way (the
    // tree-view form); grdSelect is then null.
    bkMaintForm(QWidget* parent, bool withGrid);

    // ---- hooks of the opening and the filter ----
    virtual void addCursorAdapters() {}
    virtual void addFilterFields() {}
    virtual QString filterGridHook() { return {}; }
    // The search box's text once typing has settled (trailing blanks off,
    // upper case); the base filters the grid with it.
    virtual void findTextSettled(const QString& value) { filterGrid(value); }
    // The Grid page became the active one; the base filters the grid again.
    virtual void gridPageActivated();
    // ---- hooks of the edit operations ----
    virtual void refreshCursors() {}
    virtual bool validate() { return true; }
    virtual void preSave() {}
    virtual void postSave() {}
    virtual bool preDelete() { return true; }
    virtual bool postDelete();

    void releaseMembers() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

    bool m_lUseGridCursor = false;
    bool m_lReadOnly = false;
    bool m_lCanAdd = true;
    bool m_lCanDelete = true;
    QString m_cDeleteMessage = QStringLiteral("Are you sure you wish to delete this record?");
    bool m_lDeleteConfirmed = false;
    bool m_lCloseAfterSave = false;
    bool m_lCloseAfterCancel = false;

private:
    using AdapterRow = bk::ui::CursorAdapterRow;

    QObject* oCursorObject() const;
    QObject* oWaitObject() const;
    QObject* oGridCursorObject() const;
    // The grid adapter in grid-cursor mode, else the main adapter.
    bkCursorAdapter* listAdapter() const;
    void setupGrid();
    void gridRowChanged();
    // Discards the pending changes of every saved adapter's current record.
    void revertEdit();
    void placeCountLabels();
    QWidget* listControl() const;
    // Every save of the form's members and panels; the failing one's name
    // in failed.
    bool saveMembers(QString& failed);
    bk::CatalogTransactions& transactions();
    void trace(const QString& message, const char* origin, bool verbose = true);

    std::vector<AdapterRow> m_rows{AdapterRow{}};
    QStringList m_aFilterFields{QString()};
    QPointer<bkCursorAdapter> m_oGridCursor;
    int m_nGridCursorIndex = 0;
    bool m_lDataOpenFailed = false;
    // Why the data could not be opened: the first table object that could
    // not be made or read, shown after the form's open failure.
    QString m_cDataOpenError;
    QString m_cEditSession;
    bool m_lAdding = false;
    bool m_lCanceled = false;
    bool m_gridReady = false;
    QMetaObject::Connection m_rowChange;
};
