#pragma once

#include "bkModalDialog.h"

#include <functional>

class bkCommandButton;
class bkEditBox;
class bkLabelControl;

// "Execute Script": the user pastes a script or loads one from a file and
// runs it. A run that raises an error brings the dialog back with the text
// as it was, so that it can be corrected; a clean run closes it.
class bkExecScriptForm : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cScriptPath MEMBER m_cScriptPath)
    Q_PROPERTY(QObject* oExecScript MEMBER m_oExecScript)

public:
    explicit bkExecScriptForm(QWidget* parent = nullptr);

    // Hides the dialog and runs the script; closes it when the run succeeded,
    // shows it again when it did not. The caller of a modal show stays held
    // until then.
    Q_INVOKABLE void ok() override;
    // The edit box's text handed to the runner and run: true without an error.
    Q_INVOKABLE bool executeScript();
    // Asks for a script file and shows its text.
    Q_INVOKABLE void loadScript();

    // The open-file dialog; tests answer in its place.
    using FileChooser = std::function<QString(const QString& folder, const QString& filter)>;
    static void setFileChooser(FileChooser chooser);

    bkLabelControl* lblPasteScript;
    bkCommandButton* cmdLoadScript;
    bkEditBox* edtScript;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* runner();
    void updateOK();

    QString m_cScriptPath;
    QObject* m_oExecScript = nullptr;
};
