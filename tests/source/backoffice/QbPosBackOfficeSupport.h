#pragma once

#include "QbPosTestSupport.h"

#include <QFile>
#include <QPointer>

#include <vector>

namespace qbtest {

// Application services that keep every posted message.
class PostingServices : public TraceServices {
public:
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        posted << text;
        return -1;
    }
    QStringList posted;
};

// A Point of Sale store under the simulator with the application object and
// the back-office profile as plain objects whose properties the readers and
// the order writer read; objects made by class name are released at the end.
class QbPosBackOffice : public QbTestBase {
protected:
    void setUpStore(const std::string& fixtureName)
    {
        QbTestBase::SetUp();
        bk::AppServices::install(&messages);
        messages.setDatabase(services.cDatabase());
        messages.setAppHome(dir.path() + QStringLiteral("/home/"));
        computer.emplace("COMPUTERNAME", "POS1");
        store = std::make_shared<QbPosSimCompany>(tablesFolder());
        ASSERT_TRUE(store->loadFixture(posFixture(fixtureName)));
        registration.emplace(store);
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&app));
        profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(&backOffice));
    }
    void TearDown() override
    {
        for (auto& o : made)
            if (o) o->release();
        made.clear();
        bkQBPOSMasterObject::releaseGlobal();
        registration.reset();
        profileScope.reset();
        appScope.reset();
        computer.reset();
        QbTestBase::TearDown();
    }

    template <typename T>
    T* make(const char* className)
    {
        auto* o = qobject_cast<T*>(bkObjectFactory::instance().make(QLatin1String(className)));
        if (o) made.emplace_back(o);
        return o;
    }
    // Every request the store received, parsed: the request elements of all
    // message sets, in order.
    std::vector<std::string> requestNames() const
    {
        std::vector<std::string> names;
        for (const std::string& text : store->requests()) {
            pugi::xml_document d;
            d.load_string(text.c_str());
            for (pugi::xml_node rq : d.child("QBPOSXML").child("QBPOSXMLMsgsRq").children()) names.push_back(rq.name());
        }
        return names;
    }
    static std::string trimmed(const bk::Value& v)
    {
        std::string s = v.toString();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    PostingServices messages;
    std::shared_ptr<QbPosSimCompany> store;
    std::optional<QbPosSim::Registration> registration;
    std::optional<EnvScope> computer;
    QObject app, backOffice;
    std::optional<bk::GlobalScope> appScope, profileScope;
    std::vector<QPointer<bkCustom>> made;
};

} // namespace qbtest
