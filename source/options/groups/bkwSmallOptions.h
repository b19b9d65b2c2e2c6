#pragma once

#include "OptionsKit.h"
#include "bkTextBox.h"

#include <QVariant>

class bkCombobox;

// The back-office chooser: the eight systems by their shown names; the
// chosen name without blanks is stored ("QuickBooks POS" as
// "QuickBooksPOS"), the profile remade for it and the host told.
class bkwBackOfficeSystemOption : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwBackOfficeSystemOption(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwBackOfficeSystemOption"))
    {
    }
    static QStringList systems();
    // The stored name of a shown one and back.
    static QString storedName(const QString& shown);
    static QString shownName(const QString& stored);
    // The user's choice of a shown name.
    Q_INVOKABLE void choose(const QString& shown);

protected:
    void build() override;
    void applyRules() override;

private:
    bkCombobox* m_list = nullptr;
};

// "Company Name": at most 254 characters.
class bkwCompanyNameOption : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwCompanyNameOption(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwCompanyNameOption"))
    {
    }

protected:
    void build() override;
};

// "Home state": the state codes of the states table the host opened.
class bkwHomeStateOption : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwHomeStateOption(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwHomeStateOption"))
    {
    }

protected:
    void build() override;
};

// A fee box: the first change of its value away from what it held when it
// was bound raises the host's lFirearmsResync, which nothing lowers again.
class bkwFFLFeeTextbox : public bkTextBox {
    Q_OBJECT
    Q_PROPERTY(QVariant uOriginalValue READ uOriginalValue)
public:
    explicit bkwFFLFeeTextbox(QWidget* parent = nullptr);
    // Binds the box and takes the original value, once.
    bool bindFee(const QString& binding);
    QVariant uOriginalValue() const { return m_uOriginalValue; }

private:
    void interactiveChange();
    QVariant m_uOriginalValue;
};
