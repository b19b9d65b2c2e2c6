#pragma once

#include "Cursor.h"
#include "DataSession.h"
#include "Record.h"
#include "Value.h"
#include "bizobjexport.h"
#include "bkSession.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The record operations every data object answers over one cursor of its
// own, so that forms, engines and the export code handle a catalogue table and
// a private in-memory cursor alike. The business object and the cursor adapter
// derive from it; the points where they differ are virtual.
//
// C++ keywords take a trailing underscore: new_, delete_, goto_, export_.
// Callers that name operations (scripts, the tree view, the menus) use those
// names too.
//
// The cursor lives in the object's working session under its alias. Every
// public operation runs inside the error hook (guard), so a fault reaches the
// error manager and the operation answers its neutral result.
class bkRecordInterface : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString alias READ alias WRITE setAlias)
    Q_PROPERTY(QString cFilter READ cFilter)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)
    Q_PROPERTY(int nFilterCount READ nFilterCount WRITE setNFilterCount NOTIFY nFilterCountChanged)
    Q_PROPERTY(int nOldRecNo MEMBER m_nOldRecNo)
    Q_PROPERTY(bool lAdd READ lAdd WRITE lAdd_assign)
    Q_PROPERTY(QString cExportFields MEMBER m_cExportFields)
    Q_PROPERTY(QString cExportFilter MEMBER m_cExportFilter)
    Q_PROPERTY(QStringList aFieldExportExclude READ aFieldExportExclude)
    Q_PROPERTY(QStringList aHTMLMemoFields MEMBER m_aHTMLMemoFields)
    Q_PROPERTY(bool lUseCKCSV MEMBER m_lUseCKCSV)

public:
    explicit bkRecordInterface(QObject* parent = nullptr);
    ~bkRecordInterface() override;

    // The session settings, then the export exclusions hook.
    bool init(const QVariantList& values = {}) override;

    // ---- state ----
    QString alias() const { return m_alias; }
    virtual void setAlias(const QString& a) { m_alias = a; }
    QString cFilter() const { return QString::fromStdString(m_cFilter); }
    QString cErrorText() const { return m_cErrorText; }
    void setCErrorText(const QString& t) { m_cErrorText = t; }
    // Reading it is a use of the alias: an adapter that queries itself fills first.
    int nFilterCount()
    {
        aliasUsed();
        return m_nFilterCount;
    }
    void setNFilterCount(int n);
    bool lAdd() const { return m_lAdd; }
    virtual void lAdd_assign(bool value) { m_lAdd = value; }
    // The current row as a record, built when first asked for after a move or
    // a read: a walk over the rows builds no record it does not use.
    bk::RecordPtr oRecord();

    // The session the cursor lives in: the private one unless another was joined.
    bk::DataSession& workSession();
    // Null while no cursor is open under the alias. Looks only: the record
    // operations go through usedCursor(), which may fill the cursor first.
    bk::CursorPtr cursor();
    bool isOpen() { return cursor() != nullptr; }

    // ---- navigation ----
    Q_INVOKABLE void goTop();
    void goBottom();
    // A record number, "TOP" or "BOTTOM" (any case), as text or number.
    virtual bool goto_(const bk::Value& target);
    Q_INVOKABLE void skip(int64_t count = 1);
    Q_INVOKABLE virtual bool seek(const bk::Value& value, const QString& tag = {});
    bool locate(const QString& condition);
    Q_INVOKABLE bool eof();
    bool bof();
    virtual int64_t recno();
    virtual int64_t reccount();
    void checkRecordPointer();

    // ---- values ----
    Q_INVOKABLE virtual bk::Value getValue(const QString& field, const bk::Value& second = {});
    Q_INVOKABLE virtual bool replace(const QString& field, const bk::Value& value);
    // Writes into every row of the scope; answers how many.
    int64_t replaceAll(const QString& field, const bk::Value& value, const QString& scope = {});

    // ---- rows ----
    Q_INVOKABLE virtual bk::RecordPtr getRecord(bool blank = false, bool trim = false);
    Q_INVOKABLE virtual bk::RecordPtr setRecord(const bk::RecordPtr& record);
    Q_INVOKABLE virtual bk::RecordPtr appendBlank();
    Q_INVOKABLE virtual bk::RecordPtr new_();
    Q_INVOKABLE virtual bk::RecordPtr insert(const bk::RecordPtr& record);
    virtual bool delete_();

    // ---- counting ----
    int64_t countFor(const QString& condition = {});
    double sum(const QString& expression, const QString& scope = {});

    // ---- filter, order, tags ----
    virtual void setFilter(const QString& condition);
    void setOrder(const QString& tag = {}, bool descending = false);
    void addTag(const QString& tag, const QString& keyExpr, const QString& forExpr = {});
    // Hook: subclasses build their tags; the base clears the order.
    virtual void addTags();

    // ---- fields ----
    virtual bool isField(const QString& name);
    // The open cursor's structure ("NAME C(30),PRICE N(10,2)").
    virtual QString getFields(const QString& delimiter = QStringLiteral(","));
    // Properties name, type, length; null when the cursor lacks the field.
    bk::RecordPtr getMeta(const QString& field);

    // ---- field defaults ----
    void setFieldDefault(const QString& field, const bk::Value& value);
    // Hook run once at creation.
    virtual void setFieldDefaults() {}
    void setFieldDefaultValues();
    const std::vector<std::pair<std::string, bk::Value>>& aDefaultValues() const { return m_defaults; }

    // ---- output (whole cursor, deleted rows never) ----
    QString toCSV(bool noHeader = false);
    QString toHTML(const QString& title = {}, int border = 0, bool includeRefreshDate = false);
    QString toJSON();
    QString toGoogleSheet(const QString& sheetTitle = {}, bool doNotShowInBrowser = false);

    // Rows visible under the filter, in the current order; the pointer stays.
    std::vector<bk::RecNo> visibleRows();

    // ---- export of selected fields and rows ----
    QString cExportFields() const { return m_cExportFields; }
    void setCExportFields(const QString& fields) { m_cExportFields = fields; }
    QString cExportFilter() const { return m_cExportFilter; }
    void setCExportFilter(const QString& condition) { m_cExportFilter = condition; }
    // Upper-case names never exported by default; the first one fills the
    // single empty entry.
    void addExportExcludeField(const QString& field);
    // Hook run once at creation; subclasses exclude their stamps and keys.
    virtual void addExportExcludeFields() {}
    QStringList aFieldExportExclude();
    // The field names less the excluded ones, joined by commas.
    QString getFieldListForExport();
    // Copies the fields of cExportFields (empty: getFieldListForExport) of
    // the rows that meet cExportFilter (empty: all) into the cursor alias +
    // "_export", which becomes the selected one; answers its alias. cFilter
    // does not apply, deleted rows never go. The own cursor is untouched.
    virtual QString getExportCursor();
    // Writes the export cursor as "xl5" (the default), "xls", "csv", "txt" or
    // to a new Google sheet ("googlesheet", the name is its title). Without
    // a file name: alias + " Export " + the time on the desktop. False, after
    // a message, for any other format, and when the file was not written.
    virtual bool export_(const QString& format = {}, const QString& fileName = {});

    // The row-by-row CSV export. Memo fields go only when listed in
    // aHTMLMemoFields, and then on one line.
    void csvExportNew(bkRecordInterface& source);
    void csvExportSetColumnHeaders(bkRecordInterface& source);
    void csvExportAddRow(bkRecordInterface& source);
    bool csvExportSaveFile(const QString& fileName);
    // The CSV of the export in progress; null before csvExportNew.
    bk::CsvExportTable* oCSV() const { return m_oCSV.get(); }

signals:
    // The pk of the row the pointer now names; null past the last row or
    // without a pk field.
    void onRecordPointerChange(const QVariant& pk);
    void nFilterCountChanged(int count);
    void trace(const QString& message, const QString& origin, bool toFile, bool verbose);
    void progressCaption(const QString& caption);
    void progressStatus(const QString& status);
    void progressTotal(int count);
    void progressUpdate(int count);

protected:
    // The cursor, or error 13 when none is open. Both this and usedCursor()
    // are a use of the alias (aliasUsed).
    bk::Cursor& requireCursor();
    bk::CursorPtr usedCursor();
    // Hook run when a record operation is about to use the alias; the
    // adapter fills its cursor here when it queries itself.
    virtual void aliasUsed() {}
    // Opens the cursor under the alias in the working session, replacing one
    // of the same alias.
    void openCursor(const bk::CursorPtr& c);
    // Counts the rows that are not deleted and meet cFilter.
    void recount();
    // The row under the pointer changed: oRecord is built again when asked for.
    void reload()
    {
        m_oRecord.reset();
        m_recordStale = true;
    }
    // Puts the pointer back where recno() said it was; past the end stays there.
    void restorePointer(int64_t recno);
    // The default's value now: "@@" texts are evaluated with "this" bound.
    bk::Value defaultValue(const bk::Value& v);
    // Runs the pointer-change bookkeeping; the base clears add mode.
    virtual void recordPointerChanged();
    // The field names the export starts from; the base takes the cursor's.
    virtual QStringList exportFieldNames();

    bk::DataSession* operationSession() override;
    int memberDataSession() const override;

    QString m_alias;
    // The alias as the data session names it, made again when m_alias changes.
    const std::string& aliasKey();
    QString m_aliasKeyOf;
    std::string m_aliasKey;
    // The cursor last found under the alias, good while the session's work
    // areas stay as they were then.
    std::weak_ptr<bk::Cursor> m_found;
    const bk::DataSession* m_foundIn = nullptr;
    uint64_t m_foundGeneration = 0;
    std::string m_cFilter;
    QString m_cErrorText;
    int m_nFilterCount = 0;
    int m_nOldRecNo = 0;
    // Past the last row at the last pointer check: there recno() equals
    // reccount(), as on the last row, yet the pointer has moved.
    bool m_oldPastEnd = false;
    bool m_lAdd = false;
    bk::RecordPtr m_oRecord;
    bool m_recordStale = false;
    std::vector<std::pair<std::string, bk::Value>> m_defaults;
    // A data session joined at init instead of the private one (0: none).
    int m_joinedSession = 0;

    QString m_cExportFields;
    QString m_cExportFilter;
    QStringList m_aHTMLMemoFields{QString()};
    bool m_lUseCKCSV = false;

private:
    void ensureExportExcludes();
    bool listedHTMLMemo(const std::string& field) const;

    QStringList m_aFieldExportExclude{QString()};
    bool m_exportExcludesAdded = false;
    std::unique_ptr<bk::CsvExportTable> m_oCSV;
};
