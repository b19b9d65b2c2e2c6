#pragma once

#include "bkwMaintForm.h"

#include <QPointer>
#include <QVariantList>

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkCursorAdapter;
class bkEditBox;
class bkPageFrame;
class bkTextBox;
class bkwCategory2CursorAdapter;
class bkwEditor;
class bkwFacetValueLinkCursorAdapter;
class bkwMoverBound;
class bkwTextTemplateCursorAdapter;

// The landing pages of the facet service. Unlike the other forms it syncs
// its pages itself, straight through the service's landing-page object, and
// keeps the local mirror of the service's facets and facet values. A page
// deleted with a redirect leaves the redirect only when the page is gone
// from the service and from here.
class bkwLandingPageForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(QObject* oQuorvelLandingPage READ oQuorvelLandingPage)
    Q_PROPERTY(QObject* oTextTemplate READ oTextTemplateObject)
    Q_PROPERTY(QVariantList aCategories READ aCategories)
    Q_PROPERTY(QVariantList aFacetList READ aFacetList)

public:
    explicit bkwLandingPageForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The category and facet-value lists of the edit page, read again.
    Q_INVOKABLE void refreshArrays();
    // The service's facets, then its facet values, into the local tables.
    Q_INVOKABLE void refreshFacets();
    // The current page, or every due page. Answers whether every sync went.
    Q_INVOKABLE bool sync(bool all = false);
    // Sends the current page to the service; true on success.
    Q_INVOKABLE bool syncRecord();
    // Asks how to delete, then the redirect, the service's page and the
    // local one, all or nothing.
    Q_INVOKABLE bool delete_(const bk::RecordPtr& record = {});
    Q_INVOKABLE QObject* getQuorvelLandingPage();
    Q_INVOKABLE QObject* getTextTemplate();
    Q_INVOKABLE void refreshFacetLinkCursor();
    void refreshGridPage() override;

    QObject* oQuorvelLandingPage() const { return m_landingPage; }
    QVariantList aCategories() const { return m_aCategories; }
    QVariantList aFacetList() const { return m_aFacetList; }

    bkCommandButton* cmdRefreshFacets = nullptr;
    bkCheckBox* chkMissingCategory = nullptr;
    bkCheckBox* chkMissingFacets = nullptr;
    bkTextBox* txtName = nullptr;
    bkTextBox* txtPageTitle = nullptr;
    bkTextBox* txtURL = nullptr;
    bkEditBox* edtMetaDescription = nullptr;
    bkTextBox* txtLookup = nullptr;
    bkPageFrame* pgfLandingPage = nullptr;
    bkwEditor* oEditor = nullptr;
    bkCombobox* cboCategory = nullptr;
    bkwMoverBound* oFacetMover = nullptr;
    bkEditBox* edtNotes = nullptr;
    bkEditBox* edtUserData = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    QString filterGridHook() override;
    void refreshCursors() override;
    void postSave() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QObject* oTextTemplateObject() const;
    bkCursorAdapter* adapter(const char* alias) const;
    bkwFacetValueLinkCursorAdapter* links() const;
    void buildEditPage();
    void buildGridControls();
    void placeGridControls();
    // The grid filtered again with the typed text and the check boxes.
    void refilter();
    void facetsTabShown(int index);
    bool deleteWithRedirect(const bk::RecordPtr& record, QObject* dialog);

    QPointer<QObject> m_landingPage;
    QPointer<bkwTextTemplateCursorAdapter> m_textTemplate;
    QVariantList m_aCategories;
    QVariantList m_aFacetList;
    bool m_tabGuard = false;
};
