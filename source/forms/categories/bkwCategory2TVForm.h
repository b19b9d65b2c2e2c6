#pragma once

#include "bkwMaintFormTreeView.h"

#include <QColor>
#include <QVariantList>

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkDisplayTextBoxWithCopyButton;
class bkPage;
class bkPageFrame;
class bkSpinner;
class bkTextBox;
class QLabel;

// The store's categories as a tree, one storefront's tree at a time: a new
// category goes under the one selected, a drag moves a branch, Sync sends
// the selected category and Delete removes it on the store, then its branch
// here.
class bkwCategory2TVForm : public bkwMaintFormTreeView {
    Q_OBJECT
    Q_PROPERTY(QVariantList aCategoryTrees MEMBER m_aCategoryTrees)

public:
    explicit bkwCategory2TVForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // Adding: the new category goes under the one selected in the tree, at
    // the top when the root or a storefront is selected.
    Q_INVOKABLE void edit(bool add = false);
    Q_INVOKABLE void add() { edit(true); }
    Q_INVOKABLE void find(const QVariant& value, const QString& tag = {});
    // The picked photo becomes its copy's name, then the framework's save.
    Q_INVOKABLE bool save();
    // Another storefront's tree: the adapter's rows and the tree follow it.
    Q_INVOKABLE void chooseTree(int treeId);

    // A branch stays in its storefront's tree: a drop onto another tree's
    // node or category is refused (the tree puts the node back).
    bool storeDrop() override;

    // The colour of the meta description's count of characters.
    static QColor countColour(int characters);

    QLabel* lblTree = nullptr;
    bkCombobox* cboTree = nullptr;

    bkTextBox* txtName = nullptr;
    bkCommandButton* cmdProper = nullptr;
    bkPageFrame* pgfCategory = nullptr;
    bkPage* pageGeneral = nullptr;
    bkPage* pageDescription = nullptr;
    bkPage* pageMeta = nullptr;
    bkPage* pageStatus = nullptr;

    bkCheckBox* chkHideOnStoreFront = nullptr;
    QLabel* lblPhoto = nullptr;
    QWidget* ctrPhoto = nullptr;
    bkTextBox* txtPhoto = nullptr;
    bkSpinner* spnPriority = nullptr;
    QLabel* lblTemplate = nullptr;
    bkCombobox* cboTemplate = nullptr;
    bkTextBox* txtTaxProviderTaxCode = nullptr;
    bkTextBox *txtDefaultWeight = nullptr, *txtDefaultHeight = nullptr, *txtDefaultWidth = nullptr,
              *txtDefaultLength = nullptr;
    QWidget* ctrStatusSelection = nullptr;

    QWidget* oEditor = nullptr;

    bkTextBox* txtTagTitle = nullptr;
    bkTextBox* txtTagMetaDescription = nullptr;
    bkTextBox* txtTagMetaKeywords = nullptr;
    bkTextBox* txtCharCount = nullptr;
    QWidget* ctrGoogle = nullptr;
    bkCheckBox* chkIsRestricted = nullptr;

    QWidget* ctrStatus = nullptr;
    QWidget* cmdAuditLog = nullptr;
    bkDisplayTextBoxWithCopyButton* ctrFullName = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;
    bool validate() override;
    void postSave() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool multipleTrees() const;
    void buildTreeChoice();
    void buildEditPage();
    void buildGeneral();
    void buildDescription();
    void buildMeta();
    void buildStatus();
    void buildStatusSelection();
    void refreshPhotoControls();
    void refreshCharCount();
    void photoTextChanged();
    void placeTreeChoice();

    QVariantList m_aCategoryTrees;
    bool m_showing = false;
};
