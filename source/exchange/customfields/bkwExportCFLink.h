#pragma once

#include "CursorAdapterRows.h"
#include "bkwModalDialog.h"

#include <QPointer>
#include <QVariantList>

#include <vector>

class QButtonGroup;
class QFrame;
class QRadioButton;
class bkCursorAdapter;
class bkGetFile;
class bkLabelControl;
class bkListBox;
class bkTreeviewContainer;

// "Export Custom Fields": the custom fields of products and families, of the
// linked model whatever model the application uses, one line per record into
// a CSV file, filtered by brand, category and active flag. OK runs the export
// with the dialog hidden; after a failure the dialog comes back with the
// choices kept.
class bkwExportCFLink : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(int nActive READ nActive WRITE setNActive)
    Q_PROPERTY(QVariantList aList READ aList)
    Q_PROPERTY(QObject* oCursor READ oCursor)
    Q_PROPERTY(bool lDataOpenFailed READ lDataOpenFailed)
    Q_PROPERTY(bool lUseGridCursor MEMBER m_lUseGridCursor)
    Q_PROPERTY(QVariantList aCursorAdapters READ aCursorAdapters)
    Q_PROPERTY(int nGridCursorIndex READ nGridCursorIndex)
    Q_PROPERTY(QObject* oGridCursor READ oGridCursor)

public:
    explicit bkwExportCFLink(QWidget* parent = nullptr);
    ~bkwExportCFLink() override;

    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override;

    Q_INVOKABLE void addCursorAdapters();
    // The class of the key, through the class lookup, made in the dialog's
    // session; null, with lDataOpenFailed, when it cannot be made. With
    // lUseGridCursor set, a grid table becomes oGridCursor and the main
    // table follows its record pointer by key.
    bkCursorAdapter* addCursorAdapter(const QString& className, const QString& classLib = {}, const QString& order = {},
                                      bool descending = false, bool noSave = false, bool noQuery = false,
                                      bool gridCursor = false);
    // Empty: the first; a number: that position; a text: the first whose
    // alias begins with it, letter case ignored.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = {}) const;
    // Not empty, and only blanks, digits and ASCII letters.
    Q_INVOKABLE static bool isValidName(const QString& name);
    // True after the file was written; false after a failure message.
    Q_INVOKABLE bool export_();

    int nActive() const;
    void setNActive(int choice);
    QVariantList aList() const { return m_aList; }
    QObject* oCursor() const;
    bool lDataOpenFailed() const { return m_lDataOpenFailed; }
    // A row a table object: the object, order, descending, no-save, no-query.
    QVariantList aCursorAdapters() const { return bk::ui::cursorAdapterRows(m_rows); }
    // The grid table's position among the table objects; 0 for none.
    int nGridCursorIndex() const { return m_nGridCursorIndex; }
    QObject* oGridCursor() const;

    bkLabelControl* lblFilter;
    bkLabelControl* lblCategory;
    bkTreeviewContainer* tvcCategory;
    bkLabelControl* lblOEM;
    bkListBox* lstOEM;
    QFrame* opgActive;
    QRadioButton* optActive;
    QRadioButton* optInactive;
    QRadioButton* optBoth;
    bkLabelControl* lblOutput;
    bkGetFile* oOutput;

protected:
    void releaseMembers() override;

private:
    void fillBrands();
    void buildTree();
    bool fail(const QString& message);

    std::vector<bk::ui::CursorAdapterRow> m_rows;
    QVariantList m_aList;
    QButtonGroup* m_active;
    bool m_lDataOpenFailed = false;
    bool m_lUseGridCursor = false;
    int m_nGridCursorIndex = 0;
    QPointer<bkCursorAdapter> m_oGridCursor;
};
