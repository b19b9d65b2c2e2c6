#pragma once

#include "bkwModalDialog.h"

#include <QPointer>
#include <QVariantList>

class bkLabelControl;
class bkListBox;
class bkOptionGroup;
class bkwCatLinkCursorAdapter;
class bkwCategory2CursorAdapter;

// Moves (merge) or copies every product and family link of one category of
// the tree into another. A merge then takes the source off the store: a 301
// redirect from its address to the destination, the store's category deleted
// and with it the local one, or else the source renamed with a deletion
// marker and hidden.
//
// The local changes of a run are one transaction: the store hears of a run
// only after every link, supplier-category mapping and parent stamp of it
// was written.
class bkwMergeCategoryForm : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(bool lRemoveOldCategory MEMBER m_lRemoveOldCategory)
    Q_PROPERTY(qint64 nPKFrom READ nPKFrom WRITE setNPKFrom)
    Q_PROPERTY(qint64 nPKTo READ nPKTo WRITE setNPKTo)
    Q_PROPERTY(QVariantList aCategories READ aCategories)

public:
    explicit bkwMergeCategoryForm(QWidget* parent = nullptr);
    ~bkwMergeCategoryForm() override;

    bool init(const QVariantList& values = {}) override;

    // The two lists' rows again from the category table; once the dialog is
    // made both lose their values.
    Q_INVOKABLE void refreshCategoryArray();
    // The OK button: the checks, the question, the run.
    Q_INVOKABLE void ok() override;
    // The run over nPKFrom, nPKTo and lRemoveOldCategory; false when the
    // local changes were refused (nothing changed then).
    Q_INVOKABLE bool merge();
    // "Merge" (1) or "Copy" (2).
    Q_INVOKABLE void chooseMode(int option);

    qint64 nPKFrom() const;
    void setNPKFrom(qint64 key);
    qint64 nPKTo() const;
    void setNPKTo(qint64 key);
    QVariantList aCategories() const { return m_aCategories; }

    // The site-relative path of a stored category address.
    static QString sourcePath(const QString& url);

    bkOptionGroup* opgMergeCopy;
    bkLabelControl* lblFrom;
    bkListBox* lstFrom;
    bkLabelControl* lblTo;
    bkListBox* lstTo;

protected:
    void releaseMembers() override;

private:
    struct Run;
    bool moveLocally(Run& run, QString& why);
    void removeOldCategory(Run& run);
    void refreshOK();
    static void select(bkListBox* list, qint64 key);
    static qint64 valueOf(const bkListBox* list);
    static QString shownText(const bkListBox* list);

    bool m_lRemoveOldCategory = true;
    QVariantList m_aCategories;
    QPointer<bkwCategory2CursorAdapter> m_oCategory2;
    QPointer<bkwCatLinkCursorAdapter> m_oCatLink;
    QString m_note;
};
