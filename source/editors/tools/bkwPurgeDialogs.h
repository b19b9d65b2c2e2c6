#pragma once

#include "bkwModalDialog.h"

#include <QDate>

class QButtonGroup;
class QRadioButton;
class bkLabelControl;

// How many months of the audit log to keep. OK waits for a choice: an empty
// one would read as 0 months, every row before today gone. OK and Cancel
// only hide; the caller reads lCancelled and cMonths.
class bkwPurgeOptions : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cMonths READ cMonths WRITE setCMonths)

public:
    explicit bkwPurgeOptions(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override;

    QString cMonths() const;
    // "3", "6", "9" or "12" chooses that option; anything else none.
    void setCMonths(const QString& months);

    // The first day kept: today moved back by that many months (the end of
    // a shorter month where the day is missing there).
    static QDate firstDayKept(const QString& months, const QDate& today);

    bkLabelControl* lblMonths;
    QRadioButton* opgMonths3;
    QRadioButton* opgMonths6;
    QRadioButton* opgMonths9;
    QRadioButton* opgMonths12;

private:
    void refreshOK();
    QButtonGroup* m_group;
};

// Warns twice, then runs the product purge job as an interactive run: the
// products and family members the back office no longer marks as web items
// go from the store and then from the catalogue. No to the second warning
// leaves the dialog open.
class bkwPurgeProducts : public bkwModalDialog {
    Q_OBJECT

public:
    explicit bkwPurgeProducts(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    // The second warning; Yes runs the purge and closes the dialog.
    Q_INVOKABLE void ok() override;
    Q_INVOKABLE void cancel() override { release(); }
    // The job through the factory, its progress shown unless quiet, run.
    Q_INVOKABLE void doMaintenance();

    static QString firstWarning(const QString& webStore, const QString& backOffice);
    static QString secondWarning(const QString& webStore, const QString& backOffice);

    bkLabelControl* lblPurge;
};
