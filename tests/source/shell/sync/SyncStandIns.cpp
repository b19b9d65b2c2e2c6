/*
 * Answers the dialogs of a sync run without opening a window. The registered factories read the
 * current script to decide whether an object is made at all. Where one is made, show() counts the
 * call and sets what the caller then reads through the properties.
 */
#include "SyncStandIns.h"

#include "FakeSyncEngines.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace synctest {

namespace {

// The web-sync options dialog: its defaults as the dialog sets them for
// profiles that switch nothing extra on.
class WebSyncOptions : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lCancelled MEMBER m_lCancelled)
    Q_PROPERTY(bool lSyncImages MEMBER m_on)
    Q_PROPERTY(bool lSyncCategories MEMBER m_on)
    Q_PROPERTY(bool lSyncOEM MEMBER m_on)
    Q_PROPERTY(bool lSyncProducts MEMBER m_on)
    Q_PROPERTY(bool lSyncFamilies MEMBER m_on)
    Q_PROPERTY(bool lSyncCustomers MEMBER m_off)
    Q_PROPERTY(bool lSyncSalesReps MEMBER m_off)
    Q_PROPERTY(bool lSyncQuantities MEMBER m_off)
    Q_PROPERTY(bool lSyncProdStatus MEMBER m_off)
public:
    Q_INVOKABLE void refresh() {}
    Q_INVOKABLE void show(int style);

private:
    bool m_lCancelled = false;
    // One member backs five properties, so writing one of them changes all five.
    bool m_on = true;
    bool m_off = false;
};

class OrderStatusPicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cStatusID MEMBER m_cStatusID)
    Q_PROPERTY(bool lCancelled MEMBER m_lCancelled)
public:
    Q_INVOKABLE void show(int style);

private:
    // What a caller reads if it makes the picker without showing it. show() replaces it with "11",
    // so the status of an order run tells which way was taken.
    QString m_cStatusID = QStringLiteral("2");
    bool m_lCancelled = false;
};

} // namespace

void WebSyncOptions::show(int)
{
    ++script().optionsShown;
    m_lCancelled = script().cancelOptions;
    if (QObject* app = bk::QObjectAdapter::globalObject("oApp"); app && script().forceOnShow)
        app->setProperty("lSyncForce", true);
}

void OrderStatusPicker::show(int)
{
    ++script().pickerShown;
    m_lCancelled = script().cancelPicker;
    m_cStatusID = QStringLiteral("11");
}

void registerStandIns()
{
    // The script is asked at each creation, so a test can still name a class missing after
    // registration.
    const auto unlessMissing = [](const QString& name, auto make) {
        bkObjectFactory::registerClass(name, [name, make](const QVariantList&) -> QObject* {
            return script().missing.contains(name) ? nullptr : make();
        });
    };
    unlessMissing(QStringLiteral("bkwWebSyncOptions"), [] { return new WebSyncOptions(); });
    unlessMissing(QStringLiteral("orderStatusPicker"), [] { return new OrderStatusPicker(); });
    // The class the key "orderStatusPicker" names in the shipped lookup table.
    bkObjectFactory::registerClass(QStringLiteral("bkwOrderStatusPicker"), [](const QVariantList&) -> QObject* {
        // Looks up the key, not this class name, so one entry in missing stops both.
        return script().missing.contains(QStringLiteral("orderStatusPicker")) ? nullptr : new OrderStatusPicker();
    });
}

} // namespace synctest


#include "SyncStandIns.moc"
