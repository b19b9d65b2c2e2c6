#pragma once

#include "bkwModalDialog.h"

#include <QPointer>

class bkCheckBox;
class bkCursorAdapter;
class bkGetDir;
class bkGetFile;
class bkLabelControl;
class bkOptionGroup;
class bkOptionsMgr;

// "Import Products": a CSV file of products handed to the back-office engine
// as its product source, so that the engine's pull in import mode updates the
// products the rows match and adds the others. The file, the image folder and
// the skip option are remembered per user in ProductImport.XML.
class bkwImportProducts : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cImportFile READ cImportFile WRITE setCImportFile)
    Q_PROPERTY(QString cImageFolder READ cImageFolder WRITE setCImageFolder)
    Q_PROPERTY(bool lIgnoreEmptyColumnValues READ lIgnoreEmptyColumnValues WRITE setLIgnoreEmptyColumnValues)
    Q_PROPERTY(bool lImportImages READ lImportImages WRITE setLImportImages)
    Q_PROPERTY(bool lPushProductsToPOS READ lPushProductsToPOS WRITE setLPushProductsToPOS)
    Q_PROPERTY(bool lSkipFamilyAutoLink READ lSkipFamilyAutoLink WRITE setLSkipFamilyAutoLink)
    Q_PROPERTY(bool lInitComplete READ lInitComplete)
    Q_PROPERTY(QObject* oProducts READ oProducts)
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgr)

public:
    static constexpr const char* kSettingsFile = "ProductImport.XML";

    explicit bkwImportProducts(QWidget* parent = nullptr);
    ~bkwImportProducts() override;

    bool init(const QVariantList& values = {}) override;
    // Asks first; Yes remembers the settings and runs the import with the
    // dialog hidden: closed after a run, shown again when no engine started.
    Q_INVOKABLE void ok() override;
    // False only when no engine could be made; every other outcome has
    // been shown to the user.
    Q_INVOKABLE bool import();

    QString cImportFile() const;
    void setCImportFile(const QString& path);
    QString cImageFolder() const;
    void setCImageFolder(const QString& folder);
    bool lIgnoreEmptyColumnValues() const;
    void setLIgnoreEmptyColumnValues(bool on);
    bool lImportImages() const;
    void setLImportImages(bool on);
    bool lPushProductsToPOS() const;
    void setLPushProductsToPOS(bool on);
    bool lSkipFamilyAutoLink() const;
    void setLSkipFamilyAutoLink(bool on);
    bool lInitComplete() const { return m_lInitComplete; }
    QObject* oProducts() const;
    QObject* oOptionsMgr() const;
    // 1 "Web", 2 "Local".
    int nImageLocation() const;
    // 1 "Set as swap image", 2 "Add to family", 3 "Both".
    int nFamilyImages() const;

    bkLabelControl* lblImportFile;
    bkGetFile* oImportFile;
    bkCheckBox* chkAddProductsToQB;
    bkCheckBox* chkIgnoreEmptyColumns;
    bkCheckBox* chkSkipAutoLink;
    bkCheckBox* chkImportImages;
    bkLabelControl* lblFrom;
    bkOptionGroup* opgImageLocation;
    bkGetDir* oImageFolder;
    bkLabelControl* lblFamilyMemberImages;
    bkOptionGroup* opgFamilyImages;

protected:
    void releaseMembers() override;

private:
    bool run();
    // Visibility of every control that has a rule; a check box hidden
    // here is also cleared.
    void refreshVisibility();
    void refreshImageControls();
    void placeRows();
    void refreshOK();

    QPointer<bkCursorAdapter> m_oProducts;
    QPointer<bkOptionsMgr> m_oOptionsMgr;
    bool m_lInitComplete = false;
};
