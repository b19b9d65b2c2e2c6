#pragma once

#include "bkApplicationForm.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>

#include <functional>

class bkContainerControl;
class bkHelpButton;
class bkImageControl;
class bkLabelControl;
class bkWaitMessage;
class bkWexmora;
class bkwAutoRefreshTimer;
class bkwMainFormButton;
class bkwMainFormDateLabel;
class bkwMainFormShape;
class bkwMainFormVerticalLabel;
class bkwSyncRunner;

// The main window: three columns (the back office, the catalogue, the web
// store) with the Sync buttons of each direction and their last-sync times,
// the buttons that open the maintenance forms, the store links, the notice
// that another workstation syncs, and the refresh timer that takes in what
// other processes saved. It is made in every run, also an unattended one,
// because the command line presses its buttons; then it is never shown and
// its timer never ticks.
class bkWexmoraForm : public bkApplicationForm {
    Q_OBJECT
    Q_PROPERTY(bool Closable READ closable WRITE setClosable)
    Q_PROPERTY(bool lSyncRunning READ lSyncRunning)
    Q_PROPERTY(QObject* oMenuCollection READ oMenuCollection)
    Q_PROPERTY(QObject* oMenuDropShip READ oMenuDropShip)
    Q_PROPERTY(QObject* oMenuFacet READ oMenuFacet)
    Q_PROPERTY(QObject* tmrAutoRefresh READ autoRefreshTimer)

public:
    explicit bkWexmoraForm(QWidget* parent = nullptr);
    ~bkWexmoraForm() override;

    // Placed 10 pixels above the middle of the usable desktop (never above
    // its top), then the base initialisation, which may restore a saved place.
    bool init(const QVariantList& values = {}) override;
    void setup() override;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void animate() override;
    Q_INVOKABLE void getHelpDesk();
    bool closeRequest() override;

    // The sync operations, as the buttons, the menu pads and the command
    // line run them.
    Q_INVOKABLE bool syncPOS(bool quietWithProgress = false);
    Q_INVOKABLE bool syncPOSInvoices(bool quietWithProgress = false);
    Q_INVOKABLE bool syncWeb(bool quietWithProgress = false);
    Q_INVOKABLE bool syncWebInvoices(bool quietWithProgress = false);
    Q_INVOKABLE bool syncAll();

    // The refresh timer's tick: the option stores reloaded and the window
    // refreshed, only while the form manager holds no form and opens none.
    void autoRefresh();

    bool closable() const { return m_closable; }
    void setClosable(bool on);
    bool lSyncRunning() const { return m_lSyncRunning; }
    QObject* oMenuCollection() const { return m_oMenuCollection; }
    QObject* oMenuDropShip() const { return m_oMenuDropShip; }
    QObject* oMenuFacet() const { return m_oMenuFacet; }
    QObject* autoRefreshTimer() const;
    // The clock of the last-sync labels; the application's by default.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Whether cmdSyncPOS may run for this back office, sync running aside.
    static bool backOfficeConfigured(const QObject* app, const QObject* backOffice);

    bkwMainFormShape* shpBackOffice;
    bkwMainFormShape* shpWexmora;
    bkwMainFormShape* shpWebStore;
    bkwMainFormShape* shpWXEdit;
    bkwMainFormVerticalLabel* lblBackOffice;
    bkwMainFormVerticalLabel* lblWexmora;
    bkwMainFormVerticalLabel* lblWebstore;
    bkImageControl* imgWebApp;
    bkImageControl* imgLogo;
    bkwMainFormButton* cmdSyncPOS;
    bkwMainFormButton* cmdSyncPOSInvoices;
    bkwMainFormButton* cmdSyncWeb;
    bkwMainFormButton* cmdSyncWebInvoices;
    bkwMainFormButton* cmdSyncAll;
    bkwMainFormButton* cmdStoreAdmin;
    bkwMainFormButton* cmdReviewStorefront;
    bkwMainFormButton* cmdEditInvoices;
    bkwMainFormButton* cmdEditProducts;
    bkwMainFormButton* cmdEditFamilies;
    bkwMainFormButton* cmdEditCategories;
    bkwMainFormButton* cmdEditOEM;
    bkwMainFormDateLabel* lblLastPOSSync;
    bkwMainFormDateLabel* lblLastWebSync;
    bkwMainFormDateLabel* lblLastWebInvoiceSync;
    bkwMainFormDateLabel* lblLastBOInvoiceSync;
    bkContainerControl* ctrSyncRunning;
    bkWaitMessage* oWait;
    bkHelpButton* cmdHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bkWexmora* wexmora() const;
    bkwSyncRunner* runner();
    QString setting(const char* name) const;
    void makeControls();
    void openForm(const QString& className);
    // The web profile's address in the browser, or a word why not.
    void openAddress(const char* property, const QString& what);
    // The button's own click: the refresh timer off around the run.
    void press(bool (bkWexmoraForm::*direction)(bool));
    void dropPads();

    bool m_closable = true;
    bool m_lSyncRunning = false;
    bool m_sliding = false;
    QPointer<QObject> m_oMenuCollection, m_oMenuDropShip, m_oMenuFacet;
    bkwAutoRefreshTimer* m_timer = nullptr;
    bkwSyncRunner* m_runner = nullptr;
    std::function<QDateTime()> m_clock;
};
