/*
 * Walks through the pages of a tabless page frame and draws how far the user has come. Page
 * numbers count from 1, and the page frame holds the active one; no copy is kept here. Walking,
 * resizing and init all end in refresh, which updates the buttons and derives the progress line,
 * marker and number from that page and the window size.
 */
#include "bkWizard.h"

#include "bkLabelControl.h"
#include "bkPageFrame.h"
#include "bkShape.h"
#include "bkWizardButton.h"

#include <QTabBar>

#include <algorithm>

namespace {
constexpr int lineThickness = 4;
constexpr int markerSize = 10;
} // namespace

bkWizard::bkWizard(QWidget* parent)
    : bkForm(Session::Shared, parent),
      pgfWizard(new bkPageFrame(this)),
      cmdBack(new bkWizardBackButton(this)),
      cmdNext(new bkWizardNextButton(this)),
      cmdFinish(new bkWizardFinishButton(this)),
      cmdCancel(new bkWizardCancelButton(this)),
      shpProgress(new bkShape(this)),
      shpPage(new bkShape(this)),
      lblPage(new bkLabelControl(this))
{
    setName(QStringLiteral("bkWizard"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pgfWizard->setObjectName(QStringLiteral("pgfWizard"));
    pgfWizard->tabBar()->hide();
    pgfWizard->setDocumentMode(true);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdFinish->setObjectName(QStringLiteral("cmdFinish"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    shpProgress->setObjectName(QStringLiteral("shpProgress"));
    shpProgress->setStyleSheet(QStringLiteral("background: palette(highlight);"));
    shpPage->setObjectName(QStringLiteral("shpPage"));
    // A radius of half the marker's size makes the square a circle.
    shpPage->setStyleSheet(QStringLiteral("background: palette(highlight); border-radius: %1px;").arg(markerSize / 2));
    shpPage->resize(markerSize, markerSize);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setText(QStringLiteral("1"));
}

bool bkWizard::init(const QVariantList& values)
{
    pgfWizard->init();
    for (bkWizardButton* b : std::initializer_list<bkWizardButton*>{cmdBack, cmdNext, cmdFinish, cmdCancel}) b->init();
    pgfWizard->setActivePage(1);
    const bool ok = bkForm::init(values);
    refresh();
    return ok;
}

void bkWizard::walk(int step)
{
    const int n = pgfWizard->count();
    // Without pages the clamp below would get an upper bound under its lower one, which std::clamp
    // does not allow.
    if (n == 0) return;
    int p = pgfWizard->activePage();
    do {
        // Steps at least once, then on while an inner page is to be skipped. With five pages, Next
        // from 2 lands on 4 if skip(3) is true. Pages 1 and 5 end the loop without skip being
        // asked, and Next on 5 gives 6, clamped back to 5.
        p += step;
    } while (p > 1 && p < n && skip(p));
    pgfWizard->setActivePage(std::clamp(p, 1, n));
    refresh();
}

void bkWizard::refresh()
{
    for (bkWizardButton* b : std::initializer_list<bkWizardButton*>{cmdBack, cmdNext, cmdFinish, cmdCancel}) b->refresh();
    const int n = pgfWizard->count();
    const int p = pgfWizard->activePage();
    // The line is defined from two pages on; a single page has no walk.
    const int length = n > 1 ? width() * (p - 1) / (n - 1) : 0;
    shpProgress->setGeometry(0, height() - lineThickness, length, lineThickness);
    shpProgress->setVisible(length > 0);
    shpPage->move(length - 1, height() - lineThickness - markerSize);
    lblPage->setText(QString::number(p));
    // Fitted to the new number first, since the next line places the label by its height, just
    // above the marker.
    lblPage->adjustSize();
    lblPage->move(length, height() - lineThickness - markerSize - lblPage->height());
}

void bkWizard::resizeEvent(QResizeEvent* event)
{
    bkForm::resizeEvent(event);
    // The bottom 60 pixels stay free of pages. The line hangs on the window's width and height,
    // hence the refresh.
    pgfWizard->setGeometry(0, 0, width(), std::max(0, height() - 60));
    refresh();
}
