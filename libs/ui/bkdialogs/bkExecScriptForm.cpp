#include "bkExecScriptForm.h"

#include "bkCommandButton.h"
#include "bkEditBox.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

bkExecScriptForm::FileChooser& chooserSlot()
{
    static bkExecScriptForm::FileChooser chooser;
    return chooser;
}

// The link-like button that ends the label's sentence.
class LoadScriptButton : public bkCommandButton {
public:
    LoadScriptButton(bkExecScriptForm* form, QWidget* parent) : bkCommandButton(parent), m_form(form) {}

protected:
    void onClick() override { m_form->loadScript(); }

private:
    bkExecScriptForm* m_form;
};

} // namespace

void bkExecScriptForm::setFileChooser(FileChooser chooser) { chooserSlot() = std::move(chooser); }

bkExecScriptForm::bkExecScriptForm(QWidget* parent) : bkModalDialog(Session::Private, parent)
{
    setName(QStringLiteral("bkExecScriptForm"));
    setObjectName(QStringLiteral("bkExecScriptForm"));
    setWindowTitle(QStringLiteral("Execute Script"));
    if (bk::DataSession* s = privateSession()) {
        s->settings().deleted = true;
        s->settings().safety = false;
    }
    auto* area = new QWidget(this);
    setCentralWidget(area);
    auto* column = new QVBoxLayout(area);
    auto* line = new QHBoxLayout();
    lblPasteScript = new bkLabelControl(area);
    lblPasteScript->setText(QStringLiteral("Paste script below or "));
    cmdLoadScript = new LoadScriptButton(this, area);
    cmdLoadScript->setObjectName(QStringLiteral("cmdLoadScript"));
    cmdLoadScript->setText(QStringLiteral("load script from file"));
    cmdLoadScript->setFlat(true);
    cmdLoadScript->setCursor(Qt::PointingHandCursor);
    line->addWidget(lblPasteScript);
    line->addWidget(cmdLoadScript);
    line->addStretch();
    column->addLayout(line);
    edtScript = new bkEditBox(area);
    edtScript->setObjectName(QStringLiteral("edtScript"));
    edtScript->installEventFilter(this);
    column->addWidget(edtScript, 1);
    ctrOKCancel->setParent(area);
    column->addWidget(ctrOKCancel, 0, Qt::AlignRight);
    resize(640, 480);
    connect(edtScript, &QPlainTextEdit::textChanged, this, [this] { updateOK(); });
    updateOK();
}

void bkExecScriptForm::updateOK() { ctrOKCancel->cmdOK->setEnabled(!edtScript->toPlainText().isEmpty()); }

bool bkExecScriptForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtScript && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            if (ctrOKCancel->cmdOK->isEnabled()) static_cast<QAbstractButton*>(ctrOKCancel->cmdOK)->click();
            return true;
        }
    }
    return bkModalDialog::eventFilter(watched, event);
}

QObject* bkExecScriptForm::runner()
{
    if (!m_oExecScript) m_oExecScript = getObjectRef(QStringLiteral("execScript"), QStringLiteral("oExecScript"));
    return m_oExecScript;
}

void bkExecScriptForm::loadScript()
{
    guard("loadScript", [this] {
        // The dialog opens where the scripts are; the program's own current
        // folder is back as it was afterwards.
        const QString remembered = QDir::currentPath();
        if (!m_cScriptPath.isEmpty()) QDir::setCurrent(m_cScriptPath);
        const QString filter = QStringLiteral("Script files (*.prg *.scp *.txt)");
        const QString file = chooserSlot() ? chooserSlot()(QDir::currentPath(), filter)
                                           : QFileDialog::getOpenFileName(this, QStringLiteral("Open script"),
                                                                          QDir::currentPath(), filter);
        QDir::setCurrent(remembered);
        if (file.isEmpty()) return;
        QObject* r = runner();
        if (!r) return;
        QMetaObject::invokeMethod(r, "loadScriptFromFile", Q_ARG(QString, file));
        QString code;
        QMetaObject::invokeMethod(r, "getScriptCode", Q_RETURN_ARG(QString, code));
        edtScript->setPlainText(code);
    });
}

bool bkExecScriptForm::executeScript()
{
    QObject* r = runner();
    if (!r) return false;
    QMetaObject::invokeMethod(r, "loadScript", Q_ARG(QString, edtScript->toPlainText()));
    bool ran = false;
    QMetaObject::invokeMethod(r, "runScript", Q_RETURN_ARG(bool, ran));
    return ran;
}

void bkExecScriptForm::ok()
{
    // Hidden, not "hiding": a modal caller is held until the dialog closes.
    QMainWindow::hide();
    if (guard("ok", [this] { return executeScript(); })) {
        bkModalDialog::ok();
        return;
    }
    QMainWindow::show();
}
