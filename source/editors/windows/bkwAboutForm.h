#pragma once

#include "bkwModalDialog.h"

#include <QStringList>

#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class bkImageControl;
class bkLabelControl;
class bkPageFrame;

// "About Wexmora": the version, the notice and the support line on its first
// page, and on the second the change log of the builds, only the rows that
// concern the configured web store and back office. The change log opens in
// a larger window grown around the same centre.
class bkwAboutForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(int nWidth MEMBER m_nWidth)

public:
    explicit bkwAboutForm(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override { release(); }
    // "View Change Log" shows the log in the grown window, "Hide Change
    // Log" the about page in the window as it was.
    Q_INVOKABLE void toggleChangeLog();

    struct LogRow {
        QString build, desc, notes;
    };
    // The rows of the log in build order that concern both systems: a row's
    // web and backoffice each empty or holding the system's name, compared
    // in lower case.
    static std::vector<LogRow> changeLogFor(const QString& webStore, const QString& backOffice);
    // The shipped table's name; tests put the path of one of their own.
    static QString& changeLogTable();

    bkPageFrame* pgfAbout;
    bkImageControl* imgLogo;
    bkLabelControl* lblVersion;
    bkLabelControl* lblNotice;
    bkLabelControl* lblPhone;
    QTableWidget* grdChangeLog;
    bkLabelControl* lblNotes;
    QPlainTextEdit* edtNotes;
    QPushButton* cmdChangeLog;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showNotes(int row);

    int m_nWidth = 0;
    std::vector<LogRow> m_rows;
};
