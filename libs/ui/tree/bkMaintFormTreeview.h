#pragma once

#include "bkMaintForm.h"

#include <QPointer>

class bkCommandButton;
class bkRefreshMaintFormButton;
class bkTreeNextButton;
class bkTreePreviousButton;
class bkTreeview;

// The maintenance form of a self-referencing table (each record points to
// its parent through FKParent): the Grid page shows the records as a tree
// instead of a grid, its search box searches the node texts, and a drag
// moves a record under another parent, stored at once. Editing, saving and
// deleting are the maintenance form's.
class bkMaintFormTreeview : public bkMaintForm {
    Q_OBJECT
    Q_PROPERTY(QString cFilterField MEMBER m_cFilterField)
    Q_PROPERTY(QString cFilterTag MEMBER m_cFilterTag)
    Q_PROPERTY(QString cNodeName MEMBER m_cNodeName)
    Q_PROPERTY(int nFilterCount MEMBER m_nFilterCount)
    Q_PROPERTY(int nFilterOccurrence MEMBER m_nFilterOccurrence)
    // The bar that the Refresh button finds by name.

public:
    explicit bkMaintFormTreeview(QWidget* parent = nullptr);

    // The maintenance form's opening, then the tree on the main adapter.
    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE void filterTreeview(const QString& text, int occurrence = 1);
    Q_INVOKABLE void selectOccurrence(const QString& text, int occurrence);
    Q_INVOKABLE void expandTreeview();
    Q_INVOKABLE void collapseTreeview();
    // Empties the search box; with noRefresh no search follows, otherwise
    // the empty search runs at once.
    Q_INVOKABLE void clearTextbox(bool noRefresh = false);
    Q_INVOKABLE QString searchText() const;
    // Stores the drag the tree just showed: the dragged record under the
    // target's record (0 for the root and storefronts), first among its
    // siblings. False when nothing was stored.
    virtual bool storeDrop();

    int nFilterCount() const { return m_nFilterCount; }
    int nFilterOccurrence() const { return m_nFilterOccurrence; }
    QString cNodeName() const { return m_cNodeName; }
    void setCNodeName(const QString& name) { m_cNodeName = name; }

    bkTreeview* tvSelect;
    bkCommandButton* cmdExpand;
    bkCommandButton* cmdCollapse;
    bkTreeNextButton* cmdNext;
    bkTreePreviousButton* cmdPrevious;
    bkRefreshMaintFormButton* cmdRefresh;

protected:
    void findTextSettled(const QString& value) override { filterTreeview(value); }
    void gridPageActivated() override;
    void postSave() override;
    bool postDelete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

    QString m_cFilterField;
    QString m_cFilterTag;
    QString m_cNodeName;
    int m_nFilterCount = 0;
    int m_nFilterOccurrence = 0;

private:
    void treeClick();
    void placeTree();

    // The search box's clear image, which the form watches. The release of
    // the form's members deletes the search box while the form lives on, and
    // the image still sends events while it is being destroyed: the filter
    // knows it by this pointer and never reaches through oFind.
    QPointer<QObject> m_clearImage;
};
