#include "bkForm.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "Names.h"
#include "QObjectAdapter.h"
#include "bkErrorMgr.h"
#include "bkSession.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QMetaObject>
#include <QPointer>

using namespace bk;

bkForm::bkForm(Session session, QWidget* parent) : QMainWindow(parent), MemberKit(this, QStringLiteral("bkForm"))
{
    // The session defaults are in place before any control exists.
    if (session == Session::Private) {
        m_session = std::make_unique<DataSession>();
        bkSession::setsets(m_session->settings());
    }
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bkForm::~bkForm()
{
    if (!m_done) {
        m_done = true;
        destroySteps();
    }
    releaseChildren();
}

bool bkForm::init(const QVariantList&)
{
    // Fonts stay as designed: the fallback for old Windows versions has no
    // counterpart here.
    // An icon the window's class set is its own and stays.
    if (AppServices* app = AppServices::installed(); app && !testAttribute(Qt::WA_SetWindowIcon)) {
        const QString icon = bk::ui::graphicsFile(app->cAppName() + QStringLiteral(".ico"));
        if (QFileInfo::exists(icon)) setWindowIcon(QIcon(icon));
    }
    m_lInitComplete = true;
    return true;
}

int bkForm::memberDataSession() const { return m_session ? m_session->id() : DataSession::current().id(); }

bool bkForm::centuryInDump() const
{
    return m_session ? m_session->settings().century : DataSession::current().settings().century;
}

void bkForm::showHook()
{
    if (AppServices* app = AppServices::installed())
        app->runPlugin(QStringLiteral("Method ") + m_name + QStringLiteral(".showHook bkForm"), this);
}

void bkForm::show(int style)
{
    guard("show", [&] {
        showHook();
        if (style == 1) setWindowModality(Qt::ApplicationModal);
        if (style == 2) setWindowModality(Qt::NonModal);
        QMainWindow::show();
        if (windowModality() == Qt::NonModal) return;
        // A modal form holds its caller until it is hidden or released.
        QPointer<bkForm> self(this);
        QEventLoop loop;
        connect(this, &bkForm::hiding, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

void bkForm::hide()
{
    QMainWindow::hide();
    emit hiding(this);
}

bool bkForm::release()
{
    if (m_done) return true;
    if (m_lHideOnClose) {
        hide();
        return false;
    }
    m_done = true;
    destroySteps();
    deleteLater();
    return true;
}

void bkForm::destroySteps()
{
    hide();
    cleanup();
    setDestroying();
    emit destroying(m_cIndex);
    releaseMembers();
    autoReleaseMembers();
}

bool bkForm::closeRequest()
{
    if (!m_lHideOnClose) return true;
    hide();
    // An edit in progress is reverted before the form is put away.
    if (metaObject()->indexOfMethod("cancelEdit()") >= 0) QMetaObject::invokeMethod(this, "cancelEdit");
    return false;
}

void bkForm::closeEvent(QCloseEvent* event)
{
    bool close = false;
    atBoundary([&] { close = closeRequest(); }, "bkForm.closeEvent");
    if (!close) {
        event->ignore();
        return;
    }
    // The window goes away through release(), which deletes it later.
    event->ignore();
    release();
}

QString bkForm::getObjectDump() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = QString::fromStdString(formatDateTime(DateTime::now(), centuryInDump())) +
                  QStringLiteral(" - Object dump for ") + m_name + QLatin1Char(':') + crlf + crlf;
    for (const QString& n : QObjectAdapter::propertyList(this)) {
        const std::string key = n.toStdString();
        QString text;
        try {
            const QVariant v = QObjectAdapter::readProperty(this, key);
            if (QObjectAdapter::holdsObjectType(v)) {
                text = QObjectAdapter::objectOf(v) ? QStringLiteral("(Object)") : QString();
            } else if (v.isValid() && !v.isNull()) {
                // Values without a text form (fonts, palettes, lists) are left out.
                if (!v.canConvert<QString>()) continue;
                text = v.toString();
                if (text.isEmpty() && v.typeId() != QMetaType::QString) continue;
            }
        } catch (const std::exception&) {
            continue;
        }
        if (isSecretName(key) && !text.isEmpty()) text = QString::fromLatin1(kRedacted);
        out += n + QStringLiteral("\t\t") + text + crlf;
    }
    return out;
}
