/*
 * Shows a start-up window whose status line is painted at once, even while the caller is busy. The
 * constructor sets up the window and a one-shot timer, init sets the interval, the texts and the
 * position, and postStatus and postError then report until the timer's timeout releases the form.
 * The version, the date and the wait come from static functions that return references, so each
 * can be replaced by assignment.
 */
#include "bkwSplashForm.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

using bk::ui::namedMember;

namespace {

// The first year of the product, for the notice.
constexpr int kFirstYear = 2014;
// Type of the error box: the stop icon.
constexpr int kStopIcon = 16;

void waitWithEvents(int seconds)
{
    // The local loop keeps the window painting and answering while the caller waits. With 0
    // seconds the timer fires as soon as the loop runs.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QString& bkwSplashForm::fileVersion()
{
    static QString v = QStringLiteral(WEXMORA_FILE_VERSION);
    return v;
}

std::function<void(int)>& bkwSplashForm::pause()
{
    static std::function<void(int)> p = waitWithEvents;
    return p;
}

std::function<QDate()>& bkwSplashForm::today()
{
    static std::function<QDate()> t = [] { return QDate::currentDate(); };
    return t;
}

QString bkwSplashForm::shortVersion(const QString& version)
{
    // Text that is not four groups of digits, such as 3.5.276, gives the zeros, so the cuts below
    // can count on finding their dots.
    static const QRegularExpression fourParts(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    if (!fourParts.match(version.trimmed()).hasMatch()) return QStringLiteral("0.0.0.0");
    QString cut = version.trimmed();
    cut.truncate(cut.lastIndexOf(QLatin1Char('.')));
    const qsizetype dot = cut.lastIndexOf(QLatin1Char('.'));
    // The padding never shortens: 3.5.12345.0 gives 3.5.12345.
    return cut.left(dot + 1) + cut.mid(dot + 1).rightJustified(4, QLatin1Char('0'));
}

bkwSplashForm::bkwSplashForm(QWidget* parent)
    : bkForm(Session::Shared, parent), oTimer(new QTimer(this)),
      imgLogo(namedMember<bkImageControl>(this, "imgLogo")),
      lblVersion(namedMember<bkLabelControl>(this, "lblVersion")),
      lblNotice(namedMember<bkLabelControl>(this, "lblNotice")),
      lblStatus(namedMember<bkLabelControl>(this, "lblStatus"))
{
    setName(QStringLiteral("bkwSplashForm"));
    // Not in the task bar, no frame to close or move it by, above the rest.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString());
    setProperty("lShowTips", false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(420, 230);
    oTimer->setObjectName(QStringLiteral("oTimer"));
    // The timeout comes once per start. Nothing in this class starts the timer; that is left to
    // whoever reads the oTimer property.
    oTimer->setSingleShot(true);
    imgLogo->setGeometry(110, 10, 200, 120);
    imgLogo->setPicture(bk::ui::graphicsFile(QStringLiteral("graphics\\wexmora wallpaper 72dpi.png")));
    for (bkLabelControl* l : {lblVersion, lblNotice, lblStatus}) l->setAlignment(Qt::AlignCenter);
    lblVersion->setGeometry(10, 138, 400, 20);
    lblNotice->setGeometry(10, 160, 400, 20);
    lblStatus->setGeometry(10, 196, 400, 22);
    connect(oTimer, &QTimer::timeout, this, [this] { release(); });
}

bool bkwSplashForm::init(const QVariantList& values)
{
    if (!bkForm::init(values)) return false;
    // nTimeout is read here, so a value set after init does not change the interval. The default
    // of 1 gives 1000 milliseconds.
    oTimer->setInterval(1000 * m_nTimeout);
    lblVersion->setText(QStringLiteral("Version ") + getVersion());
    lblNotice->setText(QStringLiteral("\u00A9 %1-%2 %3")
                           .arg(kFirstYear)
                           .arg(today()().year())
                           .arg(bk::AppServices::current().cCompanyName())
                           .trimmed());
    // The centre of the screen the window first shows on.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    return true;
}

QString bkwSplashForm::getVersion() const { return shortVersion(fileVersion()); }

QString bkwSplashForm::cStatus() const { return lblStatus->text(); }

QObject* bkwSplashForm::timer() const { return oTimer; }

bool bkwSplashForm::alwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void bkwSplashForm::setAlwaysOnTop(bool on)
{
    if (on == alwaysOnTop()) return;
    // Changing a flag hides the window; one that stood stands again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // The qualified call shows the plain widget and passes by whatever show the form classes add.
    if (shown) QWidget::show();
}

void bkwSplashForm::postStatus(const QString& text)
{
    lblStatus->setText(text);
    // setText only schedules a paint, which a busy caller would hold up; repaint draws the line
    // now. processEvents can run other handlers inside this call, the timer's release among them,
    // so nothing here touches the form after it.
    lblStatus->repaint();
    QCoreApplication::processEvents();
}

void bkwSplashForm::postError(const QString& text, bool messageBox, int timeoutSeconds)
{
    if (!messageBox) {
        // The colour is set before postStatus, so the text is already red when it is painted, and
        // the wait starts only once it can be read.
        QPalette p = lblStatus->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lblStatus->setPalette(p);
        postStatus(text);
        pause()(timeoutSeconds);
        return;
    }
    // The box must not stand behind the window.
    setAlwaysOnTop(false);
    // The box takes milliseconds where the pause takes seconds: 5 becomes 5000. The window goes
    // back on top only after this call returns.
    bk::AppServices::current().messageBox(text, m_cAppName, kStopIcon, timeoutSeconds * 1000);
    setAlwaysOnTop(true);
}
