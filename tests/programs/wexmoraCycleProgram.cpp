// The program as it ships, but for QuickBooks desktop, which does not exist
// here: its request processor ("QBXML") is the simulator, over the company
// read from the file WEXMORA_QBSIM_COMPANY names. The company is written
// back to that file after every request that may change it, so that what the
// run left is there when the program ends (it ends the process itself) and
// the next run goes on from it, as one company file would.

#include "QbDesktopSim.h"
#include "bkObjectFactory.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <memory>

// The entry program's own registrations and run, under another name so that
// this file's main can wrap it.
#define main wexmoraEntry
#include "../../source/shell/main.cpp"
#undef main

namespace {

class SavingSim : public QbDesktopSim {
public:
    SavingSim(std::shared_ptr<QbSimCompany> company, std::string file)
        : QbDesktopSim(company), m_company(std::move(company)), m_file(std::move(file))
    {
    }
    QString processRequest(const QString& ticket, const QString& request) override
    {
        const QString answer = QbDesktopSim::processRequest(ticket, request);
        // Queries change nothing worth keeping.
        if (request.contains(QLatin1String("AddRq")) || request.contains(QLatin1String("ModRq")) ||
            request.contains(QLatin1String("DelRq")))
            save();
        return answer;
    }
    void endSession(const QString& ticket) override
    {
        QbDesktopSim::endSession(ticket);
        save();
    }

private:
    void save()
    {
        if (!m_company->saveFixture(m_file)) std::fprintf(stderr, "The company could not be written to %s\n", m_file.c_str());
    }
    std::shared_ptr<QbSimCompany> m_company;
    std::string m_file;
};

std::shared_ptr<QbSimCompany>& company()
{
    static std::shared_ptr<QbSimCompany> c;
    return c;
}

// Once the application object exists the entry program has registered the
// processor it ships with; the simulator takes its key.
void useSimulator()
{
    const std::string file = qEnvironmentVariable("WEXMORA_QBSIM_COMPANY").toStdString();
    if (file.empty() || !company()) return;
    bkObjectFactory::registerClass(QStringLiteral("QBXML"), [file](const QVariantList&) -> QObject* {
        company()->created();
        return new SavingSim(company(), file);
    });
}
Q_COREAPP_STARTUP_FUNCTION(useSimulator)

} // namespace

int main(int argc, char** argv)
{
    const std::string file = qEnvironmentVariable("WEXMORA_QBSIM_COMPANY").toStdString();
    if (!file.empty()) {
        company() = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        if (!company()->loadFixture(file)) {
            std::fprintf(stderr, "The company file %s cannot be read.\n", file.c_str());
            return 2;
        }
    }
    return wexmoraEntry(argc, argv);
}
