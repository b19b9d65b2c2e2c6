#include "bkCommandLineLoader.h"

#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkApplication.h"

#include <cstdio>

using namespace bk;

bkCommandLineLoader::bkCommandLineLoader(QObject* parent) : bkLabel(parent)
{
    m_name = QStringLiteral("bkCommandLineLoader");
    m_caption = QStringLiteral("Command line loader");
    m_app = qobject_cast<bkApplication*>(parent);
}

bool bkCommandLineLoader::init(const QVariantList& values)
{
    if (!values.isEmpty())
        if (auto* a = qobject_cast<bkApplication*>(QObjectAdapter::objectOf(values.front()))) m_app = a;
    AppServices& app = AppServices::current();
    app.trace(QStringLiteral("Starting command line loader"));
    parseCommandLine();
    if (!m_app) return true;
    m_app->setCommandLineSwitches();
    m_app->setSettings();
    if (asksForHelp(m_switches)) {
        const QString text = m_app->getSwitchMessage();
        // Nobody would see a box in an unattended run: the list goes to the
        // standard output there.
        if (m_app->lQuiet())
            std::fprintf(stdout, "%s", QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8().constData());
        else
            m_app->postMessage(text, false, 64, 0, true);
        m_app->exit();
        return true;
    }
    app.trace(QStringLiteral("Command line loader complete."));
    return true;
}

void bkCommandLineLoader::parseCommandLine()
{
    AppServices::current().trace(QStringLiteral("Parsing command line..."));
    m_switches.clear();
    const Value line = Globals::get("gcCommandLine");
    if (!line.isText() || line.text().empty()) return;
    m_switches = bk::parseCommandLine(QString::fromStdString(line.text()));
}

QVariant bkCommandLineLoader::getSwitchValue(const QString& name) const
{
    AppServices::current().trace(QStringLiteral("Getting value for switch \"") + name + QLatin1Char('"'));
    return switchValue(m_switches, name);
}

QVariantList bkCommandLineLoader::aSwitches() const
{
    QVariantList rows;
    for (const CommandSwitch& s : m_switches) rows << QVariant(QVariantList{s.name, s.value});
    return rows;
}
