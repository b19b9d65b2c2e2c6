#pragma once

#include "bkwMaintForm.h"

#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

class bkCheckBox;
class bkCommandButton;
class bkCursorAdapter;
class bkTextBox;
class bkwEditor;

// The description templates. A template is linked into product and family
// texts by its name, so its name changes only through Rename, which rewrites
// every link in one transaction with the new name.
class bkwTextTemplateForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(QObject* oProducts READ oProductsObject)
    Q_PROPERTY(QObject* oFamilies READ oFamiliesObject)

public:
    explicit bkwTextTemplateForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    // The longest name the table stores: a longer one would be cut, and the
    // links written with it would name no template.
    static constexpr int kNameWidth = 40;

    // Asks for a new name for the current template and rewrites its links.
    // Answers whether anything was renamed or re-saved.
    Q_INVOKABLE bool renameTextTemplate();
    // The current template renamed to newName (trailing blanks off) and its
    // links rewritten, in one transaction; what the question's answer runs.
    // An empty name changes nothing.
    Q_INVOKABLE bool renameTo(const QString& newName);
    void activateRecord(bool activate) override;
    // The brand picker; Cancel leaves the template without a brand.
    Q_INVOKABLE void pickBrand();

    bkTextBox* txtName = nullptr;
    bkTextBox* txtOEM = nullptr;
    bkCommandButton* cmdOEM = nullptr;
    bkCheckBox* chkAutoStart = nullptr;
    bkTextBox* txtAutoStartDate = nullptr;
    bkCheckBox* chkAutoExpire = nullptr;
    bkTextBox* txtAutoExpireDate = nullptr;
    bkCheckBox* chkActive = nullptr;
    bkCheckBox* chkPasteContent = nullptr;
    bkwEditor* oEditor = nullptr;
    bkCommandButton* cmdRename = nullptr;
    // Takes "Rename complete." off the wait bar a second after it went up;
    // the form stays in use meanwhile.
    QTimer* tmrRenameDone = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;
    bool validate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QObject* oProductsObject() const;
    QObject* oFamiliesObject() const;
    void buildEditPage();
    void makeEditor();
    // A box ticked or unticked: the date is enterable only while ticked and
    // holds no value otherwise.
    void autoDateToggled(bkCheckBox* box, bkTextBox* date, bool on);
    // Every record of table whose description or warranty holds the old link,
    // rewritten to the new one and saved. False when a save was refused.
    // keys: the rows that may hold the old link, when the template's save
    // already found them; otherwise the table's texts are searched.
    bool rewriteLinks(bkCursorAdapter* table, const QString& word, const QString& oldName, const QString& newName,
                      const std::optional<std::vector<int64_t>>& keys);

    QPointer<bkCursorAdapter> m_products;
    QPointer<bkCursorAdapter> m_families;
};
