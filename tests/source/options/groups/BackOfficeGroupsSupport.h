#pragma once

// The back-office option groups in a test: the shipped profiles started
// over empty temporary folders as oBackOfficeApp, an application object
// holding the application's back-office settings at their defaults, the
// groups made by class name through the factory and shown offscreen, and
// services that record messages, status messages and questions.

#include "JsonProfileTestSupport.h"
#include "ModalDriver.h"
#include "bkPageFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace groupstest {

class GroupServices : public opts::RecordingServices {
public:
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        (waitNotice ? statuses : messages) << text;
        return 1;
    }
    void clearMessage() override { statuses << QStringLiteral("(cleared)"); }
    bool yesNo(const QString& text, int, bool secondButtonDefault) override
    {
        questions << text;
        noIsDefault << secondButtonDefault;
        return answer;
    }
    QStringList statuses, questions;
    QList<bool> noIsDefault;
    bool answer = true;
};

// The application's settings that the groups bind, at their defaults.
inline const std::vector<std::pair<const char*, QVariant>>& appDefaults()
{
    static const std::vector<std::pair<const char*, QVariant>> d{
        {"cPOSDataPath", QString()}, {"cKeywords", QStringLiteral("Style")}, {"cPOSName", QString()},
        {"lUseBackOfficeSalePrice", false}, {"lShowMarketplace", false}, {"cCustTax", QStringLiteral("WEBTAX")},
        {"cCustNonTax", QStringLiteral("WEBNOTAX")}, {"cCreditItem", QString()}, {"cSalesOrderPrefix", QStringLiteral("W")},
        {"cQBFileName", QString()}, {"cPOSsku", QString()}, {"cPOSDescription", QString()},
        {"lSyncCustomersToPOS", false}, {"cDepositToAccount", QStringLiteral("Undeposited Funds")},
        {"cPOSIncomeAccount", QString()}, {"cPOSCOGSAccount", QString()}, {"cPOSAssetAccount", QString()},
        {"cPOSConnectionString", QString()}, {"cPOSSelectProductsBy", QStringLiteral("Inclusion")},
        {"cSalesTaxInState", QStringLiteral("Local Sales Tax")}, {"cSalesTaxOutOfState", QStringLiteral("Out of State")},
    };
    return d;
}

class BackOfficeGroups : public shelltest::JsonProfileWorld {
public:
    void SetUp() override
    {
        JsonProfileWorld::SetUp();
        recorder.setGlobalPath(shared);
        recorder.setAppHome(home);
        bk::AppServices::install(&recorder);
        for (const auto& [name, value] : appDefaults()) application.setProperty(name, value);
        application.setProperty("cXMLPath", root.path() + QStringLiteral("/xml"));
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(&application));
    }
    void TearDown() override
    {
        delete group.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        profileScope.reset();
        appScope.reset();
        JsonProfileWorld::TearDown();
    }
    // The shipped profile of the key, started, as oBackOfficeApp.
    QObject* useProfile(const char* key)
    {
        profileScope.reset();
        QObject* p = start(key);
        EXPECT_TRUE(p) << key;
        if (p) profileScope.emplace("oBackOfficeApp", bk::QObjectAdapter::wrap(p));
        return p;
    }
    static QObject* profile() { return bk::QObjectAdapter::globalObject("oBackOfficeApp"); }
    static QVariant setting(const char* name) { return bk::QObjectAdapter::readProperty(profile(), name); }
    static void setSetting(const char* name, const QVariant& v) { bk::QObjectAdapter::writeProperty(profile(), name, v); }

    // The group of the class, made as the options dialog makes it, shown.
    QWidget* make(const QString& cls)
    {
        delete group.data();
        group = qobject_cast<QWidget*>(factory->make(cls));
        EXPECT_TRUE(group) << cls.toStdString();
        if (!group) return nullptr;
        group->resize(560, 440);
        group->show();
        QCoreApplication::processEvents();
        return group;
    }
    template <typename T = QWidget>
    T* control(const char* name) const
    {
        T* found = group ? group->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString text(const char* name) const
    {
        if (auto* box = group->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
        if (auto* list = group->findChild<QComboBox*>(QString::fromLatin1(name))) return list->currentText();
        if (auto* label = group->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        ADD_FAILURE() << name;
        return {};
    }
    // The user's pick of the shown text in a drop-down list.
    void choose(const char* list, const QString& shown)
    {
        auto* l = control<QComboBox>(list);
        if (!l) return;
        const int i = l->findText(shown);
        ASSERT_GE(i, 0) << shown.toStdString();
        l->setCurrentIndex(i);
        emit l->activated(i);
    }
    // The user's click on a check box.
    void click(const char* box)
    {
        if (auto* b = control<QAbstractButton>(box)) b->click();
    }
    // The user's entry in a text box, left afterwards.
    void type(const char* box, const QString& entry)
    {
        auto* b = control<QLineEdit>(box);
        if (!b) return;
        b->setText(entry);
        emit b->editingFinished();
    }
    QStringList tabs() const
    {
        QStringList out;
        if (auto* frame = group->findChild<bkPageFrame*>())
            for (int i = 0; i < frame->count(); ++i) out << frame->tabText(i);
        return out;
    }
    // Every page of the group drawn into the screenshots folder.
    void screenshots(const QString& system)
    {
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        auto* frame = group->findChild<bkPageFrame*>();
        const int pages = frame ? frame->count() : 1;
        for (int i = 0; i < pages; ++i) {
            QString name = QStringLiteral("backOffice-") + system;
            if (frame) {
                frame->setCurrentIndex(i);
                name += QLatin1Char('-') + frame->tabText(i).remove(QLatin1Char(' '));
            }
            QCoreApplication::processEvents();
            EXPECT_TRUE(group->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
        if (frame) frame->setCurrentIndex(0);
    }

    GroupServices recorder;
    QObject application;
    QPointer<QWidget> group;
    std::optional<bk::GlobalScope> appScope;
    std::optional<bk::GlobalScope> profileScope;
};

} // namespace groupstest
