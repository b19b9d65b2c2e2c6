#pragma once

#include "bkApplication.h"

// The application object of this program: its names, where its catalogue
// and folders are, the shutdown signal files, and the quiet mode its
// unattended switches ask for.
class bkWexmora : public bkApplication {
    Q_OBJECT
    Q_PROPERTY(QString cXMLPath MEMBER m_cXMLPath)
    Q_PROPERTY(QString cImageBackgroundColor MEMBER m_cImageBackgroundColor)
    Q_PROPERTY(QString cSupportPhone MEMBER m_cSupportPhone)

public:
    explicit bkWexmora(QObject* parent = nullptr);

    void setPropertyDefaults() override;
    void setSettings() override;
    // Quiet when the command line asks for an unattended run.
    void decideQuietMode();
    void start() override;

    QString cXMLPath() const { return m_cXMLPath; }
    QString cSupportPhone() const { return m_cSupportPhone; }

protected:
    void initMembers() override;
    void executeCommandLine() override;

private:
    // The shared folder and the shutdown signal files follow the database.
    void settleFolders();

    QString m_cXMLPath;
    QString m_cImageBackgroundColor = QStringLiteral("FFFFFF");
    QString m_cSupportPhone;
};
