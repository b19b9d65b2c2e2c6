#pragma once

#include "bkwModalDialog.h"

class bkCombobox;
class bkLabelControl;
class bkOptionGroup;
class bkTextBox;

// "Delete Landing Page": whether the page's address is to be sent on with a
// permanent redirect, and where to. The host reads lCancelled,
// lCreateRedirect, c301Type and c301Ref once the modal show returns.
class bkwLandingPageDelete : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(bool lCreateRedirect MEMBER m_lCreateRedirect)
    Q_PROPERTY(QString c301Type READ c301Type WRITE setC301Type)
    Q_PROPERTY(QString c301Ref READ c301Ref WRITE setC301Ref)

public:
    // The redirect record keeps this many characters of the reference: a
    // longer one would be cut when the host stores it.
    static constexpr int kRefWidth = 240;

    explicit bkwLandingPageDelete(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // Delete: closes with the choice, or says "Invalid Redirect." and stays.
    Q_INVOKABLE void ok() override;

    bool lCreateRedirect() const { return m_lCreateRedirect; }
    QString c301Type() const;
    void setC301Type(const QString& type);
    QString c301Ref() const;
    void setC301Ref(const QString& ref);
    // Whether the reference names a target of the chosen type.
    static bool isValidRedirect(const QString& type, const QString& ref);

    bkOptionGroup* opgRedirect;
    bkCombobox* cboType;
    bkLabelControl* lblRef;
    bkTextBox* txt301URL;

private:
    void refreshRef();
    void refreshLabel();

    bool m_lCreateRedirect = true;
};
