#pragma once

#include "Value.h"
#include "bkwModalDialog.h"

#include <QVariant>

class bkCombobox;
class bkLabelControl;
class bkTextBox;
class bkwTextTemplateComboBox;

// The pickers of one value from a drop-down or a box. OK and Cancel hide
// them; Cancel sets lCancelled and empties what the picker answers.

// A description template by name, over the text-template table it opens
// in a data session of its own.
class bkwTextTemplatePicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cTextTemplate MEMBER m_cTextTemplate)
public:
    explicit bkwTextTemplatePicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void ok() override;
    void cancel() override;

    bkLabelControl* lblTextTemplate;
    bkwTextTemplateComboBox* cboTextTemplate = nullptr;

private:
    QString m_cTextTemplate;
};

// A custom-field name of any record and one of the texts stored under it.
class bkwFacetPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cFacetName READ cFacetName WRITE setCFacetName)
    Q_PROPERTY(QString cFacetValue MEMBER m_cFacetValue)
public:
    explicit bkwFacetPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void cancel() override;

    QString cFacetName() const { return m_cFacetName; }
    // Empties the value and offers the texts of that name.
    void setCFacetName(const QString& name);

    bkCombobox* cboFacetName;
    bkCombobox* cboFacetValue;

private:
    QObject* m_oCustomFields = nullptr;
    QString m_cFacetName;
    QString m_cFacetValue;
    bool m_filling = false;
};

// One of a family's options (up to the first one without a label) and the
// member's value of it.
class bkwFamilyOptionPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QVariant oFamilyRecord READ oFamilyRecord WRITE setOFamilyRecord)
    Q_PROPERTY(QVariant oMemberRecord READ oMemberRecord WRITE setOMemberRecord)
    Q_PROPERTY(int nOption READ nOption WRITE setNOption)
    Q_PROPERTY(QString cOptionValue MEMBER m_cOptionValue)
public:
    explicit bkwFamilyOptionPicker(QWidget* parent = nullptr);

    QVariant oFamilyRecord() const { return m_family; }
    void setOFamilyRecord(const QVariant& record);
    QVariant oMemberRecord() const { return m_member; }
    void setOMemberRecord(const QVariant& record);
    // The records as the forms hold them: name objects or wrapped objects.
    void setFamilyRecord(const bk::Value& record);
    void setMemberRecord(const bk::Value& record);
    int nOption() const { return m_nOption; }
    void setNOption(int option);

    bkCombobox* cboOption;
    bkTextBox* txtOptionValue;

private:
    void rebuild();

    QVariant m_family;
    QVariant m_member;
    bk::Value m_familyRecord;
    bk::Value m_memberRecord;
    int m_nOption = 0;
    QString m_cOptionValue;
    bool m_filling = false;
};

// The web store's order statuses by name; answers the status id. The
// statuses come from the object of factory key "bcOrderStatus": query(),
// then getStatusList() answers rows of (name, id).
class bkwOrderStatusPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cStatusID READ cStatusID WRITE setCStatusID)
public:
    explicit bkwOrderStatusPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    QString cStatusID() const { return m_cStatusID; }
    void setCStatusID(const QString& id);

    bkCombobox* cboStatus;

private:
    QString m_cStatusID = QStringLiteral("2");
    bool m_filling = false;
};

// A session id or record key typed by the user, in upper case; made with
// the default text (ignored when it is not text).
class bkwSessionIDPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cSessionID READ cSessionID)
public:
    explicit bkwSessionIDPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    QString cSessionID() const;

    bkTextBox* txtSessionID;
};
