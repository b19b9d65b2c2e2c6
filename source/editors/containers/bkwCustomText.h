#pragma once

#include "Record.h"
#include "bkContainerControl.h"

#include <QPointer>
#include <QString>

class bkAddButton;
class bkCursorAdapter;
class bkDeleteButton;
class bkSelectionGrid;

// The custom fields of the record open in a product or family editor: a
// grid over the record's name and text pairs and the buttons that add,
// edit, remove, import and export them. The panel's table object is one of
// the host form's, so the form's Save stores it with the others; the
// panel's own adds, edits and removals are written at once all the same.
// The host sets cParent after making the panel and calls refreshCursor each
// time the page shows.
class bkwCustomTextPanel : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFKParent READ nFKParent WRITE setNFKParent)
    Q_PROPERTY(QObject* oCursor READ oCursorObject)

public:
    // A panel whose maintenance form cannot make its tables declines to exist.
    bool init(const QVariantList& values = {}) override;

    QString cParent() const { return m_cParent; }
    virtual void setCParent(const QString& parent);
    qint64 nFKParent() const { return m_nFKParent; }
    virtual void setNFKParent(qint64 key);
    bkCursorAdapter* oCursor() const;

    // The rows of the host's current product or family, shown in the grid.
    Q_INVOKABLE void refreshCursor();
    // Opens the dialog on a new record (add) or on the current row; the row
    // is written only when the dialog was confirmed. Answers that.
    Q_INVOKABLE bool edit(bool add = false);
    // "ALL" asks first and removes every row; otherwise the current row
    // goes without a question. False when the question was declined.
    Q_INVOKABLE bool remove(const QString& scope = {});
    Q_INVOKABLE virtual void import() = 0;
    Q_INVOKABLE virtual void export_() = 0;

    bkSelectionGrid* grdCustom;
    bkAddButton* cmdAdd;
    bkDeleteButton* cmdRemove;
    bkDeleteButton* cmdEdit;
    bkDeleteButton* cmdImport;
    bkDeleteButton* cmdRemoveAll;
    bkDeleteButton* cmdExport;

protected:
    explicit bkwCustomTextPanel(QWidget* parent = nullptr);

    // The table objects the panel adds to the host form, the first of
    // them being oCursor.
    virtual QStringList tableClasses() const = 0;
    // The dialog's class and the record an add starts from.
    virtual QString dialogClass() const = 0;
    virtual bk::RecordPtr newRecord() const = 0;
    // At least one row in the table object.
    bool hasRows() const;

    bool event(QEvent* e) override;

private:
    QObject* oCursorObject() const;
    // The tables added to the host form and the buttons started, once the
    // panel stands on a maintenance form; false when a table failed.
    bool attach();

    bool m_attached = false;
    QString m_cParent;
    qint64 m_nFKParent = 0;
    QPointer<bkCursorAdapter> m_oCursor;
};

// The classic model: one CustomField row per pair of the record. Import
// reads a file through the single-record import dialog; export writes the
// record's pairs as a two-line CSV file.
class bkwBCCustomText : public bkwCustomTextPanel {
    Q_OBJECT
public:
    explicit bkwBCCustomText(QWidget* parent = nullptr);

    void import() override;
    void export_() override;

protected:
    QStringList tableClasses() const override;
    QString dialogClass() const override { return QStringLiteral("bkwCustomFieldForm"); }
    bk::RecordPtr newRecord() const override;
};

// The linked model: the record's links to values of the shared name and
// value lists. Import and export are not offered in this model.
class bkwNewCustomText : public bkwCustomTextPanel {
    Q_OBJECT
public:
    explicit bkwNewCustomText(QWidget* parent = nullptr);

    void setCParent(const QString& parent) override;
    void setNFKParent(qint64 key) override;
    void import() override { notImplemented(); }
    void export_() override { notImplemented(); }

protected:
    QStringList tableClasses() const override;
    QString dialogClass() const override { return QStringLiteral("bkwNewCustomFieldForm"); }
    bk::RecordPtr newRecord() const override;

private:
    static void notImplemented();
};

namespace bk::editors {

// The one-record custom-field file of the table object's rows, walked from
// the first: line 1 "FACET" + each distinct name (trailing blanks off,
// blanks as "_", upper case) in alphabetical order, line 2 under each the
// texts of that name joined by "|" in row order. Each line ends with CR LF.
// Empty when the table has no rows. The pointer is back on its row after.
QString customFieldFile(bkCursorAdapter& table);

} // namespace bk::editors
