#pragma once

#include "MemberKit.h"
#include "bkOptionsDialogXML.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class bkPage;
class bkPageFrame;
class QVBoxLayout;

namespace bk {
class DataSession;
}

// The one window in which every setting is edited: the application's, the
// chosen web store's and back office's, drop ship's and the merchant
// feeds'. Its controls write straight into the settings objects; OK saves
// and reloads every store in a fixed order, Cancel reads every store back
// from its files. The catalogue is closed while it is open.
class bkwOptions : public bkOptionsDialogXML, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool lFirearmsResync MEMBER m_lFirearmsResync)
    Q_PROPERTY(QObject* oMerchantFeeds READ oMerchantFeeds)
    Q_PROPERTY(int nDataSession READ nDataSession)

public:
    explicit bkwOptions(QWidget* parent = nullptr);
    ~bkwOptions() override;

    // The factory's initialisation: Load, Init and the pages.
    bool init(const QVariantList& values);
    bool init() override;
    void release() { delete this; }
    void releaseObject() override { release(); }

    // Modal whatever the style: the caller goes on once the dialog closed.
    Q_INVOKABLE void show(int style);

    bool validate() override;
    bool save() override;

    Q_INVOKABLE void getWebAppOptionsGroup(const QString& tcWebApp, QWidget* toPage);
    Q_INVOKABLE void getBackOfficeOptionsGroup(const QString& tcBackOfficeSystem, QWidget* toPage);
    Q_INVOKABLE void setBackOfficeDefaults(const QString& tcPOSSystem);
    Q_INVOKABLE void setFirearmsResync();
    // The interactive changes of the two choosers.
    Q_INVOKABLE void webAppChanged(const QString& webApp);
    Q_INVOKABLE void backOfficeChanged(const QString& backOffice);

    QObject* oMerchantFeeds() const { return m_oMerchantFeeds.data(); }
    int nDataSession() const;
    bkPageFrame* pageFrame() const { return m_frame; }
    // The page of a caption without its access-key mark; null when absent.
    bkPage* pageOf(const QString& caption) const;

protected:
    void cancelled() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void buildPages();
    void buildGeneral(bkPage* page);
    void buildFileLocations(bkPage* page);
    void buildEcommerce(bkPage* page);
    void buildBackOffice(bkPage* page);
    void pageActivated(int index);
    // Puts a new profile of the key under the public name and starts it.
    void remakeProfile(const char* global, const QString& key);
    void placeGroup(QWidget* page, const char* member, QWidget* group);
    void removeGroup(QWidget* page, const char* member);
    bool reopenDatabase();

    bkPageFrame* m_frame = nullptr;
    QPointer<QObject> m_oMerchantFeeds;
    std::unique_ptr<bk::DataSession> m_session;
    bool m_lFirearmsResync = false;
    // Whether the catalogue was open when the dialog came; when not, OK
    // opens it at the location the dialog names.
    bool m_databaseWasOpen = true;
    bool m_webChanged = false;
    bool m_backOfficeChanged = false;
};
