#pragma once

#include "bkContainerControl.h"

class bkClearableTextbox;
class bkCommandButton;
class bkLabelControl;
class bkTreeNextButton;
class bkTreePreviousButton;
class bkTreeview;
class bkWaitMessage;

// A tree with a Find box that searches the node texts as the user types,
// Next and Previous through the matching records of the form's category
// cursor, and buttons that open or close the whole tree.
class bkTreeviewContainer : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString cFilterField MEMBER m_cFilterField)
    Q_PROPERTY(QString cFilterTag MEMBER m_cFilterTag)
    Q_PROPERTY(QString cCategoryCursorAdapter MEMBER m_cCategoryCursorAdapter)
    Q_PROPERTY(int nFilterCount MEMBER m_nFilterCount)
    Q_PROPERTY(int nFilterOccurrence MEMBER m_nFilterOccurrence)

public:
    explicit bkTreeviewContainer(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE void filterTreeview(const QString& text, int occurrence = 1);
    Q_INVOKABLE void selectOccurrence(const QString& text, int occurrence);
    Q_INVOKABLE void expandTreeview();
    Q_INVOKABLE void collapseTreeview();
    // The Find text as Next and Previous pass it.
    Q_INVOKABLE QString searchText() const;

    int nFilterCount() const { return m_nFilterCount; }
    int nFilterOccurrence() const { return m_nFilterOccurrence; }

    bkTreeview* tvSelect;
    bkLabelControl* lblFilter;
    bkClearableTextbox* oFind;
    bkTreePreviousButton* cmdPrevious;
    bkTreeNextButton* cmdNext;
    bkCommandButton* cmdExpand;
    bkCommandButton* cmdCollapse;
    bkWaitMessage* oWait;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeMembers();

    QString m_cFilterField;
    QString m_cFilterTag;
    QString m_cCategoryCursorAdapter;
    int m_nFilterCount = 0;
    int m_nFilterOccurrence = 0;
};
