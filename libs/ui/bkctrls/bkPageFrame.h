#pragma once

#include "MemberKit.h"

#include <QTabWidget>

class bkPage;

// The tabbed page frame: every page is a bkPage; tabs wrap into rows; the
// first page is active after initialisation.
class bkPageFrame : public QTabWidget, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int ActivePage READ activePage WRITE setActivePage)
    Q_PROPERTY(int PageCount READ count)

public:
    explicit bkPageFrame(QWidget* parent = nullptr);
    ~bkPageFrame() override { releaseChildren(); }

    // Every page takes the system's face, then the first page is active.
    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    bkPage* addPage(const QString& caption);
    bkPage* page(int n) const;
    // 1-based, as the forms count pages.
    int activePage() const { return currentIndex() + 1; }
    void setActivePage(int n) { setCurrentIndex(n - 1); }

    // The frame's own members, then each page's members page by page;
    // false when any member's save failed.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void refresh();

signals:
    // A page change is about to activate the page of the 1-based number.
    void pageActivating(int n);

private:
    bool m_initDone = false;
};
