#pragma once

#include "Value.h"
#include "bkwModalDialog.h"

#include <array>
#include <memory>

class bkTextBox;

namespace bk {
class Object;
}

// "Ship To FFL Info": the licensed dealer a firearm is shipped to, edited in
// the caller's fields object and written back only by Save. Made with that
// object as the first value; without one there is no dialog.
class wxShipToFFLInfo : public bkwModalDialog {
    Q_OBJECT

public:
    explicit wxShipToFFLInfo(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    std::shared_ptr<bk::Object> oFields() const { return m_oFields; }
    // Save only while every required box holds more than blanks.
    Q_INVOKABLE void refreshSave();
    Q_INVOKABLE void ok() override;

    // The members in the order of the boxes.
    static constexpr std::array<const char*, 8> kMembers{"ffl",  "fflDealerName", "address1", "address2",
                                                         "city", "state",         "zip",      "phone"};
    std::array<bkTextBox*, 8> boxes{};

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<bk::Object> m_oFields;
};
