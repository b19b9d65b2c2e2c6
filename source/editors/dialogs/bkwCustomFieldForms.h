#pragma once

#include "CursorAdapterRows.h"
#include "Record.h"
#include "bkwModalDialog.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

class bkCombobox;
class bkCursorAdapter;
class bkLabelControl;
class bkTextBox;
class bkwLblPlusSign;

// The add and edit dialogs of one custom field. Both are made with the
// record to edit and the action ("ADD" in any case adds, anything else
// edits), change the record in place and report with lSaved whether the
// user confirmed; the caller writes the record into its table.

// A classic pair, typed as name and text.
class bkwCustomFieldForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QVariant oRecord READ oRecord)
    Q_PROPERTY(bool lSaved MEMBER m_lSaved)

public:
    explicit bkwCustomFieldForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void ok() override;

    QVariant oRecord() const;
    // The button pair back at its place above the bottom edge.
    Q_INVOKABLE void refresh();

    bkLabelControl* lblName;
    bkTextBox* txtName;
    bkLabelControl* lblText;
    bkTextBox* txtText;

private:
    void refreshOK();

    std::shared_ptr<bk::Object> m_record;
    bool m_lSaved = false;
};

// A link to one value of a stored name: the name and then one of its
// values chosen from the lists, with a "+" beside each that adds a new name
// or value on the spot and chooses it.
class bkwNewCustomFieldForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QVariant oRecord READ oRecord)
    Q_PROPERTY(bool lSaved MEMBER m_lSaved)
    Q_PROPERTY(qint64 nFKCFName MEMBER m_nFKCFName)
    Q_PROPERTY(QVariantList aNames READ aNames)
    Q_PROPERTY(QVariantList aText READ aText)
    Q_PROPERTY(QVariantList aCursorAdapters READ aCursorAdapters)
    Q_PROPERTY(QObject* oCursor READ oCursorObject)
    Q_PROPERTY(bool lDataOpenFailed MEMBER m_lDataOpenFailed)
    Q_PROPERTY(bool lUseGridCursor MEMBER m_lUseGridCursor)
    Q_PROPERTY(int nGridCursorIndex READ nGridCursorIndex)
    Q_PROPERTY(QObject* oGridCursor READ oGridCursorObject)

public:
    explicit bkwNewCustomFieldForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void ok() override { save(); }

    // The class goes through the factory's class lookup, so the lookup may
    // put another in its place; the object is made in the dialog's session.
    // Null, with lDataOpenFailed set, when none could be made.
    bkCursorAdapter* addCursorAdapter(const QString& className, const QString& classLib = {}, const QString& order = {},
                                      bool descending = false, bool noSave = false, bool noQuery = false,
                                      bool gridTable = false);
    // The links, every value, the names: in that order.
    Q_INVOKABLE void addCursorAdapters();
    // Empty: row 1; a number: that row; a text: the first object whose alias
    // begins with it, case ignored. Null when nothing matches.
    Q_INVOKABLE QObject* getCursorAdapter(const QVariant& search = {}) const;
    // The names again; showLast chooses the newest name.
    Q_INVOKABLE void refreshArrayName(bool showLast = false);
    // The chosen name's values again; showLast chooses the newest value.
    Q_INVOKABLE void refreshArrayText(bool showLast = false);
    Q_INVOKABLE void save();
    Q_INVOKABLE void refresh();

    QVariant oRecord() const;
    QVariantList aNames() const { return m_aNames; }
    QVariantList aText() const { return m_aText; }
    QVariantList aCursorAdapters() const;
    int nGridCursorIndex() const { return m_nGridCursorIndex; }

    bkLabelControl* lblName;
    bkCombobox* cboName;
    bkwLblPlusSign* lblPlusName;
    bkLabelControl* lblText;
    bkCombobox* cboText;
    bkwLblPlusSign* lblPlusText;

private:
    using AdapterRow = bk::ui::CursorAdapterRow;

    QObject* oCursorObject() const;
    QObject* oGridCursorObject() const;
    bkCursorAdapter* table(const char* key);
    qint64 fkCFText() const;
    void setFKCFText(qint64 key);
    static void fill(bkCombobox* combo, const QVariantList& rows, qint64 chosen);
    void refreshText();
    void refreshOK();
    void addName();
    void addValue();

    std::shared_ptr<bk::Object> m_record;
    bool m_lSaved = false;
    qint64 m_nFKCFName = 0;
    QVariantList m_aNames;
    QVariantList m_aText;
    std::vector<AdapterRow> m_rows;
    bool m_lDataOpenFailed = false;
    bool m_lUseGridCursor = false;
    int m_nGridCursorIndex = 0;
    QPointer<bkCursorAdapter> m_oGridCursor;
};
