#pragma once

#include "bkCast.h"
#include "bkCustom.h"
#include "SecretBox.h"
#include "bkHTML.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

// Keeps chosen properties of one parent object in two XML option files: a
// user file (one user on one workstation) and a global file shared by every
// workstation. The parent's properties are the live settings; the manager
// copies them into a holder per mode ("User", "Global") and writes the
// holders out, and reads each file back into its holder and from there into
// the parent.
//
// Listed names are the parent's property names, type letter first (c, l, d,
// t, n, i). A name that begins with an underscore is a text option whose
// element is the part after its second underscore ("_filter_name": name).
//
// Names in cSecretList (compared without regard to case) are secrets: the
// files hold them only sealed by SecretBox (key file cKeyFile; empty: the
// installation's). A plain value found in a file is taken as it stands and
// the file is written back at once with it sealed; a sealed value that does not open with this
// installation's key reads as empty and is written back as stored for as
// long as the parent keeps it empty.
//
// The global file is rewritten whole on each save, without locking: the last
// writer wins. A file that could not be read is kept as it is: no save
// writes over it until a load reads it or it is removed.
class bkOptionsMgr : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(QObject* oParent READ oParent WRITE setOParent)
    Q_PROPERTY(QString cOptionsListUser MEMBER m_cOptionsListUser)
    Q_PROPERTY(QString cOptionsListGlobal MEMBER m_cOptionsListGlobal)
    Q_PROPERTY(QString cPrefsFileUser MEMBER m_cPrefsFileUser)
    Q_PROPERTY(QString cPrefsFileGlobal MEMBER m_cPrefsFileGlobal)
    Q_PROPERTY(QString cXMLHeader MEMBER m_cXMLHeader)
    Q_PROPERTY(bool lUseNodeCentricXML MEMBER m_lUseNodeCentricXML)
    Q_PROPERTY(bool lEncrypt MEMBER m_lEncrypt)
    Q_PROPERTY(QString cEncryptKey MEMBER m_cEncryptKey)
    Q_PROPERTY(QString cSecretList MEMBER m_cSecretList)
    Q_PROPERTY(QString cKeyFile MEMBER m_cKeyFile)
    Q_PROPERTY(bool lFirstRun MEMBER m_lFirstRun)
    Q_PROPERTY(QStringList aModes READ aModes)
    Q_PROPERTY(QObject* oPrefsUser READ oPrefsUser)
    Q_PROPERTY(QObject* oPrefsGlobal READ oPrefsGlobal)
    Q_PROPERTY(QString cErrorText READ cErrorText)

public:
    // Configures the manager before its files are chosen (the lists, files
    // and root a parent sets for its own manager).
    using Configure = std::function<void(bkOptionsMgr&)>;

    explicit bkOptionsMgr(QObject* parent = nullptr);
    ~bkOptionsMgr() override;

    // The factory's values: the parent object first.
    bool init(const QVariantList& values = {}) override;
    // Sets up the manager, then loads each mode, or writes it first when its
    // file does not exist yet. False when the manager cannot work (no
    // parent, a list without a file): the factory then makes no object.
    bool init(QObject* parent, const Configure& configure);

    // An empty mode means both, "User" first. Any mode other than "User" or
    // "Global" (case ignored) is a run-time error.
    bool load(const QString& mode = {});
    // False, writing nothing for that mode, while the mode's file could not
    // be read at the last load and is still there; cErrorText says which.
    bool save(const QString& mode = {});
    // False when the mode's file exists but cannot be read as XML: holders
    // and parent keep their values, cErrorText says why (traced), and only
    // afterLoadOptions runs, since it places files rather than values.
    bool loadOptions(const QString& mode);
    bool saveOptions(const QString& mode);
    // Parent -> holders of both modes.
    void refresh();
    // Holders -> parent; then the parent's own refresh, when it has one.
    void refreshParent();
    // Makes the holders from the lists.
    void setup();

    QObject* oParent() const { return m_oParent.data(); }
    void setOParent(QObject* o) { m_oParent = o; }
    QStringList aModes() const { return m_aModes; }
    QObject* oPrefsUser() const { return m_holders[0].data(); }
    QObject* oPrefsGlobal() const { return m_holders[1].data(); }
    QString cErrorText() const { return m_cErrorText; }

    QString cOptionsListUser() const { return m_cOptionsListUser; }
    QString cOptionsListGlobal() const { return m_cOptionsListGlobal; }
    QString cPrefsFileUser() const { return m_cPrefsFileUser; }
    QString cPrefsFileGlobal() const { return m_cPrefsFileGlobal; }
    QString cXMLHeader() const { return m_cXMLHeader; }
    bool lFirstRun() const { return m_lFirstRun; }

protected:
    // Called at the end of every loadOptions; the application's manager
    // places the global file beside the shared data here.
    virtual void afterLoadOptions(const QString& mode) {}

    void trace(const QString& message, bool verbose = false) const;

private:
    int modeIndex(const QString& mode) const;
    QString& fileOf(int mode) { return mode == 0 ? m_cPrefsFileUser : m_cPrefsFileGlobal; }
    const QString& listOf(int mode) const { return mode == 0 ? m_cOptionsListUser : m_cOptionsListGlobal; }
    bool loadMode(int mode);
    bool saveMode(int mode);
    bool isSecret(const QString& name) const;
    bk::SecretBox& secretBox();

    QPointer<QObject> m_oParent;
    QString m_cOptionsListUser;
    QString m_cOptionsListGlobal;
    QString m_cPrefsFileUser;
    QString m_cPrefsFileGlobal;
    QString m_cXMLHeader;
    bool m_lUseNodeCentricXML = true;
    bool m_lEncrypt = false;
    QString m_cEncryptKey;
    QString m_cSecretList;
    QString m_cKeyFile;
    bool m_lFirstRun = false;
    QStringList m_aModes{QStringLiteral("User"), QStringLiteral("Global")};
    QString m_cErrorText;

    // Per mode: the holder and the listed names in their order; whether the
    // file could not be read at the last load.
    QPointer<QObject> m_holders[2];
    QStringList m_names[2];
    bool m_unreadable[2] = {false, false};
    // Per mode: secrets that did not open, by name: what the file held.
    std::map<QString, QString> m_unopened[2];
    std::unique_ptr<bk::SecretBox> m_secretBox;

    std::unique_ptr<bkHTML> m_html;
    bkCast m_cast;
};
