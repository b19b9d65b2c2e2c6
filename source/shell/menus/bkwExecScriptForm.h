#pragma once

#include "bkExecScriptForm.h"

class bkCommandButton;

// The Help menu's "Execute script..." window: the framework's script form
// offering the application's scripts folder when a script file is loaded,
// with a help button that opens the article on script basics.
class bkwExecScriptForm : public bkExecScriptForm {
    Q_OBJECT
    Q_PROPERTY(QString cHelpURL MEMBER m_cHelpURL)

public:
    explicit bkwExecScriptForm(QWidget* parent = nullptr);

    // The framework form's initialisation, then the global path + "scripts/".
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void help();

    bkCommandButton* cmdHelp;

private:
    QString m_cHelpURL = QStringLiteral("https://support.wexmora.com/script-basics/");
};
