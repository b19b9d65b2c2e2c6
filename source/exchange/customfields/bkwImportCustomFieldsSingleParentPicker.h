#pragma once

#include "bkwModalDialog.h"

#include <QPointer>
#include <QVariantList>

class bkCheckBox;
class bkGetFile;
class bkLabelControl;
class bkOptionsMgr;

// "Import Custom Fields" for the one record open in an editor: every value
// of the file's facet and custom columns added, as it stands in the file, to
// the custom-field table the editor hands over. lSaved tells the caller
// whether any row was stored; rows that could not be stored are named in
// one message.
class bkwImportCustomFieldsSingleParentPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* oCustomField READ oCustomField WRITE setOCustomField)
    Q_PROPERTY(QString cImportFile READ cImportFile WRITE setCImportFile)
    Q_PROPERTY(QString cImageFolder MEMBER m_cImageFolder)
    Q_PROPERTY(QVariantList aFieldList READ aFieldList)
    Q_PROPERTY(bool lInitComplete READ lInitComplete)
    Q_PROPERTY(bool lSaved READ lSaved)

public:
    explicit bkwImportCustomFieldsSingleParentPicker(QWidget* parent = nullptr);
    ~bkwImportCustomFieldsSingleParentPicker() override;

    bool init(const QVariantList& values = {}) override;
    // Saves the dialog's options, hides it and imports; the dialog stays
    // hidden after a run.
    Q_INVOKABLE void ok() override;
    // True after a run, whatever it added.
    Q_INVOKABLE bool import();
    // One row per facet or custom column of the field names: column name and
    // custom-field name.
    void getFields(const QStringList& fieldNames);

    QObject* oCustomField() const { return m_oCustomField; }
    void setOCustomField(QObject* table) { m_oCustomField = table; }
    QString cImportFile() const;
    void setCImportFile(const QString& path);
    QVariantList aFieldList() const { return m_aFieldList; }
    bool lInitComplete() const { return m_lInitComplete; }
    bool lSaved() const { return m_lSaved; }

    bkLabelControl* lblImportFile;
    bkGetFile* oImportFile;
    bkCheckBox* chkProperCase;

protected:
    void releaseMembers() override;

private:
    void refreshOK();

    QPointer<QObject> m_oCustomField;
    QPointer<bkOptionsMgr> m_oOptionsMgr;
    QString m_cImageFolder;
    QVariantList m_aFieldList;
    bool m_lInitComplete = false;
    bool m_lSaved = false;
};
