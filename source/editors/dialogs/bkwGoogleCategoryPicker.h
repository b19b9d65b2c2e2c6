#pragma once

#include "bkwModalDialog.h"

#include <QStringList>

class bkCheckBox;
class bkCommandButton;
class bkListBox;
class bkTextBox;

// A category of the Google or the Bing shopping taxonomy, narrowed by a
// filter on the category path. A filter that matches nothing takes back its
// last character until rows match. The mode's table and its remember
// setting are bound when the dialog is shown, so the caller sets cMode
// after making it. Made with an optional first filter.
class bkwGoogleCategoryPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cMode MEMBER m_cMode)
    Q_PROPERTY(QString cFilter READ cFilter WRITE setCFilter)
    Q_PROPERTY(QString cWhere READ cWhere)
    Q_PROPERTY(int nTally READ nTally)
    Q_PROPERTY(QStringList aList READ aList)
    Q_PROPERTY(QString cCategory MEMBER m_cCategory)

public:
    explicit bkwGoogleCategoryPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    bool googleMode() const;
    QString cFilter() const { return m_cFilter; }
    void setCFilter(const QString& filter);
    QString cWhere() const { return m_cWhere; }
    int nTally() const { return int(m_aList.size()); }
    QStringList aList() const { return m_aList; }

    Q_INVOKABLE void requery();
    void ok() override;
    void cancel() override;

    bkTextBox* txtFilter;
    bkListBox* lstCategories;
    bkCheckBox* chkRecallLastGoogleCategory;
    bkCommandButton* cmdClear;

protected:
    void showHook() override;

private:
    const char* recallSetting() const;
    const char* lastSetting() const;
    void refreshOK();

    QString m_cMode = QStringLiteral("Google");
    QString m_cFilter;
    QString m_cWhere;
    QString m_cCategory;
    QString m_initialFilter;
    bool m_hasInitialFilter = false;
    QStringList m_all;
    QStringList m_aList;
    bool m_filling = false;
};
