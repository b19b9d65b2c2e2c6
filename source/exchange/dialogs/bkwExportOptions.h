#pragma once

#include "bkwModalDialog.h"

class bkCheckBox;
class bkCombobox;
class bkEditBox;
class bkGetFile;
class bkHelpButton;
class bkLabelControl;
class bkPage;
class bkPageFrame;
class bkTextBox;

// "Export <table>": where one catalogue table goes (a new Google Sheet with
// a title, or a local CSV or XLS file), whether a product export takes the
// family members, and on the Advanced page a field list and a filter. The
// dialog only collects the choices and checks none of them: the caller sets
// cCursor, shows it modally and reads the properties once show returns.
class bkwExportOptions : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cCursor READ cCursor WRITE setCCursor)
    Q_PROPERTY(QString cDestination READ cDestination WRITE setCDestination)
    Q_PROPERTY(QString cGoogleSheetTitle READ cGoogleSheetTitle WRITE setCGoogleSheetTitle)
    Q_PROPERTY(QString cLocalFileName READ cLocalFileName WRITE setCLocalFileName)
    Q_PROPERTY(bool lAllProducts READ lAllProducts WRITE setLAllProducts)
    Q_PROPERTY(QString cFieldList READ cFieldList WRITE setCFieldList)
    Q_PROPERTY(QString cFilter READ cFilter WRITE setCFilter)

public:
    static constexpr int kShortHeight = 185;
    static constexpr int kTallHeight = 225;
    static constexpr const char* kHelpPath = "/hc/en-us/articles/360047217793-Exporting-Products";

    explicit bkwExportOptions(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // The caption from cCursor, and the help button with it.
    Q_INVOKABLE void refresh();
    // The file dialog for the local file; a cancelled one empties the box.
    Q_INVOKABLE void getFile();

    QString cCursor() const { return m_cCursor; }
    // A product table shows the family-members box on the taller dialog.
    void setCCursor(const QString& cursor);
    QString cDestination() const;
    void setCDestination(const QString& destination);
    QString cGoogleSheetTitle() const;
    void setCGoogleSheetTitle(const QString& title);
    QString cLocalFileName() const;
    void setCLocalFileName(const QString& file);
    bool lAllProducts() const;
    void setLAllProducts(bool all);
    QString cFieldList() const;
    void setCFieldList(const QString& fields);
    QString cFilter() const;
    void setCFilter(const QString& filter);

    bkPageFrame* pgfExport;
    bkPage* pageBasic;
    bkPage* pageAdvanced;
    bkLabelControl* lblDestination;
    bkCombobox* cboDestination;
    bkLabelControl* lblSheetTitle;
    bkTextBox* txtGoogleSheetTitle;
    bkGetFile* oGetFile;
    bkCheckBox* chkIncludeFamilyMembers;
    bkLabelControl* lblFieldList;
    bkEditBox* edtFieldList;
    bkLabelControl* lblFilter;
    bkEditBox* edtFilter;
    bkHelpButton* oHelpButton;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // Every change of the caption refreshes the help button.
    void changeEvent(QEvent* e) override;

private:
    void placeMembers();
    void refreshDestination();
    void refreshHelpButton();
    void setDialogHeight(int height);

    QString m_cCursor;
};
