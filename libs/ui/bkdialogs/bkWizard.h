#pragma once

#include "bkForm.h"

class bkLabelControl;
class bkPageFrame;
class bkShape;
class bkWizardBackButton;
class bkWizardCancelButton;
class bkWizardFinishButton;
class bkWizardNextButton;

// A step-by-step form: a tabless page frame walked with Back and Next, a
// hook that skips pages, and a progress line along the bottom edge whose
// end carries a marker and the active page's number.
class bkWizard : public bkForm {
    Q_OBJECT

public:
    explicit bkWizard(QWidget* parent = nullptr);

    // Page 1 active, then a refresh.
    bool init(const QVariantList& values = {}) override;

    // The walk never passes the first or last page: there it stops
    // whatever skip answers.
    Q_INVOKABLE void next() { walk(1); }
    Q_INVOKABLE void back() { walk(-1); }
    Q_INVOKABLE virtual void finish() { release(); }
    Q_INVOKABLE void cancel() override { release(); }
    Q_INVOKABLE void Release() { release(); }
    Q_INVOKABLE void refresh();

    // True to skip that page; none skipped here.
    virtual bool skip(int page) const
    {
        (void)page;
        return false;
    }

    bkPageFrame* pgfWizard;
    bkWizardBackButton* cmdBack;
    bkWizardNextButton* cmdNext;
    bkWizardFinishButton* cmdFinish;
    bkWizardCancelButton* cmdCancel;
    bkShape* shpProgress;
    bkShape* shpPage;
    bkLabelControl* lblPage;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void walk(int step);
};
