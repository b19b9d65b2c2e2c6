// The brand form's Sync through the real web engine against the fake store:
// what the form saved is what the store gets, and the key the store gives
// comes back into the form's record.

#include "../FormsWebSupport.h"

#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkTextBox.h"
#include "bkwOEMForm.h"

#include <QTest>

namespace {

using nlohmann::json;

class OEMFormOnTheStore : public formstest::FormOnTheStore {
protected:
    bkwOEMForm* open() { return FormOnTheStore::open<bkwOEMForm>("bkwOEMForm"); }
    // The brand's name typed over what the box holds, and saved.
    static bool typeAndSave(bkwOEMForm* f, const QString& name)
    {
        f->txtName->selectAll();
        QTest::keyClicks(f->txtName, name);
        return f->save();
    }
};

TEST_F(OEMFormOnTheStore, ABrandSavedInTheFormIsSentAndGetsItsStoreKeyAndItsRenameGoesToThatKey)
{
    bkwOEMForm* f = open();
    ASSERT_NE(f, nullptr);
    f->add();
    ASSERT_TRUE(typeAndSave(f, QStringLiteral("Zeta Arms")));
    const int64_t pk = stored("select pk from OEM where name = 'Zeta Arms'").toInt();
    ASSERT_GT(pk, 0) << "saved in the catalogue";
    EXPECT_EQ(stored("select oemID from OEM where pk = " + std::to_string(pk)).toInt(), 0);

    f->cmdSync->click();
    const auto added = store.bodies("POST", "/v3/catalog/brands");
    ASSERT_EQ(added.size(), 1u) << store.requests().dump();
    EXPECT_EQ(added[0].value("name", ""), "Zeta Arms");
    const json onStore = store.control("records/v3/catalog/brands");
    ASSERT_EQ(onStore.size(), 1u) << onStore.dump();
    const int64_t key = onStore[0]["id"].get<int64_t>();
    EXPECT_EQ(stored("select oemID from OEM where pk = " + std::to_string(pk)).toInt(), key);
    // The form's record was read again: its status page shows the key.
    auto* web = f->ctrStatus->findChild<QLineEdit*>(QStringLiteral("txtWebID"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text().trimmed(), QString::number(key));
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("oemID")).toInt(), key);
    EXPECT_TRUE(services.posts.filter(QStringLiteral("failed"), Qt::CaseInsensitive).isEmpty())
        << services.posts.join('|').toStdString();

    // Renamed in the form: the same brand on the store takes the new name.
    f->edit();
    ASSERT_TRUE(typeAndSave(f, QStringLiteral("Zeta Firearms")));
    f->cmdSync->click();
    EXPECT_EQ(storeWrites(), (std::vector<std::string>{"POST /v3/catalog/brands", "PUT /v3/catalog/brands/" +
                                                                                      std::to_string(key)}));
    const json renamed = store.control("records/v3/catalog/brands");
    ASSERT_EQ(renamed.size(), 1u) << "no duplicate: " << renamed.dump();
    EXPECT_EQ(renamed[0].value("name", ""), "Zeta Firearms");
}

} // namespace
