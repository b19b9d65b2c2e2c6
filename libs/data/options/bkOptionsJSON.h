#pragma once

#include "Record.h"
#include "SecretBox.h"
#include "bkCustom.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// Keeps registered options of a target object in two JSON files, a user file
// (one workstation and user) and a global file shared by every workstation.
// Subclasses register each option in registerOptions with its name, default,
// scope and whether it is stored enciphered. Loading adds missing properties
// to the target, applies file values or defaults, and writes a missing file
// at once. The target is oParent, or the store itself when it has none.
//
// Enciphered values are sealed with the installation's key (SecretBox);
// values of the older scheme are still read, with cLegacyKey, and sealed anew
// at the next save. A value that cannot be deciphered (its key file missing,
// damaged or another one) is kept as stored: the load answers false and says
// why, and a save writes the stored text back unchanged for as long as the
// target's value is the one the load left. Files are rewritten whole without
// locking: the last writer wins; a file that could not be read is not saved
// over until a load reads it or it is removed.
class bkOptionsJSON : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QObject* oParent READ oParent WRITE setOParent)
    Q_PROPERTY(int nCountUser READ nCountUser)
    Q_PROPERTY(int nCountGlobal READ nCountGlobal)
    Q_PROPERTY(QString cFileUser MEMBER m_cFileUser)
    Q_PROPERTY(QString cFileGlobal MEMBER m_cFileGlobal)
    Q_PROPERTY(bool lAutoLoad MEMBER m_lAutoLoad)
    Q_PROPERTY(bool lNoDefaults MEMBER m_lNoDefaults)
    Q_PROPERTY(bool lNoFile READ lNoFile)
    // The installation's key file; empty: SecretBox::defaultKeyFile().
    Q_PROPERTY(QString cKeyFile MEMBER m_cKeyFile)
    // The key text of the older scheme, only to read values written with it.
    // It must be the same on every workstation that shares the global file.
    Q_PROPERTY(QString cLegacyKey MEMBER m_cLegacyKey)
    Q_PROPERTY(QString cErrorText READ cErrorText)

public:
    struct Option {
        QString name;
        QVariant defaultValue; // its type is the option's type
        bool encrypted = false;
    };

    explicit bkOptionsJSON(QObject* parent = nullptr);
    ~bkOptionsJSON() override;

    // The factory's values: the parent object first.
    bool init(const QVariantList& values = {}) override;
    // Target: the object the store is a member of, else the given parent.
    // Registers and counts the options, and loads with lAutoLoad.
    bool init(QObject* parent);

    // One registerOption per option; a subclass of a subclass calls the
    // inherited version first.
    virtual void registerOptions() {}
    // The default of an enciphered option is held enciphered (or empty).
    void registerOption(const QString& name, const QVariant& defaultValue, bool userScope = false,
                        bool encrypted = false);
    void updateCounts();

    // "user", "global" (case ignored) or empty for both, user first; any
    // other scope reads and writes nothing. False when a file exists but
    // cannot be read as a JSON object (that scope's values on the target
    // stay as they are) or holds a value that cannot be deciphered (the
    // others are applied); cErrorText says why.
    bool load(const QString& scope = {});
    // False, writing nothing for that scope, when its file could not be read
    // at the last load and is still there, or a new secret cannot be sealed
    // (no key file while values sealed with one await it); cErrorText says
    // which file.
    bool save(const QString& scope = {});
    // The object of the scope's file; an empty one when the file is missing
    // (lNoFile set); null when it cannot be read as a JSON object.
    bk::RecordPtr readOptionsFile(const QString& scope);
    // Whether the file exists afterwards.
    bool writeOptionsFile(const bk::RecordPtr& options, const QString& scope);
    void getArray(std::vector<Option>& rows, const QString& scope) const;

    // Sealed text of the text without its trailing blanks.
    QString encrypt(const QString& text);
    // The text of a sealed value or of one of the older scheme; empty (and
    // cErrorText) for text that is neither, or when the key file is missing,
    // damaged or unreadable.
    QString decrypt(const QString& text);

    // The store's name, ": " and the message, to the application's trace, or
    // to the parent's trace when there is no application object.
    void trace(const QString& message, const QString& origin = {}, bool toFile = true, bool verbose = false);

    QObject* oParent() const { return m_oParent.data(); }
    void setOParent(QObject* o) { m_oParent = o; }
    int nCountUser() const { return m_nCountUser; }
    int nCountGlobal() const { return m_nCountGlobal; }
    bool lNoFile() const { return m_lNoFile; }
    QString cErrorText() const { return m_cErrorText; }
    QString cFileUser() const { return m_cFileUser; }
    QString cFileGlobal() const { return m_cFileGlobal; }
    void setFiles(const QString& user, const QString& global)
    {
        m_cFileUser = user;
        m_cFileGlobal = global;
    }
    void setNoDefaults(bool on) { m_lNoDefaults = on; }
    void setAutoLoad(bool on) { m_lAutoLoad = on; }
    // Empty secrets are sealed too, so that the file does not tell an unset
    // secret from a set one.
    void setSealEmptySecrets(bool on) { m_sealEmptySecrets = on; }

private:
    QObject* target() { return m_oParent ? m_oParent.data() : this; }
    const std::vector<Option>& rowsOf(int scope) const { return scope == 0 ? m_userOptions : m_globalOptions; }
    const QString& fileOf(int scope) const { return scope == 0 ? m_cFileUser : m_cFileGlobal; }
    bool loadScope(int scope);
    bool saveScope(int scope);
    bk::SecretBox& secretBox();
    // Null for a value that cannot be deciphered; keyTrouble then says why
    // when the key file is to blame.
    std::optional<QString> decipher(const QString& text, QString& keyTrouble);
    // Adds the text to cErrorText, once, and traces it.
    void note(const QString& text);

    // A stored value that could not be deciphered and the target's value it
    // stands for.
    struct Kept {
        QString stored;
        QVariant given;
    };

    QPointer<QObject> m_oParent;
    std::vector<Option> m_userOptions;
    std::vector<Option> m_globalOptions;
    int m_nCountUser = 0;
    int m_nCountGlobal = 0;
    QString m_cFileUser;
    QString m_cFileGlobal;
    bool m_lAutoLoad = false;
    bool m_lNoDefaults = false;
    bool m_lNoFile = false;
    bool m_sealEmptySecrets = false;
    QString m_cKeyFile;
    QString m_cLegacyKey = QStringLiteral("%k1ndl3b0x9");
    QString m_cErrorText;
    std::unique_ptr<bk::SecretBox> m_secretBox;
    // Per scope: the file could not be read at the last load; the values kept
    // as stored, by option name.
    bool m_unreadable[2] = {false, false};
    std::map<QString, Kept> m_kept[2];
};
