#pragma once

#include "QbPosSim.h"
#include "QbTestSupport.h"
#include "bkQBPOSMasterObject.h"
#include "bkQuickBooksPOS.h"

#include <pugixml.hpp>

namespace qbtest {

inline std::string posFixture(const std::string& name) { return std::string(WEXMORA_FIXTURES_DIR) + "/qbpos/" + name; }

// An environment variable set for the life of the scope, and put back after.
class EnvScope {
public:
    EnvScope(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        if (m_had) m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvScope()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The Point of Sale store of the fixture behind the simulator under
// "QBPOSXML", on a computer named POS1. Whatever session a test leaves open
// ends with it.
class QbPosTest : public QbTestBase, protected QbObjects<bkQuickBooksPOS> {
protected:
    void SetUp() override
    {
        QbTestBase::SetUp();
        computer.emplace("COMPUTERNAME", "POS1");
        store = std::make_shared<QbPosSimCompany>(tablesFolder());
        ASSERT_TRUE(store->loadFixture(posFixture("company.xml")));
        registration.emplace(store);
    }
    void TearDown() override
    {
        releaseAll();
        bkQBPOSMasterObject::releaseGlobal();
        registration.reset();
        computer.reset();
        QbTestBase::TearDown();
    }

    // The n-th request element (from 0) of the n-th message set the store
    // received, parsed into the document.
    pugi::xml_node sent(pugi::xml_document& doc, std::size_t message, std::size_t element = 0) const
    {
        const std::vector<std::string> all = store->requests();
        if (message >= all.size()) return {};
        doc.load_string(all[message].c_str());
        pugi::xml_node rq = doc.child("QBPOSXML").child("QBPOSXMLMsgsRq").first_child();
        for (std::size_t i = 0; i < element && rq; ++i) rq = rq.next_sibling();
        return rq;
    }

    ~QbPosTest() override { releaseAll(); }

    std::shared_ptr<QbPosSimCompany> store;
    std::optional<QbPosSim::Registration> registration;
    std::optional<EnvScope> computer;
};

} // namespace qbtest
