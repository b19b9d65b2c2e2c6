#pragma once

#include "bkwModalDialog.h"

#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QRadioButton;
class bkCheckBox;
class bkCursorAdapter;
class bkGetFile;
class bkHelpButton;
class bkLabelControl;

// "Import Custom Fields": the custom fields of a custom-field CSV added to
// the products and families its lines name, in the linked or the classic
// model as the application uses. Nothing changes unless the database was
// backed up first, and each record's removals and additions are one
// transaction: a record is either done or left as it was.
class bkwImportProductCustomFields : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cImportFile READ cImportFile WRITE setCImportFile)
    Q_PROPERTY(int nParent READ nParent WRITE setNParent)
    Q_PROPERTY(QString cParent READ cParent)
    Q_PROPERTY(bool lRemoveAndRecreate READ lRemoveAndRecreate WRITE setLRemoveAndRecreate)
    Q_PROPERTY(bool lProperCaseNames READ lProperCaseNames WRITE setLProperCaseNames)
    Q_PROPERTY(bool lInitComplete READ lInitComplete)
    Q_PROPERTY(QStringList aFieldList READ aFieldList)

public:
    explicit bkwImportProductCustomFields(QWidget* parent = nullptr);
    ~bkwImportProductCustomFields() override;

    bool init(const QVariantList& values = {}) override;
    // Asks first; Yes runs the import with the dialog hidden, which closes
    // after a completed run and comes back after a refusal.
    Q_INVOKABLE void ok() override;
    // True after a completed run (the counts shown); false when the file or
    // the backup refused it before any change.
    Q_INVOKABLE bool import();
    Q_INVOKABLE bool importClassic();

    QString cImportFile() const;
    void setCImportFile(const QString& path);
    int nParent() const;
    void setNParent(int choice);
    QString cParent() const;
    bool lRemoveAndRecreate() const;
    void setLRemoveAndRecreate(bool on);
    bool lProperCaseNames() const;
    void setLProperCaseNames(bool on);
    bool lInitComplete() const { return m_lInitComplete; }
    QStringList aFieldList() const { return m_aFieldList; }

    struct Counts {
        int added = 0, updated = 0, deleted = 0, skipped = 0;
    };
    Counts counts() const { return m_counts; }

    bkLabelControl* lblImportFile;
    bkGetFile* oImportFile;
    bkLabelControl* lblParent;
    QFrame* opgParent;
    QRadioButton* optProducts;
    QRadioButton* optFamilies;
    QRadioButton* optBoth;
    bkCheckBox* chkRemoveNotIncluded;
    bkCheckBox* chkProperCaseNames;
    bkHelpButton* cmdHelp;

protected:
    void releaseMembers() override;

private:
    bool run(bool linked);
    bkCursorAdapter* table(const QString& key);
    void refreshOK();

    QButtonGroup* m_parent;
    QPointer<bkCursorAdapter> m_oProducts, m_oFamilies, m_oCFLink, m_oCFName, m_oCFText, m_oCustom;
    QStringList m_aFieldList;
    Counts m_counts;
    bool m_lInitComplete = false;
};
