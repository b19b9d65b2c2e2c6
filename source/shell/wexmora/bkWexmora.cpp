#include "bkWexmora.h"

#include "QObjectAdapter.h"
#include "bkCommandLineLoader.h"
#include "bkSettingsMgr.h"
#include "procutils.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace bk;

bkWexmora::bkWexmora(QObject* parent) : bkApplication(parent)
{
    m_name = QStringLiteral("bkWexmora");
    m_cAboutFormClass = QStringLiteral("bkwAboutForm");
    m_cAboutFormClassLib = QStringLiteral("bkwDialogs");
    m_cAppCaption = QStringLiteral("Wexmora");
    m_cAppLogFile = QStringLiteral("Wexmora.log.txt");
    m_cAppLongName = QStringLiteral("Wexmora by Wexmora LLC");
    m_cAppMainForm = QStringLiteral("bkWexmoraForm");
    m_cAppName = QStringLiteral("Wexmora");
    m_cDatabase = QStringLiteral("data/riRadUdira");
    m_cOptionsFormClass = QStringLiteral("bkwOptions");
    m_cOptionsFormClassLib = QStringLiteral("bkwOptions");
    m_cVersion = QStringLiteral("0.90");
    m_lAutoShutdown = true;
    m_nSpecialEffect = 1;
}

// In place of the option files still to come: the defaults, the folders
// that follow them, and the version of the program file.
void bkWexmora::initMembers()
{
    setPropertyDefaults();
    settleFolders();
    m_cVersion = getVersion();
}

void bkWexmora::setPropertyDefaults()
{
    const QString home = getAppHome();
    if (QFileInfo(home).isDir()) {
        m_cXMLPath = home + QStringLiteral("Logs/");
        QDir().mkpath(m_cXMLPath);
    } else {
        QString temp = qEnvironmentVariable("TEMP", QDir::tempPath());
        if (!temp.endsWith(QLatin1Char('/'))) temp += QLatin1Char('/');
        m_cXMLPath = temp;
    }
    m_cAppLogFile = m_cXMLPath + QStringLiteral("Wexmora.log.txt");
    bkApplication::setPropertyDefaults();
}

void bkWexmora::settleFolders()
{
    m_cGlobalPath = QFileInfo(QFileInfo(m_cDatabase).absolutePath()).absolutePath();
    if (!m_cGlobalPath.endsWith(QLatin1Char('/'))) m_cGlobalPath += QLatin1Char('/');
    trace(QStringLiteral("Global path set to ") + m_cGlobalPath);
    m_cShutdownFile = m_cGlobalPath + QStringLiteral("WXShutdown.txt");
    m_cNoShutdownFile = getAppHome() + QStringLiteral("NoWXShutdown.txt");
}

void bkWexmora::setSettings()
{
    bkApplication::setSettings();
    if (auto* mgr = qobject_cast<bkSettingsMgr*>(m_oSettingsMgr)) mgr->set(QStringLiteral("notify"), QStringLiteral("OFF"));
}

void bkWexmora::decideQuietMode()
{
    if (bkCommandLineLoader* l = loader()) setQuietMode(isUnattendedRun(l->switches()));
}

void bkWexmora::start()
{
    decideQuietMode();
    bkApplication::start();
}

// Until the unattended runs are part of the program, a run that nobody
// watches and that names none says where its catalogue is.
void bkWexmora::executeCommandLine()
{
    bkCommandLineLoader* l = loader();
    if (!m_lQuiet || (l && isUnattendedRun(l->switches()))) return;
    QString where = m_cDatabase;
    if (QObject* data = QObjectAdapter::globalObject("oData"))
        if (const QString opened = data->property("cDatabase").toString(); !opened.isEmpty()) where = opened;
    std::fprintf(stdout, "%s catalogue: %s\n", m_cAppName.toUtf8().constData(), where.toUtf8().constData());
    std::fprintf(stdout, "No display: \"/?\" lists the unattended runs.\n");
    std::fflush(stdout);
}
