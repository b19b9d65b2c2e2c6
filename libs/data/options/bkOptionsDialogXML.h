#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QTabWidget;
class bkOptionsMgr;

// The base of the application's options dialog. Its controls are bound to
// the live settings of the parent objects, so an edit takes effect at once;
// OK saves and reloads the options, Cancel puts back the values last loaded
// or saved.
class bkOptionsDialogXML : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString cOptionsFile MEMBER m_cOptionsFile)
    Q_PROPERTY(bool lCancelled READ lCancelled)

public:
    // The application's options manager (oOptionsMgr of oApp).
    explicit bkOptionsDialogXML(bkOptionsMgr* optionsMgr, QWidget* parent = nullptr);

    // Reloads both modes, so that the dialog shows what is stored.
    virtual bool init();
    // Whether the entries may be saved; true in the base.
    virtual bool validate() { return true; }
    // Saves and reloads both modes.
    virtual bool save();

    QTabWidget* pgfOptions() const { return m_pgfOptions; }
    QString cOptionsFile() const { return m_cOptionsFile; }
    bool lCancelled() const { return m_lCancelled; }

public slots:
    void accept() override;
    void reject() override;

protected:
    // The application dialog puts its own page frame in the placeholder's
    // place; the shell takes ownership of it.
    void setPageFrame(QTabWidget* frame);
    // After Cancel has put the loaded values back, before the dialog closes.
    virtual void cancelled() {}
    bkOptionsMgr* optionsMgr() const;

private:
    QPointer<bkOptionsMgr> m_optionsMgr;
    QTabWidget* m_pgfOptions = nullptr;
    QString m_cOptionsFile;
    bool m_lCancelled = false;
};
