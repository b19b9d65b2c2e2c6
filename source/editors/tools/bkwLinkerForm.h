#pragma once

#include "Record.h"
#include "bkwModalDialog.h"

#include <QPointer>

#include <vector>

class bkCursorAdapter;
class bkLabelControl;
class bkSelectionGrid;
class bkwLinkTextBox;

// Pairs a record the back office brought with the same record the web store
// brought: the web row takes the back-office identity and the back-office row
// goes. Row 1 of the table objects is the back-office side, row 2 the web
// side; both live in the dialog's own data session. The pairing is the
// user's: nothing is matched automatically.
class bkwLinkerForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(bool lStartupComplete READ lStartupComplete)

public:
    explicit bkwLinkerForm(QWidget* parent = nullptr);
    ~bkwLinkerForm() override;

    // False, after "No records available to link.", when either side is empty.
    bool init(const QVariantList& values = {}) override;

    // The object of that class made in the dialog's session and appended with
    // its default order; null when it cannot be made.
    bkCursorAdapter* addCursorAdapter(const QString& className, const QString& classLib = {},
                                      const QString& order = {});
    // A number: that row; a text: the object whose alias it is, case ignored.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search) const;
    bkCursorAdapter* side(int row) const;
    // Every object (or the one of that alias) queried, ordered and at its top.
    Q_INVOKABLE void query(const QString& alias = {});
    // False when either side has no row.
    Q_INVOKABLE bool refreshCursors();
    // The Link button.
    Q_INVOKABLE void linkRecords();

    // The back office's name as the labels show it.
    static QString backOfficeName(const QString& posSystem);
    // " (1 record)", " (2 records)".
    static QString countSuffix(int64_t rows);

    bool lStartupComplete() const { return m_lStartupComplete; }

    bkLabelControl* lblBackOffice;
    bkLabelControl* lblWeb;
    bkSelectionGrid* grdBackOffice;
    bkSelectionGrid* grdWeb;
    bkwLinkTextBox* txtBackOffice;
    bkwLinkTextBox* txtWeb;
    bkwLinkTextBox* txtWexmora;
    bkLabelControl* lblTxtBackOffice;
    bkLabelControl* lblTxtWeb;
    bkLabelControl* lblTxtWexmora;

protected:
    virtual void addCursorAdapters() {}
    // Runs on the web record before it is written back.
    virtual void preLinkHook(const bk::RecordPtr&) {}
    // The three preview expressions over the two aliases.
    virtual void setPreviews(const QString& backOffice, const QString& web) = 0;
    void releaseMembers() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Row {
        QPointer<bkCursorAdapter> adapter;
        QString order;
    };
    void refreshLabels();
    void refreshPreviews();
    void bindGrid(bkSelectionGrid* grid, bkCursorAdapter* view);
    void placeMembers();

    std::vector<Row> m_rows;
    bool m_lStartupComplete = false;
};

class bkwCategoryLinkerForm : public bkwLinkerForm {
    Q_OBJECT
public:
    explicit bkwCategoryLinkerForm(QWidget* parent = nullptr);

protected:
    void addCursorAdapters() override;
    void preLinkHook(const bk::RecordPtr& web) override;
    void setPreviews(const QString& backOffice, const QString& web) override;
};

class bkwProductLinkerForm : public bkwLinkerForm {
    Q_OBJECT
public:
    explicit bkwProductLinkerForm(QWidget* parent = nullptr);

protected:
    void addCursorAdapters() override;
    void preLinkHook(const bk::RecordPtr& web) override;
    void setPreviews(const QString& backOffice, const QString& web) override;
};
