#include "bkwProgress.h"

#include "ControlKit.h"
#include "bkImageControl.h"
#include "bkShape.h"

namespace {
// The mascot's left edge stands this far beyond the filled part.
constexpr int mascotLead = 16;
} // namespace

bkwProgress::bkwProgress(QWidget* parent)
    : bkProgress(parent), imgMascot(new bkImageControl(this)), shpProgress2(new bkShape(this)), shpProgress3(new bkShape(this))
{
    setName(QStringLiteral("bkwProgress"));
    setHeartBeat(true);
    imgMascot->setObjectName(QStringLiteral("imgMascot"));
    imgMascot->setPicture(bk::ui::graphicsFile(QStringLiteral("mascot.png")));
    imgMascot->resize(20, 16);
    imgMascot->hide();
    const QRect bar = shpProgress->geometry();
    shpProgress2->setObjectName(QStringLiteral("shpProgress2"));
    shpProgress2->setGeometry(bar.x(), bar.y() + bar.height() / 3, 0, bar.height() / 3);
    shpProgress2->setStyleSheet(QStringLiteral("background: rgb(255,152,102);"));
    shpProgress3->setObjectName(QStringLiteral("shpProgress3"));
    shpProgress3->setGeometry(bar.x(), bar.y() + bar.height() - 2, 0, 2);
    shpProgress3->setStyleSheet(QStringLiteral("background: rgb(100,100,100);"));
    imgMascot->move(bar.x(), bar.y() + (bar.height() - imgMascot->height()) / 2);
    setFullWidth(shpBar->width() - imgMascot->width() - 4);
}

void bkwProgress::reset(bool unused)
{
    bkProgress::reset(unused);
    shpProgress2->resize(0, shpProgress2->height());
    shpProgress3->resize(0, shpProgress3->height());
    imgMascot->hide();
    if (pausesOnReset()) pause();
}

int bkwProgress::filledWidth() const { return shpProgress->width(); }

void bkwProgress::update(const QVariant& count)
{
    bkProgress::update(count);
    const int width = filledWidth();
    shpProgress2->resize(width, shpProgress2->height());
    shpProgress3->resize(width, shpProgress3->height());
    imgMascot->move(width + mascotLead, imgMascot->y());
    if (imgMascot->isHidden()) imgMascot->show();
}

bkwProgressTopLevel::bkwProgressTopLevel(QWidget* parent) : bkwProgress(parent)
{
    setName(QStringLiteral("bkwProgressTopLevel"));
    setWindowTitle(QString());
    // The title bar is switched on and at once off again, so the window
    // stands alone without one.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_AlwaysShowToolTips, false);
    setProperty("lShowTips", false);
    imgMascot->setToolTip(QString());
}

int bkwProgressTopLevel::filledWidth() const
{
    const qint64 total = nTotal();
    return total == 0 ? 0 : static_cast<int>(nCurrent() * nFullWidth() / total);
}
