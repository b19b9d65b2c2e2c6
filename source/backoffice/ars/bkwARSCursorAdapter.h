#pragma once

#include "bkwBackOfficeCursorAdapter.h"

#include <QStringList>

#include <functional>

namespace bk {
class Cursor;
}

// The base of the ARS readers. They read the ARS container ("ims5" in the
// ARS data folder) of the native back end, read-only: every write through a
// reader is refused by the back-office base; only the sales-order lookup's
// delete and the built-in import run statements of their own on the
// container.
//
// A reader's select is built anew at each query from the current settings.
// Settings never enter it as free text: a setting that names a field is
// looked up in the list of fields it may name and the field is written as
// this code spells it; a setting that is a value travels as a bound
// parameter. A setting naming no offered field fails the query (-1) with
// cErrorText saying which.
namespace bk::ars {

class bkwARSCursorAdapter : public bkwBackOfficeCursorAdapter {
    Q_OBJECT

public:
    explicit bkwARSCursorAdapter(QObject* parent = nullptr);
    ~bkwARSCursorAdapter() override;

    // After the base initialisation: the database is the ARS container of
    // oApp.cPOSDataPath, opened in the reader's session on first use (or
    // the connection the session has to it already).
    bool init(const QVariantList& values = {}) override;

    // The query, then the fields of logicalFields() made logical: a
    // condition in a select comes back as the number 0 or 1.
    int query() override;

    // The posPK forms: the text right-aligned in the width.
    static QString rightAligned(const QString& sqlText, int width);

protected:
    // The select of the next query; empty after fail().
    virtual QString buildSelect() = 0;
    // The setting's value when it is one of the offered field names (any
    // letter case), spelt as offered; else empty, and the query fails with
    // the setting's name.
    QString offeredField(const char* setting, const QString& value, const QStringList& offered);
    void fail(const QString& errorText);
    // Changes the filled cursor's rows as the step after a query; the
    // changes are the query's result, not edits waiting to be written.
    void adjustRows(const std::function<void(bk::Cursor&)>& change);

    // The fields of the select that are conditions.
    virtual QStringList logicalFields() const { return {}; }

    void setupSelectCmd() override;
    bool preQueryHook() override;

    QString m_buildError;
};

} // namespace bk::ars

namespace bk::ars {
// "case when trim(<table>.notes) <> '' then <table>.notes else <table>.<field> end"
QString notesOr(const QString& table, const QString& field);
// A name quoted for the select ("desc" is a word of the language).
QString quoted(const QString& table, const QString& field);
// The offered name fields of a department or class: "desc" and the five user-defined texts.
QStringList nameFields(const QString& udfPrefix);
} // namespace bk::ars
